#include "app/orders/PanouComenziNoi.h"
#include "app/orders/TabComenziInLucru.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/dataset/MemDataSet.h"
#include "shared/controls/combo/KVComboBox.h"
#include "shared/controls/grid/ControlRoutines.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/exchange/ExchangeChoosers.h"
#include "shared/exchange/ExchangeIniFolder.h"
#include "shared/exchange/XlsxExport.h"
#include "shared/product/DataFolders.h"
#include "support/FilterRowControls.h"
#include "support/QtMessageWatch.h"
#include "support/Screenshots.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vitralo::testing {
namespace {

class OrdersTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(DataRoot5()).removeRecursively();
        FData = std::make_unique<TDateGeamSQL>();
        ASSERT_TRUE(FData->Conecteaza());
        Exec("INSERT INTO Umpluturi (Cod_Mag, Denumire, Tip_Profil, Grosime) VALUES "
             "('G4', 'Float 4', 'Geam', 4), ('G4L', 'Low-E 4', 'Geam', 4), ('D16', 'Distantier 16', 'TipDist', 16)");
        Exec("INSERT INTO Termopane (Denumire, CodGeam1, CodGeam2, CodGeam3, CodDist1, CodDist2) VALUES "
             "('4-16-4 Low-E', 'G4', 'G4L', '', 'D16', '')");
        FA = Order("A_Pop", "2027-01-05");
        FB = Order("B_Ion's", "2027-01-07");
        FC = Order("C_Gol", "2027-02-01");
        Pane(FA, "A_Pop", "F1", 4, "G4", "G4L", 1);
        Pane(FA, "A_Pop", "F2", 2, "G4", "", 0);
        Pane(FB, "B_Ion's", "U1", 3, "G4L", "G4", 0);
        FTab = std::make_unique<TTabComenziInLucru>(*FData, FPrompt);
        FTab->Actiuni1 = &FActiuni;
        FTab->AfisareNrGeamuri = [this](const QString& text) { FStatus = text; };
        FTab->Deschide();
        FTab->resize(1100, 520);
        FTab->show();
    }
    void TearDown() override
    {
        FTab.reset();
        FData.reset();
        QDir(DataRoot5()).removeRecursively();
    }

    void Exec(const char* sql, const QVariantList& params = {}) { FData->ucVL.ExecSQL(QString::fromUtf8(sql), params); }
    QVariant Scalar(const char* sql, const QVariantList& params = {})
    {
        return FData->ucVL.ExecScalar(QString::fromUtf8(sql), params);
    }
    qint64 Order(const char* name, const char* delivery)
    {
        Exec("INSERT INTO ComNeexec (Fisier, DataLivrare) VALUES (?, ?)",
            {QString::fromUtf8(name), QDate::fromString(QString::fromUtf8(delivery), Qt::ISODate)});
        return Scalar("SELECT MAX(ID) FROM ComNeexec").toLongLong();
    }
    void Pane(qint64 order, const char* name, const char* description, int pieces, const char* glass1,
        const char* glass2, int cut1)
    {
        Exec("INSERT INTO DimNeexec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, Taiat1, DeTaiat1, CodGeam2, "
             "Taiat2, DeTaiat2, CodDist1, FormaNereg) VALUES (?,?,?,1000,600,?,?,?,?,?,0,?,'D16',?)",
            {order, QString::fromUtf8(name), QString::fromUtf8(description), pieces, QString::fromUtf8(glass1), cut1,
                pieces - cut1, QString::fromUtf8(glass2), *glass2 ? pieces : 0,
                cut1 ? QStringLiteral("X") : QString()});
    }
    int Item(qint64 id) const
    {
        for (size_t i = 0; i < FTab->Fisiere.size(); ++i)
            if (FTab->Fisiere[i].IDCom == id)
                return static_cast<int>(i);
        return -1;
    }
    void Tick(qint64 id, bool ticked = true) { FTab->BifeazaComanda(Item(id), ticked); }
    TDBGrid& Grid() const { return *FTab->dbgDimNeexec->DBGrid(); }
    QString CurrentColumn() const { return Grid().ColumnFieldName(Grid().currentIndex().column()); }

    ScriptedUserPrompt FPrompt;
    std::unique_ptr<TDateGeamSQL> FData;
    std::unique_ptr<TTabComenziInLucru> FTab;
    QMenu FActiuni;
    QString FStatus;
    qint64 FA = 0, FB = 0, FC = 0;
};

