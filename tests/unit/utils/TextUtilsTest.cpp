#include "shared/utils/TextUtils.h"
#include "platform/numerics/NumericErrors.h"
#include "platform/numerics/ProgramFormat.h"
#include "shared/utils/InchText.h"
#include "shared/utils/NlsText.h"
#include "shared/utils/SystemUtils.h"
#include "tests/support/ScriptedUi.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace vitralo;

TEST(TextUtils, IndexOfTextTrimsAndComparesAsciiCase)
{
    const QStringList items = {"x", "AB"};
    EXPECT_EQ(IndexOfText(" ab ", items, false, true), 1);
    EXPECT_EQ(IndexOfText(" ab ", items, true, true), -1);
    EXPECT_EQ(IndexOfText(" ab ", items, false, false), -1);
    EXPECT_EQ(IndexOfText("\tx\r\n", items, true, true), 0);
    // Only ASCII letters fold.
    EXPECT_EQ(IndexOfText(QString::fromUtf16(u"Ă"), {QString::fromUtf16(u"ă")}, false, false), -1);
    EXPECT_TRUE(TextInArray("ab", items, false, false));
    EXPECT_FALSE(TextInArray("abc", items, false, false));
}

TEST(TextUtils, TextAfterLastDotDropsTheSchema)
{
    EXPECT_EQ(TextAfterLastDot("vitralo.Comenzi"), "Comenzi");
    EXPECT_EQ(TextAfterLastDot("Comenzi"), "Comenzi");
    EXPECT_EQ(TextAfterLastDot("a.b."), "");
    EXPECT_EQ(TextAfterLastDot(QString(1500, u'x')).size(), 1000);
}

TEST(TextUtils, DelimitedFieldAndSplitDelimited)
{
    EXPECT_EQ(DelimitedField("a; b ;c", 1, u';'), "b");
    EXPECT_EQ(DelimitedField("a; b ;c", 2, u';'), "c");
    EXPECT_EQ(DelimitedField("a; b ;c", 3, u';'), "");
    EXPECT_EQ(DelimitedField("", 0, u';'), "");

    EXPECT_EQ(SplitDelimited("a;;b; ", u';', true, false), QStringList({"a", "b"}));
    EXPECT_EQ(SplitDelimited("a;;b; ", u';', false, false), QStringList({"a", "", "b", ""}));
    EXPECT_EQ(SplitDelimited(" a ;b", u';', false, true), QStringList({" a ", "b"}));
    EXPECT_EQ(SplitDelimited("x;", u';', false, false), QStringList({"x", ""}));
    EXPECT_EQ(SplitDelimited("\"a;b\";\"say \"\"hi\"\"\"", u';', true, false), QStringList({"a;b", "say \"hi\""}));
    EXPECT_TRUE(SplitDelimited("", u';', false, false).isEmpty());
}

TEST(TextUtils, BytesOfText)
{
    EXPECT_EQ(TextToByteArray(QString::fromUtf16(u"aé\u0103")), QByteArray("a\xE9?"));
    EXPECT_TRUE(SameBytes(QByteArray(), QByteArray("")));
    EXPECT_TRUE(SameBytes("ab", "ab"));
    EXPECT_FALSE(SameBytes("ab", "abc"));
}

TEST(TextUtils, VariantToIntZero)
{
    ScopedDecimalSeparator dot(u'.');
    EXPECT_EQ(VariantToIntZero(QVariant()), 0);
    EXPECT_EQ(VariantToIntZero(QVariant(QMetaType(QMetaType::Int))), 0); // null
    EXPECT_EQ(VariantToIntZero(42), 42);
    EXPECT_EQ(VariantToIntZero(2.5), 2);
    EXPECT_EQ(VariantToIntZero(QString("17")), 17);
    EXPECT_EQ(VariantToIntZero(true), -1);
    EXPECT_THROW(VariantToIntZero(QString("abc")), EConvertError);
    EXPECT_THROW(VariantToIntZero(qlonglong(1) << 40), EIntOverflow);
}

TEST(TextUtils, OrderPair)
{
    int a = 5, b = 2;
    OrderPair(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 5);
    OrderPair(a, b);
    EXPECT_EQ(a, 2);
}

