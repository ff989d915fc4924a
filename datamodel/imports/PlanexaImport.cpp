#include "datamodel/imports/PlanexaImport.h"

#include "datamodel/imports/TabelPlanexa.h"
#include "datamodel/messages/MessageFormat.h"
#include "datamodel/messages/MessageTree.h"
#include "platform/dataset/DataSetError.h"
#include "platform/files/FileErrorText.h"
#include "platform/files/MappedFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <array>

namespace vitralo {

namespace {

const QString StemComenzi = QStringLiteral("ComGeamOpti");
const QString StemPanouri = QStringLiteral("DimGeamOpti");

// The system's word on why the file could not be removed, as a line of its own.
QString TextulErorii(const QFile& file)
{
    const QString motiv = FileErrorReason(file, TFileAction::Delete);
    return motiv.left(1).toUpper() + motiv.mid(1) + u'.';
}

// What tells a file still being written from one left alone: its size and
// the time of its last change.
struct TStareFisier {
    qint64 Size = -1;
    QDateTime Modified;
    bool operator==(const TStareFisier&) const = default;
};

TStareFisier StareFisier(const QString& path)
{
    const QFileInfo info(path); // a new object: QFileInfo keeps what it read
    return info.exists() ? TStareFisier {info.size(), info.lastModified()} : TStareFisier {};
}

// The first of the exported files that is no longer as it was; empty when none.
QString FisierSchimbat(const std::array<QString, 2>& fisiere, const std::array<TStareFisier, 2>& stari)
{
    for (size_t i = 0; i < fisiere.size(); ++i)
        if (!(StareFisier(fisiere[i]) == stari[i]))
            return fisiere[i];
    return {};
}

// The working copy of an exported file, read; a failure names the exported file.
TTabelPlanexa CitesteCopia(const QString& copie, const QString& exportat)
{
    try {
        return TTabelPlanexa::DinFisier(copie);
    } catch (const std::exception& error) {
        throw Exception(FormatMessage(
            QStringLiteral("fisierul \"%s\" este deteriorat sau incomplet (%s)"), {exportat, ExceptionMessage(error)}));
    }
}

} // namespace

TPreluarePlanexa::TPreluarePlanexa(TSqlConnection& connection, IUserPrompt& prompt, TMessageTree& tree, QString dataDir,
    TOptiuniPreluare optiuni, std::function<TDateTime()> acum)
    : FConnection(connection),
      FPrompt(prompt),
      FTree(tree),
      FDataDir(std::move(dataDir)),
      FOptiuni(optiuni),
      FAcum(std::move(acum))
{
}

QString TPreluarePlanexa::FisierExport(const QString& cale, const QString& stem, int j)
{
    return cale + stem + (j > 0 ? QString::number(j) : QString()) + QStringLiteral(".cds");
}

bool TPreluarePlanexa::VerificaCaleExport(const QString& cale, const QString& stem, TMessageNode& nod)
{
    const QFileInfo folder(cale);
    if (!folder.isDir()) {
        FTree.AddChild(nod, QStringLiteral("Nu este gasit!"));
        FTree.AddChild(nod,
            folder.exists() ? QStringLiteral("In locul folderului este un fisier.")
                            : QStringLiteral("Sistemul nu gaseste calea specificata."));
        return false;
    }
    const QDir dir(cale);
    if (!dir.exists(QStringLiteral("ExportVitralo.sgn"))) {
        FTree.AddChild(nod, QStringLiteral("Nu este o cale de export din Planexa!"));
        return false;
    }
    if (dir.entryList({stem + QStringLiteral("*.*")}, QDir::Files).isEmpty()) {
        FTree.AddChild(nod, QStringLiteral("Nu exista date pentru import!"));
        return false;
    }
    return true;
}

bool TPreluarePlanexa::CopiazaFisierImport(const QString& stem, int j, const QString& cale, TMessageNode& nod)
{
    const QString tinta = FDataDir + stem + QStringLiteral(".cds");
    if (QFile::exists(tinta)) {
        QFile::remove(tinta);
        if (QFile::exists(tinta)) {
            QThread::msleep(100);
            if (QFile::exists(tinta)) {
                FTree.AddChild(nod, FormatMessage(QStringLiteral("Nu poate fi sters fisierul: %s!"), {tinta}));
                return false;
            }
        }
    }
    const QString sursa = FisierExport(cale, stem, j);
    if (!QFileInfo::exists(sursa))
        return false;
    // A FIFO or a device would hold the copy, and the window, for ever.
    if (!IsRegularFile(sursa)) {
        FTree.AddChild(
            nod, FormatMessage(QStringLiteral("\"%s\" nu este un fisier obisnuit si nu poate fi preluat!"), {sursa}));
        return false;
    }
    QFile fisier(sursa);
    if (fisier.copy(tinta))
        return true;
    QString motiv = FileStateReason(tinta, TFileAction::Create);
    if (motiv.isEmpty())
        motiv = FileStateReason(sursa, TFileAction::Open);
    if (motiv.isEmpty())
        motiv = FileErrorReason(tinta, TFileAction::Create, QFileDevice::CopyError);
    FTree.AddChild(nod, FileErrorMessage(TFileAction::Create, tinta, motiv));
    return false;
}

bool TPreluarePlanexa::StergeFisierImport(const QString& stem, int j, const QString& cale, TMessageNode& nod)
{
    QFile sursa(FisierExport(cale, stem, j));
    if (!sursa.exists() || sursa.remove())
        return true;
    FTree.AddChild(nod, FormatMessage(QStringLiteral("\"%s\" nu poate fi sters!"), {sursa.fileName()}));
    FTree.AddChild(nod, TextulErorii(sursa));
    return false;
}

TRezultatPereche TPreluarePlanexa::PreiaComenziDinCds(const TTabelPlanexa& comenzi, const TTabelPlanexa& panouri)
{
    TPerechePlanexa pereche(FConnection, FPrompt, FOptiuni, FAcum(), FProgres, FTextProgres);
    return pereche.Preia(comenzi, panouri);
}

void TPreluarePlanexa::AdaugaRezultat(TMessageNode& nod, const TRezultatPereche& rezultat)
{
    FTree.AddChild(nod, QStringLiteral("Au fost importate: ") + rezultat.Nume.join(QStringLiteral(", ")));
    for (const QString& linie : rezultat.Taiate)
        FTree.AddChild(nod, linie);
    if (rezultat.Excluse.isEmpty())
        return;
    TMessageNode& excluse = FTree.AddTop(QStringLiteral("Excluse"));
    for (const QString& linie : rezultat.Excluse)
        FTree.AddChild(excluse, linie);
    if (rezultat.ExcluseNelistate > 0)
        FTree.AddChild(excluse, QStringLiteral("... si inca %1 geamuri excluse").arg(rezultat.ExcluseNelistate));
}

void TPreluarePlanexa::PreiaComenzi(const QStringList& caiImport)
{
    bool oCale = false;
    const QString copieComenzi = FDataDir + StemComenzi + QStringLiteral(".cds");
    const QString copiePanouri = FDataDir + StemPanouri + QStringLiteral(".cds");
    for (const QString& linie : caiImport) {
        const QString cale = linie.trimmed();
        if (cale.isEmpty())
            continue;
        oCale = true;
        TMessageNode& nod = FTree.AddTop(cale);
        if (!VerificaCaleExport(cale, StemPanouri, nod))
            continue;
        for (int j = 0; j <= 100; ++j) {
            // The design program may still be writing the pair: it is fetched
            // only as it stood before it was copied, and left while it changes.
            const std::array<QString, 2> surse = {
                FisierExport(cale, StemPanouri, j), FisierExport(cale, StemComenzi, j)};
            const std::array<TStareFisier, 2> stari = {StareFisier(surse[0]), StareFisier(surse[1])};
            if (!CopiazaFisierImport(StemPanouri, j, cale, nod) || !CopiazaFisierImport(StemComenzi, j, cale, nod))
                continue;
            FTextProgres = QStringLiteral("Se preiau comenzile din ") + surse[0];
            try {
                TRezultatPereche rezultat;
                {
                    if (FProgres.Arata)
                        FProgres.Arata(FTextProgres, 0);
                    const TTabelPlanexa comenzi = CitesteCopia(copieComenzi, surse[1]);
                    const TTabelPlanexa panouri = CitesteCopia(copiePanouri, surse[0]);
                    if (const QString scris = FisierSchimbat(surse, stari); !scris.isEmpty()) {
                        QFile::remove(copieComenzi);
                        QFile::remove(copiePanouri);
                        FTree.AddChild(nod,
                            FormatMessage(
                                QStringLiteral("\"%s\" se scrie inca; perechea a ramas in dosarul de export."),
                                {scris}));
                        continue;
                    }
                    rezultat = PreiaComenziDinCds(comenzi, panouri);
                }
                const QString schimbat = FisierSchimbat(surse, stari);
                if (schimbat.isEmpty())
                    StergeFisierImport(StemPanouri, j, cale, nod) && StergeFisierImport(StemComenzi, j, cale, nod);
                QFile::remove(copieComenzi);
                QFile::remove(copiePanouri);
                AdaugaRezultat(nod, rezultat);
                if (!schimbat.isEmpty())
                    FTree.AddChild(nod,
                        FormatMessage(
                            QStringLiteral("\"%s\" s-a schimbat in timpul preluarii si a ramas in dosarul de export."),
                            {schimbat}));
            } catch (const std::exception& error) {
                // Nothing of the pair stayed in the database and its files stay
                // in the export folder; the copies are kept for the shop to see.
                const QString esuat = FDataDir + QStringLiteral("ImportEsuat/");
                QDir().mkpath(esuat);
                for (const QString& stem : {StemComenzi, StemPanouri}) {
                    const QString pastrat = FisierExport(esuat, stem, j);
                    QFile::remove(pastrat);
                    QFile::rename(FDataDir + stem + QStringLiteral(".cds"), pastrat);
                }
                FTree.AddChild(nod,
                    QStringLiteral("Importul fisierelor %1 a esuat: %2. Fisierele au ramas in dosarul de export; "
                                   "copiile sunt in %3")
                        .arg(QFileInfo(FisierExport(cale, StemPanouri, j)).fileName(),
                            QString::fromStdString(error.what()), esuat));
            }
        }
    }
    if (FProgres.Ascunde)
        FProgres.Ascunde();
    if (!oCale)
        FTree.AddTop(QStringLiteral("Nu este definita nici o cale de import!"));
}

} // namespace vitralo
