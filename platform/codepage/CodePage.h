#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vitralo {

// The system's "ANSI code page": Windows-1250, through our own table so that
// the result never depends on the machine's locale or iconv.

// One byte per character; a character without a mapping becomes '?'.
// The Romanian letters with comma below (U+0218..U+021B) are written as
// their cedilla forms, the only ones the code page has.
QByteArray ToAnsi(const QString& text);
// The same into `out`, which has room for text.size() bytes; returns the
// bytes written (a surrogate pair gives one '?', so never more than that).
qsizetype ToAnsi(QStringView text, char* out);

// Every byte has a character; the five unused positions come back as U+FFFD.
QString FromAnsi(QByteArrayView bytes);
// The same into `out`, which has room for bytes.size() units.
void FromAnsi(QByteArrayView bytes, char16_t* out);

// The byte of one UTF-16 unit, '?' when unmappable.
char ToAnsiChar(QChar character);

} // namespace vitralo
