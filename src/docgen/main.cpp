// velora-docgen: draws the program's pictures and turns the help sources into PDF documents.
//   velora-docgen artwork OUTDIR MARKERDIR      (MARKERDIR: the map page's marker icons)
//   velora-docgen pdf OUT.pdf [--images DIR] [--velora PROGRAM] [--page-word WORD] SOURCE.html...
//                                               (each source starts on a new page)
//   velora-docgen icon SOURCE.svg SIZE OUT.png [SIZE OUT.png ...]   (the icon at each size)
#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include "artwork.h"
#include "helpchapter.h"
#include "report/filesave.h"
#include "report/pdfbook.h"

namespace {

// Reports a failure on stderr itself, so callers only need to chain the results with && to stop at
// the first picture that cannot be written.
bool save(const QImage& image, const QDir& dir, const QString& name)
{
    const QString error = savePng(dir.filePath(name), image);
    if (error.isEmpty())
        return true;
    std::fprintf(stderr, "velora-docgen: %s\n", qPrintable(error));
    return false;
}

// Returns 0 when every picture was written and 2 otherwise; pictures saved before a failure stay
// in the folder.
int artwork(const QString& folder, const QString& markerFolder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return 2;
    // The icons are loaded once and checked before any drawing, since the About picture and the
    // guide pages are drawn with them too.
    const CMarkerIcons icons(markerFolder);
    if (!icons.error().isEmpty()) {
        std::fprintf(stderr, "velora-docgen: cannot read %s\n", qPrintable(icons.error()));
        return 2;
    }
    bool ok = save(drawIcon(256), dir, QStringLiteral("velora-studio.png"))
              && save(drawAboutPicture(icons), dir, QStringLiteral("about.png"))
              && save(drawLogo(), dir, QStringLiteral("logo.png"));
    for (const bool hazard : {false, true})
        ok = ok
             && save(icons.image(false, hazard), dir,
                     hazard ? QStringLiteral("marker-grey-hazard.png") : QStringLiteral("marker-grey.png"))
             && save(icons.image(true, hazard), dir,
                     hazard ? QStringLiteral("marker-blue-hazard.png") : QStringLiteral("marker-blue.png"));
    // The first code selects the language in the string database, the second goes into the file
    // name: page 0 in "deu" becomes page_de_1.png.
    const std::pair<const char*, const char*> languages[] = {{"deu", "de"}, {"eng", "en"}, {"fra", "fr"}};
    for (int page = 0; page < 3 && ok; ++page)
        for (const auto& [language, suffix] : languages)
            ok = ok
                 && save(drawGuidePage(page, language, icons), dir,
                         QStringLiteral("page_%1_%2.png").arg(QLatin1String(suffix)).arg(page + 1));
    return ok ? 0 : 2;
}

// Takes alternating sizes and file names, such as 16 a.png 32 b.png, and renders the source anew
// for each size instead of scaling one picture. It stops at the first pair that fails.
int icon(const QString& source, const QStringList& sizesAndFiles)
{
    for (int i = 0; i + 1 < sizesAndFiles.size(); i += 2) {
        const int size = sizesAndFiles.at(i).toInt();
        // toInt gives 0 for text that is not a number, so such a size ends in the same null image
        // and message as one outside 1 to 4096.
        const QImage image = size > 0 && size <= 4096 ? renderSvg(source, size) : QImage();
        if (image.isNull()) {
            std::fprintf(stderr, "velora-docgen: cannot render %s at size %s\n", qPrintable(source),
                         qPrintable(sizesAndFiles.at(i)));
            return 2;
        }
        const QFileInfo out(sizesAndFiles.at(i + 1));
        if (!QDir().mkpath(out.path()) || !save(image, out.dir(), out.fileName()))
            return 2;
    }
    return 0;
}

// Returns 1 for a wrong call and 2 when reading a chapter or writing the book fails. The book is
// written only after all chapters were read, so a bad source stops the run before writeBook.
int pdf(const QString& output, QStringList args)
{
    Book book;
    book.pageWord = QStringLiteral("Page");
    book.title = QStringLiteral("Velora Studio");
    book.creator = QStringLiteral("velora-docgen");
    QString imageFolder;
    QString veloraProgram;
    // Each option name is paired with the variable its value goes to, so a new option needs only a
    // new entry here. The page word keeps its default "Page" unless the option replaces it.
    const std::pair<const char*, QString*> options[] = {
        {"--images", &imageFolder}, {"--velora", &veloraProgram}, {"--page-word", &book.pageWord}};
    // Options must come before the sources. With "--images pics a.html b.html", the first round
    // stores "pics" and removes two arguments, and the loop ends at a.html.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const auto it = std::find_if(std::begin(options), std::end(options),
                                     [&](const auto& o) { return args.first() == QLatin1String(o.first); });
        if (it == std::end(options) || args.size() < 2) {
            std::fprintf(stderr, "velora-docgen: unknown option or missing value: %s\n",
                         qPrintable(args.first()));
            return 1;
        }
        *it->second = args.at(1);
        args.remove(0, 2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "velora-docgen: no source for %s\n", qPrintable(output));
        return 1;
    }
    QString error;
    // The order of the arguments is the order of the chapters. Leaving at the first error also
    // keeps the string empty for the next call, as readHelpChapter needs.
    for (const QString& path : args) {
        book.chapters.append(readHelpChapter(path, veloraProgram, error));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "velora-docgen: %s\n", qPrintable(error));
            return 2;
        }
    }
    // The folder is captured by value, so the function stored in the book does not depend on this
    // local variable.
    book.pictures = [imageFolder](const QString& name) { return QImage(QDir(imageFolder).filePath(name)); };
    if (error = writeBook(output, book); !error.isEmpty()) {
        std::fprintf(stderr, "velora-docgen: %s\n", qPrintable(error));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt needs the application object before fonts and text can be used for painting.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("artwork"))
        return artwork(args.at(2), args.at(3));
    // The program name, the mode and the source make three arguments, and each size with its file
    // adds two, so a complete call has an odd count of at least five.
    if (args.size() >= 5 && args.size() % 2 == 1 && args.at(1) == QLatin1String("icon"))
        return icon(args.at(2), args.mid(3));
    if (args.size() >= 4 && args.at(1) == QLatin1String("pdf"))
        return pdf(args.at(2), args.mid(3));
    std::fprintf(stderr,
                 "usage: velora-docgen artwork OUTDIR MARKERDIR | pdf OUT.pdf [OPTIONS] SOURCE.html...\n");
    return 1;
}
