/*
 * Puts glass sheets and offcuts into StocGeam, applies cutting plans to them and checks the stock
 * rows, the numbers given and the saved records. The tests work at two levels: Aplica passes plain
 * plans and a record-writing callback to AplicaSiSalveazaOptimizarea, while the last two tests
 * pass the window's own glass list to AplicaOptimizareaInStoc. Between them, IncarcaListaGeamuri
 * is tested on pieces, stock and per-glass settings. The rule behind most checks is that stock,
 * plan numbers and records change together or not at all. Helpers read back through SQL, so a test
 * sees what is stored and not what an object remembers.
 */
#pragma once
// Test bodies of the optimisation window's stock work (reading the stock,
// applying plans to it and saving them), shared by the sqlite, pg and mariadb
// test programs of the area "optimisation".

#include "CutTreeBuilder.h"
#include "FakeFormSetari.h"
#include "SchemaFixture.h"
#include "app/optimisation/AplicareInStoc.h"
#include "app/optimisation/ListaGeamuriOpti.h"
#include "app/settings/SetariGeamNou.h"
#include "datamodel/booking/OptimisationBooking.h"
#include "datamodel/messages/MessageTree.h"
#include "datamodel/optimisation/AplicareOptimizare.h"
#include "datamodel/optimisation/StocOptimizare.h"
#include "optimisation/stream/OptimizareStream.h"
#include "platform/sqldataset/SqlConnection.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/data/KVClientDataSet.h"

#include <QDate>
#include <QSqlQuery>

#include <stdexcept>

