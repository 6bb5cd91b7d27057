#include "cli/clicommand.h"

#include <ostream>

#include "model/safefile.h"
#include "strings/localizedstring.h"

namespace {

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
                     const std::string& report)
{
    if (path == "-") {
        out << bytes << std::flush;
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
