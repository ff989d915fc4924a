#include "app/settings/SetariModel.h"

#include "datamodel/sql/DateGeamSQL.h"
#include "optimisation/export/ComandaNumerica.h"
#include "platform/ini/MemIniFile.h"
#include "platform/numerics/IntText.h"
#include "platform/protect/DPAPI.h"
#include "platform/sqldataset/SqlConnection.h"
#include "shared/product/DataFolders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vitralo {

namespace {

const QString SectiuneImport = QStringLiteral("Import");
const QString SectiuneExportConsum = QStringLiteral("FormatExportConsum");
const QString SectiuneOptimizare = QStringLiteral("Optimizare");
const QString SectiuneListOpti = QStringLiteral("ListOpti");
const QString SectiuneGauri = QStringLiteral("GauriPeColturi");
const QString CheieImport = QStringLiteral("memoCaleImport");
const QString CheieFormat = QStringLiteral("clbxFormatDebitareCNC_");
const QString CheieFormatSuplimentar = QStringLiteral("cbxFormatDebitareCNC");

QString TextTipServer(TTipServer tip)
{
    switch (tip) {
    case TTipServer::PostgreSQL:
        return SqlProviderPostgreSQL;
    case TTipServer::MySQL:
        return SqlProviderMySQL;
    case TTipServer::Local:
        break;
    }
    return SqlProviderSQLite;
}

// Exact spelling only: anything else is the local database, as at connecting.
TTipServer TipServerDinText(const QString& text)
{
    if (text == SqlProviderPostgreSQL)
        return TTipServer::PostgreSQL;
    if (text == SqlProviderMySQL)
        return TTipServer::MySQL;
    return TTipServer::Local;
}

void CreeazaFolderul(const QString& fisier) { QDir().mkpath(QFileInfo(fisier).absolutePath()); }

} // namespace

QString SunetImplicitSistem() { return QStringLiteral("/usr/share/sounds/freedesktop/stereo/complete.oga"); }

TCaiSetari TCaiSetari::Program()
{
    return TCaiSetari {DataDir5() + QStringLiteral("Setari.ini"), DataRoot5(), SunetImplicitSistem()};
}

const std::vector<TFormatExportConsum::TCamp>& TFormatExportConsum::Campuri()
{
    using T = TFormatExportConsum;
    static const std::vector<TCamp> campuri = {
        {"edtExportPositionName", &T::PositionName},
        {"edtExportPositionSize", &T::PositionSize},
        {"edtExportNameName", &T::NameName},
        {"edtExportNameSize", &T::NameSize},
        {"edtExportCodeName", &T::CodeName},
        {"edtExportCodeSize", &T::CodeSize},
        {"edtExportQtyName", &T::QtyName},
        {"edtExportMUName", &T::MUName},
        {"edtExportMUSize", &T::MUSize},
        {"edtExportCodInt", &T::CodInt},
        {"edtExportCodIntSize", &T::CodIntSize},
        {"edtExportCodP", &T::CodP},
        {"edtExportCodPSize", &T::CodPSize},
        {"edtExportDescP", &T::DescP},
        {"edtExportDescPSize", &T::DescPSize},
        {"edtExportCantP", &T::CantP},
        {"edtExportDenT", &T::DenT},
        {"edtExportDenTSize", &T::DenTSize},
        {"edtExportSup", &T::Sup},
        {"edtExportSupTotal", &T::SupTotal},
        {"edtExportPath", &T::Path},
    };
    return campuri;
}