// The panes' filter boxes lie clear of the filter row's buttons at every
// width of the tab and wherever the panes are scrolled: none is hidden
// behind "Filtreaza" while Tab still stops in it.
TEST_F(OrdersTab, PaneFilterBoxesLieClearOfTheRowButtons)
{
    Tick(FA);
    TDBGridFilter& grid = *FTab->dbgDimNeexec;
    grid.SetFilterVisible(true);
    QScrollBar* scroll = Grid().horizontalScrollBar();
    for (const int width : {1100, 820, 1400}) {
        FTab->resize(width, 520);
        QTest::qWait(100);
        for (const int step : {0, 1, 2}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", scrolled " + std::to_string(step) + "/2");
            scroll->setValue(scroll->maximum() * step / 2);
            QTest::qWait(50);
            EXPECT_GE(ExpectShownEditorsClearOfTheRowButtons(grid), 3);
        }
    }
}

// The panes' filter row at the width of a maximised window (of a wide
// screen), of a restored one and of the guide's pictures, with panes listed
// and with none: a filter typed under a far column while the tab was wide
// stays within Tab's reach when it is narrow, and a second filter typed
// there lists what matches both; Tab walks every shown column's boxes, each
// wholly in sight at its column's width, clear of "-" and "Filtreaza".
TEST_F(OrdersTab, AFilterTypedWhileWideStaysWithinTabsReachWhenNarrow)
{
    TDBGridFilter& grid = *FTab->dbgDimNeexec;
    grid.SetFilterVisible(true);
    QWidget* farBox = grid.LowerEditor(Grid().ColumnByFieldName("CodGeam2"));
    QWidget* nearBox = grid.LowerEditor(Grid().ColumnByFieldName("Descriere"));
    ASSERT_TRUE(farBox && nearBox);
    FTab->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FTab.get()));
    for (const bool panes : {true, false}) {
        Tick(FA, panes);
        for (const int narrow : {1100, 902}) {
            SCOPED_TRACE(std::string(panes ? "with panes" : "without") + ", narrowed to " + std::to_string(narrow));
            const int before = grid.width();
            FTab->resize(1600, 520);
            QTRY_VERIFY(grid.width() > before);
            farBox->setFocus(Qt::TabFocusReason);
            TypeText("G4L"); // F1's second glass
            TypeKey(Qt::Key_Return);
            const int listed = panes ? 1 : 0;
            ASSERT_EQ(FTab->uqDimNeexecV.RecordCount(), listed);

            const int wideWidth = grid.width();
            FTab->resize(narrow, 520);
            QTRY_VERIFY(grid.width() < wideWidth);
            EXPECT_EQ(FTab->uqDimNeexecV.RecordCount(), listed) << "the filter stays in force";
            const std::vector<QWidget*> walked = WalkTheFilterRow(grid);
            EXPECT_EQ(walked, ShownFilterEditors(grid)) << "every shown box, column by column";
            EXPECT_NE(std::find(walked.begin(), walked.end(), farBox), walked.end()) << "Tab reaches the far box";
            EXPECT_EQ(qobject_cast<QLineEdit*>(farBox)->text(), "G4L");
            ASSERT_TRUE(TabTo(grid, nearBox));
            TypeText("F");
            TypeKey(Qt::Key_Return);
            EXPECT_EQ(FTab->uqDimNeexecV.RecordCount(), listed) << "what matches both";
            TypeKey(Qt::Key_Escape);
            ASSERT_TRUE(qobject_cast<QLineEdit*>(farBox)->text().isEmpty());
            EXPECT_EQ(FTab->uqDimNeexecV.RecordCount(), panes ? 2 : 0);
        }
    }
}

