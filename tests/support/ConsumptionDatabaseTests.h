#pragma once
// Test bodies of the consumption calculation, shared by the sqlite and pg
// test programs of the area "consumption".

#include "ConsumptionTestSupport.h"
#include "DatabaseFixture.h"
#include "ScriptedUi.h"
#include "datamodel/cds/DateGeamCDS.h"
#include "datamodel/consumption/Consum.h"
#include "datamodel/messages/MessageTree.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/product/CodeTexts.h"
#include "shared/product/ProductFormulas.h"

#include <map>

namespace vitralo::testing {

// A message window that counts how often it was shown.
class TCountingMessageWindow : public IMessageWindow {
public:
    TMessageTree& Tree() override { return Lines; }
    void ShowWithoutWaiting() override { ++Shown; }
    TMessageTree Lines;
    int Shown = 0;
};

class ConsumTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        SetDecimalSeparator(u'.');
        CreateSchema(Conn());
        // G4 glass by the square metre with 10 % loss, in EUR, with a sealant
        // by the perimeter; D16 a spacer that only consumes corner pieces.
        Article("G4", "Geam 4", "Geam", "mp", "S", 10, 10, "EUR", "gPerPer(SIL,5)");
        Article("SIL", "Silicon", "Altele", "g", "", 0.02, 0, "RON", "");
        Article("D16", "Distantier 16", "TipDist", "m", "P", 3, 0, "RON", "BucPerBuc(COLT,4)");
        Article("COLT", "Coltar", "Altele", "buc", "buc", 0.5, 0, "RON", "");
        Article("X1", "Accesoriu", "Altele", "buc", "buc", 2, 0, "USD", "");
        Currency("RON", 1, 1);
        Currency("EUR", 5, 2);
        // Order 1: two panes of one combination and one with a missing spacer.
        Pane(1, "Com1", 1000, 500, 4, {"G4", "", "", "D16", ""}, "4-16-4");
        Pane(1, "Com1", 1000, 500, 2, {"G4", "", "", "D16", ""}, "4-16-4");
        Pane(1, "Com1", 800, 600, 1, {"G4", "", "", "D20", ""}, "4-20-4");
        // Order 2: the same glass on two layers and an article in a missing currency.
        Pane(2, "Com2", 1000, 500, 1, {"G4", "G4", "", "", "X1"}, "4-4");
        // Order 3 is not marked.
        Pane(3, "Com3", 1000, 500, 9, {"G4", "", "", "", ""}, "");
        for (TSqlQuery* query : {&FTemp, &FUmpluturi, &FValuta})
            query->SetConnection(&Conn());
        FUmpluturi.SetSQL("SELECT * FROM umpluturi");
        FValuta.SetSQL("SELECT * FROM Valuta");
    }

    void Article(const QString& code, const QString& name, const QString& kind, const QString& unit,
        const QString& consum, double price, double loss, const QString& currency, const QString& formula)
    {
        Conn().ExecSQL("INSERT INTO umpluturi (Cod_Mag, Denumire, Tip_Profil, UM, Consum, Pret, ProcentRABAT, "
                       "ProcentVAMA, ProcentALTETAXE, ProcentPIERDERE, Valuta, CategorieConsum, Functii) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?)",
            {code, name, kind, unit, consum, price, loss, currency, kind, formula});
    }
    void Currency(const QString& name, double rate, int order)
    {
        Conn().ExecSQL("INSERT INTO Valuta (Denumire, Valoare, Ordine) VALUES (?, ?, ?)", {name, rate, order});
    }
    void Pane(
        qlonglong order, const QString& name, int x, int y, int pieces, const QStringList& codes, const QString& type)
    {
        Conn().ExecSQL("INSERT INTO DimNeexec (IDCom, Fisier, X, Y, NrBuc, CodGeam1, CodGeam2, CodGeam3, CodDist1, "
                       "CodDist2, DenTermopan) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {order, name, x, y, pieces, codes[0], codes[1], codes[2], codes[3], codes[4], type});
    }

    TArrayOfFisiere Orders() const
    {
        return {{1, "Com1", "CI1", true}, {2, "Com2", "CI2", true}, {3, "Com3", "CI3", false}};
    }

    // Quantity and price per "FisierCom|Produs|Cod_Mag".
    struct TRow {
        double Cantitate;
        double Pret;
        QString Valuta;
        int Bucati;
        double Suprafata;
        QString Detaliat;
        QString Termopan;
    };
    std::map<QString, TRow> Rows()
    {
        std::map<QString, TRow> rows;
        TDataSet& consum = FModule.cdsConsum;
        for (consum.First(); !consum.Eof(); consum.Next()) {
            const QString key = consum.FieldByName("FisierCom").AsString() + "|" +
                consum.FieldByName("Produs").AsString() + "|" + consum.FieldByName("Cod_Mag").AsString();
            rows[key] = {consum.FieldByName("Cantitate").AsFloat(), consum.FieldByName("PretCuTaxe").AsFloat(),
                consum.FieldByName("Valuta").AsString(), consum.FieldByName("Produs_Cantitate").AsInteger(),
                consum.FieldByName("Produs_Suprafata").AsFloat(), consum.FieldByName("ProdusDetaliat").AsString(),
                consum.FieldByName("DenTermopan").AsString()};
        }
        return rows;
    }

    TConsumData Data() { return {FTemp, FUmpluturi, FValuta, FModule.cdsConsum}; }

    static double Glass(int x, int y) { return QuantityPerUnitCode("S", x, y, 10); }

    TSqlQuery FTemp {nullptr, "uqTemp"};
    TSqlQuery FUmpluturi {nullptr, "uqUmpluturi"};
    TSqlQuery FValuta {nullptr, "uqValuta"};
    TDateGeamCDS FModule;
    TCountingMessageWindow FMessages;
    ScriptedUserPrompt FPrompt;
};

