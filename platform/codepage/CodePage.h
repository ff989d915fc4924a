#pragma once

#include <QByteArray>
#include <QString>

namespace vitralo {

// The system's "ANSI code page": Windows-1250, through our own table so that
// the result never depends on the machine's locale or iconv.

// One byte per character; a character without a mapping becomes '?'.
// The Romanian letters with comma below (U+0218..U+021B) are written as
// their cedilla forms, the only ones the code page has.
QByteArray ToAnsi(const QString& text);

// Every byte has a character; the five unused positions come back as U+FFFD.
QString FromAnsi(const QByteArray& bytes);

// The byte of one UTF-16 unit, '?' when unmappable.
char ToAnsiChar(QChar character);

} // namespace vitralo
