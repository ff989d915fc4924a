#include "shared/controls/exchange/FormCreazaListaCampuri.h"
#include "shared/controls/exchange/FormSetariDS2Excel.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vitralo;

TEST(ChooserForms, ExportChooserTicksAllWithToateAndGivesBackItsBoxes)
{
    TFormSetariDS2Excel form;
    form.Load({{{"Cod", true}, {"Pret", false}, {"Data", false}}, false, false});
    EXPECT_EQ(form.size(), QSize(299, 601));
    EXPECT_EQ(form.cbxToate->text(), "Toate");
    EXPECT_EQ(form.cbxDBF->text(), "dBase (*.dbf)");
    ASSERT_EQ(form.CL->count(), 3);

    QTest::mouseClick(form.cbxToate, Qt::LeftButton);
    QTest::mouseClick(form.cbxDBF, Qt::LeftButton);
    TExportColumnsChoice choice {{{"Cod", false}, {"Pret", false}, {"Data", false}}, false, false};
    form.Store(choice);
    for (const auto& item : choice.Items)
        EXPECT_TRUE(item.Checked) << item.Caption.toStdString();
    EXPECT_TRUE(choice.Dbf);

    QTest::mouseClick(form.cbxToate, Qt::LeftButton);
    form.Store(choice);
    for (const auto& item : choice.Items)
        EXPECT_FALSE(item.Checked) << item.Caption.toStdString();
}

TEST(ChooserForms, ImportChooserShowsFixedOptionsOfAnAppendOnlyImport)
{
    TFormCreazaListaCampuri form;
    TImportColumnsChoice choice {{{"Cod", true}, {"Nume", true}}, true, false, true, false};
    form.Load(choice);
    EXPECT_EQ(form.size(), QSize(400, 600));
    EXPECT_EQ(form.Add->text(), QString::fromUtf8("Adaugă articolele noi"));
    EXPECT_EQ(form.Update->text(), "Actualizare articole vechi");
    EXPECT_TRUE(form.Toate->isChecked());
    EXPECT_FALSE(form.Update->isEnabled());
    EXPECT_FALSE(form.Add->isEnabled());
    EXPECT_TRUE(form.Add->isChecked());

    form.List->item(1)->setCheckState(Qt::Unchecked);
    form.Store(choice);
    EXPECT_TRUE(choice.Items[0].Checked);
    EXPECT_FALSE(choice.Items[1].Checked);
    EXPECT_FALSE(choice.Update);
    EXPECT_TRUE(choice.Add);
}
