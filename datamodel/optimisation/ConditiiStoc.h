#pragma once
// SQL conditions on the one-letter marks of the stock table, shared by its
// readers and writers: a mark is set when the column holds any text.

#include <QString>

namespace vitralo {

// The column holds no text (NULL or empty).
inline QString MarcaGoala(const char* column)
{
    return QStringLiteral("COALESCE(%1, '') = ''").arg(QLatin1String(column));
}

// The column holds a text ("X" once the stock is normalised).
inline QString MarcaSetata(const char* column)
{
    return QStringLiteral("COALESCE(%1, '') <> ''").arg(QLatin1String(column));
}

} // namespace vitralo
