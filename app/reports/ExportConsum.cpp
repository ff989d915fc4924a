#include "app/reports/ExportConsum.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/errors/Exceptions.h"
#include "platform/numerics/IntText.h"
#include "platform/ui/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace vitralo {

namespace {

// Switches the consumption filter off when the export ends, however it ends.
class TFiltruOprit {
public:
    explicit TFiltruOprit(TDataSet& dataSet) : FDataSet(dataSet) { }
    ~TFiltruOprit()
    {
        try {
            FDataSet.SetFiltered(false);
        } catch (...) {
        }
    }
    TFiltruOprit(const TFiltruOprit&) = delete;
    TFiltruOprit& operator=(const TFiltruOprit&) = delete;

private:
    TDataSet& FDataSet;
};

int Marime(const QString& text, const QString& campNume, const char* cheie)
{
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EDoNotSendException(
            QStringLiteral("Dimensiunea campului \"%1\" (%2) din \"Export Consum\" nu este un numar intreg: '%3'.")
                .arg(campNume, QString::fromLatin1(cheie), text));
    return value;
}

// The thirteen fields with their sizes, checked before anything is written.
struct TCampuriExport {
    explicit TCampuriExport(const TFormatExportConsum& f)
        : Pozitie(Marime(f.PositionSize, f.PositionName, "edtExportPositionSize")),
          Cod(Marime(f.CodeSize, f.CodeName, "edtExportCodeSize")),
          Nume(Marime(f.NameSize, f.NameName, "edtExportNameSize")),
          UM(Marime(f.MUSize, f.MUName, "edtExportMUSize")),
          CodInt(Marime(f.CodIntSize, f.CodInt, "edtExportCodIntSize")),
          CodP(Marime(f.CodPSize, f.CodP, "edtExportCodPSize")),
          DescP(Marime(f.DescPSize, f.DescP, "edtExportDescPSize")),
          DenT(Marime(f.DenTSize, f.DenT, "edtExportDenTSize"))
    {
    }
    int Pozitie, Cod, Nume, UM, CodInt, CodP, DescP, DenT;
};

QString Taiat(const TDataSet& data, const char* field, int marime)
{
    return data.FieldByName(QLatin1String(field)).AsString().left(std::max(marime, 0));
}

} // namespace

QString PozitieExport(const QString& produs, int pozitie, int marime)
{
    if (marime <= 0)
        return {};
    if (marime < 20)
        return (produs.left(1) + QString::number(pozitie)).right(marime);
    return produs.left(marime);
}

double RotunjireTreiZecimale(double value) { return std::nearbyint(value * 1000) / 1000; }

QString NumeFisierExport(const QString& nume)
{
    QString result;
    result.reserve(nume.size());
    for (const QChar c : nume)
        result += (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) ? QChar(u'_') : c;
    result.replace(QStringLiteral(".."), QStringLiteral("_"));
    return result;
}

QString ProgramLentrix() { return QCoreApplication::applicationDirPath() + QStringLiteral("/lentrix"); }

QString ExportaConsum(const QString& fileName, TDataSet& cdsConsum, const TSetariExportConsum& setari, IShell& shell,
    const QString& lentrix)
{
    TFiltruOprit filtru(cdsConsum);
    if (setari.FormatExport != QStringLiteral("FoxPro") && setari.FormatExport != QStringLiteral("dBase III"))
        return {};
    const TFormatExportConsum& f = setari.Format;
    const TCampuriExport m(f);
    if (f.Path.trimmed().isEmpty())
        throw EDoNotSendException(QStringLiteral("Locatia pentru export nu este aleasa in \"Export Consum\"."));
    cdsConsum.Open();

    TMemDataSet export_;
    TFieldDefs& defs = export_.FieldDefs();
    defs.Add(f.PositionName, ftString, m.Pozitie);
    defs.Add(f.CodeName, ftString, m.Cod);
    defs.Add(f.NameName, ftString, m.Nume);
    defs.Add(f.QtyName, ftFloat);
    defs.Add(f.MUName, ftString, m.UM);
    defs.Add(f.CodInt, ftString, m.CodInt);
    defs.Add(f.CodP, ftString, m.CodP);
    defs.Add(f.DescP, ftString, m.DescP);
    defs.Add(f.CantP, ftInteger);
    defs.Add(f.DenT, ftString, m.DenT);
    defs.Add(f.Sup, ftFloat);
    defs.Add(f.SupTotal, ftFloat);
    defs.Add(QStringLiteral("Price"), ftFloat);
    export_.CreateDataSet();
    export_.SetLogChanges(false);

    for (cdsConsum.First(); !cdsConsum.Eof(); cdsConsum.Next()) {
        const int bucati = cdsConsum.FieldByName(QStringLiteral("Produs_Cantitate")).AsInteger();
        const double suprafata = cdsConsum.FieldByName(QStringLiteral("Produs_Suprafata")).AsFloat();
        export_.Append();
        export_.Fields(0).SetAsString(PozitieExport(cdsConsum.FieldByName(QStringLiteral("Produs")).AsString(),
            cdsConsum.FieldByName(QStringLiteral("Pozitie")).AsInteger(), m.Pozitie));
        export_.Fields(1).SetAsString(Taiat(cdsConsum, "Cod_Mag", m.Cod));
        export_.Fields(2).SetAsString(Taiat(cdsConsum, "Denumire", m.Nume));
        export_.Fields(3).SetAsFloat(
            RotunjireTreiZecimale(cdsConsum.FieldByName(QStringLiteral("Cantitate")).AsFloat()));
        export_.Fields(4).SetAsString(Taiat(cdsConsum, "UM", m.UM));
        export_.Fields(5).SetAsString(Taiat(cdsConsum, "Produs_CodInternCom", m.CodInt));
        export_.Fields(6).SetAsString(Taiat(cdsConsum, "Produs_Cod", m.CodP));
        export_.Fields(7).SetAsString(Taiat(cdsConsum, "Produs_Descriere", m.DescP));
        export_.Fields(8).SetAsInteger(bucati);
        export_.Fields(9).SetAsString(Taiat(cdsConsum, "DenTermopan", m.DenT));
        export_.Fields(10).SetAsFloat(suprafata);
        // The product's area already counts every piece of the position: it is its total.
        export_.Fields(11).SetAsFloat(suprafata);
        export_.Fields(12).SetAsFloat(
            RotunjireTreiZecimale(cdsConsum.FieldByName(QStringLiteral("PretCuTaxe")).AsFloat()));
        export_.Post();
    }

    QString folder = f.Path;
    if (folder.endsWith(u'\\'))
        folder.chop(1);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString cds = folder + NumeFisierExport(fileName) + QStringLiteral(".cds");
    // Said in the user's words and naming the file: a folder gone since the
    // settings were saved, a file that cannot be written there.
    if (!QFileInfo(folder).isDir())
        throw EDoNotSendException(
            QStringLiteral("Folderul pentru export \"%1\" nu exista. Alegeti-l in Setari, pagina \"Export Consum\".")
                .arg(QDir::toNativeSeparators(folder)));
    try {
        export_.SaveToFile(cds);
    } catch (const std::exception& error) {
        // The save's own message names the file and why (a full disk, no right).
        throw EDoNotSendException(ExceptionMessage(error));
    }
    shell.StartDetached(lentrix, {QFileInfo(cds).absoluteFilePath()});
    return cds;
}

} // namespace vitralo
