#include "datamodel/consumption/Legaturi.h"
#include "datamodel/cds/DateGeamCDS.h"
#include "datamodel/messages/MessageTree.h"

#include "platform/dataset/MemDataSet.h"
#include "shared/product/ProductFormulas.h"
#include "support/CdsFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace vitralo {
namespace {

// A small catalogue: ABC consumes sealant SIL by the perimeter; the loop
// articles consume each other.
const char* Catalogue = R"cat(field Cod_Mag WideString 30
field Denumire WideString 70
field Tip_Profil WideString 20
field UM WideString 10
field Pret Float
field ProcentRABAT Float
field ProcentVAMA Float
field ProcentALTETAXE Float
field ProcentPIERDERE Float
field Valuta WideString 3
field CategorieConsum WideString 30
field Functii WideMemo
row ABC | Distantier | TipDist | buc | 10 | 10 | 0 | 0 | 5 | RON | Dist | "gPerPer(SIL,5)"
row SIL | Silicon | Altele | g | 0.5 | 0 | 0 | 0 | 0 | EUR | Sil |
row LOOP1 | Bucla 1 | Altele | buc | 1 | 0 | 0 | 0 | 0 | RON | | "BucPerArt(LOOP2,1)"
row LOOP2 | Bucla 2 | Altele | buc | 1 | 0 | 0 | 0 | 0 | RON | | "BucPerArt(LOOP1,1)"
row SELF | Singur | Altele | buc | 1 | 0 | 0 | 0 | 0 | RON | | "BucPerBuc(SELF,2)"
)cat";

class Legaturi : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::FillFromDescription(FArticles, Catalogue);
        FProduct = {"CI-1", "01", "1000x500", 4, 2.0};
        FKeys = {"Comanda 1", "01-1000x500-0.5mp-4buc", "detaliat", "4-16-4"};
    }

    void Evaluate(const QString& formula, double multiplier = 3)
    {
        FEvaluator.EvaluateFormulaFor(formula, 1000, 500, FKeys, FArticles, multiplier, "G4", FProduct);
    }

    // Quantity per article code.
    std::map<QString, double> Quantities()
    {
        std::map<QString, double> quantities;
        TDataSet& consum = FModule.cdsConsum;
        for (consum.First(); !consum.Eof(); consum.Next())
            quantities[consum.FieldByName("Cod_Mag").AsString()] += consum.FieldByName("Cantitate").AsFloat();
        return quantities;
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const QString& text : FMessages.Texts())
            texts << text;
        return texts;
    }

    TMemDataSet FArticles;
    TDateGeamCDS FModule;
    TMessageTree FMessages;
    TFormulaEvaluator FEvaluator {FModule.cdsConsum, FMessages};
    TProdus FProduct;
    TConsumptionKeys FKeys;
};

