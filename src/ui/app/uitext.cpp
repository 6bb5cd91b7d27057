/*
 * Turns string database texts into Qt strings through toQt, which decodes UTF-8 and normalises
 * line ends, and picks the locale that matches the current language.
 */
#include "ui/app/uitext.h"

#include "strings/localizedstring.h"
#include "strings/xmldbase.h"

namespace {
QString toQt(const std::string& text)
{
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}
} // namespace

QString uiText(unsigned id)
{
    return toQt(LoadLocalizedString(id));
}

QString uiTextByName(const char* name)
{
    // Texts looked up by name come as stored: line breaks still as backslash-n.
    QString text = toQt(LookupTextByName(name));
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return text;
}

QString menuText(const char* name)
{
    QString text = uiTextByName(name);
    // uiTextByName converts only the stored line breaks, so the tab is still a backslash and a "t"
    // here: "Save\tCtrl+S" gives "Save".
    const qsizetype tab = text.indexOf(QStringLiteral("\\t"));
    return tab < 0 ? text : text.left(tab);
}

QLocale uiLocale()
{
    const std::string code = currentLanguage();
    if (code == "deu")
        return QLocale(QLocale::German, QLocale::Germany);
    if (code == "fra")
        return QLocale(QLocale::French, QLocale::France);
    // Any code other than "deu" and "fra" gets British English.
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QString stringDatabaseError()
{
    return toQt(stringDatabase().lastError());
}