TEST_F(OrdersTab, TickingShowsTheTickedOrdersPanesAndTheirCount)
{
    ASSERT_EQ(FTab->clbComenzi->count(), 3);
    EXPECT_TRUE(FTab->clbComenzi->item(0)->text().endsWith("  A_Pop"));
    EXPECT_EQ(FTab->uqDimNeexecV.RecordCount(), 0) << "nothing shown before a tick";

    Tick(FA);
    EXPECT_EQ(FTab->uqDimNeexecV.RecordCount(), 2);
    EXPECT_EQ(FStatus, "Nr. Geamuri = 9");
    Tick(FB);
    EXPECT_EQ(Grid().model()->rowCount(), 3);
    EXPECT_EQ(FStatus, "Nr. Geamuri = 15") << "both orders' pieces to cut";
    EXPECT_TRUE(FTab->Fisiere[static_cast<size_t>(Item(FB))].Ales);

    // Save a picture of the tab as a user sees it with two orders ticked.
    QApplication::processEvents();
    SaveScreenshot(FTab->grab().toImage(), QStringLiteral("orders"));

    Tick(FA, false);
    Tick(FB, false);
    EXPECT_EQ(FTab->uqDimNeexecV.RecordCount(), 0);
    EXPECT_EQ(FStatus, "Nr. Geamuri = 0");
}

TEST_F(OrdersTab, ThePanelOpensOnlyForOneTickedOrder)
{
    FTab->btnNavInsert->click();
    EXPECT_EQ(FTab->uqDimNeexecV.State(), dsBrowse) << "no line while the panel is closed";

    FTab->ModificaComandaExecute();
    EXPECT_FALSE(FTab->PanouVizibil()) << "nothing ticked";
    Tick(FA);
    Tick(FB);
    FTab->ModificaComandaExecute();
    EXPECT_FALSE(FTab->PanouVizibil()) << "two orders ticked";

    Tick(FB, false);
    FTab->ModificaComandaExecute();
    ASSERT_TRUE(FTab->PanouVizibil());
    EXPECT_EQ(FTab->PanelComenziNoi->lblFisier->text(), "A_Pop");
    EXPECT_FALSE(FActiuni.menuAction()->isEnabled());
    EXPECT_TRUE(FTab->ComandaNoua->isEnabled()) << "the actions stay enabled";
    EXPECT_TRUE(FTab->ImportaDinFormatExcel->isEnabled());

    Tick(FB); // any tick closes the panel
    EXPECT_FALSE(FTab->PanouVizibil());
    EXPECT_TRUE(FActiuni.menuAction()->isEnabled());
    EXPECT_FALSE(FTab->ImportaDinFormatExcel->isEnabled());
}

