/*
 * Derives a field's accessible name from its label text.
 */
#include "ui/widgets/accessiblename.h"

#include <QWidget>

QString labelName(const QString& labelText)
{
    QString name = labelText;
    name.remove(QLatin1Char('&')).replace(QChar(0x00a0), QLatin1Char(' '));
    name = name.trimmed();
    // Loops because trimming can uncover another colon: "Name: :" ends as "Name".
    while (name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    return name;
}

void nameAfterLabel(QWidget* field, const QString& labelText)
{
    field->setAccessibleName(labelName(labelText));
}
