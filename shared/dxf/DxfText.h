#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vitralo {

// Number and text conversions of DXF files: numbers always with '.', whatever
// the locale, texts in the ANSI code page.

// The general float form (15 significant digits, no trailing zeros, exponent as
// 1E-5) with '.' as decimal mark.
QString DxfFloatText(double value);

// A number written with '.' as decimal mark; the default when it is not one.
double DxfTextToFloat(QStringView text, double implicit);

QByteArray DxfAnsiBytes(const QString& text);

// A byte-order mark decides the encoding, else the ANSI code page.
QString DxfDecodeText(const QByteArray& bytes);

} // namespace vitralo
