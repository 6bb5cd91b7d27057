// Velora Studio: the planning tool's desktop program.
#include <QApplication>
#include <QCommandLineParser>

#include <unistd.h>

#include "ui/veloraapp.h"

int main(int argc, char* argv[])
{
    // The embedded browser refuses to start as root with its sandbox on; only then is it switched
    // off, so ordinary users keep the sandbox.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication qtApp(argc, argv);
    CVeloraApp app;
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Project or results file to open"));
    parser.process(qtApp);
    const QStringList files = parser.positionalArguments();
    app.InitInstance(files.isEmpty() ? QString() : files.first());
    return QApplication::exec();
}