TEST_F(Legaturi, FunctionsAndTheirErrorsInOneTable)
{
    const double perimeterWithLoss = PerimeterWithLoss(1000, 500, 20, 5);
    struct Case {
        const char* formula;
        std::map<QString, double> quantities; // multiplier 3, pane 1000 x 500
        QStringList messages;
    } cases[] = {
        {"BucPerArt(ABC,2)", {{"ABC", 6}, {"SIL", 90}}, {}},
        {"bucperart(ABC, 2)", {{"ABC", 6}, {"SIL", 90}}, {}},
        {"BucPerArt(ABC,x)", {{"ABC", 0}, {"SIL", 0}}, {}},
        {"BucPerBuc(ABC,-1)", {{"ABC", -3}, {"SIL", -45}}, {}},
        {"BucPerMP(SIL,2.5)", {{"SIL", 3.75}}, {}},
        {"gPerPer(SIL,5)", {{"SIL", 45}}, {}},
        {"KgPerPer(SIL,0.5)", {{"SIL", 4.5}}, {}},
        {"mlPerPer(ABC,20)", {{"ABC", 3 * perimeterWithLoss}, {"SIL", 15 * 3 * perimeterWithLoss}}, {}},
        {"BucPerml(SIL,3)", {{"SIL", 0}}, {}},
        {"MG(orice, fel, de, argumente)", {}, {}},
        {"BucPerBuc(ABC,2.5)", {}, {"G4 - Parametrul 2 din BucPerBuc trebuie sa fie numar intreg !"}},
        {"mlPerPer(ABC,x)", {}, {"G4 - Parametrul 2 din mlPerPer trebuie sa fie numar intreg !"}},
        {"BucPerml(ABC,99999999999)", {}, {"G4 - Parametrul 2 din BucPerml trebuie sa fie numar intreg !"}},
        {"BucPerml(ABC,0)", {}, {"G4 - Parametrul 2 din BucPerml nu poate fi 0 !"}},
        {"BucPerMP(ABC,2,5)", {}, {"G4 - Functia BucPerMP necesita 2 parametrii !"}},
        {"BucPerMP(ABC,abc)", {}, {"G4 - Parametrul 2 din BucPerMP trebuie sa fie numar real cu punct !"}},
        {"BucPerMP(ABC,2,)", {{"ABC", 3}, {"SIL", 45}}, {}},
        {"BucPerMP(ABC,2,5 )", {}, {"G4 - Functia BucPerMP necesita 2 parametrii !"}},
        {"gPerPer()", {}, {"G4 - Functia gPerPer necesita 2 parametrii !"}},
        {"BucPerArt(,2)", {}, {"G4 - Nu exista articolul cu codul: "}},
        {"BucPerArt(XYZ,2)", {}, {"G4 - Nu exista articolul cu codul: XYZ"}},
        {"+BucPerArt(ABC,2)", {}, {"G4 - Nu exista functia: +BucPerArt"}},
        {"BucPerArt (ABC,2)", {}, {"G4 - Nu exista functia: BucPerArt "}},
        {"FooBar(ABC,2)", {}, {"G4 - Nu exista functia: FooBar"}},
        {"BucPerArt(ABC,2", {}, {"G4 - Eroare de sintaxa: BucPerArt(ABC,2"}},
        {"BucPerArt", {}, {"G4 - Eroare de sintaxa: BucPerArt"}},
        {"BucPerArt(ABC,1)\r\n\r\n  \nBucPerBuc(ABC,1) trailing text", {{"ABC", 6}, {"SIL", 90}}, {}},
        {"BucPerArt(SELF,1)", {{"SELF", 9}}, {"G4 - Formula articolului SELF il consuma din nou, nu se mai urmareste"}},
        {"BucPerArt(LOOP1,1)", {{"LOOP1", 6}, {"LOOP2", 3}},
            {"G4 - Formula articolului LOOP1 il consuma din nou, nu se mai urmareste"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        FModule.cdsConsum.EmptyDataSet();
        FMessages.Clear();
        Evaluate(QString::fromUtf8(c.formula));
        const auto quantities = Quantities();
        ASSERT_EQ(quantities.size(), c.quantities.size());
        for (const auto& [code, quantity] : c.quantities)
            EXPECT_DOUBLE_EQ(quantities.at(code), quantity) << code.toStdString();
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(Legaturi, RowsCarryTheArticleKeysAndProductAndAccumulate)
{
    Evaluate("BucPerArt(ABC,2)\nBucPerArt(ABC,1)");
    TDataSet& consum = FModule.cdsConsum;
    ASSERT_TRUE(consum.Locate("Cod_Mag", "ABC"));
    EXPECT_EQ(consum.FieldByName("FisierCom").AsString(), "Comanda 1");
    EXPECT_EQ(consum.FieldByName("Produs").AsString(), "01-1000x500-0.5mp-4buc");
    EXPECT_EQ(consum.FieldByName("ProdusDetaliat").AsString(), "detaliat");
    EXPECT_EQ(consum.FieldByName("DenTermopan").AsString(), "4-16-4");
    EXPECT_EQ(consum.FieldByName("Categorie").AsString(), "Dist");
    EXPECT_EQ(consum.FieldByName("Denumire").AsString(), "Distantier");
    EXPECT_EQ(consum.FieldByName("UM").AsString(), "buc");
    EXPECT_EQ(consum.FieldByName("Valuta").AsString(), "RON");
    EXPECT_DOUBLE_EQ(consum.FieldByName("PretCuTaxe").AsFloat(), 9);
    EXPECT_DOUBLE_EQ(consum.FieldByName("ProcentPierdere").AsFloat(), 5);
    EXPECT_DOUBLE_EQ(consum.FieldByName("Cantitate").AsFloat(), 9);
    // The product is counted again for each call on the same article.
    EXPECT_EQ(consum.FieldByName("Produs_Cantitate").AsInteger(), 8);
    EXPECT_DOUBLE_EQ(consum.FieldByName("Produs_Suprafata").AsFloat(), 4.0);
    EXPECT_EQ(consum.FieldByName("Produs_CodInternCom").AsString(), "CI-1");
    EXPECT_EQ(consum.RecordCount(), 2);
}

TEST_F(Legaturi, LongKeysStillFindTheirRow)
{
    FKeys.Produs = QString(40, 'P');
    Evaluate("BucPerArt(SIL,1)\nBucPerArt(SIL,1)");
    EXPECT_EQ(FModule.cdsConsum.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Quantities()["SIL"], 6);
}

TEST_F(Legaturi, DeepChainsStopAtTheDepthLimit)
{
    TMemDataSet chain;
    QString description = "field Cod_Mag WideString 30\nfield Denumire WideString 70\nfield UM WideString 10\n"
                          "field Pret Float\nfield ProcentRABAT Float\nfield ProcentVAMA Float\n"
                          "field ProcentALTETAXE Float\nfield Valuta WideString 3\nfield Functii WideMemo\n";
    for (int i = 0; i < 40; ++i)
        description += QString("row A%1 | a | buc | 1 | 0 | 0 | 0 | RON | \"BucPerArt(A%2,1)\"\n").arg(i).arg(i + 1);
    testing::FillFromDescription(chain, description);
    FEvaluator.EvaluateFormulaFor("BucPerArt(A0,1)", 1000, 500, FKeys, chain, 1, "G4", FProduct);
    EXPECT_EQ(FModule.cdsConsum.RecordCount(), TFormulaEvaluator::MaxFormulaDepth + 1);
    EXPECT_EQ(
        Messages(), QStringList {"G4 - Formulele de sub articolul A32 au prea multe niveluri, nu se mai urmaresc"});
}

TEST(KeepKnownFunctionLines, DropsUnknownLinesAndSaysSo)
{
    bool changed = true;
    EXPECT_EQ(KeepKnownFunctionLines("  \r\n ", changed), "");
    EXPECT_FALSE(changed);
    EXPECT_EQ(
        KeepKnownFunctionLines("BucPerArt(A,1)\r\nFooBar(B,2)\r\n\r\nmg (x)", changed), "BucPerArt(A,1)\r\nmg (x)");
    EXPECT_TRUE(changed);
    EXPECT_EQ(KeepKnownFunctionLines("gperper(A,1)\n\nKgPerPer(B,2)", changed), "gperper(A,1)\r\nKgPerPer(B,2)");
    EXPECT_FALSE(changed);
    EXPECT_EQ(KeepKnownFunctionLines("BucPerArt", changed), "");
    EXPECT_TRUE(changed);
}

TEST(IsIntegerTextSigned, AcceptsOnlyAnOptionalMinusAndDigits)
{
    for (const char* text : {"0", "-1", "123"})
        EXPECT_TRUE(IsIntegerTextSigned(text)) << text;
    for (const char* text : {"", "-", "+1", "1.0", " 1", "1-", "--1"})
        EXPECT_FALSE(IsIntegerTextSigned(text)) << text;
}

} // namespace
} // namespace vitralo
