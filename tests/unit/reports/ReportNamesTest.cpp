#include "app/reports/ReportNames.h"
#include "platform/report/ReportError.h"
#include "support/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace vitralo {
namespace {

TEST(ReportNames, TheNameIsTheFileNameCutAfter200Characters)
{
    const QString n200(200, u'a');
    const QString n250 = QString(194, u'b') + QString(56, u'c');
    EXPECT_EQ(NumeRaport("/r/Rapoarte/EticheteGeam.fr3"), "EticheteGeam");
    EXPECT_EQ(NumeRaport("/r/" + n200 + ".fr3"), n200);
    EXPECT_EQ(NumeRaport("/r/" + n200 + "x.fr3"), QString(194, u'a') + "....)");
    EXPECT_EQ(NumeRaport("/r/" + n250 + ".fr3"), QString(194, u'b') + "....)");
}

TEST(ReportNames, ParametersArePairsAndARepeatedNameIsRefused)
{
    const auto map = VariabileRaport({"AfiseazaNeAplicatInStoc", "", "ListaNumereOpti", "12,13"});
    EXPECT_EQ(map.value("AfiseazaNeAplicatInStoc"), "");
    EXPECT_EQ(map.value("ListaNumereOpti"), "12,13");
    EXPECT_TRUE(VariabileRaport({}).isEmpty());

    struct Case {
        QStringList parameters;
        const char* message;
    };
    const Case cases[] = {
        {{"A", "1", "B", "2", "A", "3"}, "Parametrul \"A\" al raportului este dat de doua ori."},
        {{"A", "1", "B"}, "Parametrul \"B\" al raportului nu are valoare."},
    };
    for (const Case& c : cases) {
        try {
            VariabileRaport(c.parameters);
            ADD_FAILURE() << c.message;
        } catch (const EReportError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

} // namespace
} // namespace vitralo
