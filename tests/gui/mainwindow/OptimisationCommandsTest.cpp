// "Optimizare" and "Determina timp optim" through the real main window over a
// small SQLite shop database, with the optimisation window on short budgets.

#include "app/executed/TabComenziExecutate.h"
#include "app/executed/TabOptimizariExecutate.h"
#include "app/mainwindow/MainForm.h"
#include "app/messages/FormListaMesajeVL.h"
#include "app/optimisation/FormOptiGeam.h"
#include "app/orders/FormComenziExterne.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/rights/TimingTest.h"
#include "app/startup/ApplicationContext.h"
#include "app/startup/ProgramVitralo.h"
#include "datamodel/booking/OptimisationBooking.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/errors/Exceptions.h"
#include "platform/ini/MemIniFile.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/product/DataFolders.h"
#include "support/FakeClock.h"
#include "support/ModalWindow.h"
#include "support/PlanexaExportFixture.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace vitralo::testing {
namespace {

using LaFereastraOpti = LaFereastra<TFormOptiGeam>;

class OptimisationCommands : public ProgramTest {
protected:
    static QString ProductIni() { return DataRoot5() + QStringLiteral("Vitralo.ini"); }
    // The engines budget a sheet in counted layouts and states, one per
    // millisecond, so that every run here is short whatever the machine.
    static void IniProdus(const QString& text)
    {
        QDir().mkpath(DataRoot5());
        QFile file(ProductIni());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[OptimizareGeam]\nIncercariPeMs=1\nStariPeMs=1\n" + text).toUtf8());
    }
};

// The proposal of the last timing message, in milliseconds.
int TimpDinMesaj(const QString& mesaj)
{
    const QString inceput = QStringLiteral("Timp optim pentru o coala: ");
    if (!mesaj.startsWith(inceput))
        return -1;
    return mesaj.mid(inceput.size()).section(QLatin1Char(' '), 0, 0).toInt();
}

TEST_F(OptimisationCommands, TheTimingTestRunsAtTheFirstStartAndFromTheMenuAndStoresItsProposal)
{
    // Algorithm 2 asks for the test at the first start; the stock must not be touched by it.
    IniProdus(QStringLiteral("Algoritm=2\nedtTimpPerCoala=7000\n"));
    Baza([](TSqlConnection& c) {
        c.ExecSQL(QStringLiteral("INSERT INTO StocGeam (Cod, X, Y, NrBuc, Coala, CodRest) VALUES "
                                 "('F', 3000, 2000, 4, 'x', 0)"));
    });
    FPrompt.Answer(TMsgResult::OK).Answer(TMsgResult::OK);
    TMain& main = Start();
    ASSERT_EQ(FPrompt.Messages().size(), 2);
    EXPECT_EQ(FPrompt.Messages()[0], MesajInainteDeTest);
    const int propus = TimpDinMesaj(FPrompt.Messages()[1]);
    ASSERT_GT(propus, 0) << FPrompt.Messages()[1].toStdString();
    EXPECT_EQ(FPrompt.Messages()[1], MesajTimpOptim(propus));
    {
        const TMemIniFile ini(ProductIni());
        EXPECT_EQ(ini.ReadString("OptimizareGeam", "edtTimpPerCoala", {}), QString::number(propus));
        EXPECT_TRUE(ini.ReadBool("Vitralo", "TestOpti", false));
        EXPECT_EQ(ini.ReadInteger("OptimizareGeam", "IncercariPeMs", 0), 1) << "a stored rate is kept";
        EXPECT_EQ(ini.ReadInteger("OptimizareGeam", "Algoritm", 0), 2);
    }
    EXPECT_TRUE(FContext->OptiGeamBazaCurenta().ListaGeamuri.empty()) << "the test's glass goes with the window";
    EXPECT_EQ(Conn().ExecScalar("SELECT Coala FROM StocGeam").toString(), "x") << "the stock is not normalised";
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Optimizari"), 0);

    // From the menu: the same pieces, so the window shows one glass "F" on a
    // second of counted layouts per sheet.
    {
        TMemIniFile ini(ProductIni());
        ini.WriteString("OptimizareGeam", "edtTimpPerCoala", "7000");
        ini.UpdateFile();
    }
    int randuri = -1;
    QString timpPeCoala;
    LaFereastraOpti laFereastra([&](TFormOptiGeam& form) {
        randuri = form.Rulare().testNr;
        timpPeCoala = form.edtTimpPerCoala->text();
    });
    FPrompt.Answer(TMsgResult::OK).Answer(TMsgResult::OK);
    main.Actiune(QStringLiteral("Determinatimpoptim1"))->trigger();
    EXPECT_TRUE(laFereastra.Vazuta());
    EXPECT_EQ(randuri, 0) << "nothing counted before the window's own timer runs the test";
    EXPECT_EQ(timpPeCoala, "1000");
    ASSERT_EQ(FPrompt.Messages().size(), 4);
    EXPECT_EQ(FPrompt.Messages()[2], MesajInainteDeTest);
    EXPECT_EQ(TimpDinMesaj(FPrompt.Messages()[3]), propus) << "the same pieces and budget give the same counts";
    EXPECT_EQ(TMemIniFile(ProductIni()).ReadString("OptimizareGeam", "edtTimpPerCoala", {}), QString::number(propus));
    EXPECT_EQ(FPrompt.UnusedAnswers(), 0);
}

// A shop with two glass codes in stock and four orders in work.
void MagazinMic(TSqlConnection& c)
{
    c.ExecSQL(QStringLiteral("INSERT INTO umpluturi (Cod_Mag, Denumire, Tip_Profil, Grosime) VALUES "
                             "('G4', 'Float 4', 'Geam', 4), ('G6', 'Float 6', 'Geam', 6), "
                             "('G9', 'Low-E 6', 'Geam', 6)"));
    c.ExecSQL(QStringLiteral("INSERT INTO StocGeam (Cod, Denumire, X, Y, NrBuc, Coala, Exclus, CodRest) VALUES "
                             "('G4', 'Float 4', 2000, 1000, 5, 'X', '', 0), "
                             "('G6', 'Float 6', 2000, 1000, 5, 'X', '', 0)"));
    c.ExecSQL(QStringLiteral("INSERT INTO SetariOptiGeam (Cod, Denumire, RefolosireResturi, AruncaXsauY, AruncaXsiY, "
                             "LatMinTaiere, GrosimeDisc, Rotire, SlefuireLowE, DirPrimaTaietura) VALUES "
                             "('G4', 'Float 4', 8, 200, 300, 10, 2.5, 'X', '', 0), "
                             "('G6', 'Float 6', 8, 200, 300, 10, 2.5, 'X', '', 0)"));
    c.ExecSQL(QStringLiteral("INSERT INTO ComNeexec (ID, Fisier, DataCreare, CodUnicOferta) VALUES "
                             "(1, '12 Ionescu', '2026-02-01', 500), (2, '13 Popescu', '2026-02-02', 501), "
                             "(3, '14 Gol', '2026-02-03', 502), (4, '15 Neatins', '2026-02-04', 503)"));
    // Order 1: two lines of two layers, both codes in stock; order 2: a layer
    // without stock keeps its line in work; order 3 has no panes; order 4 is not ticked.
    c.ExecSQL(QStringLiteral(
        "INSERT INTO DimNeexec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, DeTaiat1, Taiat1, CodGeam2, "
        "DeTaiat2, Taiat2, DenTermopan, CodUnicElement_Fereastra, NrUmplutura) VALUES "
        "(1, '12 Ionescu', 'F1', 900, 600, 2, 'G4', 2, 0, 'G6', 2, 0, '4-16-6', 10, 1), "
        "(1, '12 Ionescu', 'F2', 500, 400, 1, 'G4', 1, 0, 'G6', 1, 0, '4-16-6', 20, 1), "
        "(2, '13 Popescu', 'F1', 700, 500, 1, 'G4', 1, 0, 'G9', 1, 0, '4-16-LowE', 30, 1), "
        "(4, '15 Neatins', 'F1', 800, 800, 1, 'G4', 1, 0, '', 0, 0, '', 40, 1)"));
}

int IndexComanda(const TTabComenziInLucru& tab, qint64 id)
{
    for (size_t i = 0; i < tab.Fisiere.size(); ++i)
        if (tab.Fisiere[i].IDCom == id)
            return static_cast<int>(i);
    return -1;
}

TEST_F(OptimisationCommands, TickedOrdersAreOptimisedAndTheAcceptedResultIsBooked)
{
    IniProdus(QStringLiteral("Algoritm=2\nedtTimpPerCoala=100\n[Vitralo]\nTestOpti=1\n"));
    Baza(MagazinMic);
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    auto* executate = main.findChild<TTabComenziExecutate*>();
    auto* optimizari = main.findChild<TTabOptimizariExecutate*>();
    ASSERT_TRUE(tab && executate && optimizari);
    EXPECT_EQ(executate->cobxLunaComExec()->count(), 0) << "nothing executed yet";
    for (const qint64 id : {1, 2})
        tab->BifeazaComanda(IndexComanda(*tab, id), true);
    // Order 2's line is being typed when the command starts: its new width is cut.
    TSqlQuery& geamuri = tab->uqDimNeexecV;
    ASSERT_TRUE(geamuri.Locate(QStringLiteral("IDCom"), 2));
    geamuri.Edit();
    geamuri.FieldByName(QStringLiteral("X")).SetAsInteger(710);

    // G9 has no sheets: the message window says so, and waits, before the optimisation window opens.
    std::vector<QString> lipsa;
    bool optiDeschisa = true;
    LaFereastra<TFormListaMesajeVL> mesaje([&](TFormListaMesajeVL& fereastra) {
        lipsa = fereastra.Tree().Texts();
        const auto* form = main.findChild<TFormOptiGeam*>();
        optiDeschisa = form == nullptr || form->isVisible();
        fereastra.close();
    });
    QStringList coduri;
    std::vector<std::pair<int, QString>> piese; // NrCrt and layer of the dataset's rows
    QList<int> latimi;
    LaFereastraOpti laFereastra([&](TFormOptiGeam& form) {
        for (const TGeamOpti& geam : FContext->OptiGeamBazaCurenta().ListaGeamuri)
            coduri << geam.Cod;
        TDataSet& cds = form.cdsDimOpti();
        for (cds.First(); !cds.Eof(); cds.Next()) {
            piese.emplace_back(cds.FieldByName("NrCrt").AsInteger(), cds.FieldByName("Fata").AsString());
            latimi << cds.FieldByName("X").AsInteger();
        }
        QTest::mouseClick(form.ButtonOptiTot, Qt::LeftButton);
        QTest::mouseClick(form.btnAplica, Qt::LeftButton);
    });
    main.Actiune(QStringLiteral("Optimizare"))->trigger();
    ASSERT_TRUE(mesaje.Vazuta());
    EXPECT_EQ(lipsa, (std::vector<QString> {TitluGeamuriInexistente, "G9, Low-E 6"}));
    EXPECT_FALSE(optiDeschisa);
    EXPECT_TRUE(main.FereastraMesaje()->Tree().IsEmpty()) << "read, the lines go";
    ASSERT_TRUE(laFereastra.Vazuta());
    EXPECT_EQ(coduri, (QStringList {"G4", "G6"})) << "G9 has no sheets in stock";
    // F1 of order 1 takes numbers 1..2 on both layers, F2 number 3, order 2's line 4.
    const std::vector<std::pair<int, QString>> asteptate = {
        {1, "A"}, {2, "A"}, {1, "B"}, {2, "B"}, {3, "A"}, {3, "B"}, {4, "A"}, {4, "B"}};
    EXPECT_EQ(piese, asteptate);
    EXPECT_EQ(latimi, (QList<int> {900, 900, 900, 900, 500, 500, 710, 710}));

    // Both plans saved and taken from the stock.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Optimizari"), 2);
    EXPECT_LT(Int("SELECT SUM(NrBuc) FROM StocGeam WHERE Coala = 'X' AND Cod = 'G4'"), 5);
    EXPECT_LT(Int("SELECT SUM(NrBuc) FROM StocGeam WHERE Coala = 'X' AND Cod = 'G6'"), 5);
    // Order 1 was cut to the end: its lines and header are executed.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM DimExec WHERE IDCom = 1"), 2);
    EXPECT_EQ(Int("SELECT SUM(Taiat1 + Taiat2) FROM DimExec WHERE IDCom = 1"), 6);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM ComExec WHERE ID = 1"), 1);
    EXPECT_EQ(Conn().ExecScalar("SELECT DataIncepere FROM ComExec WHERE ID = 1").toDate(), QDate::currentDate());
    // Order 2 keeps its line in work with the G4 layer cut; order 3 has no
    // panes yet and stays, untouched; order 4 was not ticked and is as it was.
    EXPECT_EQ(Int("SELECT Taiat1 * 10 + DeTaiat1 FROM DimNeexec WHERE IDCom = 2"), 10);
    EXPECT_EQ(Int("SELECT DeTaiat2 FROM DimNeexec WHERE IDCom = 2"), 1);
    EXPECT_EQ(Int("SELECT DeTaiat1 FROM DimNeexec WHERE IDCom = 4"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM ComNeexec"), 3);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM ComNeexec WHERE ID IN (2, 3, 4)"), 3);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM ComExec"), 1);

    // The tabs follow: the order list holds orders 2, 3 and 4, none ticked;
    // the executed tabs list the month of today.
    ASSERT_EQ(tab->Fisiere.size(), 3u);
    for (const TFisiere& comanda : tab->Fisiere)
        EXPECT_FALSE(comanda.Ales);
    const QString luna = QDate::currentDate().toString(QStringLiteral("MM.yyyy"));
    EXPECT_GE(executate->cobxLunaComExec()->findText(luna), 0);
    EXPECT_GE(optimizari->cobxLunaOptimizari()->findText(luna), 0);

    // Moved back from the executed tab, order 1 is in the orders tab again.
    executate->cobxLunaComExec()->setCurrentText(luna);
    TSqlQuery& comExec = executate->uqComExecV();
    ASSERT_TRUE(comExec.Active());
    ASSERT_TRUE(comExec.Locate(QStringLiteral("ID"), 1));
    executate->dbgfComExec()->DBGrid()->SetRowSelected(comExec.GetBookmark(), true);
    executate->MutaComenzileSelectateInapoiInLucru();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM DimNeexec WHERE IDCom = 1"), 2);
    ASSERT_GE(IndexComanda(*tab, 1), 0) << "the orders tab shows it without a restart";
    tab->BifeazaComanda(IndexComanda(*tab, 1), true);
    QList<qint64> vazute;
    for (tab->uqDimNeexecV.First(); !tab->uqDimNeexecV.Eof(); tab->uqDimNeexecV.Next())
        vazute << tab->uqDimNeexecV.FieldByName(QStringLiteral("ID")).AsLargeInt();
    QList<qint64> stocate;
    QSqlQuery inLucru = Conn().Execute(QStringLiteral("SELECT ID FROM DimNeexec WHERE IDCom = 1 ORDER BY ID"));
    while (inLucru.next())
        stocate << inLucru.value(0).toLongLong();
    std::sort(vazute.begin(), vazute.end());
    EXPECT_EQ(vazute, stocate) << "and its panes as stored when it is ticked";
    EXPECT_EQ(FPrompt.UnusedAnswers(), 0);
}

// Orders written to the database outside the pane view, by an import or by a
// booked optimisation, show their panes as the database holds them when
// ticked: an imported order's counts to cut are set, so it is cut to the end.
TEST_F(OptimisationCommands, OrdersImportedOrBookedShowTheirPanesAsStoredWhenTicked)
{
    IniProdus(QStringLiteral("Algoritm=2\nedtTimpPerCoala=100\n[Vitralo]\nTestOpti=1\n"));
    Baza(MagazinMic);
    QTemporaryDir export_;
    ASSERT_TRUE(export_.isValid());
    const QString folder = export_.path() + QStringLiteral("/");
    QFile marker(folder + QStringLiteral("ExportVitralo.sgn"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    ScrieComenziPlanexa(folder, 0, {{"Vasile", 0}});
    ScrieGeamuriPlanexa(folder, 0, {{"Vasile", "1", "G4,G6,"}, {"Vasile", "2", "G4,,"}});
    {
        TMemIniFile setari(DataDir5() + QStringLiteral("Setari.ini"));
        setari.WriteString(QStringLiteral("Import"), QStringLiteral("memoCaleImport0"), folder);
        setari.UpdateFile();
    }
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    LaFereastra<TFormListaMesajeVL> raport([](TFormListaMesajeVL& mesaje) { mesaje.close(); });
    main.Actiune(QStringLiteral("PreiaComenzi"))->trigger();
    ASSERT_TRUE(raport.Vazuta());
    const qint64 id =
        Conn().ExecScalar(QStringLiteral("SELECT ID FROM ComNeexec WHERE Fisier LIKE '%Vasile'")).toLongLong();
    ASSERT_GT(id, 0);

    for (const qint64 comanda : {id, qint64 {2}})
        tab->BifeazaComanda(IndexComanda(*tab, comanda), true);
    EXPECT_EQ(tab->uqDimNeexecV.RecordCount(), 3) << "the imported order's two lines and order 2's";
    EXPECT_EQ(
        Int(QStringLiteral("SELECT SUM(DeTaiat1) * 10 + SUM(DeTaiat2) FROM DimNeexec WHERE IDCom = %1").arg(id)), 42);
    EXPECT_EQ(main.PanouStare(1)->text().toStdString(), "Nr. Geamuri = 8");

    // Order 2's G9 has no sheets: the message window says so first.
    LaFereastra<TFormListaMesajeVL> faraStoc([](TFormListaMesajeVL& mesaje) { mesaje.close(); });
    LaFereastraOpti laFereastra([](TFormOptiGeam& form) {
        QTest::mouseClick(form.ButtonOptiTot, Qt::LeftButton);
        QTest::mouseClick(form.btnAplica, Qt::LeftButton);
    });
    main.Actiune(QStringLiteral("Optimizare"))->trigger();
    ASSERT_TRUE(faraStoc.Vazuta());
    ASSERT_TRUE(laFereastra.Vazuta());
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM DimExec WHERE IDCom = %1").arg(id)), 2);
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM ComExec WHERE ID = %1").arg(id)), 1);
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM ComNeexec WHERE ID = %1").arg(id)), 0) << "cut to the end";

    EXPECT_EQ(main.PanouStare(1)->text().toStdString(), "Nr. Geamuri = 0") << "no order is ticked after booking";

    // Order 2 keeps its G9 layer in work; ticked again, its line shows the G4 layer cut.
    tab->BifeazaComanda(IndexComanda(*tab, 2), true);
    ASSERT_EQ(tab->uqDimNeexecV.RecordCount(), 1);
    EXPECT_EQ(tab->uqDimNeexecV.FieldByName(QStringLiteral("Taiat1")).AsInteger(), 1);
    EXPECT_EQ(tab->uqDimNeexecV.FieldByName(QStringLiteral("DeTaiat1")).AsInteger(), 0);
    EXPECT_EQ(main.PanouStare(1)->text().toStdString(), "Nr. Geamuri = 1");
    EXPECT_EQ(FPrompt.UnusedAnswers(), 0);
}

// Another workstation works on a ticked order while the optimisation window
// is open. A pane it adds, and a count it raises, were not given to the
// optimisation and stay to cut. Once it books a pane the plan holds, "Aplica
// in Stoc" stores nothing and says why; the list then shows the order as it
// is, still ticked, to be optimised again.
TEST_F(OptimisationCommands, WhatAnotherWorkstationChangesMeanwhileIsNotBookedAsCut)
{
    IniProdus(QStringLiteral("Algoritm=2\nedtTimpPerCoala=100\n[Vitralo]\nTestOpti=1\n"));
    Baza(MagazinMic);
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    TDateGeamSQL statia2;
    ASSERT_TRUE(statia2.Conecteaza());

    tab->BifeazaComanda(IndexComanda(*tab, 1), true);
    LaFereastraOpti adaugaSiAplica([&](TFormOptiGeam& form) {
        statia2.ucVL.ExecSQL(QStringLiteral(
            "INSERT INTO DimNeexec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, DeTaiat1, Taiat1, CodGeam2, "
            "DeTaiat2, Taiat2) VALUES (1, '12 Ionescu', 'F9', 600, 300, 3, 'G4', 3, 0, 'G6', 3, 0)"));
        statia2.ucVL.ExecSQL(
            QStringLiteral("UPDATE DimNeexec SET NrBuc = 2, DeTaiat1 = 2, DeTaiat2 = 2 WHERE Descriere = 'F2'"));
        QTest::mouseClick(form.ButtonOptiTot, Qt::LeftButton);
        QTest::mouseClick(form.btnAplica, Qt::LeftButton);
    });
    main.Actiune(QStringLiteral("Optimizare"))->trigger();
    ASSERT_TRUE(adaugaSiAplica.Vazuta());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM DimExec WHERE IDCom = 1"), 1) << "F1 alone is cut to the end";
    EXPECT_EQ(Int("SELECT Taiat1 * 10 + DeTaiat1 FROM DimNeexec WHERE Descriere = 'F2'"), 11);
    EXPECT_EQ(Int("SELECT Taiat2 * 10 + DeTaiat2 FROM DimNeexec WHERE Descriere = 'F2'"), 11);
    EXPECT_EQ(Int("SELECT Taiat1 * 10 + DeTaiat1 FROM DimNeexec WHERE Descriere = 'F9'"), 3);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM ComNeexec WHERE ID = 1"), 1) << "its panes left to cut keep it in work";
    const int planuri = Int("SELECT COUNT(*) FROM Optimizari");
    const int coli = Int("SELECT SUM(NrBuc) FROM StocGeam WHERE Coala = 'X'");

    // Both panes left are given to the next optimisation; meanwhile the other
    // workstation books F9's G4 layer.
    tab->BifeazaComanda(IndexComanda(*tab, 1), true);
    QString refuz;
    LaFereastraOpti rezervataAiurea([&](TFormOptiGeam& form) {
        statia2.ucVL.ExecSQL(QStringLiteral("UPDATE DimNeexec SET Taiat1 = 3, DeTaiat1 = 0 WHERE Descriere = 'F9'"));
        QTest::mouseClick(form.ButtonOptiTot, Qt::LeftButton);
        // The program's error handler shows what a command raised.
        try {
            form.btnAplicaClick();
        } catch (const EDoNotSendException& error) {
            refuz = error.Message();
        }
        EXPECT_TRUE(form.isVisible()) << "the window stays open";
        form.reject();
    });
    main.Actiune(QStringLiteral("Optimizare"))->trigger();
    ASSERT_TRUE(rezervataAiurea.Vazuta());
    EXPECT_EQ(refuz, MesajComenziSchimbate);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Optimizari"), planuri) << "no plan saved";
    EXPECT_EQ(Int("SELECT SUM(NrBuc) FROM StocGeam WHERE Coala = 'X'"), coli) << "no sheet taken";
    EXPECT_EQ(Int("SELECT Taiat1 * 10 + DeTaiat1 FROM DimNeexec WHERE Descriere = 'F2'"), 11);
    EXPECT_EQ(Int("SELECT Taiat1 * 10 + DeTaiat1 FROM DimNeexec WHERE Descriere = 'F9'"), 30);
    EXPECT_EQ(Int("SELECT DeTaiat2 FROM DimNeexec WHERE Descriere = 'F9'"), 3);

    const int index = IndexComanda(*tab, 1);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(tab->Fisiere[static_cast<size_t>(index)].Ales) << "still ticked, to be optimised again";
    bool vazutaRezervarea = false;
    for (tab->uqDimNeexecV.First(); !tab->uqDimNeexecV.Eof(); tab->uqDimNeexecV.Next())
        if (tab->uqDimNeexecV.FieldByName(QStringLiteral("Descriere")).AsString() == QStringLiteral("F9"))
            vazutaRezervarea = tab->uqDimNeexecV.FieldByName(QStringLiteral("Taiat1")).AsInteger() == 3;
    EXPECT_TRUE(vazutaRezervarea) << "the panes show the other workstation's booking";
    EXPECT_EQ(FPrompt.UnusedAnswers(), 0);
}

TEST_F(OptimisationCommands, WithoutTheRightNothingOpensAndCancellingBooksNothing)
{
    IniProdus(QStringLiteral("[Vitralo]\nTestOpti=1\n"));
    Baza([](TSqlConnection& c) {
        MagazinMic(c);
        c.ExecSQL(QStringLiteral("INSERT INTO Utilizatori (UserName, Password, Optimizare) VALUES ('ana', '', '')"));
    });
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    auto* coord = main.findChild<QCheckBox*>(QStringLiteral("cbxAfiseazaCoord"));
    auto* dim = main.findChild<QCheckBox*>(QStringLiteral("cbxAfiseazaDim"));
    ASSERT_TRUE(coord && dim);
    coord->setChecked(true);
    dim->setChecked(false);

    tab->BifeazaComanda(IndexComanda(*tab, 1), true);
    bool coordInFereastra = false;
    bool dimInFereastra = true;
    LaFereastraOpti inchide([&](TFormOptiGeam& form) {
        coordInFereastra = form.cbxOptiAfiseazaCoord->isChecked();
        dimInFereastra = form.cbxOptiAfiseazaDim->isChecked();
        form.cbxOptiAfiseazaDim->setChecked(true);
        form.reject();
    });
    FPrompt.Answer(TMsgResult::OK);
    main.Actiune(QStringLiteral("Optimizare"))->trigger();
    EXPECT_FALSE(inchide.Vazuta());
    EXPECT_EQ(FPrompt.Messages(), QStringList {QStringLiteral("Nu aveți dreptul de a face optimizări")});

    // Any text grants the right, even "0". Order 3 alone has nothing to cut:
    // no window and no message; with order 1 the window opens and is cancelled.
    Conn().ExecSQL(QStringLiteral("UPDATE Utilizatori SET Optimizare = '0'"));
    tab->BifeazaComanda(IndexComanda(*tab, 1), false);
    tab->BifeazaComanda(IndexComanda(*tab, 3), true);
    {
        LaFereastraOpti niciuna([](TFormOptiGeam& form) { form.reject(); });
        main.Actiune(QStringLiteral("Optimizare"))->trigger();
        QTest::qWait(30);
        EXPECT_FALSE(niciuna.Vazuta());
    }
    EXPECT_EQ(FPrompt.Messages().size(), 1);
    tab->BifeazaComanda(IndexComanda(*tab, 3), false);
    tab->BifeazaComanda(IndexComanda(*tab, 1), true);

    main.Actiune(QStringLiteral("Optimizare"))->trigger();
    EXPECT_TRUE(inchide.Vazuta());
    EXPECT_TRUE(coordInFereastra) << "the window takes the main window's display ticks";
    EXPECT_FALSE(dimInFereastra);
    EXPECT_TRUE(coord->isChecked());
    EXPECT_TRUE(dim->isChecked()) << "and gives them back, also when cancelled";
    EXPECT_EQ(Int("SELECT COUNT(*) FROM ComNeexec"), 4);
    EXPECT_EQ(Int("SELECT SUM(DeTaiat1) FROM DimNeexec"), 5);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Optimizari"), 0);
    EXPECT_EQ(FPrompt.Messages().size(), 1);
}

TEST_F(OptimisationCommands, AUserRemovedMeanwhileIsRefusedAndTheProgramEndsKeepingTypedPanes)
{
    IniProdus(QStringLiteral("[Vitralo]\nTestOpti=1\n"));
    Baza([](TSqlConnection& c) {
        MagazinMic(c);
        c.ExecSQL(QStringLiteral("INSERT INTO Utilizatori (UserName, Password, Optimizare) VALUES ('ana', '', 'X')"));
    });
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    tab->BifeazaComanda(IndexComanda(*tab, 2), true);
    // A pane line being typed when another workstation removes the user.
    TSqlQuery& geamuri = tab->uqDimNeexecV;
    ASSERT_EQ(geamuri.RecordCount(), 1);
    geamuri.Edit();
    geamuri.FieldByName(QStringLiteral("X")).SetAsInteger(777);
    Conn().ExecSQL(QStringLiteral("DELETE FROM Utilizatori"));

    LaFereastraOpti nuSeDeschide([](TFormOptiGeam& form) { form.reject(); });
    FPrompt.Answer(TMsgResult::OK);
    main.Actiune(QStringLiteral("Optimizare"))->trigger();
    EXPECT_FALSE(nuSeDeschide.Vazuta());
    EXPECT_EQ(FPrompt.Messages(), QStringList {QStringLiteral("Nu aveți dreptul de a face optimizări")});
    EXPECT_TRUE(main.TerminareCeruta());
    EXPECT_EQ(Int("SELECT X FROM DimNeexec WHERE IDCom = 2"), 777) << "the typed line is posted, not lost";
}

// The cut sheets of the executed optimisations show their coordinates and
// sizes at first; what the user chose comes back at the next start.
TEST_F(OptimisationCommands, TheCutSheetDisplayTicksStartTickedAndAreKept)
{
    IniProdus(QStringLiteral("[Vitralo]\nTestOpti=1\n"));
    const auto bife = [this] {
        auto* optimizari = FProgram->Main()->findChild<TTabOptimizariExecutate*>();
        EXPECT_NE(optimizari, nullptr);
        return optimizari ? std::pair {optimizari->cbxAfiseazaCoord(), optimizari->cbxAfiseazaDim()}
                          : std::pair<QCheckBox*, QCheckBox*> {};
    };
    Start();
    auto [coord, dim] = bife();
    ASSERT_TRUE(coord && dim);
    EXPECT_TRUE(coord->isChecked());
    EXPECT_TRUE(dim->isChecked());
    dim->setChecked(false);
    FProgram.reset();
    {
        const TMemIniFile ini(ProductIni());
        EXPECT_EQ(ini.ReadString("OptimizareGeam", "cbxAfiseazaCoord", {}), QStringLiteral("1"));
        EXPECT_EQ(ini.ReadString("OptimizareGeam", "cbxAfiseazaDim", {}), QStringLiteral("0"));
    }
    Start();
    std::tie(coord, dim) = bife();
    ASSERT_TRUE(coord && dim);
    EXPECT_TRUE(coord->isChecked());
    EXPECT_FALSE(dim->isChecked()) << "read back from the product ini";
}

// Closing the program while a typed pane line cannot be written keeps the
// window open with the line as typed; once it can be written, it is, and the
// window closes.
TEST_F(OptimisationCommands, ClosingKeepsTheWindowWithALineThatCannotBePosted)
{
    IniProdus(QStringLiteral("[Vitralo]\nTestOpti=1\n"));
    Baza(MagazinMic);
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    tab->BifeazaComanda(IndexComanda(*tab, 2), true);
    TSqlQuery& geamuri = tab->uqDimNeexecV;
    ASSERT_EQ(geamuri.RecordCount(), 1);
    Conn().ExecSQL(QStringLiteral(
        "CREATE TRIGGER Refuza BEFORE UPDATE ON DimNeexec BEGIN SELECT RAISE(ABORT, 'Linia nu se scrie'); END"));
    geamuri.Edit();
    geamuri.FieldByName(QStringLiteral("X")).SetAsInteger(777);

    FPrompt.Answer(TMsgResult::OK);
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(FPrompt.Messages().size(), 1);
    EXPECT_TRUE(FPrompt.Messages().front().contains(QStringLiteral("Linia nu se scrie")))
        << FPrompt.Messages().front().toStdString();
    EXPECT_EQ(geamuri.State(), dsEdit);
    EXPECT_EQ(geamuri.FieldByName(QStringLiteral("X")).AsInteger(), 777) << "the typed value is kept";

    Conn().ExecSQL(QStringLiteral("DROP TRIGGER Refuza"));
    EXPECT_TRUE(main.close());
    EXPECT_EQ(Int("SELECT X FROM DimNeexec WHERE IDCom = 2"), 777);
}

// Both imports write the pane line being typed in the orders tab before they
// start; an import that finds nothing leaves the ticked orders ticked.
TEST_F(OptimisationCommands, ImportsPostTheTypedLineFirstAndKeepTheTicks)
{
    IniProdus(QStringLiteral("[Vitralo]\nTestOpti=1\n"));
    Baza(MagazinMic);
    QTemporaryDir export_;
    ASSERT_TRUE(export_.isValid());
    {
        QFile marker(export_.path() + QStringLiteral("/ExportVitralo.sgn"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        TMemIniFile setari(DataDir5() + QStringLiteral("Setari.ini"));
        setari.WriteString(QStringLiteral("Import"), QStringLiteral("memoCaleImport0"), export_.path() + "/");
        setari.UpdateFile();
    }
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    for (const qint64 id : {1, 4})
        tab->BifeazaComanda(IndexComanda(*tab, id), true);
    TSqlQuery& geamuri = tab->uqDimNeexecV;
    ASSERT_TRUE(geamuri.Locate(QStringLiteral("IDCom"), 4));
    geamuri.Edit();
    geamuri.FieldByName(QStringLiteral("X")).SetAsInteger(555);

    QStringList raportat;
    LaFereastra<TFormListaMesajeVL> raport([&raportat](TFormListaMesajeVL& mesaje) {
        for (const QString& text : mesaje.Tree().Texts())
            raportat << text;
        mesaje.close();
    });
    main.Actiune(QStringLiteral("PreiaComenzi"))->trigger();
    ASSERT_TRUE(raport.Vazuta());
    EXPECT_TRUE(raportat.contains(QStringLiteral("Nu exista date pentru import!")))
        << raportat.join('\n').toStdString();
    EXPECT_EQ(Int("SELECT X FROM DimNeexec WHERE IDCom = 4"), 555) << "the typed line was written first";
    QList<qint64> bifate;
    for (const TFisiere& comanda : tab->Fisiere)
        if (comanda.Ales)
            bifate << comanda.IDCom;
    EXPECT_EQ(bifate, (QList<qint64> {1, 4}));
    EXPECT_EQ(geamuri.RecordCount(), 3) << "their panes are shown";
    EXPECT_EQ(main.PanouStare(1)->text().toStdString(), "Nr. Geamuri = 7");

    // The picker: the line is written before it opens.
    ASSERT_TRUE(geamuri.Locate(QStringLiteral("IDCom"), 4));
    geamuri.Edit();
    geamuri.FieldByName(QStringLiteral("X")).SetAsInteger(666);
    int xLaDeschidere = 0;
    LaFereastra<TFormComenziExterne> picker([&](TFormComenziExterne& form) {
        xLaDeschidere = Int("SELECT X FROM DimNeexec WHERE IDCom = 4");
        form.reject();
    });
    main.Actiune(QStringLiteral("PreiaComenziExterne"))->trigger();
    ASSERT_TRUE(picker.Vazuta());
    EXPECT_EQ(xLaDeschidere, 666);
}

} // namespace
} // namespace vitralo::testing
