#include "cli/clicommand.h"

#include <algorithm>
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

const std::string* CliArguments::option(const std::string& name) const
{
    const auto it = options.find(name);
    return it == options.end() ? nullptr : &it->second;
}

bool CliArguments::hasFlag(const std::string& name) const
{
    return std::find(flags.begin(), flags.end(), name) != flags.end();
}

CliArguments parseCliArguments(const std::vector<std::string>& args, std::initializer_list<const char*> valueOptions,
                               std::initializer_list<const char*> flagOptions)
{
    CliArguments parsed;
    const auto known = [](std::initializer_list<const char*> list, const std::string& arg) {
        return std::any_of(list.begin(), list.end(), [&](const char* name) { return arg == name; });
    };
    for (size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.positional.push_back(arg);
        } else if (known(flagOptions, arg)) {
            if (parsed.hasFlag(arg))
                parsed.error = arg + " is given twice";
            parsed.flags.push_back(arg);
        } else if (!known(valueOptions, arg)) {
            parsed.error = "unknown option " + arg;
        } else if (i + 1 == args.size()) {
            parsed.error = arg + " needs a value";
        } else if (!parsed.options.emplace(arg, args[++i]).second) {
            parsed.error = arg + " is given twice";
        }
    }
    return parsed;
}