TEST_F(OrdersTab, ANewOrderOpensThePanelAndItsLinesTakeTheOrderAndCodes)
{
    FTab->CereComandaNoua = [] { return std::optional<TComandaCeruta>({"A_Pop", "A", QDate(2027, 3, 1)}); };
    FTab->ComandaNouaExecute();
    EXPECT_EQ(FPrompt.Messages(), QStringList {"Mai exista un fisier cu acest nume!"});
    EXPECT_FALSE(FTab->PanouVizibil());

    FTab->CereComandaNoua = [] { return std::optional<TComandaCeruta>({"N_Nou", "N1", QDate(2027, 3, 1)}); };
    FTab->ComandaNouaExecute();
    ASSERT_TRUE(FTab->PanouVizibil());
    const qint64 id = Scalar("SELECT ID FROM ComNeexec WHERE Fisier = 'N_Nou'").toLongLong();
    EXPECT_EQ(FTab->IDComFisierModif, id);
    EXPECT_EQ(FTab->FisierModif_CodIntern, "N1");
    EXPECT_TRUE(FTab->Fisiere[static_cast<size_t>(Item(id))].Ales);
    EXPECT_FALSE(FActiuni.menuAction()->isEnabled());
    EXPECT_FALSE(FTab->ComandaNoua->isEnabled());
    EXPECT_FALSE(FTab->Optimizare->isEnabled());

    TPanouComenziNoi& panel = *FTab->PanelComenziNoi;
    SelectComboItemByText(*panel.cbxCodGeam1, "G4");
    SelectComboItemByText(*panel.cbxCodGeam3, "G4");
    EXPECT_EQ(panel.lblGrosime->text(), "8 mm");
    EXPECT_EQ(panel.edtDenGeam3->text(), "Float 4");

    // The first line through the navigator, the next ones by Enter.
    FTab->btnNavInsert->click();
    TSqlQuery& view = FTab->uqDimNeexecV;
    ASSERT_EQ(view.State(), dsInsert);
    view.FieldByName("Descriere").SetAsString("P1");
    view.FieldByName("X").SetAsInteger(800);
    view.FieldByName("Y").SetAsInteger(400);
    view.FieldByName("NrBuc").SetAsInteger(3);
    ASSERT_TRUE(FTab->PosteazaGeamuri());
    ASSERT_EQ(Grid().model()->rowCount(), 1);

    Grid().setFocus();
    Grid().setCurrentIndex(Grid().model()->index(0, Grid().ColumnByFieldName("Descriere")));
    QStringList walk {CurrentColumn()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&Grid(), Qt::Key_Return);
        walk << CurrentColumn();
    }
    EXPECT_EQ(walk, (QStringList {"Descriere", "Descriere2", "X", "Y", "NrBuc"}));
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_EQ(view.State(), dsInsert) << "Enter on the last line's count appends one";
    EXPECT_EQ(CurrentColumn(), "Descriere");
    // The new line typed in the grid's cells; Enter on its count posts it and opens the next.
    const int row = Grid().currentIndex().row();
    EXPECT_EQ(row, 1);
    QAbstractItemModel& cells = *Grid().model();
    for (const auto& [field, value] : {std::pair {"Descriere", QVariant("P2")}, std::pair {"X", QVariant(500)},
             std::pair {"Y", QVariant(500)}, std::pair {"NrBuc", QVariant(2)}})
        ASSERT_TRUE(cells.setData(cells.index(row, Grid().ColumnByFieldName(field)), value)) << field;
    Grid().setCurrentIndex(cells.index(row, Grid().ColumnByFieldName("NrBuc")));
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_EQ(view.State(), dsInsert);
    EXPECT_EQ(Grid().currentIndex().row(), 2);
    FTab->btnNavCancel->click();

    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM DimNeexec WHERE IDCom = ? AND Fisier = 'N_Nou' AND CodGeam1 = 'G4' "
                     "AND CodGeam3 = 'G4' AND Taiat1 = 0 AND Taiat3 = 0 AND Taiat2 IS NULL",
                  {id})
                  .toInt(),
        2);
    EXPECT_EQ(Scalar("SELECT DenTermopan FROM DimNeexec WHERE Descriere = 'P1'").toString(), "8 mm, G4+G4");
    EXPECT_EQ(Scalar("SELECT NrBuc FROM DimNeexec WHERE Descriere = 'P2'").toInt(), 2);
    EXPECT_EQ(FStatus, "Nr. Geamuri = 10");

    FTab->PanelComenziNoi->btnInchide->click();
    EXPECT_FALSE(FTab->PanouVizibil());
    EXPECT_TRUE(FActiuni.menuAction()->isEnabled());
    EXPECT_TRUE(FTab->ComandaNoua->isEnabled());
}

// Pane lines typed as a user types them: each value into the editor its first
// key opens, Enter to the next cell, and Enter on the count stores the line.
// Every editor is closed once, by the grid that opened it.
TEST_F(OrdersTab, PaneLinesTypedWithEnterBetweenTheValues)
{
    const QtMessageWatch strayEditors(EditorOfAnotherView);
    FTab->CereComandaNoua = [] { return std::optional<TComandaCeruta>({"N_Nou", "N1", QDate(2027, 3, 1)}); };
    FTab->ComandaNouaExecute();
    ASSERT_TRUE(FTab->PanouVizibil());
    SelectComboItemByText(*FTab->PanelComenziNoi->cbxCodGeam1, "G4");
    QApplication::setActiveWindow(FTab.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FTab.get()));
    FTab->btnNavInsert->click();
    ASSERT_EQ(FTab->uqDimNeexecV.State(), dsInsert);
    ASSERT_EQ(CurrentColumn(), "Descriere");
    const auto target = [this] { return QApplication::focusWidget() ? QApplication::focusWidget() : &Grid(); };
    const std::map<QString, QString> lines[] = {
        {{"Descriere", "P7"}, {"X", "1234"}, {"Y", "567"}, {"NrBuc", "3"}},
        {{"Descriere", "P8"}, {"X", "890"}, {"Y", "450"}, {"NrBuc", "2"}},
    };
    for (const auto& line : lines) {
        // Enter walks the line's cells up to its count.
        for (int cell = 0; cell < Grid().ColumnCount(); ++cell) {
            const QString column = CurrentColumn();
            for (const QChar c : line.count(column) ? line.at(column) : QString())
                QTest::keyClick(target(), c.toLatin1());
            QTest::keyClick(target(), Qt::Key_Return);
            QApplication::processEvents();
            if (column == "NrBuc")
                break;
        }
    }
    EXPECT_EQ(FTab->uqDimNeexecV.State(), dsInsert) << "a new line waits after the last count";
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Descriere || ' ' || X || ' ' || Y || ' ' || NrBuc, ', ') FROM DimNeexec "
                     "WHERE Fisier = 'N_Nou'")
                  .toString(),
        "P7 1234 567 3, P8 890 450 2");
    EXPECT_TRUE(strayEditors.Caught().isEmpty()) << strayEditors.Lines();
}

