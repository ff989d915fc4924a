#include "datamodel/archive/DataArchive.h"

#include "datamodel/archive/SchimbDosare.h"
#include "platform/errors/Exception.h"
#include "shared/archive/PXZipFile.h"
#include "shared/utils/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vitralo {

namespace {

QString CuSlash(const QString& folder)
{
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// A name that stays below the folder it is extracted into.
bool NumeSigur(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part == QStringLiteral(".."))
            return false;
    return true;
}

bool BazaIntreaga(const QString& file)
{
    const QString name = QStringLiteral("vitralo-archive-check-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next() &&
                query.value(0).toString() == QStringLiteral("ok");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Deletes a file or folder of ours when the scope ends, however it ends.
class TStergeLaSfarsit {
public:
    explicit TStergeLaSfarsit(QString path) : FPath(std::move(path)) { }
    TStergeLaSfarsit(const TStergeLaSfarsit&) = delete;
    TStergeLaSfarsit& operator=(const TStergeLaSfarsit&) = delete;
    ~TStergeLaSfarsit()
    {
        if (FPath.isEmpty())
            return;
        if (QFileInfo(FPath).isDir())
            QDir(FPath).removeRecursively();
        else
            QFile::remove(FPath);
    }

private:
    QString FPath;
};

// Room kept free beyond the files themselves, so that the database can still
// work once it is opened again, and the block a file takes at the least.
constexpr std::uint64_t RezervaDisc = std::uint64_t(16) << 20;
constexpr std::uint64_t BlocDisc = 4096;
constexpr std::uint64_t Mebi = std::uint64_t(1) << 20;

std::uint64_t AdunaSaturat(std::uint64_t a, std::uint64_t b)
{
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// Raises, before anything is written, when files of these sizes (as an
// archive's directory states them; extraction holds each entry to it) do
// not fit on the disk of the folder.
void VerificaSpatiu(const std::vector<std::uint64_t>& marimi, const QString& folder, const TDiscArhiva& disc)
{
    std::uint64_t necesar = RezervaDisc;
    for (const std::uint64_t marime : marimi)
        necesar = AdunaSaturat(necesar, AdunaSaturat(marime, BlocDisc - 1) / BlocDisc * BlocDisc);
    const qint64 liber = disc.SpatiuLiber(folder);
    if (liber < 0 || necesar <= static_cast<std::uint64_t>(liber))
        return;
    throw Exception(QStringLiteral("Spațiu insuficient pe disc: dezarhivarea are nevoie de %1 MB, sunt liberi %2 MB.")
                        .arg(necesar / Mebi + (necesar % Mebi != 0 ? 1 : 0))
                        .arg(static_cast<std::uint64_t>(liber) / Mebi));
}

int IndexIntrare(const TZipFile& zip, const QString& name)
{
    for (int i = 0; i < zip.FileCount(); ++i)
        if (zip.FileName(i) == name)
            return i;
    return -1;
}

// Opens the archive and checks what its directory says: names that stay in
// the data root, the data folder, the database when the program runs on
// SQLite. Why it cannot be restored; empty when it can.
QString DeschideArhiva(TZipFile& zip, const QString& fisier, const QString& bazaRelativa)
{
    try {
        zip.Open(fisier, TZipMode::zmRead);
    } catch (const std::exception&) {
        return QStringLiteral("Fișierul nu este o arhivă Vitralo.");
    }
    bool areDate = false;
    for (int i = 0; i < zip.FileCount(); ++i) {
        const QString name = zip.FileName(i);
        if (!NumeSigur(name))
            return QStringLiteral("Arhiva conține un nume nepermis: %1").arg(name);
        // Exactly as the folder is named: another spelling would be
        // extracted beside it and the data folder restored empty.
        if (name.startsWith(QStringLiteral("Date/")))
            areDate = true;
    }
    if (!areDate)
        return QStringLiteral("Arhiva nu conține dosarul Date.");
    if (!bazaRelativa.isEmpty() && IndexIntrare(zip, bazaRelativa) < 0)
        return QStringLiteral("Arhiva nu conține baza de date %1.").arg(bazaRelativa);
    return {};
}

} // namespace

const QStringList& DosareArhivate()
{
    static const QStringList dosare = {
        QStringLiteral("Date"), QStringLiteral("Optimizari"), QStringLiteral("ComExecutate")};
    return dosare;
}

QString NumeArhivaVL5(const QString& ales)
{
    if (ales.right(4).toUpper() == QStringLiteral(".VL5"))
        return ales;
    return ales + QStringLiteral(".VL5");
}

void CreeazaArhivaDate(const QString& fisier, const TSurseArhiva& surse, const TProgresArhiva& progres)
{
    const QString root = CuSlash(surse.DataRoot);
    const bool cuSnapshot = !surse.BazaLive.isEmpty() && !surse.Snapshot.isEmpty();
    // The copy holds the whole database: it goes whether or not the archive is made.
    const TStergeLaSfarsit stergeSnapshot(surse.Snapshot);
    TPXZipFile zip;
    zip.PXFilesList() = {QStringLiteral("Date*"), QStringLiteral("Optimizari*"), QStringLiteral("ComExecutate*")};
    zip.SetPXDoAll(false);
    if (cuSnapshot)
        for (const QString& suffix :
            {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            zip.PXExcludedFiles() << surse.BazaLive + suffix;
    if (progres)
        zip.SetPXOnTotalPercentDone([&progres](TPXZipFile&, int percent) { progres(percent); });
    // The zip layer builds the archive in a temporary file beside the target
    // and renames it into place on Close; a failure before then leaves the
    // target untouched.
    try {
        // The snapshot is zipped in the same run, so the bar counts its bytes too.
        std::vector<TPXAddedFile> snapshot;
        if (cuSnapshot) {
            QString relativ = QDir::fromNativeSeparators(surse.BazaLive);
            if (relativ.startsWith(root))
                relativ = relativ.mid(root.size());
            snapshot.push_back({surse.Snapshot, relativ});
        }
        zip.PXZip(fisier, root, false, snapshot);
    } catch (...) {
        zip.Abandon();
        throw;
    }
    zip.Close();
    if (cuSnapshot)
        DeleteFileOrRaise(surse.Snapshot);
}

QString VerificaArhivaDate(
    const QString& fisier, const QString& bazaRelativa, const TDiscArhiva& disc, const TProgresArhiva& progres)
{
    TPXZipFile zip;
    QString motiv = DeschideArhiva(zip, fisier, bazaRelativa);
    if (!motiv.isEmpty())
        return motiv;
    // The database is read twice, in the check and extracted to be opened:
    // the bar is shared by the bytes of each.
    const int indexBaza = bazaRelativa.isEmpty() ? -1 : IndexIntrare(zip, bazaRelativa);
    std::uint64_t totalArhiva = 0;
    for (int i = 0; i < zip.FileCount(); ++i)
        totalArhiva = AdunaSaturat(totalArhiva, zip.FileInfo(i).UncompressedSize);
    const std::uint64_t marimeBaza = indexBaza < 0 ? 0 : zip.FileInfo(indexBaza).UncompressedSize;
    const double parteVerificare =
        totalArhiva == 0 ? 1.0 : static_cast<double>(totalArhiva) / (static_cast<double>(totalArhiva) + marimeBaza);
    int aratat = -1;
    const auto spune = [&](double parte) {
        const int percent = static_cast<int>(std::llrint(100 * parte));
        if (!progres || percent == aratat)
            return;
        aratat = percent;
        progres(percent);
    };
    zip.SetPXOnTotalPercentDone([&](TPXZipFile&, int percent) { spune(percent / 100.0 * parteVerificare); });
    if (!zip.CheckArchive())
        return QStringLiteral("Arhiva este deteriorată.");
    if (indexBaza < 0)
        return {};
    QTemporaryDir temp;
    if (!temp.isValid())
        return QStringLiteral("Nu se poate crea un dosar temporar.");
    try {
        VerificaSpatiu(std::vector<std::uint64_t> {zip.FileInfo(indexBaza).UncompressedSize}, temp.path(), disc);
    } catch (const Exception& error) {
        return error.Message();
    }
    try {
        zip.Extract(indexBaza, temp.path(), false, [&](std::uint64_t written) {
            spune(parteVerificare + (1 - parteVerificare) * static_cast<double>(written) / marimeBaza);
        });
    } catch (const std::exception&) {
        return QStringLiteral("Arhiva este deteriorată.");
    }
    if (!BazaIntreaga(QDir(temp.path()).filePath(QFileInfo(bazaRelativa).fileName())))
        return QStringLiteral("Baza de date din arhivă este deteriorată.");
    return {};
}

void RestaureazaArhivaDate(const QString& fisier, const QString& dataRoot, const QString& bazaRelativa,
    const TProgresArhiva& progres, const TDiscArhiva& disc)
{
    TPXZipFile zip;
    const QString motiv = DeschideArhiva(zip, fisier, bazaRelativa);
    if (!motiv.isEmpty())
        throw Exception(motiv);
    std::vector<std::uint64_t> marimi;
    for (int i = 0; i < zip.FileCount(); ++i)
        marimi.push_back(zip.FileInfo(i).UncompressedSize);
    // The old data stays until the swap: the archive must fit beside it.
    VerificaSpatiu(marimi, dataRoot, disc);

    const TDosareRestaurare dosare = TDosareRestaurare::Noi(CuSlash(dataRoot));
    const TStergeLaSfarsit stergeNou(dosare.Nou);
    if (!QDir().mkpath(dosare.Nou))
        throw Exception(QStringLiteral("Dosarul %1 nu a putut fi creat.").arg(dosare.Nou));
    if (progres)
        zip.SetPXOnTotalPercentDone([&progres](TPXZipFile&, int percent) { progres(percent); });
    zip.SetPXDoAll(true);
    // Every entry's size and checksum are checked as it is extracted.
    try {
        zip.PXExtract(dosare.Nou);
    } catch (const std::exception& error) {
        throw Exception(QStringLiteral("Arhiva nu a putut fi dezarhivată: %1").arg(QString::fromUtf8(error.what())));
    }
    zip.Close();
    if (!bazaRelativa.isEmpty() && !BazaIntreaga(QDir(dosare.Nou).filePath(bazaRelativa)))
        throw Exception(QStringLiteral("Baza de date din arhivă este deteriorată."));
    SchimbaDosarele(dosare, DosareArhivate(), disc);
}

void RecupereazaRestaurareIntrerupta(const QString& dataRoot, const TDiscArhiva& disc)
{
    RecupereazaRestaurareIntrerupta(CuSlash(dataRoot), DosareArhivate(), disc);
}

} // namespace vitralo
