#include "platform/dataset/DataPacketChanges.h"

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"

#include <algorithm>

namespace vitralo {

namespace {

[[noreturn]] void Damaged(const QString& what)
{
    throw EDatabaseError(QStringLiteral("Client-dataset data is damaged: %1").arg(what));
}

} // namespace

std::vector<std::vector<QVariant>> MergePacketChanges(TPacketRows rows, const std::vector<quint32>& log)
{
    const size_t count = rows.Values.size();
    if (log.empty() && rows.Unchanged.empty() &&
        std::all_of(rows.Status.begin(), rows.Status.end(), [](quint8 status) { return status == 0; }))
        return std::move(rows.Values); // current data only: nothing to merge

    constexpr size_t none = static_cast<size_t>(-1);
    std::vector<size_t> original(count, none);
    if (log.size() % 3 != 0)
        Damaged(QStringLiteral("change log of %1 numbers").arg(log.size()));
    for (size_t i = 0; i + 2 < log.size(); i += 3) {
        const quint32 record = log[i];
        const quint32 before = log[i + 1];
        if (record == 0 || record > count || before > count)
            Damaged(QStringLiteral("change log names record %1 of %2").arg(std::max(record, before)).arg(count));
        // An original is always stored before the versions made from it.
        if (before != 0 && before >= record)
            Damaged(QStringLiteral("change log entry %1 refers forward").arg(i / 3 + 1));
        if (before != 0)
            original[record - 1] = before - 1;
    }
    for (size_t i = 1; i < count; ++i)
        if (original[i] == none && (rows.Status[i] & packet::StatusModified) &&
            (rows.Status[i - 1] & packet::StatusOriginal))
            original[i] = i - 1;

    // Values left unchanged come from the original, itself already complete:
    // originals come before their versions, and the list is in record order.
    for (const TPacketRows::TUnchanged& unchanged : rows.Unchanged) {
        const size_t from = original[unchanged.Record];
        if (from == none)
            Damaged(QStringLiteral("record %1 keeps values of no original").arg(unchanged.Record + 1));
        if (unchanged.Field >= 0) {
            const auto field = static_cast<size_t>(unchanged.Field);
            rows.Values[unchanged.Record][field] = rows.Values[from][field];
        }
    }
    std::vector<bool> superseded(count, false);
    std::vector<size_t> place(count);
    for (size_t i = 0; i < count; ++i) {
        place[i] = i;
        const size_t from = original[i];
        if (from == none)
            continue;
        superseded[from] = true;
        place[i] = place[from];
    }

    std::vector<size_t> kept;
    for (size_t i = 0; i < count; ++i)
        if (!superseded[i] && !(rows.Status[i] & (packet::StatusOriginal | packet::StatusDeleted)))
            kept.push_back(i);
    std::stable_sort(kept.begin(), kept.end(), [&](size_t a, size_t b) { return place[a] < place[b]; });
    std::vector<std::vector<QVariant>> records;
    records.reserve(kept.size());
    for (size_t i : kept)
        records.push_back(std::move(rows.Values[i]));
    return records;
}

} // namespace vitralo
