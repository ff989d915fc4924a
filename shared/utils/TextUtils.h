#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vitralo {

// The text without leading and trailing characters up to code 32.
QString TrimControls(const QString& text);

// 0-based index of the first element equal to the text, -1 when none. With
// trim both sides lose their blanks and control characters first; without
// case sensitivity the ASCII letters compare without regard to case.
int IndexOfText(const QString& text, const QStringList& items, bool caseSensitive, bool trim);
bool TextInArray(const QString& text, const QStringList& items, bool caseSensitive, bool trim);

// The characters after the last '.', at most 1000 (a table name without its
// schema); without a '.', the first 1000 characters.
QString TextAfterLastDot(const QString& text);

// Field n (0-based) between delimiter characters, trimmed; '' when the text
// has fewer fields.
QString DelimitedField(const QString& text, int index, QChar delimiter);

// Items between delimiters; an item that starts with '"' runs to the closing
// quote ("" inside stands for one quote). Unless keepBlanks every item is
// trimmed; with dropEmpty empty items are left out.
QStringList SplitDelimited(const QString& text, QChar delimiter, bool dropEmpty, bool keepBlanks);

// One byte per UTF-16 unit: the code when below 256, else '?'.
QByteArray TextToByteArray(const QString& text);
bool SameBytes(const QByteArray& a, const QByteArray& b);

// 0 for a null or invalid variant, else its integer value: a float rounds
// halves to even, true is -1, a text must be a number. EConvertError for a
// text that is no number, EIntOverflow for a value beyond 32 bits.
int VariantToIntZero(const QVariant& value);

// Swaps the two when the second is smaller.
void OrderPair(int& first, int& second);

} // namespace vitralo
