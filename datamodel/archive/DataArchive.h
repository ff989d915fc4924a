#pragma once
// Backup and restore of a shop's data: the data folders of the data root and,
// for the local database, a consistent snapshot of it, in one zip file.
// Neither ever leaves the data or an earlier archive half-written.

#include "datamodel/archive/DiscArhiva.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vitralo {

using TProgresArhiva = std::function<void(int percent)>;

// The archive's file name: ".VL5" appended unless the name ends with it in
// any letter case.
QString NumeArhivaVL5(const QString& ales);

// What a backup takes and where it goes.
struct TSurseArhiva {
    QString DataRoot; // the data root, ending in '/'
    QString BazaLive; // the live SQLite file below the data root; empty for a server database
    QString Snapshot; // its consistent copy, stored under the live file's name; deleted in every case
};

// Zips the data folders ("Date*", "Optimizari*", "ComExecutate*") below the
// data root, leaving out the live database and its "-wal", "-shm" and
// "-journal" companions, and adds the snapshot under the live file's name,
// deleting the snapshot whether or not the archive is made. The archive is written beside `fisier` and renamed over it
// only when complete, so a failure keeps an earlier archive of that name.
void CreeazaArhivaDate(const QString& fisier, const TSurseArhiva& surse, const TProgresArhiva& progres = {});

// Why an archive cannot be restored; empty when it can.
// `bazaRelativa`: the SQLite file's name relative to the data root ("Date/x.db")
// when the program runs on SQLite, else empty.
// Every entry is read to its end: `progres` hears how far.
QString VerificaArhivaDate(const QString& fisier, const QString& bazaRelativa, const TDiscArhiva& disc = TDiscArhiva(),
    const TProgresArhiva& progres = {});

// Replaces the data folders by the archive's: the names and the room on the
// disk checked first, extracted into a folder beside them, the database
// checked, then swapped in by renames; any failure leaves the old data as it
// was and raises. When a failed swap cannot be undone either, raises
// ERestaurareNeterminata with the old data kept whole for the next start.
// The database connection must be closed.
void RestaureazaArhivaDate(const QString& fisier, const QString& dataRoot, const QString& bazaRelativa,
    const TProgresArhiva& progres = {}, const TDiscArhiva& disc = TDiscArhiva());

// At start-up, before the data is opened: undoes a restore's swap that a
// kill interrupted and deletes the leftovers of restores and backups.
// Raises ERestaurareNeterminata when the old data could not be put back.
void RecupereazaRestaurareIntrerupta(const QString& dataRoot, const TDiscArhiva& disc = TDiscArhiva());

// The folders of the data root that an archive holds.
const QStringList& DosareArhivate();

} // namespace vitralo
