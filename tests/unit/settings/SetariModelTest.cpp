#include "app/settings/SetariModel.h"
#include "app/settings/FormSetariIntfImpl.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/ini/MemIniFile.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

class SetariModel : public ::testing::Test {
protected:
    TCaiSetari Cai() const
    {
        return {Folder.filePath(QStringLiteral("Date/Setari.ini")), Folder.path() + QLatin1Char('/'), QString()};
    }
    void ScrieSetari(const QByteArray& text)
    {
        QDir().mkpath(Folder.filePath(QStringLiteral("Date")));
        QFile file(Cai().SetariIni);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString Cheie(const QString& section, const QString& key) const
    {
        return TMemIniFile(Cai().SetariIni).ReadString(section, key, QStringLiteral("<lipsa>"));
    }
    TSetariModel Citit() const
    {
        TSetariModel setari(Cai());
        setari.Citeste();
        return setari;
    }

    QTemporaryDir Folder;
};

TEST_F(SetariModel, FreshFileGivesTheDefaults)
{
    const TSetariModel setari = Citit();
    EXPECT_TRUE(setari.CaiImport.isEmpty());
    EXPECT_FALSE(setari.ExportaOpti);
    EXPECT_EQ(setari.FormateCNCBifate(), QStringList {QStringLiteral("Bottero")});
    EXPECT_TRUE(setari.AdresaSalvareComUtil.isEmpty());
    EXPECT_TRUE(setari.SalveazaAutomatInCopie);
    EXPECT_EQ(setari.NivelMax(), 100);
    EXPECT_EQ(setari.NrUltimeiOpti(), 1);
    EXPECT_EQ(setari.NrProgramBavelloni, 1);
    EXPECT_TRUE(setari.SunetSfarsitOpti);
    EXPECT_TRUE(setari.FontDimRotit90);
    EXPECT_EQ(setari.ExportConsum.PositionName, "Position");
    EXPECT_EQ(setari.ExportConsum.DenTSize, "50");
    EXPECT_TRUE(setari.ExportConsum.Path.isEmpty());
    EXPECT_EQ(setari.Conexiune.TipServer, TTipServer::Local);
    EXPECT_EQ(setari.Conexiune.PortNum, "0");
    EXPECT_EQ(setari.FontDim().Name, "Arial");
    EXPECT_EQ(setari.FontDesc().Size, 8);
    EXPECT_EQ(TSetariModel::FormateCNCSortate(),
        QStringList({"Bavelloni CUT", "Bottero", "CMS", "DXF comasat", "DXF per geam", "Euromec CutterNC", "Mach3",
            "Picola ELCO EM19", "Turomas"}));
}

TEST_F(SetariModel, SoundFileDefaultsToTheSystemSoundOnlyWhileItExists)
{
    TCaiSetari cai = Cai();
    cai.SunetImplicit = Folder.filePath(QStringLiteral("gata.wav"));
    TSetariModel setari(cai);
    setari.Citeste();
    EXPECT_TRUE(setari.FisierSunetSfarsitOpti.isEmpty());
    QFile sunet(cai.SunetImplicit);
    ASSERT_TRUE(sunet.open(QIODevice::WriteOnly));
    sunet.close();
    setari.Citeste();
    EXPECT_EQ(setari.FisierSunetSfarsitOpti, cai.SunetImplicit);
}

TEST_F(SetariModel, OlderFormatKeysAreTakenOverAndReplacedAtTheFirstSave)
{
    ScrieSetari("[Optimizare]\nclbxFormatDebitareCNC_3=1\n");
    TSetariModel setari = Citit();
    EXPECT_EQ(setari.FormateCNCBifate(), QStringList({"Bottero", "DXF per geam"}));

    setari.BifeazaFormat(QStringLiteral("Bottero"), false);
    setari.Salveaza();
    EXPECT_EQ(Cheie("Optimizare", "clbxFormatDebitareCNC_DXF per geam"), "1");
    EXPECT_EQ(Cheie("Optimizare", "clbxFormatDebitareCNC_Bottero"), "0");
    EXPECT_EQ(Cheie("Optimizare", "cbxFormatDebitareCNC"), "");
    EXPECT_EQ(Citit().FormateCNCBifate(), QStringList {"DXF per geam"});
}

TEST_F(SetariModel, ImportFoldersGetOneTrailingSeparatorAndAnEmptyClosingKey)
{
    TSetariModel setari = Citit();
    setari.CaiImport = {
        QStringLiteral("/srv/planexa/export"), QStringLiteral(""), QStringLiteral("/mnt/b/"), QStringLiteral("  ")};
    setari.Salveaza();
    EXPECT_EQ(setari.CaiImport, QStringList({"/srv/planexa/export/", "/mnt/b/"}));
    EXPECT_EQ(Cheie("Import", "memoCaleImport0"), "/srv/planexa/export/");
    EXPECT_EQ(Cheie("Import", "memoCaleImport1"), "/mnt/b/");
    EXPECT_EQ(Cheie("Import", "memoCaleImport2"), "");
    EXPECT_EQ(Cheie("Import", "memoCaleImport3"), "<lipsa>");
    EXPECT_EQ(Citit().CaiImport, setari.CaiImport);

    // Fewer lines later: reading stops at the empty key, not at the old lines behind it.
    setari.CaiImport = {QStringLiteral("C:\\Planexa\\")};
    setari.Salveaza();
    EXPECT_EQ(Citit().CaiImport, QStringList {"C:\\Planexa\\"});
}

TEST_F(SetariModel, NumbersThatAreNoWholeNumbersFallBack)
{
    struct Caz {
        QByteArray nivel, ultima;
        int nivelCitit, ultimaCitita;
    };
    for (const Caz& caz :
        {Caz {"12a", "x", 100, 1}, Caz {"", " ", 100, 1}, Caz {"6", "41", 6, 41}, Caz {"99999999999", "3.5", 100, 1}}) {
        ScrieSetari("[Optimizare]\nedtNivelMax=" + caz.nivel + "\nedtNrUltimeiOpti=" + caz.ultima + "\n");
        TSetariModel setari = Citit();
        EXPECT_EQ(setari.NivelMax(), caz.nivelCitit) << caz.nivel.constData();
        EXPECT_EQ(setari.NrUltimeiOpti(), caz.ultimaCitita) << caz.ultima.constData();
        setari.Salveaza();
        EXPECT_EQ(Cheie("Optimizare", "edtNivelMax"), QString::number(caz.nivelCitit));
    }
    TSetariModel setari = Citit();
    setari.SetNrUltimeiOpti(57);
    setari.Salveaza();
    EXPECT_EQ(Citit().NrUltimeiOpti(), 57);
}

TEST_F(SetariModel, FoldersGetATrailingSeparatorButEmptyStaysEmpty)
{
    TSetariModel setari = Citit();
    setari.ExportConsum.Path = QStringLiteral("/home/atelier/export");
    setari.Salveaza();
    EXPECT_EQ(Cheie("FormatExportConsum", "edtExportPath"), "/home/atelier/export/");
    EXPECT_EQ(Cheie("Optimizare", "edtAdresaSalvareComUtil"), "");

    setari.ExportConsum.Path.clear();
    setari.AdresaSalvareComUtil = QStringLiteral("/media/stick");
    setari.Salveaza();
    EXPECT_EQ(Cheie("FormatExportConsum", "edtExportPath"), "");
    EXPECT_EQ(Cheie("Optimizare", "edtAdresaSalvareComUtil"), "/media/stick/");
}

TEST_F(SetariModel, EverySettingSurvivesASave)
{
    TSetariModel setari = Citit();
    setari.PreluareDoarGeamExistentInStoc = true;
    setari.ExcludeComenziFaraGeam = true;
    setari.SunetSfarsitOpti = false;
    setari.FisierSunetSfarsitOpti = QStringLiteral("/x/gata.wav");
    setari.FontDimRotit90 = false;
    setari.ExportaOpti = true;
    setari.BifeazaFormat(QStringLiteral("Turomas"), true);
    setari.SalveazaAutomatInCopie = false;
    setari.NrProgramBavelloni = 812;
    setari.DistGaura = 15;
    setari.DiametruGaura = 6;
    setari.ExportConsum.QtyName = QStringLiteral("Cantitate");
    setari.ExportConsum.NameSize = QStringLiteral("80");
    setari.Salveaza();

    const TSetariModel citit = Citit();
    EXPECT_TRUE(citit.PreluareDoarGeamExistentInStoc);
    EXPECT_TRUE(citit.ExcludeComenziFaraGeam);
    EXPECT_FALSE(citit.SunetSfarsitOpti);
    EXPECT_EQ(citit.FisierSunetSfarsitOpti, "/x/gata.wav");
    EXPECT_FALSE(citit.FontDimRotit90);
    EXPECT_TRUE(citit.ExportaOpti);
    EXPECT_EQ(citit.FormateCNCBifate(), QStringList({"Bottero", "Turomas"}));
    EXPECT_FALSE(citit.SalveazaAutomatInCopie);
    EXPECT_EQ(citit.NrProgramBavelloni, 812);
    EXPECT_EQ(citit.DistGaura, 15);
    EXPECT_EQ(citit.DiametruGaura, 6);
    EXPECT_EQ(citit.ExportConsum.QtyName, "Cantitate");
    EXPECT_EQ(citit.ExportConsum.NameSize, "80");
}

TEST_F(SetariModel, FontsAreWrittenAtOnceAndKeptBySaves)
{
    TSetariModel setari = Citit();
    setari.SalveazaFontDim({QStringLiteral("DejaVu Sans"), 11});
    setari.Salveaza();
    EXPECT_EQ(setari.FontDim().Name, "DejaVu Sans");
    EXPECT_EQ(setari.FontDim().Size, 11);
    EXPECT_EQ(setari.FontDesc().Name, "Arial");
}

TEST_F(SetariModel, ConnectionIsWrittenAndReadBackWithThePasswordProtected)
{
    QFile local(Folder.filePath(QStringLiteral("Local.INI")));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("[Altceva]\nPastreaza=1\n");
    local.close();

    TSetariModel setari = Citit();
    setari.Conexiune = {TTipServer::PostgreSQL, QStringLiteral("atelier"), QStringLiteral("db.local"),
        QStringLiteral("vitralo"), QStringLiteral("5433"), QStringLiteral("parola-secreta"), true};
    setari.Salveaza();

    const TMemIniFile ini(Folder.filePath(QStringLiteral("Local.INI")));
    EXPECT_EQ(ini.ReadString("ConectareDateVL", "ServerType", ""), "PostgreSQL");
    EXPECT_EQ(ini.ReadString("ConectareDateVL", "PortNum", ""), "5433");
    EXPECT_EQ(ini.ReadString("Altceva", "Pastreaza", ""), "1");
    QFile psw(Folder.filePath(QStringLiteral("Local.psw")));
    ASSERT_TRUE(psw.open(QIODevice::ReadOnly));
    const QByteArray protejat = psw.readAll();
    EXPECT_FALSE(protejat.isEmpty());
    EXPECT_FALSE(protejat.contains("parola-secreta"));
    EXPECT_FALSE(protejat.contains(QStringLiteral("parola-secreta").toUtf8().toHex()));

    const TConexiuneDate citit = Citit().Conexiune;
    EXPECT_EQ(citit.TipServer, TTipServer::PostgreSQL);
    EXPECT_EQ(citit.DataBase, "atelier");
    EXPECT_EQ(citit.HostName, "db.local");
    EXPECT_EQ(citit.UserName, "vitralo");
    EXPECT_EQ(citit.PortNum, "5433");
    EXPECT_EQ(citit.Parola, "parola-secreta");
    EXPECT_TRUE(citit.dbmonitor);
}

TEST_F(SetariModel, ServerTypeIsMatchedInItsExactSpelling)
{
    struct Caz {
        const char* text;
        TTipServer tip;
    };
    for (const Caz& caz : {Caz {"PostgreSQL", TTipServer::PostgreSQL}, Caz {"postgresql", TTipServer::Local},
             Caz {"MySQL", TTipServer::MySQL}, Caz {"MYSQL", TTipServer::Local}, Caz {"SQLite", TTipServer::Local},
             Caz {"Oracle", TTipServer::Local}}) {
        QFile local(Folder.filePath(QStringLiteral("Local.INI")));
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        local.write(QByteArray("[ConectareDateVL]\nServerType=") + caz.text + "\n");
        local.close();
        EXPECT_EQ(Citit().Conexiune.TipServer, caz.tip) << caz.text;
    }
}

TEST_F(SetariModel, TheOptimisationWindowsInterfaceWorksOnTheSameSettings)
{
    ScrieSetari("[Optimizare]\nedtNivelMax=abc\nedtNrUltimeiOpti=41\ncbxSunetSfarsitOpti=0\n");
    TSetariModel setari = Citit();
    TOptiGeamBaza opti;
    ScriptedUserPrompt prompt;
    const std::shared_ptr<IFormSetari> interfata = std::make_shared<TFormSetariIntfImpl>(setari, opti, prompt);
    EXPECT_EQ(interfata->NivelMax(), 100);
    EXPECT_EQ(interfata->GetNrUltimeiOpti(), 41);
    EXPECT_FALSE(interfata->SunetSfarsitOpti());

    interfata->SetNrUltimeiOpti(42);
    EXPECT_EQ(setari.NrUltimeiOpti(), 42) << "the window's settings see the new number";
    EXPECT_EQ(Cheie("Optimizare", "edtNrUltimeiOpti"), "41") << "stored only when saved";
    interfata->SalveazaSetari();
    EXPECT_EQ(Cheie("Optimizare", "edtNrUltimeiOpti"), "42");
    EXPECT_EQ(Cheie("Optimizare", "edtNivelMax"), "100");

    interfata->ExportaCNC(); // the export is off: nothing is written, nothing asked
    EXPECT_TRUE(prompt.Calls().empty());
}

} // namespace
} // namespace vitralo::testing

