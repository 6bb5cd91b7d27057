// The argument parser of `velora`. The argument library is header-only and slow to compile, so this
// is the one source that includes it: the commands describe their options as data (cli/clioption.h)
// and they become the library's calls here.
#include "cli/clirun.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <ostream>
#include <sstream>

#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "exchange/nodecells.h"
#include "model/archive.h"
#include "model/codepage.h"
#include "model/safefile.h"
#include "model/versionheader.h"

namespace {

constexpr const char* kExitStatus =
    "Exit status: 0 done (a run without results is done), 1 wrong usage, 2 unreadable "
    "or invalid input file, 3 the simulation failed.";

// A check whose failure is the option's own sentence: `problem` returns it, or nothing for a good value.
CLI::Validator sentenceCheck(const std::function<std::string(const std::string&)>& problem)
{
    return CLI::Validator([problem](std::string& given) { return problem(given); }, "");
}

std::string quoted(const std::string& problem, const std::string& given)
{
    return problem + " \"" + given + "\"";
}

// The number `text` gives when it lies in the option's range.
std::optional<int> numberIn(const CliOption& option, const std::string& text)
{
    const std::optional<int> number = parseIntegerCell(text);
    if (!number || *number < option.minimum || *number > option.maximum)
        return std::nullopt;
    return number;
}

// The string a text, file or choice argument fills, plain or optional.
CLI::Option* addString(CLI::App& app, const CliOption& option)
{
    if (std::string* const* text = std::get_if<std::string*>(&option.target))
        return app.add_option(option.names, **text, option.description);
    return app.add_option(option.names, *std::get<std::optional<std::string>*>(option.target),
                          option.description);
}

CLI::Option* addChoice(CLI::App& app, const CliOption& option)
{
    std::string list;
    for (const std::string& choice : option.choices)
        list += (list.empty() ? "" : "|") + choice;
    const auto problem = [choices = option.choices, sentence = option.problem](const std::string& given) {
        return std::find(choices.begin(), choices.end(), given) != choices.end() ? std::string()
                                                                                 : quoted(sentence, given);
    };
    return addString(app, option)->check(sentenceCheck(problem))->type_name(list);
}

CLI::Option* addNumber(CLI::App& app, const CliOption& option)
{
    std::optional<int>* target = std::get<std::optional<int>*>(option.target);
    const auto problem = [option](const std::string& given) {
        return numberIn(option, given) ? std::string() : quoted(option.problem, given);
    };
    return app
        .add_option_function<std::string>(
            option.names, [target, option](const std::string& text) { *target = numberIn(option, text); },
            option.description)
        ->check(sentenceCheck(problem))
        ->type_name("N");
}

CLI::Option* addFile(CLI::App& app, const CliOption& option)
{
    CLI::Option* added = addString(app, option);
    if (option.binary) {
        const std::string name = added->get_name();
        added->check(sentenceCheck([name](const std::string& given) {
            return given == "-" ? name + " writes a binary file and needs a file name, not \"-\""
                                : std::string();
        }));
    }
    return added->get_positional() ? added : added->type_name("FILE");
}

CLI::Option* addModelText(CLI::App& app, const CliOption& option)
{
    std::optional<std::string>* target = std::get<std::optional<std::string>*>(option.target);
    return app
        .add_option_function<std::string>(
            option.names, [target](const std::string& utf8) { *target = utf8ToCp1252(utf8); },
            option.description)
        ->type_name("NAME");
}

void addOption(CLI::App& app, const CliOption& option)
{
    CLI::Option* added = nullptr;
    switch (option.kind) {
    case CliKind::Flag:
        added = app.add_flag(option.names, *std::get<bool*>(option.target), option.description);
        break;
    case CliKind::Text:
        added = addString(app, option);
        if (std::string* const* text = std::get_if<std::string*>(&option.target); text && !(*text)->empty())
            added->capture_default_str();
        break;
    case CliKind::File:
        added = addFile(app, option);
        break;
    case CliKind::Number:
        added = addNumber(app, option);
        break;
    case CliKind::Choice:
        added = addChoice(app, option);
        break;
    case CliKind::ModelText:
        added = addModelText(app, option);
        break;
    }
    if (!option.valueName.empty())
        added->type_name(option.valueName);
    if (option.required)
        added->required();
}

// A command as this run of the tool defined it.
struct DefinedCommand {
    const CliCommand* command;
    CLI::App* app;
    CliAction action;
    std::vector<CliOption> options;
};

// The value of a file argument as given; empty when it was not.
std::string givenValue(const CliOption& option)
{
    if (std::string* const* text = std::get_if<std::string*>(&option.target))
        return **text;
    if (std::optional<std::string>* const* optional =
            std::get_if<std::optional<std::string>*>(&option.target))
        return (*optional)->value_or(std::string());
    return {};
}

// The file a failure is about as the command was given it: the file an archive error names by its
// base name, or else the command's first file.
std::string givenFile(const DefinedCommand& defined, const std::string& baseName)
{
    std::string first;
    for (const CliOption& option : defined.options) {
        std::string value = option.kind == CliKind::File ? givenValue(option) : std::string();
        if (value.empty())
            continue;
        if (!baseName.empty() && fileNameOf(value) == baseName)
            return value;
        if (first.empty())
            first = value;
    }
    return baseName.empty() ? first : baseName;
}

// The sentence for a mistake the argument parser found.
std::string usageProblem(const CLI::ParseError& e, const CliCommand* command)
{
    std::string text = e.what();
    const std::string name = text.substr(0, text.find(':'));
    if (dynamic_cast<const CLI::RequiredError*>(&e) && command)
        return command->misuse;
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
        return name + (text.find("At Most") != std::string::npos ? " is given twice" : " needs a value");
    if (dynamic_cast<const CLI::ValidationError*>(&e))
        return text.substr(std::min(text.size(), name.size() + 2)); // the validators say it all
    return text;
}

// The arguments the parser left over: an unknown option, or more files than the command takes.
std::optional<std::string> leftOverProblem(const CLI::App& app, const CliCommand* command)
{
    for (const std::string& arg : app.remaining())
        if (arg.size() > 1 && arg[0] == '-' && arg != "--")
            return "unknown option " + arg;
    const std::vector<std::string> rest = app.remaining();
    if (command && std::any_of(rest.begin(), rest.end(), [](const std::string& arg) { return arg != "--"; }))
        return std::string(command->misuse);
    return std::nullopt;
}

// The files a command was given, for the message about memory running short.
std::string inputFiles(const CLI::App& app)
{
    std::string names;
    for (const CLI::Option* option : app.get_options())
        if (option->get_positional())
            for (const std::string& value : option->results())
                names += (names.empty() ? "" : " and ") + value;
    return names.empty() ? "the input" : names;
}

bool wantsJson(const CLI::App& app)
{
    const CLI::Option* json = app.get_option_no_throw("--json");
    return json && json->count() > 0;
}

bool isOutput(const CliOption& option)
{
    return option.kind == CliKind::File && option.names.find("--output") != std::string::npos;
}

std::string destroyedInput(const std::string& output, const std::string& input)
{
    return output + " is also the input " + input
           + " of the command, which writing would destroy; write to another file";
}

// An output that is also one of the command's inputs, by name or through a link, would be replaced
// while or before it is read: the sentence that refuses it, or nothing.
std::optional<std::string> outputOverInput(const DefinedCommand& defined)
{
    for (const CliOption& output : defined.options) {
        const std::string target = isOutput(output) ? givenValue(output) : std::string();
        if (target.empty() || target == "-")
            continue;
        for (const CliOption& input : defined.options) {
            const std::string source =
                input.kind == CliKind::File && !isOutput(input) && !input.updatedInPlace ? givenValue(input)
                                                                                         : std::string();
            std::error_code error;
            if (!source.empty() && source != "-" && std::filesystem::equivalent(target, source, error))
                return destroyedInput(target, source);
        }
    }
    return std::nullopt;
}

// Runs a parsed command; every failure ends here, reported once as text and, with --json, as JSON.
int runAction(const DefinedCommand& defined, std::ostream& out, std::ostream& err)
{
    CliFailureReport failure{ExitBadInput, {}, {}, {}, {}};
    try {
        return defined.action(out, err);
    } catch (const CliFailure& e) {
        failure.status = e.status();
        failure.message = e.what();
    } catch (const ArchiveError& e) {
        failure = {ExitBadInput, e.what(), givenFile(defined, e.fileName()), e.offset(), e.field()};
    } catch (const FileError& e) {
        failure.message = e.what();
        failure.file = e.path();
    } catch (const std::bad_alloc&) {
        failure.message = "not enough memory for " + inputFiles(*defined.app);
    } catch (const std::exception& e) {
        // the matrix library's and the exporters' complaints about what a file holds
        failure.message = cp1252ToUtf8(e.what());
    }
    if (failure.file.empty())
        failure.file = givenFile(defined, std::string());
    reportFailure(defined.command->name, failure, wantsJson(*defined.app), out, err);
    return failure.status;
}

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CLI::App app{
        "velora: the batch front end of Velora Studio. It simulates planned radio networks, analyses "
        "DI-files and converts projects, results and node tables without a window.",
        "velora"};
    app.set_version_flag("--version", "velora " + GetProgramVersion());
    app.footer(std::string("Run velora COMMAND --help for the arguments of a command.\n\n") + kExitStatus);
    app.require_subcommand(0, 1);
    app.allow_extras();
    std::vector<DefinedCommand> commands;
    for (const CliCommand& command : cliCommands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        sub->footer(kExitStatus);
        sub->allow_extras();
        CliDefinition definition = command.define();
        for (const CliOption& option : definition.options)
            addOption(*sub, option);
        commands.push_back({&command, sub, std::move(definition.action), std::move(definition.options)});
    }
    if (!args.empty() && args[0][0] != '-'
        && std::none_of(commands.begin(), commands.end(),
                        [&](const auto& c) { return args[0] == c.command->name; })) {
        err << "velora: unknown command \"" << args[0] << "\"\n" << app.help();
        return ExitUsage;
    }

