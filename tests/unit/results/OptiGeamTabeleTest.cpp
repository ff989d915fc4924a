// The result tables: field lists, sheet and offcut rows, unit and pane rows,
// the list of optimisation numbers.

#include "optimisation/results/OptiGeamTabele.h"
#include "support/CutTreeBuilder.h"
#include "support/DataSetTestSupport.h"

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

TDeOptimizat Panou(int nrCrt, char fata, const QString& numeCom)
{
    TDeOptimizat p;
    p.X = 1000 + nrCrt;
    p.Y = 500;
    p.NrCrt = nrCrt;
    p.Fata = QChar(fata);
    p.NumeCom = numeCom;
    p.Descriere = "D" + QString::number(nrCrt);
    p.DenTermopan = "4-16-4";
    p.CodBare = "BAR" + QString::number(nrCrt);
    p.CodGeam1 = "F4";
    p.CodGeam3 = "F6";
    p.CodCicluProd = 3;
    return p;
}

// A used rectangle whose tree holds one pane and two leaves.
TOptimizat FolositCuUnPanou(
    int x, int y, bool coala, int codRest, std::unique_ptr<TPasTaiere> rest1, std::unique_ptr<TPasTaiere> rest2)
{
    TOptimizat o = Folosit(
        x, y, NodCuGeam(x, y, Panou(1, 'A', "x"), TDirTaiere::dtORIZ, std::move(rest1), std::move(rest2)), coala);
    o.CodRest = codRest;
    return o;
}

// Glass type F4: sheet, offcut, sheet; panes of units 7 (face A) and 8.
// Glass type F6: one sheet; the pane of unit 7 with face B.
void UmpleBaza(TOptiGeamBaza& baza)
{
    baza.ListaGeamuri.resize(2);
    TGeamOpti& a = baza.ListaGeamuri[0];
    a.Cod = "F4";
    a.Denumire = "Float 4 mm";
    a.NrOpti = 321;
    a.DataOpti = 46000.5;
    a.Setari.AruncaXsauY = 100;
    a.Setari.AruncaXsiY = 300;
    // Leaves under waste limits 100 / 300: 2000x2250 and 400x150 reusable; 0x500 no
    // rectangle; 250x150 (both sides below 300) and 90x500 (a side below 100) waste.
    a.Opti.push_back(FolositCuUnPanou(3210, 2250, true, 0, Frunza(2000, 2250, -1), Frunza(0, 500)));
    a.Opti.push_back(FolositCuUnPanou(900, 600, false, 42, Frunza(250, 150), Frunza(400, 150, -1)));
    a.Opti.push_back(FolositCuUnPanou(3210, 2250, true, 0, Frunza(90, 500), nullptr));
    a.ListaInit = {Panou(7, 'A', "Comanda 7"), Panou(8, 'A', "Comanda 8")};

    TGeamOpti& b = baza.ListaGeamuri[1];
    b.Cod = "F6";
    b.Denumire = "Float 6 mm";
    b.NrOpti = 322;
    b.Opti.push_back(FolositCuUnPanou(6000, 3210, true, 0, Frunza(500, 500, -1), nullptr));
    b.ListaInit = {Panou(7, 'B', "alt nume")};
}

QStringList CampuriSiTipuri(TDataSet& ds)
{
    QStringList r;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TField& f = ds.Fields(i);
        r << f.FieldName() + ":" + FieldTypeName(f.DataType()) + (f.Size() ? ":" + QString::number(f.Size()) : "");
    }
    return r;
}

