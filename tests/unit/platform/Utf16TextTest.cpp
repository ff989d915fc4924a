#include "platform/codepage/Utf16Text.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using namespace vitralo;

namespace {

QString Units(const std::vector<char16_t>& units)
{
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

QByteArray LittleEndian(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

struct TSurrogateCase {
    const char* name;
    std::vector<char16_t> text;
    std::vector<char16_t> valid;
};

} // namespace

TEST(Utf16Text, EveryLoneHalfBecomesAReplacementCharacterAndTheRestStays)
{
    const TSurrogateCase cases[] = {
        {"lone high", {u'a', 0xD800, u's', u'b'}, {u'a', 0xFFFD, u's', u'b'}},
        {"lone low", {u'a', 0xDC00, u's'}, {u'a', 0xFFFD, u's'}},
        {"high at the start", {0xDBFF, u'x'}, {0xFFFD, u'x'}},
        {"low at the start", {0xDFFF, u'x'}, {0xFFFD, u'x'}},
        {"high at the end", {u'x', 0xD800}, {u'x', 0xFFFD}},
        {"low at the end", {u'x', 0xDC00}, {u'x', 0xFFFD}},
        {"alone", {0xD800}, {0xFFFD}},
        {"reversed pair", {0xDC00, 0xD800}, {0xFFFD, 0xFFFD}},
        {"two highs before a low", {0xD800, 0xD83D, 0xDE00}, {0xFFFD, 0xD83D, 0xDE00}},
        {"a pair and a low", {0xD83D, 0xDE00, 0xDE00}, {0xD83D, 0xDE00, 0xFFFD}},
        {"valid pairs", {u'a', 0xD83D, 0xDE00, 0xDBFF, 0xDFFF, u'b'}, {u'a', 0xD83D, 0xDE00, 0xDBFF, 0xDFFF, u'b'}},
        {"no surrogate", {u'a', 0xFFFD, 0xE000, 0xD7FF}, {u'a', 0xFFFD, 0xE000, 0xD7FF}},
        {"empty", {}, {}},
    };
    for (const TSurrogateCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = Units(c.text);
        ReplaceLoneSurrogates(text);
        EXPECT_EQ(text, Units(c.valid));
        EXPECT_EQ(FromUtf16LE(LittleEndian(Units(c.text))), Units(c.valid));
    }
}