    const auto chosen = [&]() -> const DefinedCommand* {
        for (const DefinedCommand& c : commands)
            if (c.app->parsed())
                return &c;
        return nullptr;
    };
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // the parser takes them from the back
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        const DefinedCommand* c = chosen();
        out << (c ? c->app->help("velora") : app.help());
        return ExitDone;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << '\n';
        return ExitDone;
    } catch (const CLI::ParseError& e) {
        const DefinedCommand* c = chosen();
        reportFailure(c ? c->command->name : nullptr,
                      {ExitUsage, usageProblem(e, c ? c->command : nullptr), {}, {}, {}},
                      c && wantsJson(*c->app), out, err);
        return ExitUsage;
    }
    const DefinedCommand* c = chosen();
    if (!c) {
        if (const std::optional<std::string> problem = leftOverProblem(app, nullptr))
            err << "velora: " << *problem << '\n';
        err << app.help();
        return ExitUsage;
    }
    if (const std::optional<std::string> problem = leftOverProblem(*c->app, c->command)) {
        reportFailure(c->command->name, {ExitUsage, *problem, {}, {}, {}}, wantsJson(*c->app), out, err);
        return ExitUsage;
    }
    if (const std::optional<std::string> problem = outputOverInput(*c)) {
        reportFailure(c->command->name, {ExitUsage, *problem, givenFile(*c, std::string()), {}, {}},
                      wantsJson(*c->app), out, err);
        return ExitUsage;
    }
    return runAction(*c, out, err);
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The command's standard output goes out at its end in one piece, and a write that fails (a
    // full disk, a closed pipe) fails the command, as for any other file it writes.
    std::ostringstream buffered;
    const int status = runCommand(args, buffered, err);
    const std::string text = std::move(buffered).str();
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (out)
        return status;
    const int cause = errno;
    err << "velora: cannot write to standard output"
        << (cause ? std::string(": ") + std::strerror(cause) : "") << '\n';
    return ExitBadInput;
}
