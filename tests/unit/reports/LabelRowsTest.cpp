#include "app/reports/DateList.h"
#include "app/reports/Etichete.h"
#include "shared/product/CodeTexts.h"
#include "support/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace vitralo {
namespace {

std::unique_ptr<TMemDataSet> Panes(const QStringList& rows)
{
    return testing::MakeReportTable(QStringLiteral("DimNeexec"),
        {"Fisier", "Descriere", "Descriere2", "X:i", "Y:i", "NrBuc:i", "CodGeam1", "CodGeam2", "CodGeam3",
            "DenTermopan", "FormaNereg", "Sprosuri", "InCercevea", "ObsOchi", "CodUnicElement_Fereastra:i",
            "NrUmplutura:i", "IDCom:i"},
        rows);
}

std::unique_ptr<TMemDataSet> OrdersTable()
{
    return testing::MakeReportTable(QStringLiteral("ComNeexec"),
        {"Fisier", "CodUnicOferta:i", "DataLivrare:d", "CodCicluProd:i", "ID:i"},
        // A second "1203 Pop": the same name imported again.
        {"1203 Pop|555|2026-12-20|7|1", "88 Ion|42|2026-12-21|8|2", "1203 Pop|777|2026-12-22|9|3"});
}

QStringList Column(TDataSet& data, const QString& field)
{
    QStringList values;
    for (data.First(); !data.Eof(); data.Next())
        values << data.FieldByName(field).AsString();
    return values;
}

class LabelRows : public ::testing::Test {
protected:
    TDateList Module;
    std::unique_ptr<TMemDataSet> Orders = OrdersTable();
};

TEST_F(LabelRows, UnitLabelsStartWithEmptyOnesThenOneRowPerPieceWithItsCode)
{
    auto panes = Panes({
        "1203 Pop|P1|A|1000|500|2|G4||G4|4-16-4|X|||obs|10|0|1",
        "1203 Pop|P2||800|600|1|G4||G4|4-16-4||S|C||20|2|1",
        "1203 Pop|P3||800|600|0|G4||G4|4-16-4|||||30|1|1",
        "Fara comanda|P4||700|700|1|G4||G4|4-16-4|||||40|1|99",
    });
    panes->SetRecNo(2);
    CompleteazaEticTerm(*panes, *Orders, 3, std::nullopt, Module.cdsEticTerm);

    TDataSet& e = Module.cdsEticTerm;
    EXPECT_EQ(Column(e, "EmptyLabel"), QStringList({"X", "X", "X", "", "", "", ""}));
    EXPECT_EQ(Column(e, "CodBare"),
        QStringList({"", "", "", FileCodeText(555, 10), FileCodeText(555, 11), PaneCodeText(555, 20, 2), ""}))
        << "a pane without a filling gets the file code, an unknown order no code";
    EXPECT_EQ(Column(e, "NrComanda"), QStringList({"", "", "", "1203", "1203", "1203", ""}));
    EXPECT_EQ(Column(e, "FormaNereg"), QStringList({"", "", "", "X", "X", "", ""}));
    EXPECT_EQ(Column(e, "Sprosuri"), QStringList({"", "", "", "", "", "X", ""}));
    EXPECT_EQ(Column(e, "InCercevea"), QStringList({"", "", "", "", "", "X", ""}));
    EXPECT_EQ(Column(e, "FormaNeregSauSprosuri"), QStringList({"", "", "", "X", "X", "X", ""}));
    EXPECT_EQ(Column(e, "CodCicluProd"), QStringList({"", "", "", "7", "7", "7", ""}));
    EXPECT_EQ(Column(e, "CodUnicElement_Fereastra"), QStringList({"", "", "", "10", "10", "20", "40"}));
    e.SetRecNo(4);
    EXPECT_EQ(e.FieldByName("DataLivrare").Value().toDate(), QDate(2026, 12, 20));
    EXPECT_EQ(e.FieldByName("Descriere2").AsString(), "A");
    EXPECT_EQ(e.FieldByName("ObsOchi").AsString(), "obs");
    EXPECT_EQ(panes->RecNo(), 2) << "the pane grid keeps its row";
}

TEST_F(LabelRows, TheTypeChoiceKeepsOnlyTheTickedTypesWhateverTheirCharacters)
{
    auto panes = Panes({
        "1203 Pop|P1||1000|500|1|G4|||4-16-4|||||10|1|1",
        "1203 Pop|P2||1000|500|1|G4|||Geam 'special' OR 1=1|||||20|1|1",
        "1203 Pop|P3||1000|500|1|G4|||4-20-4|||||30|1|1",
        "1203 Pop|P4||1000|500|1|G4|||||||||40|1|1",
    });
    EXPECT_EQ(ValoriDistincte(*panes, {"DenTermopan"}), QStringList({"4-16-4", "Geam 'special' OR 1=1", "4-20-4"}));

    struct Case {
        const char* name;
        std::optional<QStringList> chosen;
        QStringList descriptions;
    };
    const Case cases[] = {
        {"an apostrophe in a type", QStringList {"Geam 'special' OR 1=1"}, {"P2"}},
        {"two types", QStringList {"4-16-4", "4-20-4"}, {"P1", "P3"}},
        {"nothing ticked", QStringList {}, {}},
        {"the choice cancelled", std::nullopt, {"P1", "P2", "P3", "P4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompleteazaEticTerm(*panes, *Orders, 0, c.chosen, Module.cdsEticTerm);
        EXPECT_EQ(Column(Module.cdsEticTerm, "Descriere"), c.descriptions);
    }
}

TEST_F(LabelRows, GlassLabelsGoPieceThenLayerForTheChosenCodes)
{
    auto panes = Panes({
        "88 Ion|P1||1000|500|2|G4||G4|4-16-4|X||||5|0|2",
        "88 Ion|P2||900|400|1|G6| |G4|6-16-4|||||9|1|2",
    });
    EXPECT_EQ(ValoriDistincte(*panes, {"CodGeam1", "CodGeam2", "CodGeam3"}), QStringList({"G4", "G6", " "}));

    CompleteazaEticGeam(*panes, *Orders, 2, {"G4", " "}, Module.cdsEticGeam);
    TDataSet& e = Module.cdsEticGeam;
    EXPECT_EQ(Column(e, "EmptyLabel"), QStringList({"X", "X", "", "", "", "", ""}));
    EXPECT_EQ(Column(e, "CodBare"),
        QStringList({"", "", PaneCodeText(42, 5, 0), PaneCodeText(42, 5, 0), PaneCodeText(42, 6, 0),
            PaneCodeText(42, 6, 0), PaneCodeText(42, 9, 1)}))
        << "piece 1 layers 1 and 3, piece 2 layers 1 and 3; a blank code adds nothing";
    EXPECT_EQ(Column(e, "CodGeam"), QStringList({"", "", "G4", "G4", "G4", "G4", "G4"}));
    EXPECT_EQ(Column(e, "FormaNereg"), QStringList({"", "", "X", "X", "X", "X", ""}));
    EXPECT_EQ(Column(e, "NrComanda"), QStringList({"", "", "88", "88", "88", "88", "88"}));

    CompleteazaEticGeam(*panes, *Orders, 0, {"G6"}, Module.cdsEticGeam);
    EXPECT_EQ(Column(e, "Descriere"), QStringList({"P2"}));
}

TEST_F(LabelRows, APaneTakesTheCodesOfItsOwnOrderWhenTwoShareAName)
{
    auto panes = Panes({"1203 Pop|P1||1000|500|1|G4|||4-16-4|||||10|0|3", "1203 Pop|P1||1000|500|1|G4|||4-16-4|||||10|0|1"});
    CompleteazaEticTerm(*panes, *Orders, 0, std::nullopt, Module.cdsEticTerm);
    EXPECT_EQ(Column(Module.cdsEticTerm, "CodBare"), QStringList({FileCodeText(777, 10), FileCodeText(555, 10)}));
    EXPECT_EQ(Column(Module.cdsEticTerm, "CodCicluProd"), QStringList({"9", "7"}));
    CompleteazaEticGeam(*panes, *Orders, 0, {"G4"}, Module.cdsEticGeam);
    EXPECT_EQ(Column(Module.cdsEticGeam, "CodBare"), QStringList({PaneCodeText(777, 10, 0), PaneCodeText(555, 10, 0)}));
}

} // namespace
} // namespace vitralo
