#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

struct TAnsiCase {
    const char16_t* text;
    const char* bytes;
};

} // namespace

TEST(CodePage, RomanianLettersTakeTheirWindows1250Bytes)
{
    const TAnsiCase cases[] = {
        {u"ă", "\xE3"},
        {u"Ă", "\xC3"},
        {u"â", "\xE2"},
        {u"Â", "\xC2"},
        {u"î", "\xEE"},
        {u"Î", "\xCE"},
        // comma below goes to the cedilla look-alike, the only form the code page has
        {u"ș", "\xBA"},
        {u"ț", "\xFE"},
        {u"Ș", "\xAA"},
        {u"Ț", "\xDE"},
        {u"ş", "\xBA"},
        {u"ţ", "\xFE"},
        {u"Ş", "\xAA"},
        {u"Ţ", "\xDE"},
        {u"€", "\x80"},
        {u"Plăci de sticlă",
            "Pl\xE3"
            "ci de sticl\xE3"},
    };
    for (const TAnsiCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ToAnsi(text), QByteArray(c.bytes)) << text.toStdString();
    }
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(ToAnsi(QString::fromUtf16(u"a\u4E2Db")), QByteArray("a?b"));
    EXPECT_EQ(ToAnsi(QString::fromUtf16(u"ø")), QByteArray("?"));
    // One character outside the 16-bit range is one '?', not two.
    EXPECT_EQ(ToAnsi(QString::fromUtf16(u"x\U0001F600y")), QByteArray("x?y"));
    EXPECT_EQ(ToAnsiChar(QChar(u'\u0416')), '?');
}

TEST(CodePage, EveryAssignedByteSurvivesTheRoundTrip)
{
    for (int byte = 1; byte < 256; ++byte) {
        const QByteArray bytes(1, static_cast<char>(byte));
        const QString text = FromAnsi(bytes);
        ASSERT_EQ(text.size(), 1);
        if (text.at(0) == QChar(0xFFFD))
            continue; // 0x81, 0x83, 0x88, 0x90, 0x98 are unassigned
        EXPECT_EQ(ToAnsi(text), bytes) << byte;
    }
    EXPECT_EQ(FromAnsi(QByteArray("\x81")), QString(QChar(0xFFFD)));
    EXPECT_EQ(FromAnsi(QByteArray("\xBA\xFE")), QString::fromUtf16(u"şţ"));
}
