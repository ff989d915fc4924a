#pragma once

#include "datamodel/archive/DiscArhiva.h"
#include "platform/errors/Exception.h"

#include <QString>
#include <QStringList>

namespace vitralo {

// The folders of one restore, all in the data root. "Nou" holds the extracted
// archive and, once the swap is done, whatever is left to delete: it may
// always be deleted. "Vechi" holds the live folders while they are being
// swapped: while it exists, the old data is (partly) in it and it is never
// deleted before the swap or its undo has completed.
struct TDosareRestaurare {
    QString Root;
    QString Nou; // Root + ".restaurare-<mark>"
    QString Vechi; // Root + ".inainte-de-restaurare-<mark>"

    // A new pair under a fresh mark.
    static TDosareRestaurare Noi(const QString& root);
    // The pair of a set-aside folder found in the data root.
    static TDosareRestaurare DinVechi(const QString& root, const QString& vechi);
};

// The live data was set aside and could not be put back; nothing was deleted.
// The message names the folder that holds it.
class ERestaurareNeterminata : public Exception {
public:
    explicit ERestaurareNeterminata(const QString& vechi);
    const QString& Vechi() const { return FVechi; }

private:
    QString FVechi;
};

// Puts each named folder of Nou in place of the live one by renames (an
// empty folder where the archive has none). Either every folder is swapped
// and the old ones are deleted, or none is: a failure undoes the renames
// done so far and raises with the live data as it was; when the undo fails
// too, ERestaurareNeterminata is raised and the next start finishes it.
void SchimbaDosarele(const TDosareRestaurare& dosare, const QStringList& nume, const TDiscArhiva& disc);

// Undoes an unfinished swap: each folder found in Vechi goes back into the
// data root, the new one there moving into Nou. Only when every rename
// succeeded are Vechi and Nou deleted. False when a rename failed.
bool AnuleazaSchimbul(const TDosareRestaurare& dosare, const QStringList& nume, const TDiscArhiva& disc);

// For the start-up, before the data is opened: undoes every swap that a kill
// interrupted, then deletes what restores and backups left behind (extracted
// archives, database copies). Raises ERestaurareNeterminata, deleting
// nothing, when old data could not be put back.
void RecupereazaRestaurareIntrerupta(const QString& root, const QStringList& nume, const TDiscArhiva& disc);

} // namespace vitralo
