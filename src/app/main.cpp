// Velora Studio: the planning tool's desktop program.
#include <QApplication>
#include <QCommandLineParser>

#include "ui/veloraapp.h"

int main(int argc, char* argv[])
{
    QApplication qtApp(argc, argv);
    CVeloraApp app;
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Project or results file to open"));
    parser.process(qtApp);
    const QStringList files = parser.positionalArguments();
    app.InitInstance(files.isEmpty() ? QString() : files.first());
    return QApplication::exec();
}
