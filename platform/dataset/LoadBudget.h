#pragma once

#include "platform/dataset/DataSetError.h"

#include <QString>
#include <QVariant>

#include <algorithm>

namespace vitralo {

// The memory a load of client-dataset data may take: a fixed allowance plus a
// multiple of the data's size, never more than a fixed cap. A record of Null
// values costs a few bits in a file but a QVariant each in memory, so a small
// file could otherwise ask for gigabytes. Readers take what the records and
// values they make will hold; beyond the budget the data counts as damaged.
class TLoadBudget {
public:
    static constexpr qint64 BytesPerDataByte = 32;
    static constexpr qint64 Allowance = qint64(64) << 20; // 64 MiB
    static constexpr qint64 Cap = qint64(1) << 30; // 1 GiB

    // What one record of `fields` values holds: its values, the stored
    // record, its places in the record lists.
    static constexpr qint64 RecordCost(qint64 fields) { return 96 + fields * static_cast<qint64>(sizeof(QVariant)); }
    // The heap block of a text of `units` UTF-16 units, or of `bytes` bytes.
    static constexpr qint64 TextCost(qint64 units) { return 32 + 2 * units; }
    static constexpr qint64 BytesCost(qint64 bytes) { return 32 + bytes; }

    explicit TLoadBudget(qint64 dataSize)
        : FLeft(std::min(Cap, Allowance + BytesPerDataByte * std::max<qint64>(dataSize, 0)))
    {
    }

    // Takes `bytes`; raises "Client-dataset data is damaged: ..." beyond the budget.
    void Take(qint64 bytes)
    {
        if (bytes > FLeft)
            Exceeded();
        FLeft -= bytes;
    }
    // `count` records of `fields` values each; no overflow for any count.
    void TakeRecords(qint64 count, qint64 fields)
    {
        const qint64 each = RecordCost(fields);
        if (count > FLeft / each)
            Exceeded();
        FLeft -= count * each;
    }

private:
    [[noreturn]] static void Exceeded()
    {
        throw EDatabaseError(QStringLiteral("Client-dataset data is damaged: it would take more memory than "
                                            "a file of its size can hold"));
    }

    qint64 FLeft;
};

} // namespace vitralo
