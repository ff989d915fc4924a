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
    KVComboBoxTest() : Combo(&Window, &Clock)
    {
        Combo.addItems({"Float 4", "Float 6", "Stopsol", "Șablon", "Bronz"});
        Combo.Beep = [this] { ++Beeps; };
        Combo.setGeometry(10, 10, 120, 24);
        Window.resize(300, 200);
        Window.show();
        Combo.setFocus();
    }

    void Type(QChar c, int pauseMs = 100)
    {
        Clock.Advance(pauseMs);
        QTest::keyClick(&Combo, c.toLatin1() ? c.toLatin1() : 's');
    }

    FakeClock Clock;
    QWidget Window;
    TKVComboBox Combo;
    int Beeps = 0;
};

TEST_F(KVComboBoxTest, QuickSearchByKeyPressesOnAClosedList)
{
    QSignalSpy changes(&Combo, &QComboBox::activated);
    Combo.setCurrentIndex(0);
    Type('f', 2000);
    EXPECT_EQ(Combo.currentIndex(), 0);
    Type('f'); // the same letter again: the next item beginning with it
    EXPECT_EQ(Combo.currentIndex(), 1);
    Type('f');
    EXPECT_EQ(Combo.currentIndex(), 0);
    Type('s', 1500); // a new search after the window
    EXPECT_EQ(Combo.currentIndex(), 2);
    Type('a'); // "sa" finds Șablon, accents ignored
    EXPECT_EQ(Combo.currentIndex(), 3);
    EXPECT_EQ(Beeps, 0);
    Type('x');
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Combo.currentIndex(), 3);
    EXPECT_EQ(Combo.SearchText(), "sa");
    EXPECT_EQ(changes.count(), 5);
}

TEST_F(KVComboBoxTest, ArrowsChangeNothingOnAClosedListAndAltDownOpensIt)
{
    Combo.setCurrentIndex(1);
    QTest::keyClick(&Combo, Qt::Key_Down);
    QTest::keyClick(&Combo, Qt::Key_Up);
    EXPECT_EQ(Combo.currentIndex(), 1);
    EXPECT_FALSE(Combo.view()->isVisible());
    QTest::keyClick(&Combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Combo.view()->isVisible());
    Combo.hidePopup();
}

TEST_F(KVComboBoxTest, SearchInAnOpenListReportsOneChangeWhenItCloses)
{
    QSignalSpy changes(&Combo, &QComboBox::activated);
    Combo.setCurrentIndex(0);
    Combo.showPopup();
    ASSERT_TRUE(Combo.view()->isVisible());
    Clock.Advance(2000);
    QTest::keyClick(Combo.view(), 'b');
    EXPECT_EQ(Combo.currentIndex(), 4);
    EXPECT_EQ(changes.count(), 0);
    Combo.hidePopup();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_GT(Combo.ItemWidth(), Combo.fontMetrics().horizontalAdvance("Stopsol"));
}

TEST_F(KVComboBoxTest, GroupTitlesAreSkippedInTheDirectionOfTheMove)
{
    Combo.setCurrentIndex(2);
    Combo.SeteazaTitluriGrupe({2});
    EXPECT_EQ(Combo.currentIndex(), 3);
    Combo.setCurrentIndex(2); // moving up onto the title
    EXPECT_EQ(Combo.currentIndex(), 1);
}

TEST(KVDBComboBox, ShowsAndWritesItsField)
{
    auto table = testing::MakeTable({"A|Float|1|1|", "B|Bronz|2|2|"});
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
