/*
 * Reports one failure as a line for people and, on request, as a JSON object for programs.
 */
#include "cli/clifailure.h"

#include <ostream>

#include "exchange/jsonwriter.h"
#include "model/visibletext.h"

void reportFailure(const char* command, const CliFailureReport& failure, bool json, std::ostream& out,
                   std::ostream& err)
{
    // Without a command the line starts "velora: ".
    err << "velora" << (command ? std::string(" ") + command : std::string()) << ": "
        << visibleText(failure.message) << '\n';
    if (!json)
        return;
    JsonWriter writer(out);
    writer.beginObject();
    writer.key("status").value(failure.status);
    // JSON gets the message as it is, not the visible form printed above.
    writer.key("message").utf8Value(failure.message);
    if (!failure.file.empty())
        writer.key("file").utf8Value(failure.file);
    // The field has a meaning only together with an offset, so both keys appear or neither does.
    if (failure.offset) {
        writer.key("offset").value(static_cast<double>(*failure.offset));
        writer.key("field").utf8Value(failure.field);
    }
    writer.endObject();
    out << '\n';
}
