#include "datamodel/schema/ColumnText.h"

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

TEST(ColumnText, TextsLoseTheirNulsAndAreCutToTheWidthInCharacters)
{
    const QString nul(QChar(u'\0'));
    const QString clef = QString::fromUcs4(U"\U0001D11E"); // one character, two UTF-16 units
    struct TCase {
        QString Text;
        int Width;
        QString Expected;
        bool Cut;
    };
    const TCase cases[] = {
        {"Pop", 30, "Pop", false},
        {"", 30, "", false},
        {QString(30, u'a'), 30, QString(30, u'a'), false},
        {QString(31, u'a'), 30, QString(30, u'a'), true},
        {"Po" + nul + "p" + nul, 30, "Pop", false},
        // The NULs go before the width is counted: four characters fit in four.
        {"ab" + nul + nul + "cd", 4, "abcd", false},
        {"abc" + nul + "de", 4, "abcd", true},
        // A character outside the basic plane counts once and is never split.
        {"ab" + clef + "cd", 3, "ab" + clef, true},
        {"abc" + clef, 3, "abc", true},
        {clef + clef, 2, clef + clef, false},
        {QString(300, u'x'), 0, QString(300, u'x'), false},
    };
    for (const TCase& c : cases) {
        const TTextColoana result = TextPentruColoana(c.Text, c.Width);
        EXPECT_EQ(result.Text, c.Expected) << c.Text.toStdString() << " / " << c.Width;
        EXPECT_EQ(result.Taiat, c.Cut) << c.Text.toStdString() << " / " << c.Width;
        EXPECT_FALSE(result.Text.isNull()) << "an empty text stays a text, never Null";
    }
}

} // namespace
} // namespace vitralo::testing