TEST(OptiGeamTabele, DatasetsHaveTheirFieldsAndStartEmpty)
{
    TOptiGeamBaza baza;
    TOptiGeamTabele t(baza);
    const QStringList termopane = {"NrCrt:ftInteger", "Fata:ftString:10", "NumeCom:ftWideString:50",
        "Descriere:ftWideString:20", "Descriere2:ftWideString:20", "X:ftInteger", "Y:ftInteger",
        "DenTermopan:ftWideString:50", "FormaNereg:ftString:1", "NrComanda:ftWideString:20", "CodCicluProd:ftInteger",
        "CodBare:ftString:14", "CodDist1:ftWideString:30", "CodDist2:ftWideString:30", "CodGeam1:ftWideString:30",
        "CodGeam2:ftWideString:30", "CodGeam3:ftWideString:30"};
    EXPECT_EQ(CampuriSiTipuri(t.cdsOptiGeam()),
        (QStringList {"Cod:ftWideString:20", "Denumire:ftWideString:50", "IndiceCod:ftInteger", "IndiceCoala:ftInteger",
            "Dimensiuni:ftWideString:20", "CoalaNr:ftWideString:20", "CodRest:ftWideString:20", "NrOpti:ftInteger",
            "Data:ftDateTime"}));
    EXPECT_EQ(CampuriSiTipuri(t.cdsListaTermopane()), termopane);
    EXPECT_EQ(CampuriSiTipuri(t.cdsListaGeamuri()), termopane);
    EXPECT_EQ(CampuriSiTipuri(t.cdsListaCapeti()),
        (QStringList {"X:ftInteger", "Y:ftInteger", "CodRest:ftInteger", "CodGeam:ftWideString:30",
            "DenGeam:ftWideString:50", "IndiceCod:ftInteger", "IndiceCoala:ftInteger", "NrOpti:ftInteger"}));
    for (TKVClientDataSet* ds : {&t.cdsOptiGeam(), &t.cdsListaTermopane(), &t.cdsListaGeamuri(), &t.cdsListaCapeti()}) {
        EXPECT_TRUE(ds->Active());
        EXPECT_EQ(ds->RecordCount(), 0);
        EXPECT_TRUE(ds->LogChanges());
    }
    EXPECT_EQ(t.ListaNumereOpti(), QString());
}

TEST(OptiGeamTabele, SheetRowsNumberSheetsAndOffcutsApartPerGlassType)
{
    TOptiGeamBaza baza;
    UmpleBaza(baza);
    TOptiGeamTabele t(baza);
    t.CreazaTabelToateOptimizarile(true, false);
    EXPECT_TRUE(t.swAfiseazaCoord);
    EXPECT_FALSE(t.swAfiseazaDim);

    TKVClientDataSet& ds = t.cdsOptiGeam();
    EXPECT_EQ(Column(ds, "CoalaNr"), (QStringList {"Nr. coala: 1", "Nr. rest: 1", "Nr. coala: 2", "Nr. coala: 1"}));
    EXPECT_EQ(Column(ds, "Dimensiuni"),
        (QStringList {"Coala: 3210x2250", "Rest: 900x600", "Coala: 3210x2250", "Coala: 6000x3210"}));
    EXPECT_EQ(Column(ds, "CodRest"), (QStringList {"<null>", "Cod rest: (42)", "<null>", "<null>"}));
    EXPECT_EQ(Column(ds, "Cod"), (QStringList {"F4", "F4", "F4", "F6"}));
    EXPECT_EQ(Column(ds, "IndiceCod"), (QStringList {"0", "0", "0", "1"}));
    EXPECT_EQ(Column(ds, "IndiceCoala"), (QStringList {"0", "1", "2", "0"}));
    EXPECT_EQ(Column(ds, "NrOpti"), (QStringList {"321", "321", "321", "322"}));
    ds.First();
    EXPECT_EQ(ds.FieldByName("Data").AsDateTime(), 46000.5);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(t.ListaNumereOpti(), QString("321,322"));
}

TEST(OptiGeamTabele, PanesOfOneUnitAcrossGlassTypesJoinTheirFaces)
{
    TOptiGeamBaza baza;
    UmpleBaza(baza);
    TOptiGeamTabele t(baza);
    t.CreazaTabelToateOptimizarile(false, true);

    TKVClientDataSet& unitati = t.cdsListaTermopane();
    EXPECT_EQ(Column(unitati, "NrCrt"), (QStringList {"7", "8"}));
    EXPECT_EQ(Column(unitati, "Fata"), (QStringList {"AB", "A"}));
    // The unit keeps the data of its first pane.
    EXPECT_EQ(Column(unitati, "NumeCom"), (QStringList {"Comanda 7", "Comanda 8"}));
    EXPECT_EQ(Column(unitati, "CodBare"), (QStringList {"BAR7", "BAR8"}));
    EXPECT_EQ(unitati.ChangeCount(), 0);

    TKVClientDataSet& panouri = t.cdsListaGeamuri();
    EXPECT_EQ(Column(panouri, "NrCrt"), (QStringList {"7", "7", "8"}));
    EXPECT_EQ(Column(panouri, "Fata"), (QStringList {"A", "B", "A"}));
    EXPECT_EQ(Column(panouri, "NumeCom"), (QStringList {"Comanda 7", "Comanda 7", "Comanda 8"}));
    EXPECT_EQ(Column(panouri, "X"), (QStringList {"1007", "1007", "1008"}));
    EXPECT_EQ(Column(panouri, "CodGeam3"), (QStringList {"F6", "F6", "F6"}));
    EXPECT_EQ(Column(panouri, "CodCicluProd"), (QStringList {"3", "3", "3"}));
}

