// velora-docgen: draws the program's pictures and turns the help sources into PDF documents.
//   velora-docgen artwork OUTDIR
//   velora-docgen pdf OUT.pdf SOURCE.html [SOURCE.html ...]   (one source per chapter/language)
//   velora-docgen icon SOURCE.svg SIZE OUT.png [SIZE OUT.png ...]   (the icon at each size)
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include "artwork.h"

namespace {

bool save(const QImage& image, const QDir& dir, const QString& name)
{
    if (image.save(dir.filePath(name), "PNG"))
        return true;
    std::fprintf(stderr, "velora-docgen: cannot write %s\n", qPrintable(dir.filePath(name)));
    return false;
}

int artwork(const QString& folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return 2;
    bool ok = save(drawIcon(256), dir, QStringLiteral("velora-studio.png")) &&
              save(drawAboutPicture(), dir, QStringLiteral("about.png")) &&
              save(drawLogo(), dir, QStringLiteral("logo.png"));
    for (int page = 0; page < 3 && ok; ++page)
        ok = save(drawGuidePage(page, true), dir, QStringLiteral("page_de_%1.png").arg(page + 1)) &&
             save(drawGuidePage(page, false), dir, QStringLiteral("page_en_%1.png").arg(page + 1));
    return ok ? 0 : 2;
}

int icon(const QString& source, const QStringList& sizesAndFiles)
{
    for (int i = 0; i + 1 < sizesAndFiles.size(); i += 2) {
        const int size = sizesAndFiles.at(i).toInt();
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

int pdf(const QString& output, const QStringList& sources)
{
    QPdfWriter writer(output);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(150);
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Velora Studio"));
    writer.setCreator(QStringLiteral("velora-docgen"));
    QPainter painter(&writer);
    if (!painter.isActive()) {
        std::fprintf(stderr, "velora-docgen: cannot write %s\n", qPrintable(output));
        return 2;
    }
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    for (int s = 0; s < sources.size(); ++s) {
        QFile file(sources.at(s));
        if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 22)) {
            std::fprintf(stderr, "velora-docgen: cannot read %s\n", qPrintable(sources.at(s)));
            return 2;
        }
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        doc.setHtml(QString::fromUtf8(file.readAll()));
        doc.setPageSize(QSizeF(page.width(), page.height()));
        // Lay the document out page by page at the writer's resolution.
        doc.documentLayout()->setPaintDevice(&writer);
        doc.setPageSize(QSizeF(page.width(), page.height()));
        const int pages = doc.pageCount();
        for (int i = 0; i < pages; ++i) {
            if (s > 0 || i > 0)
                writer.newPage();
            painter.save();
            painter.translate(0, -i * page.height());
            doc.drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
            painter.restore();
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("artwork"))
        return artwork(args.at(2));
    if (args.size() >= 5 && args.size() % 2 == 1 && args.at(1) == QLatin1String("icon"))
        return icon(args.at(2), args.mid(3));
    if (args.size() >= 4 && args.at(1) == QLatin1String("pdf"))
        return pdf(args.at(2), args.mid(3));
    std::fprintf(stderr, "usage: velora-docgen artwork OUTDIR | pdf OUT.pdf SOURCE.html...\n"
                         "                     | icon SOURCE.svg SIZE OUT.png...\n");
    return 1;
}
