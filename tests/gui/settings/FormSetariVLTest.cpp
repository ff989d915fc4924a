#include "app/settings/FormSetariVL.h"
#include "app/settings/FormSetariConectare.h"
#include "app/settings/PaginaConectare.h"
#include "app/settings/PaginaConsum.h"
#include "app/settings/PaginaOptimizare.h"
#include "app/settings/PaginaPlanexa.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/ini/MemIniFile.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/product/CaleSetariIni.h"
#include "shared/product/DataFolders.h"
#include "support/ConsumptionTestSupport.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

class FormSetariVLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(DataRoot5()).removeRecursively();
        sql = std::make_unique<TDateGeamSQL>();
        ASSERT_TRUE(sql->Conecteaza());
        for (const auto& [nume, ordine] : {std::pair {"RON", 1}, {"EUR", 2}, {"USD", 3}})
            sql->ucVL.ExecSQL(QStringLiteral("INSERT INTO Valuta (Denumire, Valoare, Ordine) VALUES (?, 1, ?)"),
                {QString::fromLatin1(nume), ordine});
        sql->ucVL.ExecSQL(QStringLiteral("INSERT INTO SetariOptiGeam (Cod, Denumire, GrosimeDisc) VALUES (?, ?, ?)"),
            {QStringLiteral("F4"), QStringLiteral("Float 4 mm"), 0.0});
    }
    void TearDown() override
    {
        form.reset();
        sql.reset();
        QDir(DataRoot5()).removeRecursively();
    }
    void Deschide()
    {
        form = std::make_unique<TFormSetariVL>(*sql, opti, prompt);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    template <class T> T* Control(const char* name) const
    {
        T* control = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QString Valute() { return QueryRows(sql->ucVL, "SELECT Denumire FROM Valuta ORDER BY Ordine").join(','); }

    ScriptedUserPrompt prompt;
    TOptiGeamBaza opti;
    std::unique_ptr<TDateGeamSQL> sql;
    std::unique_ptr<TFormSetariVL> form;
};

TEST_F(FormSetariVLTest, OpensWithTheDefaultsAndNamesTheSettingsFile)
{
    Deschide();
    EXPECT_EQ(form->windowTitle(), "Setari");
    EXPECT_EQ(CaleSetariIni, DataDir5() + "Setari.ini");
    EXPECT_EQ(FormSetariVL, form.get());
    QStringList pagini;
    for (int i = 0; i < form->Pagini()->count(); ++i)
        pagini << form->Pagini()->tabText(i);
    EXPECT_EQ(pagini,
        QStringList({"Legatura cu Planexa", "Optimizare", "Setari Optimizare", "Export Consum", "Consum",
            "Conectare la date"}));
    EXPECT_EQ(Control<QLineEdit>("edtNivelMax")->text(), "100");
    EXPECT_EQ(Control<QLineEdit>("edtNrUltimeiOpti")->text(), "1");
    EXPECT_EQ(Control<QLineEdit>("edtExportPositionName")->text(), "Position");
    QListWidget* formate = Control<QListWidget>("clbxFormatDebitareCNC");
    QStringList bifate;
    for (int i = 0; i < formate->count(); ++i)
        if (formate->item(i)->checkState() == Qt::Checked)
            bifate << formate->item(i)->text();
    EXPECT_EQ(bifate, QStringList {"Bottero"});
    EXPECT_EQ(formate->item(0)->text(), "Bavelloni CUT");
    EXPECT_TRUE(form->dbgfSetariOptiGeam()->Active());
}

TEST_F(FormSetariVLTest, ServerGroupIsShownOnlyForAServer)
{
    Deschide();
    TPaginaConectare* pagina = form->PaginaConectare();
    form->Pagini()->setCurrentWidget(pagina);
    EXPECT_TRUE(pagina->rbtnDateLocaleLocal->isChecked());
    EXPECT_TRUE(pagina->gboxDateLocale->isHidden());
    pagina->rbtnDateLocaleServerPostgreSQL->click();
    EXPECT_FALSE(pagina->gboxDateLocale->isHidden());
    EXPECT_TRUE(pagina->edtPortDL->isVisible());
    pagina->rbtnDateLocaleLocal->click();
    EXPECT_TRUE(pagina->gboxDateLocale->isHidden());

    form->hide();
    TMemIniFile ini(DataRoot5() + "Local.INI");
    ini.WriteString(LocalIniSection, "ServerType", "MySQL");
    ini.UpdateFile();
    form->show();
    EXPECT_TRUE(pagina->rbtnDateLocaleServerMySQL->isChecked());
    EXPECT_FALSE(pagina->gboxDateLocale->isHidden());
}

TEST_F(FormSetariVLTest, OKSavesAndCancelReadsTheFilesAgain)
{
    Deschide();
    QLineEdit* nivel = Control<QLineEdit>("edtNivelMax");
    nivel->setText("6");
    form->PaginaPlanexa()->memoCaleImport->setPlainText("/srv/planexa");
    QTest::mouseClick(form->Button1(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Setari().NivelMax(), 6);
    EXPECT_EQ(TMemIniFile(DataDir5() + "Setari.ini").ReadString("Import", "memoCaleImport0", ""), "/srv/planexa/");
    EXPECT_EQ(form->PaginaPlanexa()->memoCaleImport->toPlainText(), "/srv/planexa/");

    form->show();
    nivel->setText("abc");
    Control<QLineEdit>("edtExportNameName")->setText("Nume");
    QTest::mouseClick(form->Button4(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(nivel->text(), "6");
    EXPECT_EQ(Control<QLineEdit>("edtExportNameName")->text(), "Name");
    EXPECT_EQ(form->Setari().NivelMax(), 6);
}

TEST_F(FormSetariVLTest, CurrencyMovesStopAtTheFirstAndLastRow)
{
    Deschide();
    TPaginaConsum* pagina = form->PaginaConsum();
    form->Pagini()->setCurrentWidget(pagina);
    TSqlQuery& valuta = sql->uqValuta;
    valuta.First();
    QTest::mouseClick(pagina->btnSus, Qt::LeftButton);
    EXPECT_EQ(Valute(), "RON,EUR,USD");
    QTest::mouseClick(pagina->btnJos, Qt::LeftButton);
    EXPECT_EQ(Valute(), "EUR,RON,USD");
    EXPECT_EQ(valuta.FieldByName("Denumire").AsString(), "RON");

    valuta.Last();
    QTest::mouseClick(pagina->btnJos, Qt::LeftButton);
    EXPECT_EQ(Valute(), "EUR,RON,USD");
    QTest::mouseClick(pagina->btnSus, Qt::LeftButton);
    EXPECT_EQ(Valute(), "EUR,USD,RON");
    EXPECT_EQ(valuta.FieldByName("Denumire").AsString(), "USD");
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(FormSetariVLTest, AFailedPostKeepsTheWindowOpen)
{
    Deschide();
    TSqlQuery& setari = sql->uqSetariOptiGeam;
    setari.Append();
    setari.FieldByName("Cod").SetValue("F4");
    prompt.Answer(TMsgResult::OK);
    QTest::mouseClick(form->Button1(), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(prompt.Messages().size(), 1);
    EXPECT_EQ(prompt.Messages()[0], "Key violation.");

    setari.FieldByName("Cod").SetValue("F6");
    QTest::mouseClick(form->Button1(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QueryRows(sql->ucVL, "SELECT Cod FROM SetariOptiGeam ORDER BY Cod").join(','), "F4,F6");
}

TEST_F(FormSetariVLTest, FontButtonsWriteTheChoiceAtOnce)
{
    Deschide();
    form->PaginaOptimizare()->AlegeFont = [](const TFontDesen& font) {
        EXPECT_EQ(font.Name, "Arial");
        return std::optional<TFontDesen>(TFontDesen {"DejaVu Serif", 12});
    };
    QTest::mouseClick(form->PaginaOptimizare()->btnFontDesc, Qt::LeftButton);
    const TMemIniFile ini(DataDir5() + "Setari.ini");
    EXPECT_EQ(ini.ReadString("ListOpti", "FontDesc_Name", ""), "DejaVu Serif");
    EXPECT_EQ(ini.ReadInteger("ListOpti", "FontDesc_Size", 0), 12);
    EXPECT_FALSE(ini.ValueExists("ListOpti", "FontDim_Name"));
}

TEST_F(FormSetariVLTest, AddPathTakesTheMarkerFileInAnyLetterCase)
{
    Deschide();
    prompt.AnswerFile("/srv/px/exportVITRALO.sgn").AnswerFile("/srv/altul/Comenzi.sgn");
    QTest::mouseClick(form->PaginaPlanexa()->Button2, Qt::LeftButton);
    QTest::mouseClick(form->PaginaPlanexa()->Button2, Qt::LeftButton);
    EXPECT_EQ(form->PaginaPlanexa()->memoCaleImport->toPlainText(), "/srv/px/");
    EXPECT_EQ(prompt.Calls()[0].filter, "ExportVitralo.sgn|ExportVitralo.sgn");
}

TEST_F(FormSetariVLTest, ScreenshotsOfEveryPage)
{
    TMemIniFile ini(DataRoot5() + "Local.INI");
    ini.WriteString(LocalIniSection, "ServerType", "PostgreSQL");
    ini.WriteString(LocalIniSection, "HostName", "server.atelier");
    ini.UpdateFile();
    Deschide();
    form->PaginaPlanexa()->memoCaleImport->setPlainText("/home/atelier/Planexa3/ExportVitralo/");
    const QString folder = QStringLiteral(VITRALO_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (int i = 0; i < form->Pagini()->count(); ++i) {
        form->Pagini()->setCurrentIndex(i);
        QTest::qWait(50);
        const QImage imagine = form->grab().toImage();
        EXPECT_FALSE(imagine.isNull());
        EXPECT_TRUE(imagine.save(folder + QStringLiteral("/settings-%1.png").arg(i + 1)));
    }
}

TEST(FormSetariConectareTest, OKWritesTheConnectionAndCancelWritesNothing)
{
    QDir(DataRoot5()).removeRecursively();
    ScriptedUserPrompt prompt;
    {
        TFormSetariConectare dialog(prompt);
        dialog.show();
        dialog.Pagina()->rbtnDateLocaleServerMySQL->click();
        dialog.Pagina()->edtNumeServerDL->setText("db");
        QTest::mouseClick(dialog.Button4(), Qt::LeftButton);
    }
    EXPECT_FALSE(QFile::exists(DataRoot5() + "Local.INI"));
    {
        TFormSetariConectare dialog(prompt);
        dialog.show();
        dialog.Pagina()->rbtnDateLocaleServerMySQL->click();
        dialog.Pagina()->edtNumeServerDL->setText("db");
        dialog.Pagina()->edtParolaDL->setText("s3cret");
        QTest::mouseClick(dialog.Button1(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    TSetariModel setari(TCaiSetari::Program());
    setari.CitesteConexiune();
    EXPECT_EQ(setari.Conexiune.TipServer, TTipServer::MySQL);
    EXPECT_EQ(setari.Conexiune.HostName, "db");
    EXPECT_EQ(setari.Conexiune.Parola, "s3cret");
    QDir(DataRoot5()).removeRecursively();
}

} // namespace
} // namespace vitralo::testing