TEST(OptiGeamTabele, PaneWithoutFaceLetterAddsNoLetter)
{
    // Records of the oldest versions store no face letter.
    TOptiGeamBaza baza;
    baza.ListaGeamuri.resize(1);
    baza.ListaGeamuri[0].ListaInit = {Panou(3, '\0', "a"), Panou(3, 'B', "a")};
    TOptiGeamTabele t(baza);
    t.CreazaTabelToateOptimizarile(false, false);
    EXPECT_EQ(Column(t.cdsListaTermopane(), "Fata"), (QStringList {"B"}));
    EXPECT_EQ(Column(t.cdsListaGeamuri(), "Fata"), (QStringList {"", "B"}));
}

TEST(OptiGeamTabele, OffcutsAreTheReusableLeaves)
{
    TOptiGeamBaza baza;
    UmpleBaza(baza);
    TOptiGeamTabele t(baza);
    t.CreazaTabelToateOptimizarile(false, false);

    // 0x500 is no rectangle; 250x150 and 90x500 are waste by the limits 100 / 300.
    TKVClientDataSet& ds = t.cdsListaCapeti();
    EXPECT_EQ(Column(ds, "X"), (QStringList {"2000", "400", "500"}));
    EXPECT_EQ(Column(ds, "Y"), (QStringList {"2250", "150", "500"}));
    EXPECT_EQ(Column(ds, "CodRest"), (QStringList {"-1", "-1", "-1"}));
    EXPECT_EQ(Column(ds, "CodGeam"), (QStringList {"F4", "F4", "F6"}));
    EXPECT_EQ(Column(ds, "DenGeam"), (QStringList {"Float 4 mm", "Float 4 mm", "Float 6 mm"}));
    EXPECT_EQ(Column(ds, "IndiceCod"), (QStringList {"0", "0", "1"}));
    EXPECT_EQ(Column(ds, "IndiceCoala"), (QStringList {"0", "1", "0"}));
    EXPECT_EQ(Column(ds, "NrOpti"), (QStringList {"321", "321", "322"}));
}

TEST(OptiGeamTabele, OneGlassTypeTableEmptiesTheOthers)
{
    TOptiGeamBaza baza;
    UmpleBaza(baza);
    TOptiGeamTabele t(baza);
    t.CreazaTabelToateOptimizarile(false, false);
    t.CreazaTabelOptimizare(1, true, true);

    EXPECT_TRUE(t.swAfiseazaCoord);
    EXPECT_TRUE(t.swAfiseazaDim);
    EXPECT_EQ(Column(t.cdsOptiGeam(), "CoalaNr"), (QStringList {"Nr. coala: 1"}));
    EXPECT_EQ(Column(t.cdsOptiGeam(), "IndiceCod"), (QStringList {"1"}));
    EXPECT_EQ(t.cdsListaTermopane().RecordCount(), 0);
    EXPECT_EQ(t.cdsListaGeamuri().RecordCount(), 0);
    EXPECT_EQ(t.cdsListaCapeti().RecordCount(), 0);

    EXPECT_THROW(t.CreazaTabelOptimizare(2, false, false), std::out_of_range);
    EXPECT_THROW(t.CreazaTabelOptimizare(-1, false, false), std::out_of_range);
    EXPECT_EQ(t.cdsOptiGeam().RecordCount(), 1);
}

TEST(OptiGeamTabele, ClearAllEmptiesEverything)
{
    TOptiGeamBaza baza;
    UmpleBaza(baza);
    TOptiGeamTabele t(baza);
    t.CreazaTabelToateOptimizarile(false, false);
    t.ClearAll();
    EXPECT_TRUE(baza.ListaGeamuri.empty());
    for (TKVClientDataSet* ds : {&t.cdsOptiGeam(), &t.cdsListaTermopane(), &t.cdsListaGeamuri(), &t.cdsListaCapeti()})
        EXPECT_EQ(ds->RecordCount(), 0);
    EXPECT_EQ(t.ListaNumereOpti(), QString());
}

} // namespace
} // namespace vitralo::testing