TEST_F(OrdersTab, TheTypeAndTheCodesFollowEachOther)
{
    TPanouComenziNoi& panel = *FTab->PanelComenziNoi;
    ASSERT_EQ(panel.cbxDenTermopan->count(), 2);
    SelectComboItemByText(*panel.cbxDenTermopan, "4-16-4 Low-E");
    EXPECT_EQ(panel.Coduri(), (TCoduriStraturi {"G4", "G4L", "", "D16", ""}));
    EXPECT_EQ(panel.lblGrosime->text(), "24 mm");
    EXPECT_EQ(panel.edtDenGeam2->text(), "Low-E 4");

    SelectComboItemByText(*panel.cbxCodGeam2, "G4");
    EXPECT_EQ(panel.cbxDenTermopan->currentText(), "") << "no type has these codes";
    SelectComboItemByText(*panel.cbxCodGeam2, "G4L");
    EXPECT_EQ(panel.cbxDenTermopan->currentText(), "4-16-4 Low-E");

    SelectComboItemByText(*panel.cbxDenTermopan, "");
    EXPECT_EQ(panel.Coduri(), TCoduriStraturi {});
    EXPECT_EQ(panel.lblGrosime->text(), "0 mm");
    EXPECT_EQ(panel.edtDenGeam1->text(), "");
}

TEST_F(OrdersTab, RenameDateChangeAndDeleteWorkOnTheChosenOrder)
{
    FTab->clbComenzi->setCurrentRow(Item(FB));
    FPrompt.AnswerText("B_Ion's");
    FTab->ModificadenumireaComenzii1Click();
    EXPECT_EQ(FPrompt.Messages().value(0), "Mai exista o comanda cu acest nume!");
    EXPECT_TRUE(FTab->Fisiere[static_cast<size_t>(Item(FB))].Ales) << "ticked when chosen";

    FPrompt.AnswerText("B_Ion's 2");
    FTab->ModificadenumireaComenzii1Click();
    EXPECT_EQ(Scalar("SELECT Fisier FROM DimNeexec WHERE IDCom = ?", {FB}).toString(), "B_Ion's 2");
    EXPECT_TRUE(FTab->clbComenzi->item(Item(FB))->text().endsWith("  B_Ion's 2"));
    ASSERT_EQ(FTab->uqDimNeexecV.RecordCount(), 1);
    EXPECT_EQ(FTab->uqDimNeexecV.FieldByName("Fisier").AsString(), "B_Ion's 2");

    FTab->clbComenzi->setCurrentRow(Item(FC));
    FPrompt.AnswerDate(QDate(2026, 12, 20));
    FTab->ModificaDataComenzii1Click();
    EXPECT_EQ(Scalar("SELECT DataLivrare FROM ComNeexec WHERE ID = ?", {FC}).toDate(), QDate(2026, 12, 20));
    EXPECT_EQ(Item(FC), 0) << "the list is sorted again";
    EXPECT_EQ(FTab->uqDimNeexecV.RecordCount(), 0) << "and left unticked";

    Tick(FA);
    Tick(FC);
    FPrompt.Answer(TMsgResult::Cancel);
    FTab->StergeComenzileselectate1Click();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ComNeexec").toInt(), 3);
    FPrompt.Answer(TMsgResult::OK);
    FTab->StergeComenzileselectate1Click();
    EXPECT_EQ(FPrompt.Messages().back(), "Sterg comenzile selectate?");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ComNeexec").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM DimNeexec WHERE IDCom = ?", {FA}).toInt(), 0);
    EXPECT_EQ(FTab->clbComenzi->count(), 1);
    EXPECT_EQ(FStatus, "Nr. Geamuri = 0");
}