TEST(InchText, SixteenthsWithAndWithoutGlyphs)
{
    const struct {
        double mm;
        const char16_t* glyphs;
        const char16_t* plain;
    } cases[] = {
        {0, u"0", u"0"},
        {25.4, u"1", u"1"},
        {12.7, u"½", u"1/2"},
        {38.1, u"1½", u"1 1/2"},
        {1.5875, u" 1/16", u"1/16"},
        {26.9875, u"1 1/16", u"1 1/16"},
        {6.35, u"¼", u"1/4"},
        {22.225, u"⅞", u"7/8"},
        {3.175, u"⅛", u"1/8"},
        {-1, u"", u""},
        {-25.4, u"-1", u"-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MmToInchText(true, c.mm), QString::fromUtf16(c.glyphs)) << c.mm;
        EXPECT_EQ(MmToInchText(false, c.mm), QString::fromUtf16(c.plain)) << c.mm;
    }
}

TEST(NlsText, FindIgnoresCaseAndDiacritics)
{
    int length = -1;
    EXPECT_EQ(FindTextNls(QString::fromUtf16(u"ŞTIFT de prindere"), "stift", true, length), 0);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(FindTextNls(QString::fromUtf16(u"Geam Călit"), "calit", false, length), 5);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(FindTextNls(QString::fromUtf16(u"Geam Călit"), "calit", true, length), -1);
    // The matched text may be longer than the value: a decomposed letter.
    EXPECT_EQ(FindTextNls(QString::fromUtf16(u"a\u0306ngle"), "ang", true, length), 0);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(FindTextNls("abc", "", false, length), -1);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(FindTextNls("", "a", false, length), -1);
    EXPECT_EQ(FindTextNls("abc", "x", false, length), -1);
    EXPECT_TRUE(NlsFindAvailable);
}

TEST(NlsText, WithoutTheLinguisticSearchThePlainFindServes)
{
    NlsFindAvailable = false;
    int length = -1;
    EXPECT_EQ(FindTextNls("Geam Calit", "CALIT", false, length), 5);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(FindTextNls("Geam Calit", "geam", true, length), 0);
    EXPECT_EQ(FindTextNls("Geam Calit", "calit", true, length), -1);
    EXPECT_EQ(FindTextNls(QString::fromUtf16(u"Geam Călit"), "calit", false, length), -1); // accents count here
    NlsFindAvailable = true;
}

TEST(NlsText, RemoveDiacriticsLeavesTheBaseLetters)
{
    EXPECT_EQ(RemoveDiacritics(QString::fromUtf16(u"ăâîșțĂÂÎȘȚşţ")), "aaistAAISTst");
    EXPECT_EQ(RemoveDiacritics("plain"), "plain");
    EXPECT_EQ(RemoveDiacritics(""), "");
    EXPECT_EQ(RemoveDiacritics(QString::fromUtf16(u"x\U0001D400y")), QString::fromUtf16(u"x\U0001D400y"));
    EXPECT_THROW(RemoveDiacritics(QString(QChar(0xD800)) + "a"), EConvertError);
}

TEST(SystemUtils, OnlyTheRunningProgramHasAVersion)
{
    int32_t major = 9, minor = 9, release = 9, build = 9;
    GetFileVersionParts("/no/such/file", major, minor, release, build);
    EXPECT_EQ(major + minor + release + build, 0);
    GetFileVersionParts(QCoreApplication::applicationFilePath(), major, minor, release, build);
    EXPECT_GT(major, 0);
    const TProgramVersion own = GetProgramVersionParts();
    EXPECT_EQ(own.major, major);
    EXPECT_EQ(own.build, build);
}

TEST(SystemUtils, PixelsPerInchAndWaitingForAProgram)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811); // 300 dpi
    EXPECT_EQ(ScreenPixelsPerInch(image), 300);

    ScriptedShell shell;
    ShellExecuteAndWait("lentrix", {"/tmp/x.cds"}, "/tmp");
    ASSERT_EQ(shell.Calls().size(), 1u);
    EXPECT_EQ(shell.Calls()[0].kind, ScriptedShell::Kind::RunAndWait);
    EXPECT_EQ(shell.Calls()[0].workingDirectory, "/tmp");
}
