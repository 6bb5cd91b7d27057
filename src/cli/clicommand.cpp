/*
 * Keeps the list of commands that register themselves and writes their text output.
 */
#include "cli/clicommand.h"

#include <ostream>

#include "model/codepage.h"
#include "model/safefile.h"
#include "strings/localizedstring.h"

namespace {

// The local static is built on first use, so registrations in other sources may run in any order
// at start-up.
std::vector<CliCommand>& registry()
{
    static std::vector<CliCommand> commands;
    return commands;
}

} // namespace

CliRegistration::CliRegistration(CliCommand command)
{
    registry().push_back(command);
}

const std::vector<CliCommand>& cliCommands()
{
    return registry();
}

void writeTextOutput(const std::string& path, std::string_view bytes, std::ostream& out,
                     const std::string& report, TextEncoding encoding)
{
    // The report is left out here, so that it does not mix with the data in a pipe.
    if (path == "-") {
        if (encoding == TextEncoding::Cp1252)
            out << cp1252ToUtf8(bytes);
        else if (encoding == TextEncoding::Utf8WithMark && bytes.starts_with("\xEF\xBB\xBF"))
            out << bytes.substr(3);
        else
            out << bytes;
        return;
    }
    writeFileSafely(path, bytes);
    out << report << '\n';
}

void useProgramTexts()
{
    if (currentLanguage().empty())
        SetLanguage("eng");
}
