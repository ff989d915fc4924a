#pragma once

#include "platform/dataset/Field.h"
#include "platform/dataset/IndexDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

#include <functional>
#include <vector>

namespace vitralo {

// A client-dataset file: the data packet of the original platform, binary
// (what we write) or XML, or our earlier format (docs/client-dataset-format.md).
struct TDataPacket {
    TFieldDefs Fields;
    std::vector<TIndexDef> Indexes;
    std::vector<std::vector<QVariant>> Records; // values in stored form (FieldValue.h)
};

// Writes a binary data packet; `record(i)` gives record i of `recordCount`,
// one value per field. Raises EDatabaseError for what the format cannot hold
// (a field name of more than 255 bytes, a text longer than its field allows).
QByteArray WriteDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record);
// The same bytes handed to `sink` in pieces as they are written, in order.
using TPacketSink = std::function<void(QByteArrayView)>;
void WriteDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record, const TPacketSink& sink);

// Reads a packet of any of the three forms, told apart by their start, with
// its change log merged. Every count and length is checked against the bytes
// left, so damaged data raises EDatabaseError ("Client-dataset data is
// damaged: ...") and never allocates beyond the size of the data.
TDataPacket ReadDataPacket(const QByteArray& data);

// Reads the packet of a file. The header is checked before anything else is
// read, and the file is mapped rather than copied: only the bytes the packet
// declares are touched, so a large file that is no packet is refused at once.
// Raises EDatabaseError for a missing, unreadable or damaged file.
TDataPacket ReadDataPacketFile(const QString& fileName);

} // namespace vitralo
