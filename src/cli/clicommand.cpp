#include "cli/clicommand.h"

#include <ostream>

namespace {

std::vector<CliCommand>& registry()
{
    static std::vector<CliCommand> commands;
    return commands;
}

void printUsage(std::ostream& err)
{
    err << "usage:\n";
    for (const CliCommand& c : registry())
        err << "  velora " << c.usage << '\n';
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

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        printUsage(err);
        return args.empty() ? ExitUsage : ExitDone;
    }
    for (const CliCommand& c : registry())
        if (args[0] == c.name)
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    err << "velora: unknown command \"" << args[0] << "\"\n";
    printUsage(err);
    return ExitUsage;
}