#include "app/settings/CaiPlanexa.h"

namespace vitralo::testing {
namespace {

TEST(CaiPlanexa, ExportFolderIsLookedForBesideTheProgramFolder)
{
    QTemporaryDir radacina;
    const QString program = radacina.filePath(QStringLiteral("Korvant/Vitralo5"));
    ASSERT_TRUE(QDir().mkpath(program));
    EXPECT_TRUE(FolderExportPlanexa(program).isEmpty());
    ASSERT_TRUE(QDir().mkpath(radacina.filePath(QStringLiteral("Korvant/Planexa3/ExportVitralo"))));
    EXPECT_EQ(FolderExportPlanexa(program), radacina.filePath(QStringLiteral("Korvant/Planexa3/ExportVitralo/")));
    EXPECT_EQ(FolderExportPlanexa(program + QLatin1Char('/')), FolderExportPlanexa(program));
}

TEST(CaiPlanexa, OnlyTheMarkerFileNamesAFolder)
{
    EXPECT_EQ(FolderDinMarcajPlanexa(QStringLiteral("/srv/px/ExportVitralo.sgn")), "/srv/px/");
    EXPECT_EQ(FolderDinMarcajPlanexa(QStringLiteral("/srv/px/exportvitralo.SGN")), "/srv/px/");
    EXPECT_TRUE(FolderDinMarcajPlanexa(QStringLiteral("/srv/px/ExportVitralo.txt")).isEmpty());
    EXPECT_TRUE(FolderDinMarcajPlanexa(QStringLiteral("/srv/px/Comenzi.sgn")).isEmpty());

    QStringList cai {QStringLiteral("/a/")};
    EXPECT_FALSE(AdaugaCaleImport(cai, QStringLiteral("/a/")));
    EXPECT_FALSE(AdaugaCaleImport(cai, QString()));
    EXPECT_TRUE(AdaugaCaleImport(cai, QStringLiteral("/b/")));
    EXPECT_EQ(cai, QStringList({"/a/", "/b/"}));
}

} // namespace
} // namespace vitralo::testing
