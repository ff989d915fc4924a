#include "app/orders/FormComenziExterne.h"
#include "platform/dataset/Field.h"
#include "platform/ini/MemIniFile.h"
#include "platform/numerics/ProgramFormat.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/product/DataFolders.h"
#include "support/CdsFixture.h"
#include "support/ProgramIniScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedUi.h"
#include "support/VlrBytes.h"
#include "support/WriteFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

class Picker : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(DataRoot5());
        QFile::remove(DataRoot5() + "ComenziExterne.ini");
        ASSERT_TRUE(FFolder.isValid());
        const QDir dir(FFolder.path());
        Write(dir.filePath("b.vlr"), ComandaExternaVLR("Pop", "42"));
        Write(dir.filePath("A.VLR"), ComandaExternaVLR("Ion", "7"));
        Write(dir.filePath("c.vlr"), ComandaExternaVLR("X", "1").left(40));
        Write(dir.filePath("d.vlr"), ComandaExternaVLR("Ana", "3"));
        FListe.ListaGeam = {{}, {"G4", "Float 4", 4}};
        FListe.ListaDist = {{}, {"D16", "Distantier 16", 16}};
        FTipuri = {{"4-16-4", {"G4", "G4", "", "D16", ""}}};
    }

    std::unique_ptr<TFormComenziExterne> Open()
    {
        return std::make_unique<TFormComenziExterne>(FListe, FTipuri, FPrompt);
    }

    // The picker opens from the main window, which names the program ini.
    ProgramIniScope FProgramIni;
    QTemporaryDir FFolder;
    TListeGeamDist FListe;
    std::vector<TTipTermopan> FTipuri;
    ScriptedUserPrompt FPrompt;
};

TEST_F(Picker, ListsTheReadableFilesAndProposesTheOrderName)
{
    auto form = Open();
    form->ShellTreeView1Click(FFolder.path());
    EXPECT_EQ(form->cdsCom().RecordCount(), 3) << "the broken file is left out";
    form->cdsCom().SetIndexFieldNames("CreatDe");
    form->cdsCom().Locate("CreatDe", "Pop", {});
    EXPECT_EQ(form->NumeComanda(), "Pop - 42");
    EXPECT_EQ(form->DataLivrare(), 45000);
    ASSERT_NE(form->dbgLista()->DataSet(), nullptr);
    EXPECT_EQ(form->dbgLista()->DataSet()->RecordCount(), 2);
}

// At its first opening, on the folder a user keeps, every column of the order
// files is in view beside the tree and the piece list, each value whole, and
// the delivery date reads in the short date form.
TEST_F(Picker, OpensWithEveryColumnOfTheFilesInView)
{
    TFormatSettings& format = ProgramFormat();
    const QString savedDate = format.ShortDateFormat;
    format.ShortDateFormat = "dd.MM.yyyy";
    {
        TMemIniFile ini(DataRoot5() + "ComenziExterne.ini");
        ini.WriteString("FormComenziExterne", "CaleImplicita", FFolder.path());
        ini.UpdateFile();
    }
    auto form = Open();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
    const TDBGrid& grid = *form->dbgCom();
    ASSERT_EQ(grid.model()->rowCount(), 3);
    const QFontMetrics metrics(grid.font());
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        if (grid.isColumnHidden(column))
            continue;
        const QString name = grid.ColumnFieldName(column);
        EXPECT_LE(grid.columnViewportPosition(column) + grid.columnWidth(column), grid.viewport()->width())
            << name.toStdString();
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            EXPECT_GT(
                grid.columnWidth(column), metrics.horizontalAdvance(grid.model()->index(row, column).data().toString()))
                << name.toStdString() << " " << row;
    }
    EXPECT_EQ(grid.model()->index(0, grid.ColumnByFieldName("DataLivrare")).data().toString(), "15.03.2023");
    SaveScreenshot(form->grab().toImage(), QStringLiteral("picker"));
    format.ShortDateFormat = savedDate;
}

TEST_F(Picker, CodesOfAStoredTypeSelectItAndATypeSetsItsCodes)
{
    auto form = Open();
    form->CodCombo(0)->setCurrentIndex(1);
    form->CodCombo(1)->setCurrentIndex(1);
    form->CodCombo(3)->setCurrentIndex(1);
    EXPECT_EQ(form->cbxDenTermopan()->currentText(), "4-16-4");
    EXPECT_EQ(form->lblGrosime()->text(), "24 mm");

    form->cbxDenTermopan()->setCurrentIndex(0);
    form->CodCombo(1)->setCurrentIndex(0);
    EXPECT_EQ(form->cbxDenTermopan()->currentText(), "");
    form->cbxDenTermopan()->setCurrentText("4-16-4");
    EXPECT_EQ(form->Coduri(), (TCoduriStraturi {"G4", "G4", "", "D16", ""}));
    // The empty type empties the five codes, as in the main window.
    form->cbxDenTermopan()->setCurrentIndex(0);
    EXPECT_EQ(form->Coduri(), TCoduriStraturi {});
    EXPECT_EQ(form->lblGrosime()->text(), "0 mm");
}

