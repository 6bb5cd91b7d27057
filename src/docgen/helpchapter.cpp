/*
 * Loads an HTML chapter and fills its help marker with text obtained by running the command-line
 * tool. The tool's general help comes first and is also searched for command names, each of which
 * costs one more process run. Failures travel through one shared error string, which is tested
 * between the steps to decide whether to go on.
 */
#include "helpchapter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {

// 1 << 22 is 4,194,304 bytes, so a source of up to 4 MiB is accepted.
constexpr qint64 kMaxSourceBytes = 1 << 22;

QString readSource(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSourceBytes) {
        error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// The help text of the command-line tool, or of one of its commands.
QString helpText(const QString& program, const QString& command, QString& error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList args = command.isEmpty() ? QStringList{QStringLiteral("--help")}
                                               : QStringList{command, QStringLiteral("--help")};
    process.start(program, args);
    // A program that cannot be started also makes waitForFinished return false, so it ends here
    // just like a run of more than 10 seconds.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        error = QStringLiteral("%1 %2 failed").arg(program, args.join(QLatin1Char(' ')));
        return {};
    }
    return QString::fromUtf8(process.readAll());
}

// One help text as the program prints it, under the call that prints it.
QString helpSection(const QString& program, const QString& command, QString& text, QString& error)
{
    text = helpText(program, command, error);
    const QString call =
        command.isEmpty() ? QStringLiteral("velora --help") : QStringLiteral("velora %1 --help").arg(command);
    // The two-argument arg() fills both places in one pass, so a %1 inside the help text stays as
    // it is.
    return QStringLiteral("<h3>%1</h3><pre class=\"help\">%2</pre>")
        .arg(call, text.trimmed().toHtmlEscaped());
}

// <!-- velora-help --> becomes the help of the command-line tool followed by the help of every
// command it lists, as the program prints them.
QString expandHelp(QString html, const QString& program, QString& error)
{
    const QString marker = QStringLiteral("<!-- velora-help -->");
    const qsizetype at = html.indexOf(marker);
    if (at < 0)
        return html;
    if (program.isEmpty()) {
        error = QStringLiteral("the help of the command-line tool is asked for, but no tool is given");
        return {};
    }
    QString text;
    QString sections = helpSection(program, QString(), text, error);
    // Matches exactly two spaces and then a lower-case letter: "  run  Starts" yields "run", while
    // deeper indented lines and options starting with a dash are passed over.
    static const QRegularExpression command(QStringLiteral("^  ([a-z][a-z-]*)\\s"),
                                            QRegularExpression::MultilineOption);
    const QString commands = text.mid(text.indexOf(QLatin1String("Subcommands:")));
    for (auto it = command.globalMatch(commands); error.isEmpty() && it.hasNext();) {
        QString unused;
        sections += helpSection(program, it.next().captured(1), unused, error);
    }
    return html.replace(at, marker.size(), sections);
}

} // namespace

// The error must be empty on entry, because any text in it counts as a failed read.
QString readHelpChapter(const QString& path, const QString& veloraProgram, QString& error)
{
    QString html = readSource(path, error);
    return error.isEmpty() ? expandHelp(html, veloraProgram, error) : QString();
}