namespace vitralo::testing {

class OptimisationStockTest : public SchemaTest {
protected:
    // coala: "X" sheet, "" offcut; exclus likewise.
    qint64 Stoc(const QString& cod, int x, int y, int nrBuc, const char* coala, int codRest = 0, int vechime = 0,
        const char* exclus = "")
    {
        Conn().ExecSQL(QStringLiteral("INSERT INTO StocGeam (Cod, Denumire, X, Y, NrBuc, Coala, Exclus, CodRest, "
                                      "VechimeRest) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {cod, QStringLiteral("Geam ") + cod, x, y, nrBuc, QString::fromLatin1(coala), QString::fromLatin1(exclus),
                codRest, vechime});
        // The new row has the highest ID as long as keys grow and nothing else inserts in between,
        // which holds inside one test.
        return Conn().ExecScalar(QStringLiteral("SELECT MAX(ID) FROM StocGeam")).toLongLong();
    }
    QVariant Val(const QString& sql, const QVariantList& params = {}) { return Conn().ExecScalar(sql, params); }
    // A missing row also reads as 0, because an invalid QVariant converts to 0. Use Exista as well
    // where a row at 0 must be told from a removed one.
    int NrBuc(qint64 id) { return Val(QStringLiteral("SELECT NrBuc FROM StocGeam WHERE ID = ?"), {id}).toInt(); }
    int Vechime(qint64 id)
    {
        return Val(QStringLiteral("SELECT VechimeRest FROM StocGeam WHERE ID = ?"), {id}).toInt();
    }
    bool Exista(qint64 id) { return Val(QStringLiteral("SELECT ID FROM StocGeam WHERE ID = ?"), {id}).isValid(); }
    // "XxY:codRest:nrBuc" of the offcut rows of a code, by number.
    QStringList Resturi(const QString& cod)
    {
        // COALESCE lets a Null Coala count as an offcut, like the empty text. Excluded offcuts are
        // listed too.
        QSqlQuery q = Conn().Execute(QStringLiteral("SELECT X, Y, CodRest, NrBuc FROM StocGeam WHERE Cod = ? AND "
                                                    "COALESCE(Coala, '') = '' ORDER BY CodRest, ID"),
            {cod});
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1x%2:%3:%4")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toInt());
        return rows;
    }
    // "cod nr comenzi" of the saved plans, by number.
    QStringList Salvate()
    {
        QSqlQuery q = Conn().Execute(QStringLiteral("SELECT CodGeam, NrOpti, Comenzi FROM Optimizari ORDER BY NrOpti"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(q.value(0).toString())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toString());
        return rows;
    }
    // The first value marks a sheet and the fourth, its offcut number, is 0. resturi are the new
    // offcuts that cutting it leaves behind.
    static TFoaieFolosita Coala(int x, int y, std::vector<TRestNou> resturi = {})
    {
        return {true, x, y, 0, std::move(resturi)};
    }
    static TFoaieFolosita Rest(int x, int y, int codRest, std::vector<TRestNou> resturi = {})
    {
        return {false, x, y, codRest, std::move(resturi)};
    }
    // A fixed date, so the Data column of a saved plan can be compared exactly.
    static TDateTime Acum() { return QDateToDateTime(QDate(2026, 12, 13)); }
    // The per-glass settings table as the optimisation window reads it.
    static void PregatesteSetari(TSqlQuery& setari)
    {
        // The query is left closed; the glass list opens it. KeyFields gives it the column by
        // which a settings row is identified.
        setari.SetSQL(QStringLiteral("SELECT * FROM SetariOptiGeam"));
        setari.KeyFields = QStringLiteral("Cod");
    }
    // The pieces as the optimisation window hands them to the glass list.
    static void UmpleCds(TKVClientDataSet& cds, const std::vector<TPiesaDeOptimizat>& piese)
    {
        // The fields must be defined before the data set is created, and the change log is
        // switched off before the rows go in so that they are not recorded as edits.
        DefineDimOptiFields(cds);
        cds.CreateDataSet();
        cds.SetLogChanges(false);
        UmpleDimOpti(cds, piese);
    }
    // Writes "cod:nr:codes" as the stored record, so the tests see what the callback was given.
    static QByteArray Inregistrare(const std::vector<TPlanGeam>& planuri, std::size_t i, const TPlanSalvat& s)
    {
        // The numbers of all sheets are joined in plan order: {{3}, {5, 1, 3}} for G4 as plan 1
        // becomes "G4:1:3,5,1,3".
        QStringList coduri;
        for (const std::vector<int>& foaie : s.CoduriResturi)
            for (int c : foaie)
                coduri << QString::number(c);
        return QStringLiteral("%1:%2:%3").arg(planuri[i].Cod).arg(s.NrOpti).arg(coduri.join(QLatin1Char(','))).toUtf8();
    }
    TAplicareOptimizare Aplica(const std::vector<TPlanGeam>& planuri, bool modifica = true, int nrUltimeiOpti = 0)
    {
        // The callback gets an index into planuri, not a plan. Capturing by reference is enough
        // because it runs during this call.
        return AplicaSiSalveazaOptimizarea(Conn(), planuri, modifica, nrUltimeiOpti, Acum(),
            [&](std::size_t i, const TPlanSalvat& s, TDateTime) { return Inregistrare(planuri, i, s); });
    }
};

TEST_P(OptimisationStockTest, StockCountsAndOrderSkipExcludedAndEmptyRows)
{
    const QString g4 = QStringLiteral("G'4"); // a quote in a code is only a character of a bound value
    Stoc(g4, 3000, 2000, 3, "x"); // normalised to "X"
    Stoc(g4, 2000, 1000, 2, "X");
    Stoc(g4, 6000, 3000, 7, "X", 0, 0, "X"); // excluded: counts nowhere
    Stoc(g4, 0, 1000, 9, "X"); // no size: counted, never offered
    Stoc(g4, 900, 800, 4, "", 1);
    Stoc(g4, 500, 1000, 1, "", 2);
    Stoc(g4, 400, 300, 5, "", 3, 0, "x");
    Stoc(QStringLiteral("G6"), 3000, 2000, 1, "X");
    // The rows are inserted without XoriY and XplusY and with a lower-case mark; this step must
    // come before the checks that read them.
    NormalizeazaStocul(Conn());

    // Sheets: 3 + 2 + 9 = 14, without the 7 excluded. Offcuts: 4 + 1 = 5, without the 5 whose mark
    // is a lower-case "x".
    EXPECT_EQ(BucatiInStoc(Conn(), g4, true), 14);
    EXPECT_EQ(BucatiInStoc(Conn(), g4, false), 5);
    EXPECT_EQ(BucatiInStoc(Conn(), QStringLiteral("G8"), true), 0);
    // Four sheet rows of G'4, the excluded and the sizeless one included, and one of G6.
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM StocGeam WHERE Coala = 'X'")).toInt(), 5);
    EXPECT_EQ(Val(QStringLiteral("SELECT XoriY FROM StocGeam WHERE X = 900")).toInt(), 720000);
    EXPECT_EQ(Val(QStringLiteral("SELECT XplusY FROM StocGeam WHERE X = 900")).toInt(), 1700);

    // The two reading orders differ: sheets go by area, 2000000 before 6000000, and offcuts by the
    // sum of their sides, 1500 before 1700.
    QStringList coli;
    for (const TRandStoc& r : ColiDinStoc(Conn(), g4))
        coli << QStringLiteral("%1x%2/%3").arg(r.X).arg(r.Y).arg(r.NrBuc);
    EXPECT_EQ(coli, (QStringList {"2000x1000/2", "3000x2000/3"})) << "ascending X x Y";
    QStringList resturi;
    for (const TRandStoc& r : ResturiDinStoc(Conn(), g4))
        resturi << QStringLiteral("%1x%2#%3").arg(r.X).arg(r.Y).arg(r.CodRest);
    EXPECT_EQ(resturi, (QStringList {"500x1000#2", "900x800#1"})) << "ascending X + Y";
}

TEST_P(OptimisationStockTest, FillingsOrdersAndPerGlassSettings)
{
    Conn().ExecSQL(QStringLiteral("INSERT INTO umpluturi (Cod_Mag, Denumire, Grosime) VALUES (?, ?, ?)"),
        {QStringLiteral("G4"), QStringLiteral("Float 4"), 4.0});
    Conn().ExecSQL(
        QStringLiteral("INSERT INTO ComNeexec (Fisier, CodCicluProd) VALUES (?, ?)"), {QStringLiteral("12A"), 7});
    // A fatal check, since the next lines dereference the optional.
    ASSERT_TRUE(CautaUmplutura(Conn(), QStringLiteral("G4")).has_value());
    EXPECT_EQ(CautaUmplutura(Conn(), QStringLiteral("G4"))->Denumire, QStringLiteral("Float 4"));
    EXPECT_DOUBLE_EQ(CautaUmplutura(Conn(), QStringLiteral("G4"))->Grosime, 4.0);
    EXPECT_FALSE(CautaUmplutura(Conn(), QStringLiteral("G5")).has_value());
    EXPECT_EQ(CodCicluProdComanda(Conn(), QStringLiteral("12A")), 7);
    // An order that is not stored gives cycle 0 and no error.
    EXPECT_EQ(CodCicluProdComanda(Conn(), QStringLiteral("13")), 0);

    EXPECT_FALSE(CitesteSetariGeam(Conn(), QStringLiteral("G4")).has_value());
    TSetariGeamRand s {9, 300, 500, 12, 2.5, true, false, 2};
    SalveazaSetariGeamuri(Conn(), {{QStringLiteral("G4"), QStringLiteral("Float 4"), s}});
    // Both flags are turned round before the second save, so reading them back proves that the
    // existing row was updated and not merely left alone.
    s.Rotire = false;
    s.SlefuireLowE = true;
    SalveazaSetariGeamuri(Conn(), {{QStringLiteral("G4"), QStringLiteral("Float 4"), s}}); // updates its one row
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM SetariOptiGeam")).toInt(), 1);
    const std::optional<TSetariGeamRand> citite = CitesteSetariGeam(Conn(), QStringLiteral("G4"));
    ASSERT_TRUE(citite.has_value());
    EXPECT_EQ(citite->RefolosireResturi, 9);
    EXPECT_EQ(citite->AruncaXsauY, 300);
    EXPECT_EQ(citite->AruncaXsiY, 500);
    EXPECT_EQ(citite->LatMinTaiere, 12);
    EXPECT_DOUBLE_EQ(citite->GrosimeDisc, 2.5);
    EXPECT_FALSE(citite->Rotire);
    EXPECT_TRUE(citite->SlefuireLowE);
    EXPECT_EQ(citite->DirPrimaTaietura, 2);
}

TEST_P(OptimisationStockTest, UsedSheetsAndOffcutsLeaveTheStockAndOffcutsAge)
{
    const QString g = QStringLiteral("G4");
    const qint64 coala = Stoc(g, 3000, 2000, 2, "X");
    const qint64 coalaExclusa = Stoc(g, 3000, 2000, 5, "X", 0, 0, "X");
    const qint64 coalaGoala = Stoc(g, 2000, 1000, 0, "X");
    const qint64 restSosia = Stoc(g, 3000, 2000, 4, "", 9, 0); // an offcut of a sheet's size is no sheet
    const qint64 rest3 = Stoc(g, 800, 600, 3, "", 5, 10);
    const qint64 rest3Exclus = Stoc(g, 800, 600, 3, "", 6, 10, "X");
    const qint64 rest1 = Stoc(g, 700, 500, 1, "", 7, 4);
    const qint64 altGeam = Stoc(QStringLiteral("G6"), 800, 600, 1, "", 1, 3);

    std::vector<TPlanGeam> planuri(1);
    planuri[0].Cod = g;
    // Ageing follows this count and not the list below: four sheets are listed, yet the offcuts
    // age by 2.
    planuri[0].ColiFolosite = 2;
    // Two of the three 3000 x 2000 sheets empty the row, the third finds none, and the 2000 x 1000
    // row is already at 0: two sheet messages. Offcuts 6 and 7 are found by number; no row fits
    // 650 x 650, which adds the offcut message.
    planuri[0].Foi = {Coala(3000, 2000), Coala(3000, 2000), Coala(3000, 2000), Coala(2000, 1000), Rest(800, 600, 6),
        Rest(700, 500, 7), Rest(650, 650, 8)};
    const TAplicareOptimizare r = Aplica(planuri);

    // An emptied sheet row is kept while an emptied offcut row is deleted, so the two kinds need
    // different checks.
    EXPECT_EQ(NrBuc(coala), 0) << "a sheet row may reach 0 and stays";
    EXPECT_TRUE(Exista(coala));
    EXPECT_EQ(NrBuc(coalaExclusa), 5) << "an excluded sheet is never taken";
    EXPECT_EQ(NrBuc(coalaGoala), 0) << "never below zero";
    EXPECT_EQ(NrBuc(restSosia), 4);
    EXPECT_EQ(r.Mesaje, (QStringList {MesajColoaLipsa, MesajColoaLipsa, MesajRestLipsa}));
    // The offcut row with the number used is taken even though it is excluded;
    // 10 - 10 div 3 = 7, then two sheets of ageing.
    EXPECT_EQ(NrBuc(rest3Exclus), 2);
    EXPECT_EQ(Vechime(rest3Exclus), 9);
    EXPECT_EQ(NrBuc(rest3), 3);
    EXPECT_EQ(Vechime(rest3), 12) << "every offcut row ages once, whatever its count";
    EXPECT_FALSE(Exista(rest1)) << "the last piece of an offcut row removes the row";
    EXPECT_EQ(Vechime(restSosia), 2);
    EXPECT_EQ(Vechime(altGeam), 3) << "another glass code does not age";
    EXPECT_EQ(Vechime(coala), 0) << "sheets do not age";
}

TEST_P(OptimisationStockTest, ExcludedOffcutIsTakenLastWhenNoNumberMatches)
{
    const QString g = QStringLiteral("G4");
    const qint64 exclus = Stoc(g, 800, 600, 2, "", 1, 0, "X");
    const qint64 liber = Stoc(g, 800, 600, 2, "", 2);
    std::vector<TPlanGeam> planuri(1);
    planuri[0].Cod = g;
    // Number 0 matches neither row, so the size decides. The excluded row has the lower ID and the
    // lower number, yet the free one must be taken.
    planuri[0].Foi = {Rest(800, 600, 0)};
    Aplica(planuri);
    EXPECT_EQ(NrBuc(exclus), 2);
    EXPECT_EQ(NrBuc(liber), 1);
}

TEST_P(OptimisationStockTest, NewOffcutsTakeFreeNumbersOrRaiseAnEqualRow)
{
    const QString g = QStringLiteral("G4");
    Stoc(g, 1000, 500, 2, "", 1);
    Stoc(g, 900, 500, 1, "", 2);
    Stoc(g, 700, 700, 1, "", 4); // used below, so its number stays taken
    Stoc(g, 3000, 2000, 2, "X");
    std::vector<TPlanGeam> planuri(1);
    planuri[0].Cod = g;
    planuri[0].Denumire = QStringLiteral("Float 4");
    // The offcut is cut before the sheet, so its 600 x 450 remainder is in stock when the sheet
    // produces another of the same size.
    planuri[0].Foi = {Rest(700, 700, 4, {{600, 450}}), Coala(3000, 2000, {{1500, 480}, {1000, 500}, {600, 450}})};
    const TAplicareOptimizare r = Aplica(planuri);

    ASSERT_EQ(r.Planuri.size(), 1u);
    // 600 x 450 takes 3, the first free number. 1500 x 480 takes 5, because 4 was in use when the
    // plans were applied. 1000 x 500 equals row 1 and raises it from 2 to 3, and the second 600 x
    // 450 raises row 3 to 2 pieces.
    EXPECT_EQ(r.Planuri[0].CoduriResturi, (std::vector<std::vector<int>> {{3}, {5, 1, 3}}));
    EXPECT_EQ(Resturi(g), (QStringList {"1000x500:1:3", "900x500:2:1", "600x450:3:2", "1500x480:5:1"}));
    EXPECT_EQ(
        Val(QStringLiteral("SELECT Denumire FROM StocGeam WHERE CodRest = 5")).toString(), QStringLiteral("Float 4"));
    EXPECT_EQ(Val(QStringLiteral("SELECT XoriY FROM StocGeam WHERE CodRest = 5")).toInt(), 720000);
    // The trailing blank is the separator before an empty Comenzi.
    EXPECT_EQ(Salvate(), (QStringList {"G4 1 "}));
    EXPECT_EQ(Val(QStringLiteral("SELECT Opti FROM Optimizari")).toByteArray(), QByteArray("G4:1:3,5,1,3"))
        << "the record is written with the numbers the stock gave";
}

TEST_P(OptimisationStockTest, NumbersFollowTheLargerOfTableAndSettingAndOrdersAreCut)
{
    Conn().ExecSQL(QStringLiteral("INSERT INTO Optimizari (NrOpti, CodGeam) VALUES (41, 'V')"));
    std::vector<TPlanGeam> planuri(2);
    planuri[0].Cod = QStringLiteral("G4");
    planuri[0].Comenzi = QStringLiteral("A; B");
    planuri[1].Cod = QStringLiteral("G6");
    planuri[1].Comenzi = QString(1200, QLatin1Char('c'));
    // The table ends at 41 and the setting at 45, so numbering goes on from 45: 46 and 47. The
    // later run passes 3, but the table has reached 47 by then and gives 48.
    const TAplicareOptimizare r = Aplica(planuri, true, 45);
    EXPECT_EQ(r.NrUltimeiOpti, 47);
    EXPECT_EQ(r.Planuri[0].NrOpti, 46);
    EXPECT_EQ(r.Planuri[1].NrOpti, 47);
    EXPECT_EQ(
        Val(QStringLiteral("SELECT Comenzi FROM Optimizari WHERE NrOpti = 46")).toString(), QStringLiteral("A; B"));
    // Of the 1200 characters, 1000 are stored; a longer list of orders is cut and does not fail.
    EXPECT_EQ(Val(QStringLiteral("SELECT Comenzi FROM Optimizari WHERE NrOpti = 47")).toString().size(), 1000);
    EXPECT_EQ(Val(QStringLiteral("SELECT Data FROM Optimizari WHERE NrOpti = 47")).toDate(), QDate(2026, 12, 13));

    // A restored setting below the table's numbers never repeats one.
    planuri.resize(1);
    EXPECT_EQ(Aplica(planuri, true, 3).NrUltimeiOpti, 48);
}

TEST_P(OptimisationStockTest, LeavingTheStockAloneStillSavesThePlans)
{
    const QString g = QStringLiteral("G4");
    const qint64 coala = Stoc(g, 3000, 2000, 2, "X");
    std::vector<TPlanGeam> planuri(1);
    planuri[0].Cod = g;
    planuri[0].ColiFolosite = 1;
    planuri[0].Foi = {Coala(3000, 2000, {{1000, 500}})};
    // With false the plan still gets its number and record, but no offcut numbers are given, so
    // CoduriResturi stays empty.
    const TAplicareOptimizare r = Aplica(planuri, false);
    EXPECT_EQ(NrBuc(coala), 2);
    EXPECT_TRUE(Resturi(g).isEmpty());
    EXPECT_TRUE(r.Planuri[0].CoduriResturi.empty());
    EXPECT_EQ(Salvate(), (QStringList {"G4 1 "}));
}

TEST_P(OptimisationStockTest, AFailureLeavesStockAndPlansAsTheyWere)
{
    const QString g = QStringLiteral("G4");
    const qint64 coala = Stoc(g, 3000, 2000, 2, "X");
    const qint64 rest = Stoc(g, 800, 600, 1, "", 1, 5);
    std::vector<TPlanGeam> planuri(2);
    planuri[0].Cod = g;
    planuri[0].ColiFolosite = 1;
    // The first plan takes a sheet, uses up an offcut and adds a new one, so a missed rollback
    // would show in several rows.
    planuri[0].Foi = {Coala(3000, 2000, {{1000, 500}}), Rest(800, 600, 1)};
    planuri[1].Cod = QStringLiteral("G6");
    int scrise = 0;
    EXPECT_THROW(AplicaSiSalveazaOptimizarea(Conn(), planuri, true, 0, Acum(),
                     [&](std::size_t i, const TPlanSalvat& s, TDateTime) {
                         // The first record has been made when the second one fails, so the
                         // rollback has to cover a finished plan as well as the open one.
                         if (++scrise == 2)
                             throw std::runtime_error("disk full");
                         return Inregistrare(planuri, i, s);
                     }),
        std::runtime_error);
    EXPECT_EQ(scrise, 2);
    EXPECT_FALSE(Conn().InTransaction());
    EXPECT_EQ(NrBuc(coala), 2);
    EXPECT_TRUE(Exista(rest));
    // The age is back at 5 and not at 6, so the ageing is undone with the rest.
    EXPECT_EQ(Vechime(rest), 5);
    EXPECT_EQ(Resturi(g), (QStringList {"800x600:1:1"}));
    EXPECT_TRUE(Salvate().isEmpty());
}

// Two workstations optimise a glass no one optimised before: both are asked
// for its settings, the other stores them first, this one then finds the row.
TEST_P(OptimisationStockTest, NewGlassSettingsStoredMeanwhileByAnotherWorkstationAreTaken)
{
    Conn().ExecSQL(QStringLiteral("INSERT INTO umpluturi (Cod_Mag, Denumire, Grosime) VALUES ('G4', 'Float G4', 4)"));
    // A glass without a sheet in stock would be left out of the list and its settings would not be
    // asked for.
    Stoc(QStringLiteral("G4"), 3000, 2000, 3, "X");
    std::vector<TPiesaDeOptimizat> piese(1);
    piese[0].CodGeam = QStringLiteral("G4");
    piese[0].NrCrt = 1;
    piese[0].Fata = QStringLiteral("A");
    piese[0].Fisier = QStringLiteral("12A");
    piese[0].X = 1000;
    piese[0].Y = 500;
    TKVClientDataSet cds(QStringLiteral("cdsDimOpti"));
    UmpleCds(cds, piese);

    TSqlQuery setari(&Conn(), QStringLiteral("uqSetariOptiGeam"));
    PregatesteSetari(setari);
    TSursaListaGeamuri sursa;
    sursa.Conexiune = &Conn();
    sursa.Setari = &setari;
    // The callback is where the race is staged: it runs once the loader has found no settings row.
    // The second connection stores 33 first, then Adauga tries to add 25 for the same code through
    // the query opened earlier.
    sursa.ProcAdaugaSetariGeamNou = [this](TDataSet& ASetari, const QString& ACod, const QString& ADen) {
        std::unique_ptr<TSqlConnection> alta = Db().NewConnection();
        alta->Connect();
        alta->ExecSQL(
            QStringLiteral("INSERT INTO SetariOptiGeam (Cod, Denumire, LatMinTaiere) VALUES (?, ?, 33)"), {ACod, ADen});
        TSetariGeamNou valori;
        valori.LatMinTaiere = QStringLiteral("25");
        valori.Adauga(ASetari, ACod, ADen);
    };
    TOptiGeamBaza baza;
    ASSERT_NO_THROW(IncarcaListaGeamuri(baza, cds, false, sursa));
    ASSERT_EQ(baza.ListaGeamuri.size(), 1u);
    // The value stored first wins over the 25 given here, and the loading goes on without an
    // error.
    EXPECT_EQ(baza.ListaGeamuri[0].Setari.LatMinTaiere, 33);
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM SetariOptiGeam")).toInt(), 1);
}

TEST_P(OptimisationStockTest, GlassListGroupsPiecesByCodeWithStockSettingsAndMissingCodes)
{
    for (const char* cod : {"G4", "G6", "G9"})
        Conn().ExecSQL(QStringLiteral("INSERT INTO umpluturi (Cod_Mag, Denumire, Grosime) VALUES (?, ?, ?)"),
            {QString::fromLatin1(cod), QStringLiteral("Float ") + QString::fromLatin1(cod), 4.0});
    Conn().ExecSQL(
        QStringLiteral("INSERT INTO ComNeexec (Fisier, CodCicluProd) VALUES (?, ?)"), {QStringLiteral("12A"), 7});
    Stoc(QStringLiteral("G4"), 3000, 2000, 3, "X");
    Stoc(QStringLiteral("G4"), 2000, 1000, 2, "X");
    Stoc(QStringLiteral("G4"), 900, 800, 4, "");
    Stoc(QStringLiteral("G4"), 900, 700, 6, "", 2, 0, "X");
    Stoc(QStringLiteral("G6"), 3000, 2000, 1, "X");
    Stoc(QStringLiteral("G9"), 900, 800, 4, ""); // offcuts only: left out
    SalveazaSetariGeamuri(
        Conn(), {{QStringLiteral("G4"), QStringLiteral("Float G4"), {9, 300, 500, 12, 2.5, false, true, 1}}});

    std::vector<TPiesaDeOptimizat> piese;
    // X is 1001 or 1002 by NrCrt. The reference p is used only inside one call, because the next
    // emplace_back may move the elements.
    const auto piesa = [&](const char* cod, int nrCrt, const char* fata, const char* fisier) {
        TPiesaDeOptimizat& p = piese.emplace_back();
        p.CodGeam = QString::fromLatin1(cod);
        p.NrCrt = nrCrt;
        p.Fata = QString::fromLatin1(fata);
        p.Fisier = QString::fromLatin1(fisier);
        p.X = 1000 + nrCrt;
        p.Y = 500;
    };
    // Added out of order on purpose: the codes are mixed and the G4 pieces come as 2B, 1C, 2A, so
    // that the sorting by code, NrCrt and Fata shows.
    piesa("G6", 2, "A", "12A");
    piesa("G4", 2, "B", "12A");
    piesa("G9", 1, "A", "13");
    piesa("G4", 1, "C", "13");
    piesa("G4", 2, "A", "12A");
    TKVClientDataSet cds(QStringLiteral("cdsDimOpti"));
    UmpleCds(cds, piese);

    TSqlQuery setari(&Conn(), QStringLiteral("uqSetariOptiGeam"));
    PregatesteSetari(setari);
    QStringList ceruteDialogului;
    TMessageTree tree;
    TSursaListaGeamuri sursa;
    sursa.Conexiune = &Conn();
    sursa.Setari = &setari;
    sursa.Tree = &tree;
    // Notes the glasses that were asked for and answers with 25, a value different from the stored
    // 12 of G4.
    sursa.ProcAdaugaSetariGeamNou = [&](TDataSet& ASetari, const QString& ACod, const QString& ADen) {
        ceruteDialogului << ACod + QStringLiteral("/") + ADen;
        TSetariGeamNou valori;
        valori.LatMinTaiere = QStringLiteral("25");
        valori.Adauga(ASetari, ACod, ADen);
    };
    TOptiGeamBaza baza;
    IncarcaListaGeamuri(baza, cds, false, sursa);

    ASSERT_EQ(baza.ListaGeamuri.size(), 2u);
    const TGeamOpti& g4 = baza.ListaGeamuri[0];
    EXPECT_EQ(g4.Cod, QStringLiteral("G4"));
    EXPECT_EQ(g4.Denumire, QStringLiteral("Float G4"));
    EXPECT_DOUBLE_EQ(g4.Grosime, 4.0);
    // 3 + 2 sheets of two sizes. No plan has been made yet, so ColiRamase equals the stock.
    EXPECT_EQ(g4.StocColi, 5);
    EXPECT_EQ(g4.ColiRamase, 5);
    EXPECT_EQ(g4.StocCapeti, 4) << "excluded offcuts count nowhere";
    QStringList ordine;
    // "2A:712" reads as piece 2, face A, cycle 7, order number 12, taken from the file "12A".
    // Order "13" has no row in ComNeexec and gets cycle 0, hence "1C:013".
    for (const TDeOptimizat& d : g4.ListaInit)
        ordine << QString::number(d.NrCrt) + d.Fata + QStringLiteral(":") + QString::number(d.CodCicluProd) +
                d.NrComanda;
    EXPECT_EQ(ordine, (QStringList {"1C:013", "2A:712", "2B:712"})) << "NrCrt;Fata, cycle of the order, its number";
    EXPECT_EQ(g4.Setari.RefolosireResturi, 9);
    EXPECT_EQ(g4.Setari.LatMinTaiere, 12);
    EXPECT_TRUE(g4.Setari.SlefuireLowE);
    EXPECT_EQ(g4.Setari.DirPrimaTaietura, TDirPrimaTaietura::ptOrizontal);

    EXPECT_EQ(baza.ListaGeamuri[1].Cod, QStringLiteral("G6"));
    EXPECT_EQ(ceruteDialogului, (QStringList {"G6/Float G6"})) << "only the glass without a settings row";
    EXPECT_EQ(baza.ListaGeamuri[1].Setari.LatMinTaiere, 25);
    EXPECT_TRUE(CitesteSetariGeam(Conn(), QStringLiteral("G6")).has_value());

    // G9 has only offcuts, so it appears under the title for missing glass and not in the list.
    EXPECT_EQ(tree.Texts(), (std::vector<QString> {TitluGeamuriInexistente, QStringLiteral("G9, Float G9")}));

    // With every code in stock the tree keeps no root.
    Stoc(QStringLiteral("G9"), 3000, 2000, 1, "X");
    // Loading again replaces the list: the result is 3 glasses and not 5. The warning of the first
    // load has to go from the tree as well.
    IncarcaListaGeamuri(baza, cds, false, sursa);
    EXPECT_EQ(baza.ListaGeamuri.size(), 3u);
    EXPECT_TRUE(tree.IsEmpty());

    // The timing mode: the one glass "F", nothing read.
    TOptiGeamBaza test;
    // The source is empty, without a connection or a settings query, so this mode must not touch
    // either of them.
    IncarcaListaGeamuri(test, cds, true, {});
    ASSERT_EQ(test.ListaGeamuri.size(), 1u);
    EXPECT_EQ(test.ListaGeamuri[0].Cod, QStringLiteral("F"));
    EXPECT_EQ(test.ListaGeamuri[0].StocColi, 100);
    EXPECT_EQ(test.ListaGeamuri[0].ColiRamase, 100);
    EXPECT_TRUE(test.ListaGeamuri[0].ListaInit.empty());
}

// A sheet of 3000 x 2000 with one pane of order "A" and two reusable offcuts.
TGeamOpti GeamCuPlan(const QString& cod)
{
    TGeamOpti g;
    g.Cod = cod;
    g.Denumire = QStringLiteral("Float");
    g.StocColi = 1;
    g.ColiRamase = 0;
    g.Setari.AruncaXsauY = 100;
    g.Setari.AruncaXsiY = 100;
    TDeOptimizat geam = testing::Geam(1000, 2000);
    geam.NumeCom = QStringLiteral("A");
    auto nod = testing::NodCuResturi(3000, 2000, geam, TDirTaiere::dtVERT);
    // A value the stock does not give, so the tests can tell whether the real number was written
    // back. It must be set before the tree is moved into the plan.
    nod->Rest1->CodRest = -1;
    g.Opti.push_back(testing::Folosit(3000, 2000, std::move(nod)));
    return g;
}

TEST_P(OptimisationStockTest, AppliedPlansCarryTheirNumbersIntoTheSavedRecord)
{
    Stoc(QStringLiteral("G4"), 3000, 2000, 1, "X");
    // Occupies number 1, so the new offcut must become 2.
    Stoc(QStringLiteral("G4"), 500, 500, 1, "", 1);
    TOptiGeamBaza baza;
    baza.ListaGeamuri.push_back(GeamCuPlan(QStringLiteral("G4")));
    FakeFormSetari setari;
    setari.NrUltimeiOpti = 7;
    const QStringList mesaje = AplicaOptimizareaInStoc(Conn(), baza, true, &setari, Acum());
    EXPECT_TRUE(mesaje.isEmpty());
    // 7 was the last number used, so the plan becomes 8 and the settings are saved once with it.
    EXPECT_EQ(setari.NrUltimeiOpti, 8);
    EXPECT_EQ(setari.Salvari, 1);
    const TGeamOpti& g = baza.ListaGeamuri[0];
    EXPECT_EQ(g.NrOpti, 8);
    EXPECT_EQ(g.Opti[0].PasTaiere->Rest1->CodRest, 2);
    // A pane 1000 wide leaves 3000 - 1000 = 2000 of the sheet, which enters the stock as 2000 x
    // 2000.
    EXPECT_EQ(Resturi(QStringLiteral("G4")), (QStringList {"500x500:1:1", "2000x2000:2:1"}));

    TGeamOpti citit;
    // The record is read back from the database because the offcut number is known only after the
    // stock has been changed; a record written too early would still hold -1.
    ASSERT_TRUE(ReadOptimizare(Val(QStringLiteral("SELECT Opti FROM Optimizari")).toByteArray(), citit));
    EXPECT_EQ(citit.NrOpti, 8);
    EXPECT_EQ(citit.Cod, QStringLiteral("G4"));
    ASSERT_EQ(citit.Opti.size(), 1u);
    EXPECT_EQ(citit.Opti[0].PasTaiere->Rest1->CodRest, 2) << "the stored plan names the offcut as the stock does";
    EXPECT_EQ(Val(QStringLiteral("SELECT Comenzi FROM Optimizari")).toString(), QStringLiteral("A"));
}

TEST_P(OptimisationStockTest, AFailedApplicationChangesNothingInMemoryEither)
{
    Stoc(QStringLiteral("G4"), 3000, 2000, 1, "X");
    TOptiGeamBaza baza;
    // The first glass is complete and could be applied alone. It is the one whose number and tree
    // must stay unchanged when the second fails.
    baza.ListaGeamuri.push_back(GeamCuPlan(QStringLiteral("G4")));
    baza.ListaGeamuri.push_back(GeamCuPlan(QStringLiteral("G6")));
    baza.ListaGeamuri[1].Opti[0].PasTaiere.reset(); // a sheet without a tree cannot be written
    FakeFormSetari setari;
    setari.NrUltimeiOpti = 7;
    EXPECT_ANY_THROW(AplicaOptimizareaInStoc(Conn(), baza, true, &setari, Acum()));
    // Settings, plan number and offcut number are to be set only after the database work has
    // succeeded; otherwise memory would name a plan that is not stored.
    EXPECT_EQ(setari.NrUltimeiOpti, 7);
    EXPECT_EQ(setari.Salvari, 0);
    EXPECT_EQ(baza.ListaGeamuri[0].NrOpti, 0);
    EXPECT_EQ(baza.ListaGeamuri[0].Opti[0].PasTaiere->Rest1->CodRest, -1);
    EXPECT_EQ(Val(QStringLiteral("SELECT NrBuc FROM StocGeam WHERE Coala = 'X'")).toInt(), 1);
    EXPECT_TRUE(Resturi(QStringLiteral("G4")).isEmpty());
    EXPECT_TRUE(Salvate().isEmpty());
}

} // namespace vitralo::testing