QString CuSeparatorFinal(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

TSetariModel::TSetariModel(TCaiSetari cai) : FCai(std::move(cai))
{
    for (const QString& nume : FormateCNCSortate())
        FormateCNC.push_back({nume, false});
}

QStringList TSetariModel::FormateCNCSortate()
{
    QStringList nume = FormateDebitareCNC();
    std::sort(nume.begin(), nume.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return nume;
}

const QStringList& TSetariModel::FormateCNCVechi()
{
    static const QStringList vechi = {QStringLiteral("Bottero"), QStringLiteral("CMS"), QStringLiteral("DXF comasat"),
        QStringLiteral("DXF per geam"), QStringLiteral("Euromec CutterNC"), QStringLiteral("Mach3"),
        QStringLiteral("Picola ELCO EM19"), QStringLiteral("Turomas")};
    return vechi;
}

int32_t TSetariModel::NivelMax() const { return StrToIntDef(NivelMaxText, 100); }

int32_t TSetariModel::NrUltimeiOpti() const { return StrToIntDef(NrUltimeiOptiText, 1); }

void TSetariModel::SetNrUltimeiOpti(int32_t value) { NrUltimeiOptiText = QString::number(value); }

QStringList TSetariModel::FormateCNCBifate() const
{
    QStringList bifate;
    for (const TFormatCNCBifat& format : FormateCNC)
        if (format.Bifat)
            bifate << format.Nume;
    return bifate;
}

void TSetariModel::BifeazaFormat(const QString& nume, bool bifat)
{
    for (TFormatCNCBifat& format : FormateCNC)
        if (format.Nume == nume)
            format.Bifat = bifat;
}

void TSetariModel::Citeste()
{
    const TMemIniFile ini(FCai.SetariIni);

    CaiImport.clear();
    for (int i = 0;; ++i) {
        const QString cale = ini.ReadString(SectiuneImport, CheieImport + QString::number(i), QString());
        if (cale.isEmpty())
            break;
        CaiImport << cale;
    }

    const TFormatExportConsum implicit;
    for (const TFormatExportConsum::TCamp& camp : TFormatExportConsum::Campuri())
        ExportConsum.*camp.Valoare =
            ini.ReadString(SectiuneExportConsum, QString::fromLatin1(camp.Cheie), implicit.*camp.Valoare);

    NrUltimeiOptiText = ini.ReadString(SectiuneOptimizare, QStringLiteral("edtNrUltimeiOpti"), QStringLiteral("1"));
    NivelMaxText = ini.ReadString(SectiuneOptimizare, QStringLiteral("edtNivelMax"), QStringLiteral("100"));
    ExportaOpti = ini.ReadBool(SectiuneOptimizare, QStringLiteral("cbxExportaOpti"), false);
    const QStringList& vechi = FormateCNCVechi();
    for (TFormatCNCBifat& format : FormateCNC) {
        const qsizetype index = vechi.indexOf(format.Nume);
        const bool bifatVechi =
            index >= 0 && ini.ReadBool(SectiuneOptimizare, CheieFormat + QString::number(index), false);
        format.Bifat = ini.ReadBool(SectiuneOptimizare, CheieFormat + format.Nume, bifatVechi);
    }
    BifeazaFormat(ini.ReadString(SectiuneOptimizare, CheieFormatSuplimentar, QStringLiteral("Bottero")), true);
    AdresaSalvareComUtil = ini.ReadString(SectiuneOptimizare, QStringLiteral("edtAdresaSalvareComUtil"), QString());
    SalveazaAutomatInCopie = ini.ReadBool(SectiuneOptimizare, QStringLiteral("SalveazaAutomatPeDisketaComUtil"), true);
    SunetSfarsitOpti = ini.ReadBool(SectiuneOptimizare, QStringLiteral("cbxSunetSfarsitOpti"), true);
    const QString sunet =
        !FCai.SunetImplicit.isEmpty() && QFileInfo::exists(FCai.SunetImplicit) ? FCai.SunetImplicit : QString();
    FisierSunetSfarsitOpti = ini.ReadString(SectiuneOptimizare, QStringLiteral("edtFiserSunetSfarsitOpti"), sunet);
    PreluareDoarGeamExistentInStoc =
        ini.ReadBool(SectiuneOptimizare, QStringLiteral("cbxPreluareDoarGeamExistentInStoc"), false);
    ExcludeComenziFaraGeam = ini.ReadBool(SectiuneOptimizare, QStringLiteral("cbxExcludeComenziFaraGeam"), false);
    FontDimRotit90 = ini.ReadBool(SectiuneListOpti, QStringLiteral("FFontDimRotit90"), true);
    DistGaura = ini.ReadInteger(SectiuneGauri, QStringLiteral("Distanta"), 0);
    DiametruGaura = ini.ReadInteger(SectiuneGauri, QStringLiteral("Diametru"), 0);
    NrProgramBavelloni =
        std::clamp(ini.ReadInteger(SectiuneOptimizare, QStringLiteral("sedtNrProgramBavelloni"), 1), 1, 9999);

    CitesteConexiune();
}

void TSetariModel::Salveaza()
{
    CreeazaFolderul(FCai.SetariIni);
    TMemIniFile ini(FCai.SetariIni);

    // An empty line would name the root folder: it is dropped.
    QStringList cai;
    for (const QString& linie : std::as_const(CaiImport))
        if (!linie.trimmed().isEmpty())
            cai << CuSeparatorFinal(linie.trimmed());
    CaiImport = cai;
    for (qsizetype i = 0; i < CaiImport.size(); ++i)
        ini.WriteString(SectiuneImport, CheieImport + QString::number(i), CaiImport[i]);
    ini.WriteString(SectiuneImport, CheieImport + QString::number(CaiImport.size()), QString());

    ExportConsum.Path = CuSeparatorFinal(ExportConsum.Path);
    for (const TFormatExportConsum::TCamp& camp : TFormatExportConsum::Campuri())
        ini.WriteString(SectiuneExportConsum, QString::fromLatin1(camp.Cheie), ExportConsum.*camp.Valoare);

    int32_t numar = 0;
    if (!TryStrToInt(NivelMaxText, numar))
        NivelMaxText = QStringLiteral("100");
    ini.WriteString(SectiuneOptimizare, QStringLiteral("edtNrUltimeiOpti"), NrUltimeiOptiText);
    ini.WriteString(SectiuneOptimizare, QStringLiteral("edtNivelMax"), NivelMaxText);
    ini.WriteBool(SectiuneOptimizare, QStringLiteral("cbxExportaOpti"), ExportaOpti);
    ini.WriteString(SectiuneOptimizare, CheieFormatSuplimentar, QString());
    for (const TFormatCNCBifat& format : FormateCNC)
        ini.WriteBool(SectiuneOptimizare, CheieFormat + format.Nume, format.Bifat);
    AdresaSalvareComUtil = CuSeparatorFinal(AdresaSalvareComUtil);
    ini.WriteString(SectiuneOptimizare, QStringLiteral("edtAdresaSalvareComUtil"), AdresaSalvareComUtil);
    ini.WriteBool(SectiuneOptimizare, QStringLiteral("SalveazaAutomatPeDisketaComUtil"), SalveazaAutomatInCopie);
    ini.WriteBool(SectiuneOptimizare, QStringLiteral("cbxSunetSfarsitOpti"), SunetSfarsitOpti);
    ini.WriteString(SectiuneOptimizare, QStringLiteral("edtFiserSunetSfarsitOpti"), FisierSunetSfarsitOpti);
    ini.WriteBool(
        SectiuneOptimizare, QStringLiteral("cbxPreluareDoarGeamExistentInStoc"), PreluareDoarGeamExistentInStoc);
    ini.WriteBool(SectiuneOptimizare, QStringLiteral("cbxExcludeComenziFaraGeam"), ExcludeComenziFaraGeam);

    ini.WriteBool(SectiuneListOpti, QStringLiteral("FFontDimRotit90"), FontDimRotit90);
    ini.WriteInteger(SectiuneGauri, QStringLiteral("Distanta"), DistGaura);
    ini.WriteInteger(SectiuneGauri, QStringLiteral("Diametru"), DiametruGaura);
    ini.WriteInteger(SectiuneOptimizare, QStringLiteral("sedtNrProgramBavelloni"), NrProgramBavelloni);
    ini.UpdateFile();

    SalveazaConexiune();
}

void TSetariModel::CitesteConexiune()
{
    const TMemIniFile ini(FCai.DataRoot + QStringLiteral("Local.INI"));
    Conexiune.TipServer =
        TipServerDinText(ini.ReadString(LocalIniSection, QStringLiteral("ServerType"), SqlProviderSQLite));
    Conexiune.DataBase = ini.ReadString(LocalIniSection, QStringLiteral("DataBase"), QString());
    Conexiune.HostName = ini.ReadString(LocalIniSection, QStringLiteral("HostName"), QString());
    Conexiune.UserName = ini.ReadString(LocalIniSection, QStringLiteral("UserName"), QString());
    Conexiune.PortNum = ini.ReadString(LocalIniSection, QStringLiteral("PortNum"), QStringLiteral("0"));
    Conexiune.Parola = TDateGeamSQL::ParolaServer(FCai.DataRoot);
    Conexiune.dbmonitor = ini.ReadBool(LocalIniSection, QStringLiteral("dbmonitor"), false);
}

void TSetariModel::SalveazaConexiune()
{
    QDir().mkpath(FCai.DataRoot);
    TMemIniFile ini(FCai.DataRoot + QStringLiteral("Local.INI"));
    ini.WriteString(LocalIniSection, QStringLiteral("ServerType"), TextTipServer(Conexiune.TipServer));
    ini.WriteString(LocalIniSection, QStringLiteral("DataBase"), Conexiune.DataBase);
    ini.WriteString(LocalIniSection, QStringLiteral("HostName"), Conexiune.HostName);
    ini.WriteString(LocalIniSection, QStringLiteral("UserName"), Conexiune.UserName);
    ini.WriteString(LocalIniSection, QStringLiteral("PortNum"), Conexiune.PortNum);
    ini.WriteBool(LocalIniSection, QStringLiteral("dbmonitor"), Conexiune.dbmonitor);
    ini.UpdateFile();
    TDPAPI::EncryptStringToFile(Conexiune.Parola, FCai.DataRoot + QStringLiteral("Local.psw"));
}

TFontDesen TSetariModel::FontDim() const { return CitesteFonturiDesen(FCai.SetariIni).FontDim; }

TFontDesen TSetariModel::FontDesc() const { return CitesteFonturiDesen(FCai.SetariIni).FontDesc; }

void TSetariModel::SalveazaFontDim(const TFontDesen& font) { SalveazaFont(QStringLiteral("FontDim"), font); }

void TSetariModel::SalveazaFontDesc(const TFontDesen& font) { SalveazaFont(QStringLiteral("FontDesc"), font); }

void TSetariModel::SalveazaFont(const QString& prefix, const TFontDesen& font)
{
    CreeazaFolderul(FCai.SetariIni);
    TMemIniFile ini(FCai.SetariIni);
    ini.WriteString(SectiuneListOpti, prefix + QStringLiteral("_Name"), font.Name);
    ini.WriteInteger(SectiuneListOpti, prefix + QStringLiteral("_Size"), font.Size);
    ini.UpdateFile();
}

} // namespace vitralo
