#pragma once
#include <QString>

// The log file "VeloraLog.txt", created empty at every start. Lines are formatted printf-style
// into 260 characters; longer lines are cut. Any thread may write.
namespace applog {

// Creates (or empties) the log file in `folder`, or under its bare name in the current folder
// when `folder` is empty. A file that cannot be created is simply not written to.
void open(const QString& folder);
void close();
QString fileName();
void write(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace applog