TEST_P(ConsumTest, PerPositionAddsArticlesFormulasAndConvertsPrices)
{
    FPrompt.Answer(TMsgResult::OK);
    {
        TConsum consum(Data(), FMessages);
        consum.CalculatieConsumPePozitie(Orders(), "DimNeexec");
    }
    EXPECT_FALSE(FUmpluturi.Active());
    const QString first = PaneLabelText(1, 1000, 500, 0.5, 4);
    const QString third = PaneLabelText(3, 800, 600, 0.48, 1);
    const QString second2 = PaneLabelText(1, 1000, 500, 0.5, 1);
    auto rows = Rows();
    ASSERT_TRUE(rows.count("Com1|" + first + "|G4"));
    const TRow& g4 = rows["Com1|" + first + "|G4"];
    EXPECT_DOUBLE_EQ(g4.Cantitate, 4 * Glass(1000, 500));
    EXPECT_DOUBLE_EQ(g4.Pret, 50); // 10 EUR at 5 RON
    EXPECT_EQ(g4.Valuta, "RON");
    EXPECT_EQ(g4.Bucati, 4);
    EXPECT_DOUBLE_EQ(g4.Suprafata, 2.0);
    EXPECT_EQ(g4.Detaliat, first);
    EXPECT_EQ(g4.Termopan, "4-16-4");
    // Sealant: 15 g per pane perimeter, 4 panes; corners of the spacer only.
    EXPECT_DOUBLE_EQ(rows["Com1|" + first + "|SIL"].Cantitate, 60);
    EXPECT_DOUBLE_EQ(rows["Com1|" + first + "|COLT"].Cantitate, 16);
    EXPECT_EQ(rows.count("Com1|" + first + "|D16"), 0u);
    EXPECT_DOUBLE_EQ(rows["Com1|" + third + "|G4"].Cantitate, Glass(800, 600));
    // The same glass on two layers: one row, quantity and product counted twice.
    const TRow& twice = rows["Com2|" + second2 + "|G4"];
    EXPECT_DOUBLE_EQ(twice.Cantitate, 2 * Glass(1000, 500));
    EXPECT_EQ(twice.Bucati, 2);
    // A currency missing from the table keeps its price and says so, once per row.
    EXPECT_EQ(rows["Com2|" + second2 + "|X1"].Valuta, "USD");
    EXPECT_EQ(FPrompt.Messages(), QStringList {"Nu exista valuta 'USD'"});
    for (const auto& [key, row] : rows)
        EXPECT_FALSE(key.startsWith("Com3")) << key.toStdString();
    EXPECT_EQ(FMessages.Lines.Texts(), std::vector<QString> {"Nu exista articolul cu codul 'D20'"});
    EXPECT_EQ(FMessages.Shown, 1);
}

