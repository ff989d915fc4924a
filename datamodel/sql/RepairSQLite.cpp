// Repair of a damaged local database: its dump read by the sqlite3 tool into
// a new file that takes the damaged one's place.
#include "datamodel/sql/DateGeamSQL.h"

#include "platform/files/SaveFile.h"
#include "platform/ui/Shell.h"
#include "shared/product/DataFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vitralo {

namespace {

const QStringList JournalSuffixes = {
    QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// The first value a statement gives on the file; invalid when the file cannot be read.
QVariant ProbeValue(const QString& path, const QString& sql)
{
    try {
        TSqlConnection probe;
        probe.ProviderName = SqlProviderSQLite;
        probe.Database = path;
        probe.Connect();
        return probe.ExecScalar(sql);
    } catch (const std::exception&) {
        return {};
    }
}

bool DatabaseIsSound(const QString& path)
{
    return ProbeValue(path, QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
}

bool OpensWithTables(const QString& path)
{
    return ProbeValue(path, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).toInt() > 0;
}

// Moves a database file with its journal files; false when one cannot be moved.
bool MoveDatabase(const QString& from, const QString& to)
{
    for (const QString& suffix : JournalSuffixes) {
        if (!QFileInfo::exists(from + suffix))
            continue;
        QFile::remove(to + suffix);
        if (!QFile::rename(from + suffix, to + suffix))
            return false;
    }
    return true;
}

} // namespace

bool TDateGeamSQL::ReparaBazaSQLite()
{
    const QString folder = DataDir5();
    const QString database = folder + QStringLiteral("vitralo.sqlite");
    const QString oldDatabase = folder + QStringLiteral("old_vitralo.sqlite");
    const QString newDatabase = folder + QStringLiteral("new_vitralo.sqlite");
    const QString script = folder + QStringLiteral("repair.sh");

    ucVL.Disconnect();
    // A sound file is never swapped for its dump.
    if (!QFileInfo::exists(database) || DatabaseIsSound(database))
        return false;
    for (const QString& path : {oldDatabase, newDatabase})
        for (const QString& suffix : JournalSuffixes)
            if (QFileInfo::exists(path + suffix) && !QFile::remove(path + suffix))
                return false;

    QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        tool = QStringLiteral("/usr/bin/sqlite3");
    const QString quoted = QLatin1Char('"') + tool + QLatin1Char('"');
    QSaveFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((quoted + QStringLiteral(" vitralo.sqlite .dump|") + quoted + QStringLiteral(" new_vitralo.sqlite\n"))
                   .toLocal8Bit());
    if (!CommitWhole(file))
        return false;
    Shell().RunAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("repair.sh")}, folder);

    if (!OpensWithTables(newDatabase)) {
        for (const QString& suffix : JournalSuffixes)
            QFile::remove(newDatabase + suffix);
        return false;
    }
    if (!MoveDatabase(database, oldDatabase))
        return false;
    if (!MoveDatabase(newDatabase, database)) {
        MoveDatabase(oldDatabase, database);
        return false;
    }
    QFile::remove(script);
    return true;
}

} // namespace vitralo
