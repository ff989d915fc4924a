#include "shared/product/CaleSetariIni.h"
#include "shared/product/MessageTable.h"
#include "shared/product/OptimizerVariantNames.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>

using namespace vitralo;

TEST(MessageTable, TextsAreExactIncludingSpacingAndTypos)
{
    const struct {
        int index;
        const char* text;
    } cases[] = {
        {0, "Nu este gasit!"},
        {5, "Nu poate fi sters fisierul: %s!"},
        {6, "Au fost importate: "}, // trailing blank
        {7, "\"%s\" nu poate fi sters!"},
        {20, "Geamuri inexistente in stocul pentru optimizare"},
        {22, "TipDist"},
        {27, "Nr. coala: "},
        {29, "Cod rest: "},
        {30, "Nr. Geamuri = %d"},
        {31, "Solutii in %d ms.:"},
        {35, "Nu exista valuta '%s'"},
        {41, "%s - Functia %s necesita %s parametrii !"},
        {47, "%s - Parametrul %s din %s trebuie sa fie numar real cu punct !"},
        {49, "S"},
        {50, "P"},
        {51, "buc"},
        {52, "mp"},
        {53, "buc."},
        {55, "Geam %s depaseste dimensiunea colilor si este eliminat din optimizare!"},
        {56, "Urmeaza un test. Opriti orice program care consuma din resursele microprocesorului!"},
        {60, "Versiune de optimizare neconoscuta!"},
        {62, "Arhiveaza"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageTable(c.index), QString::fromUtf8(c.text)) << "index " << c.index;
}

TEST(MessageTable, HoldsExactlyTheReadIndices)
{
    const int used[] = {0, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 36,
        37, 38, 39, 40, 41, 44, 46, 47, 49, 50, 51, 52, 53, 55, 56, 59, 60, 61, 62};
    int count = 0;
    for (int index = -1; index <= MessageTableLast + 1; ++index)
        count += MessageTableHas(index) ? 1 : 0;
    EXPECT_EQ(count, static_cast<int>(std::size(used)));
    for (int index : used)
        EXPECT_FALSE(MessageTable(index).isEmpty()) << index;
}

TEST(MessageTable, IndexWithoutTextIsAProgrammingError)
{
    EXPECT_THROW(MessageTable(1), std::out_of_range);
    EXPECT_THROW(MessageTable(-1), std::out_of_range);
    EXPECT_THROW(MessageTable(MessageTableLast + 1), std::out_of_range);
}

TEST(OptimizerVariantNames, ThreeNamesInChoiceOrder)
{
    EXPECT_EQ(OptimizerVariantNames(), QStringList({"Clasic", "Beam (nou)", "Ambele - pastreaza cel mai bun"}));
    EXPECT_EQ(OptimizerVariantNames().at(static_cast<int>(TOptimizerVariant::Beam)), "Beam (nou)");
}

TEST(CaleSetariIni, EmptyUntilTheSettingsWindowSetsIt) { EXPECT_TRUE(CaleSetariIni.isEmpty()); }
