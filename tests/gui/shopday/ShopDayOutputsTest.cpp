// What the shop's day prints, exports and books for an order typed by hand:
// its lines of 4, 2 and 1 units cut and booked before the cut sheets are
// shown, a label per unit with a bar code of its own, and the consumption
// export with each position's total area.
#include "ShopDay.h"

#include "app/executed/TabComenziExecutate.h"
#include "app/optimisation/FormOptiGeam.h"
#include "app/optimisation/FormSetariOptiGeam.h"
#include "app/orders/FormCheckList.h"
#include "app/orders/FormReadValue.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/ini/MemIniFile.h"
#include "platform/report/preview/FormPreview.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/product/DataFolders.h"
#include "support/ReportTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

namespace vitralo::testing {
namespace {

class ShopDayOutputs : public ShopDay {
protected:
    // Only the order typed by hand is ticked and optimised; while the cut
    // sheets are shown the database already holds it executed.
    void OptimiseAndBook()
    {
        {
            TMemIniFile ini(DataRoot5() + "Vitralo.ini");
            ini.WriteInteger("OptimizareGeam", "Algoritm", 2);
            ini.WriteString("OptimizareGeam", "edtTimpPerCoala", "100");
            ini.UpdateFile();
        }
        TTabComenziInLucru& tab = Orders();
        ASSERT_EQ(tab.clbComenzi->count(), 1);
        ASSERT_TRUE(tab.Fisiere.front().Ales) << "the new order stays ticked";
        const qint64 id = OrderId(FNumeComanda);
        const int coli = Count("SELECT SUM(NrBuc) FROM StocGeam WHERE Coala = 'X'");

        bool previzualizat = false;
        WhenModal<TFormOptiGeam>([&](TFormOptiGeam& window) {
            WhenModal<TFormPreview>([&](TFormPreview& preview) {
                previzualizat = true;
                EXPECT_EQ(preview.Report().name, "OptiGeam");
                EXPECT_EQ(Count("SELECT COUNT(*) FROM ComExec WHERE ID = ?", {id}), 1);
                EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 0);
                EXPECT_EQ(Count("SELECT COUNT(*) FROM DimExec WHERE IDCom = ?", {id}), 3);
                EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 0);
                EXPECT_LT(Count("SELECT SUM(NrBuc) FROM StocGeam WHERE Coala = 'X'"), coli);
                EXPECT_EQ(Count("SELECT COUNT(*) FROM Optimizari"), 2);
                preview.close();
            });
            QTest::mouseClick(window.ButtonOptiTot, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!window.InPrelucrare(), 120000);
            EXPECT_TRUE(window.cbxOptiAfiseazaCoord->isChecked()) << "the cut sheets show coordinates";
            EXPECT_TRUE(window.cbxOptiAfiseazaDim->isChecked()) << "and sizes";
            QTest::mouseClick(window.btnAplica, Qt::LeftButton);
        });
        const TAcceptGlassSettings settings;
        Command("Optimizare");
        EXPECT_TRUE(previzualizat) << FPrompt.Messages().join('\n').toStdString();
        EXPECT_EQ(tab.clbComenzi->count(), 0);
    }

    // The executed tab on this month, its one order marked with its panes shown.
    void MarkExecutedOrder()
    {
        ShowExecutedMonth(1);
        if (::testing::Test::HasFatalFailure())
            return;
        auto& executate = *Main()->findChild<TTabComenziExecutate*>();
        TDBGrid& comenzi = *executate.dbgfComExec()->DBGrid();
        QTest::mouseClick(
            comenzi.viewport(), Qt::LeftButton, {}, comenzi.visualRect(comenzi.model()->index(0, 1)).center());
        QTRY_COMPARE_WITH_TIMEOUT(executate.FisiereExec().size(), size_t {1}, ReadyLimitMs);
        QTRY_COMPARE_WITH_TIMEOUT(executate.uqDimExecV().RecordCount(), 3, ReadyLimitMs);
    }

    // The bar codes of the labels a menu item prints, in their order.
    QStringList LabelCodes(const QString& item)
    {
        QStringList coduri;
        WhenModal<TFormReadValue>([](TFormReadValue& value) {
            QTest::keyClick(value.Edit1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(value.Edit1, "0");
            QTest::mouseClick(value.OK, Qt::LeftButton);
        });
        // Every type or glass offered, all ticked.
        WhenModal<TFormCheckList>([](TFormCheckList& choice) { QTest::mouseClick(choice.ButtonOK, Qt::LeftButton); });
        WhenModal<TFormPreview>([&coduri](TFormPreview& preview) {
            for (const TPreparedPage& page : preview.Report().pages)
                for (const TReportItem* cod : FindItems(page, "CodBare"))
                    coduri << cod->text;
            preview.close();
        });
        FromMenu("Document1", item);
        return coduri;
    }
};

} // namespace

TEST_F(ShopDayOutputs, AHandTypedOrderIsBookedLabelledAndExportedRight)
{
    for (auto step : {&ShopDay::FirstStart, &ShopDay::Settings, &ShopDay::Fillings, &ShopDay::UnitTypes,
             &ShopDay::Stock, &ShopDay::NewOrder}) {
        (this->*step)();
        if (HasFailure())
            return;
    }
    OptimiseAndBook();
    ASSERT_FALSE(HasFailure());
    MarkExecutedOrder();
    ASSERT_FALSE(HasFailure());

    // A label per unit, each unit named by a code no other unit has.
    const QStringList termopan = LabelCodes("ListEtichetetermopan1");
    EXPECT_EQ(termopan.size(), 7) << termopan.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(termopan.begin(), termopan.end()).size(), 7) << termopan.join(' ').toStdString();
    // A glass label per layer of each unit: the two layers of a unit share its code.
    const QStringList geam = LabelCodes("Etichetegeam1");
    EXPECT_EQ(geam.size(), 14) << geam.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(geam.begin(), geam.end()).size(), 7) << geam.join(' ').toStdString();

    // The consumption per position: the four units of 1000 x 600 cover 2.4 m2 in all.
    FromMenu("Export1", "Exportaconsumulcomenziiselectate1");
    ASSERT_FALSE(FShell.Calls().empty());
    TMemDataSet exportat;
    exportat.LoadFromFile(FShell.Calls().back().arguments.value(0));
    int randuriF1 = 0;
    for (exportat.First(); !exportat.Eof(); exportat.Next()) {
        if (exportat.FieldByName("DescriereP").AsString() != "1000x600")
            continue;
        ++randuriF1;
        EXPECT_EQ(exportat.FieldByName("CantitateP").AsInteger(), 4);
        EXPECT_DOUBLE_EQ(exportat.FieldByName("SuprafataP").AsFloat(), 2.4);
        EXPECT_DOUBLE_EQ(exportat.FieldByName("SupTP").AsFloat(), 2.4);
    }
    EXPECT_GT(randuriF1, 0);
}

} // namespace vitralo::testing
