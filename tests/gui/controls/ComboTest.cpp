#include "shared/controls/combo/KVCheckListBox.h"
#include "shared/controls/combo/KVComboBox.h"
#include "shared/controls/combo/KVDBComboBox.h"
#include "support/DataSetTestSupport.h"
#include "support/FakeClock.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

class KVComboBoxTest : public ::testing::Test {
protected:
    KVComboBoxTest() : combo(&window, &clock)
    {
        combo.addItems({"Float 4", "Float 6", "Stopsol", "Șablon", "Bronz"});
        combo.Beep = [this] { ++beeps; };
        combo.setGeometry(10, 10, 120, 24);
        window.resize(300, 200);
        window.show();
        combo.setFocus();
    }

    void Type(QChar c, int pauseMs = 100)
    {
        clock.Advance(pauseMs);
        QTest::keyClick(&combo, c.toLatin1() ? c.toLatin1() : 's');
    }

    FakeClock clock;
    QWidget window;
    TKVComboBox combo;
    int beeps = 0;
};

TEST_F(KVComboBoxTest, QuickSearchByKeyPressesOnAClosedList)
{
    QSignalSpy changes(&combo, &QComboBox::activated);
    combo.setCurrentIndex(0);
    Type('f', 2000);
    EXPECT_EQ(combo.currentIndex(), 0);
    Type('f'); // the same letter again: the next item beginning with it
    EXPECT_EQ(combo.currentIndex(), 1);
    Type('f');
    EXPECT_EQ(combo.currentIndex(), 0);
    Type('s', 1500); // a new search after the window
    EXPECT_EQ(combo.currentIndex(), 2);
    Type('a'); // "sa" finds Șablon, accents ignored
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(beeps, 0);
    Type('x');
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(combo.SearchText(), "sa");
    EXPECT_EQ(changes.count(), 5);
}

TEST_F(KVComboBoxTest, ArrowsChangeNothingOnAClosedListAndAltDownOpensIt)
{
    combo.setCurrentIndex(1);
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_FALSE(combo.view()->isVisible());
    QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(combo.view()->isVisible());
    combo.hidePopup();
}

TEST_F(KVComboBoxTest, SearchInAnOpenListReportsOneChangeWhenItCloses)
{
    QSignalSpy changes(&combo, &QComboBox::activated);
    combo.setCurrentIndex(0);
    combo.showPopup();
    ASSERT_TRUE(combo.view()->isVisible());
    clock.Advance(2000);
    QTest::keyClick(combo.view(), 'b');
    EXPECT_EQ(combo.currentIndex(), 4);
    EXPECT_EQ(changes.count(), 0);
    combo.hidePopup();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_GT(combo.ItemWidth(), combo.fontMetrics().horizontalAdvance("Stopsol"));
}

TEST_F(KVComboBoxTest, GroupTitlesAreSkippedInTheDirectionOfTheMove)
{
    combo.setCurrentIndex(2);
    combo.SeteazaTitluriGrupe({2});
    EXPECT_EQ(combo.currentIndex(), 3);
    combo.setCurrentIndex(2); // moving up onto the title
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(KVDBComboBox, ShowsAndWritesItsField)
{
    auto table = test::MakeTable({"A|Float|1|1|", "B|Bronz|2|2|"});
    TKVDBComboBox combo;
    combo.addItems({"Bronz", "Float"});
    combo.SetDataField(table.get(), "Nume");
    EXPECT_EQ(combo.currentText(), "Float");
    table->Next();
    EXPECT_EQ(combo.currentText(), "Bronz");
    combo.setCurrentIndex(1);
    emit combo.activated(1);
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName("Nume").AsString(), "Float");
    table->Cancel();
}

TEST(KVCheckListBox, CheckedTextsAndWidth)
{
    TKVCheckListBox list;
    EXPECT_EQ(list.MaxNecessaryCompWidth(), 10);
    list.AddItem(" Cod ", true);
    list.AddItem("Denumire lunga", false);
    list.AddItem("Pret", true);
    EXPECT_EQ(list.ItemTextToShow(0), "Cod");
    EXPECT_EQ(list.CheckedItemsText(), QStringList({" Cod ", "Pret"}));
    EXPECT_GT(list.MaxNecessaryCompWidth(), list.fontMetrics().horizontalAdvance("Denumire lunga"));
    EXPECT_EQ(list.SelectedItemText(), "");
}

} // namespace
} // namespace vitralo
