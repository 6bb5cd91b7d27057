#pragma once
#include <QString>
#include <string>

#include "model/codepage.h"

// The model keeps Windows-1252 text; the widgets show Unicode.
inline QString fromModel(const std::string& cp1252)
{
    return QString::fromStdString(cp1252ToUtf8(cp1252));
}

inline std::string toModel(const QString& text)
{
    return utf8ToCp1252(text.toStdString());
}