TEST_F(Picker, OkNeedsAFileAndSomeThicknessSpacersAloneWillDo)
{
    QTemporaryDir empty;
    auto form = Open();
    form->ShellTreeView1Click(empty.path());
    form->btnOKClick();
    form->ShellTreeView1Click(FFolder.path());
    form->btnOKClick();
    EXPECT_EQ(
        FPrompt.Messages(), (QStringList {"Nu este selectata nici o comanda!", "Nu este selectat nici un termopan!"}));
    EXPECT_EQ(form->result(), QDialog::Rejected);

    form->CodCombo(3)->setCurrentIndex(1);
    form->btnOKClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Coduri()[0], "");
}

// By keys alone: a folder reached in the tree is listed, and Enter there
// confirms the picked order instead of re-rooting the tree.
TEST_F(Picker, KeysListAFolderAndEnterConfirms)
{
    auto form = Open();
    form->show();
    auto* tree = form->findChild<QTreeView*>("ShellTreeView1");
    ASSERT_NE(tree, nullptr);
    auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(folders, nullptr);
    tree->setCurrentIndex(folders->index(FFolder.path()));
    EXPECT_EQ(form->Cale(), FFolder.path());
    EXPECT_EQ(form->cdsCom().RecordCount(), 3);

    // Tab goes on to the file list, Ctrl+Tab past the piece list to the type box.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->findChild<QWidget*>("dbgCom"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->findChild<QWidget*>("cbxDenTermopan"));

    form->CodCombo(3)->setCurrentIndex(1);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Cale(), FFolder.path()) << "the tree keeps its folder";
}

// The folder shown sits deep, below many other folders: the tree opens with
// it in view, and a folder set while the window is open, in a part of the
// tree not read yet, comes into view too once the folders around it are read.
TEST_F(Picker, TheFolderShownIsInViewInTheTree)
{
    const QDir dir(FFolder.path());
    const int siblings = 60;
    const struct {
        const char* folder;
        const char* crowded; // the folder's parent, full of other folders
        const char* picture;
    } cases[] = {
        {"zz/p1/p2/p3", "zz/p1", "picker-deep-folder-opened"}, {"yy/q1/zz", "yy/q1", "picker-deep-folder-set"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(dir.mkpath(c.folder));
        for (const QString& parent : {dir.path(), dir.filePath(c.crowded)})
            for (int i = 0; i < siblings; ++i)
                ASSERT_TRUE(QDir(parent).mkpath(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))));
    }
    {
        TMemIniFile ini(DataRoot5() + "ComenziExterne.ini");
        ini.WriteString("FormComenziExterne", "CaleImplicita", dir.filePath(cases[0].folder));
        ini.UpdateFile();
    }
    auto form = Open();
    auto* tree = form->findChild<QTreeView*>("ShellTreeView1");
    ASSERT_NE(tree, nullptr);
    auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(folders, nullptr);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (const auto& c : cases) {
        const QString folder = dir.filePath(c.folder);
        SCOPED_TRACE(c.folder);
        if (&c != &cases[0])
            form->ShellTreeView1Click(folder);
        // The folders around it read, and the tree laid out.
        for (const QString& parent : {dir.path(), dir.filePath(c.crowded)})
            ASSERT_TRUE(QTest::qWaitFor([&] { return folders->rowCount(folders->index(parent)) > siblings; }))
                << parent.toStdString();
        ASSERT_EQ(folders->filePath(tree->currentIndex()), folder);
        // The tree follows the folder as the folders around it are sorted in,
        // which a loaded machine may still be doing.
        const auto inView = [&] { return tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())); };
        const QRect item = tree->visualRect(tree->currentIndex());
        EXPECT_TRUE(QTest::qWaitFor(inView, 20'000))
            << "the folder at " << item.y() << ", the tree " << tree->viewport()->height() << " high";
        SaveScreenshot(form->grab().toImage(), QString::fromLatin1(c.picture));
    }
}

TEST_F(Picker, TheFolderShownIsShownAgainNextTime)
{
    {
        auto form = Open();
        form->ShellTreeView1Click(FFolder.path());
        form->reject();
    }
    auto again = Open();
    EXPECT_EQ(again->Cale(), FFolder.path());
    EXPECT_EQ(again->cdsCom().RecordCount(), 3);
}

} // namespace
} // namespace vitralo::testing