TEST_P(ConsumTest, PerOrderSumsTheOrderAndCumulatesWhenAsked)
{
    FPrompt.Answer(TMsgResult::OK).Answer(TMsgResult::OK);
    TConsum consum(Data(), FMessages);
    consum.CalculatieConsumPeComanda(Orders(), "DimNeexec", false);
    auto rows = Rows();
    const TRow& g4 = rows["Com1|Total|G4"];
    EXPECT_DOUBLE_EQ(g4.Cantitate, 6 * Glass(1000, 500) + Glass(800, 600));
    // The order's pieces and area are added again for every use.
    EXPECT_EQ(g4.Bucati, 3 * 7);
    EXPECT_DOUBLE_EQ(g4.Suprafata, 3 * 3.48);
    EXPECT_EQ(g4.Termopan, "");
    EXPECT_DOUBLE_EQ(rows["Com2|Total|G4"].Cantitate, 2 * Glass(1000, 500));

    consum.CalculatieConsumPeComanda(Orders(), "DimNeexec", true);
    rows = Rows();
    ASSERT_EQ(rows.count("Total|Total|G4"), 1u);
    EXPECT_DOUBLE_EQ(rows["Total|Total|G4"].Cantitate, 8 * Glass(1000, 500) + Glass(800, 600));
    for (const auto& [key, row] : rows)
        EXPECT_TRUE(key.startsWith("Total|Total|")) << key.toStdString();
}

TEST_P(ConsumTest, PerCombinationGroupsPanesWithTheSameFiveCodes)
{
    FPrompt.Answer(TMsgResult::OK);
    TConsum consum(Data(), FMessages);
    consum.CalculatieConsumPeComandaSiTermopan(Orders(), "DimNeexec");
    auto rows = Rows();
    ASSERT_EQ(rows.count("Com1|Total1-3.00mp-6buc.|G4"), 1u);
    const TRow& first = rows["Com1|Total1-3.00mp-6buc.|G4"];
    EXPECT_DOUBLE_EQ(first.Cantitate, 6 * Glass(1000, 500));
    EXPECT_EQ(first.Detaliat, "Total1 - 6 buc - 3.00 mp");
    EXPECT_EQ(first.Termopan, "4-16-4");
    EXPECT_DOUBLE_EQ(rows["Com1|Total1-3.00mp-6buc.|COLT"].Cantitate, 24);
    EXPECT_DOUBLE_EQ(rows["Com1|Total2-0.48mp-1buc.|G4"].Cantitate, Glass(800, 600));
    EXPECT_EQ(rows.count("Com2|Total1-0.50mp-1buc.|X1"), 1u);
}

TEST_P(ConsumTest, ZeroReferenceRateLeavesPricesWithAMessage)
{
    Conn().ExecSQL("UPDATE Valuta SET Valoare = 0 WHERE Denumire = 'RON'");
    TConsum consum(Data(), FMessages);
    consum.CalculatieConsumPePozitie({{1, "Com1", "CI1", true}}, "DimNeexec");
    const QString first = PaneLabelText(1, 1000, 500, 0.5, 4);
    auto rows = Rows();
    EXPECT_DOUBLE_EQ(rows["Com1|" + first + "|G4"].Pret, 10);
    EXPECT_EQ(rows["Com1|" + first + "|G4"].Valuta, "EUR");
    EXPECT_EQ(FMessages.Lines.Texts(),
        (std::vector<QString> {"Nu exista articolul cu codul 'D20'",
            "Valuta de referinta 'RON' are cursul 0: preturile nu au fost convertite"}));
    EXPECT_TRUE(FPrompt.Messages().isEmpty());
}

TEST_P(ConsumTest, NoMessagesNoWindowAndUnknownPaneTablesRefused)
{
    TConsum consum(Data(), FMessages);
    consum.CalculatieConsumPePozitie({{3, "Com3", "CI3", true}}, "DimNeexec");
    EXPECT_EQ(FMessages.Shown, 0);
    EXPECT_EQ(FModule.cdsConsum.RecordCount(), 2); // G4 and its sealant
    EXPECT_THROW(consum.CalculatieConsumPePozitie(Orders(), "DimNeexec; DROP TABLE Valuta"), std::invalid_argument);
}

} // namespace vitralo::testing
