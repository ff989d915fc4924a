#pragma once

#include <QVariant>
#include <QtGlobal>

#include <vector>

namespace vitralo {

// One record of a data packet as stored: the current data, an original
// version kept by the change log, an inserted, modified or deleted record.
struct TPacketRow {
    quint8 Status = 0;
    std::vector<QVariant> Values;
    std::vector<bool> Unchanged; // per field: take the value of the original version
};

// Applies the change log to the stored records and gives the table as its
// programs show it: originals replaced by their modified versions (in the
// original's place), deleted records gone, inserted ones kept. `log` holds
// triples (record, original, status), numbered from 1; a modified record
// missing from it takes the original version just before it. A reference out
// of range or forward raises EDatabaseError ("Client-dataset data is damaged").
std::vector<std::vector<QVariant>> MergePacketChanges(std::vector<TPacketRow> rows, const std::vector<quint32>& log);

} // namespace vitralo
