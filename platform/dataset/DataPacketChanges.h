#pragma once

#include <QVariant>
#include <QtGlobal>

#include <vector>

namespace vitralo {

// The records of a data packet as stored: the current data, original versions
// kept by the change log, inserted, modified or deleted records. Most packets
// hold current data only: every status 0 and nothing unchanged.
struct TPacketRows {
    std::vector<std::vector<QVariant>> Values; // per record, the fields kept
    std::vector<quint8> Status; // per record
    // Values of a modified record that its original version holds, in record
    // order; Field is -1 for a field that is not kept (a nested dataset).
    struct TUnchanged {
        size_t Record;
        int Field;
    };
    std::vector<TUnchanged> Unchanged;
};

// A QVariant holding a text or bytes, moved in: a reader makes millions of
// these, and copying into a QVariant would count references twice each.
template <typename T> QVariant VariantOf(T value)
{
    QVariant variant {T()}; // an empty value is copied without a reference count
    static_cast<T*>(variant.data())->swap(value);
    return variant;
}

// Applies the change log to the stored records and gives the table as its
// programs show it: originals replaced by their modified versions (in the
// original's place), deleted records gone, inserted ones kept. `log` holds
// triples (record, original, status), numbered from 1; a modified record
// missing from it takes the original version just before it. A reference out
// of range or forward raises EDatabaseError ("Client-dataset data is damaged").
std::vector<std::vector<QVariant>> MergePacketChanges(TPacketRows rows, const std::vector<quint32>& log);

} // namespace vitralo
