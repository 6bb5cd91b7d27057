// Velora Studio: the planning tool's desktop program.
#include <QAccessible>
#include <QApplication>
#include <QCommandLineParser>

#include <unistd.h>

#include <string_view>

#include "model/versionheader.h"
#include "ui/frame/veloraapp.h"

namespace {

void describeArguments(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Velora Studio plans multi-hop radio networks: place the nodes on a map, check the layout's "
        "robustness, simulate which aggregation nodes serve the network best and compare the "
        "result with what the running network reports in its DI-files."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Project or results file to open"));
}

// The answers to --help and --version need no window, so they are given without a display.
bool asksForHelpOrVersion(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            return false;
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationVersion(QString::fromStdString(GetProgramVersion()));
    QCommandLineParser parser;
    describeArguments(parser);
    if (asksForHelpOrVersion(argc, argv)) {
        QCoreApplication plain(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("velora-studio"));
        parser.process(plain); // prints the answer and exits
    }

    // The embedded browser refuses to start as root with its sandbox on; only then is it switched
    // off, so ordinary users keep the sandbox.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication qtApp(argc, argv);
    // A screen reader sees the map page's markers only when the browser builds its accessibility
    // tree, which it does on its own only for some readers; it is asked to whenever Qt's is on.
    if (QAccessible::isActive() || qEnvironmentVariableIntValue("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--force-renderer-accessibility"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --force-renderer-accessibility").trimmed());
    }
    CVeloraApp app;
    parser.process(qtApp);
    const QStringList files = parser.positionalArguments();
    app.InitInstance(files.isEmpty() ? QString() : files.first());
    return QApplication::exec();
}