TEST_F(OrdersTab, AnEditThatCannotBePostedKeepsItsValuesAndTheTicks)
{
    Tick(FA);
    TSqlQuery& view = FTab->uqDimNeexecV;
    view.First();
    view.Edit();
    view.FieldByName("Descriere").SetAsString("typed");
    Exec("DROP TABLE DimNeexec"); // the server refuses every write now

    Tick(FB);
    ASSERT_EQ(FPrompt.Messages().size(), 1u) << "the failure is shown";
    EXPECT_EQ(view.State(), dsEdit);
    EXPECT_EQ(view.FieldByName("Descriere").AsString(), "typed");
    EXPECT_FALSE(FTab->Fisiere[static_cast<size_t>(Item(FB))].Ales);
    EXPECT_EQ(FTab->clbComenzi->item(Item(FB))->checkState(), Qt::Unchecked) << "the tick is taken back";
    view.Cancel();
}

// The import's column chooser, answered with every column ticked.
class TickEveryColumn : public IExchangeChoosers {
public:
    TickEveryColumn() : FPrevious(SetExchangeChoosers(this)) { }
    ~TickEveryColumn() override { SetExchangeChoosers(FPrevious); }
    TickEveryColumn(const TickEveryColumn&) = delete;
    TickEveryColumn& operator=(const TickEveryColumn&) = delete;
    bool ChooseExportColumns(TExportColumnsChoice&) override { return false; }
    bool ChooseImportColumns(TImportColumnsChoice& choice) override
    {
        for (TChooserItem& item : choice.Items) {
            Offered << item.Caption;
            item.Checked = true;
        }
        return true;
    }
    QStringList Offered;

private:
    IExchangeChoosers* FPrevious;
};

TEST_F(OrdersTab, ImportedLinesBelongToTheOrderOfThePanel)
{
    // A sheet of another order's panes.
    QTemporaryDir folder;
    CaleIniDataSet2Excel = folder.path() + "/";
    TMemDataSet sheet;
    const QStringList columns {"ID", "IDCom", "Fisier", "Descriere", "X", "Y", "NrBuc", "CodGeam1"};
    for (const QString& column : columns)
        sheet.FieldDefs().Add(column,
            column.startsWith("Fisier") || column.startsWith("Descriere") || column.startsWith("Cod") ? ftWideString
                                                                                                      : ftInteger,
            30);
    sheet.CreateDataSet();
    sheet.Append();
    const QVariantList row {999, FB, "B_Ion's", "S1", 700, 500, 2, "G4L"};
    for (int i = 0; i < columns.size(); ++i)
        sheet.FieldByName(columns[i]).SetValue(row[i]);
    sheet.Post();
    const QString file = folder.filePath("geamuri.xlsx");
    WriteDataSetToExcel(sheet, file, columns);

    EXPECT_FALSE(FTab->ImportaDinFormatExcel->isEnabled());
    Tick(FA);
    FTab->ModificaComandaExecute();
    ASSERT_TRUE(FTab->ImportaDinFormatExcel->isEnabled());
    SelectComboItemByText(*FTab->PanelComenziNoi->cbxCodGeam3, "G4");
    FPrompt.AnswerFile(file);
    TickEveryColumn choosers;
    FTab->ImportaDinFormatExcel->trigger();
    CaleIniDataSet2Excel.clear();

    EXPECT_FALSE(choosers.Offered.contains("ID"));
    EXPECT_FALSE(choosers.Offered.contains("IDCom"));
    EXPECT_FALSE(choosers.Offered.contains("Fisier"));
    EXPECT_TRUE(choosers.Offered.contains("Descriere"));
    const QVariant id = Scalar("SELECT ID FROM DimNeexec WHERE Descriere = 'S1'");
    ASSERT_TRUE(id.isValid());
    EXPECT_NE(id.toInt(), 999);
    EXPECT_EQ(Scalar("SELECT IDCom FROM DimNeexec WHERE ID = ?", {id}).toLongLong(), FA);
    EXPECT_EQ(Scalar("SELECT Fisier FROM DimNeexec WHERE ID = ?", {id}).toString(), "A_Pop");
    EXPECT_EQ(Scalar("SELECT CodGeam1 FROM DimNeexec WHERE ID = ?", {id}).toString(), "G4L");
    EXPECT_EQ(Scalar("SELECT CodGeam3 FROM DimNeexec WHERE ID = ?", {id}).toString(), "G4");
    EXPECT_EQ(Scalar("SELECT Taiat3 || '/' || DeTaiat3 FROM DimNeexec WHERE ID = ?", {id}).toString(), "0/2");
    EXPECT_EQ(FStatus, "Nr. Geamuri = 13");
}

} // namespace
} // namespace vitralo::testing
