#include "datamodel/archive/DataArchive.h"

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
        zip.PXZip(fisier, root, false);
        if (cuSnapshot) {
            QString relativ = QDir::fromNativeSeparators(surse.BazaLive);
            if (relativ.startsWith(root))
                relativ = relativ.mid(root.size());
            zip.Add(surse.Snapshot, relativ);
        }
    } catch (...) {
        zip.Abandon();
        throw;
    }
    zip.Close();
    if (cuSnapshot)
        DeleteFileOrRaise(surse.Snapshot);
}

QString VerificaArhivaDate(const QString& fisier, const QString& bazaRelativa)
{
    TPXZipFile zip;
    try {
        zip.Open(fisier, TZipMode::zmRead);
    } catch (const std::exception&) {
        return QStringLiteral("Fișierul nu este o arhivă Vitralo.");
    }
    if (!zip.CheckArchive())
        return QStringLiteral("Arhiva este deteriorată.");
    bool areDate = false;
    int indexBaza = -1;
    for (int i = 0; i < zip.FileCount(); ++i) {
        const QString name = zip.FileName(i);
        if (!NumeSigur(name))
            return QStringLiteral("Arhiva conține un nume nepermis: %1").arg(name);
        if (name.startsWith(QStringLiteral("Date/"), Qt::CaseInsensitive))
            areDate = true;
        if (!bazaRelativa.isEmpty() && name == bazaRelativa)
            indexBaza = i;
    }
    if (!areDate)
        return QStringLiteral("Arhiva nu conține dosarul Date.");
    if (bazaRelativa.isEmpty())
        return {};
    if (indexBaza < 0)
        return QStringLiteral("Arhiva nu conține baza de date %1.").arg(bazaRelativa);
    QTemporaryDir temp;
    if (!temp.isValid())
        return QStringLiteral("Nu se poate crea un dosar temporar.");
    try {
        zip.Extract(indexBaza, temp.path(), false);
    } catch (const std::exception&) {
        return QStringLiteral("Arhiva este deteriorată.");
    }
    if (!BazaIntreaga(QDir(temp.path()).filePath(QFileInfo(bazaRelativa).fileName())))
        return QStringLiteral("Baza de date din arhivă este deteriorată.");
    return {};
}

void RestaureazaArhivaDate(
    const QString& fisier, const QString& dataRoot, const QString& bazaRelativa, const TProgresArhiva& progres)
{
    const QString motiv = VerificaArhivaDate(fisier, bazaRelativa);
    if (!motiv.isEmpty())
        throw Exception(motiv);

    const QDir root(CuSlash(dataRoot));
    const QString marca = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString nou = root.filePath(QStringLiteral(".restaurare-") + marca);
    const QString vechi = root.filePath(QStringLiteral(".inainte-de-restaurare-") + marca);
    struct TCuratare {
        QString Folder;
        ~TCuratare()
        {
            if (!Folder.isEmpty())
                QDir(Folder).removeRecursively();
        }
    } curataNou {nou}, curataVechi {};

    TPXZipFile zip;
    zip.Open(fisier, TZipMode::zmRead);
    if (progres)
        zip.SetPXOnTotalPercentDone([&progres](TPXZipFile&, int percent) { progres(percent); });
    zip.SetPXDoAll(true);
    if (!QDir().mkpath(nou) || !QDir().mkpath(vechi))
        throw Exception(QStringLiteral("Eroare la Dezarhivare!"));
    curataVechi.Folder = vechi;
    zip.PXExtract(nou);
    zip.Close();

    // Swap by renames: every data folder moves aside, the extracted one (or
    // an empty one) takes its place; any failure moves everything back.
    QStringList mutate;
    auto inapoi = [&]() {
        for (const QString& name : mutate) {
            QDir(root.filePath(name)).removeRecursively();
            QDir().rename(QDir(vechi).filePath(name), root.filePath(name));
        }
    };
    for (const QString& name : DosareArhivate()) {
        const QString actual = root.filePath(name);
        if (QFileInfo::exists(actual) && !QDir().rename(actual, QDir(vechi).filePath(name))) {
            inapoi();
            throw Exception(QStringLiteral("Eroare la Dezarhivare!"));
        }
        mutate << name;
        const QString extras = QDir(nou).filePath(name);
        const bool ok = QFileInfo::exists(extras) ? QDir().rename(extras, actual) : QDir().mkpath(actual);
        if (!ok) {
            inapoi();
            throw Exception(QStringLiteral("Eroare la Dezarhivare!"));
        }
    }
}

} // namespace vitralo
