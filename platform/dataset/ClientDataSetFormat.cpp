#include "platform/dataset/ClientDataSetFormat.h"

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/LegacyDataPacket.h"
#include "platform/files/MappedFile.h"

#include <new>

namespace vitralo {

namespace {

// Enough of the start of a file to tell the three forms apart.
constexpr qint64 startSize = 64;

[[noreturn]] void NotAPacket()
{
    throw EDatabaseError(QStringLiteral("Client-dataset data is damaged: not a client-dataset file"));
}

bool IsKnownStart(const QByteArray& start)
{
    return IsBinaryDataPacket(start) || IsLegacyDataPacket(start) || IsXmlDataPacket(start);
}

TDataPacket ReadKnownPacket(const QByteArray& data)
{
    if (IsBinaryDataPacket(data))
        return ReadBinaryDataPacket(data);
    if (IsLegacyDataPacket(data))
        return ReadLegacyDataPacket(data);
    if (IsXmlDataPacket(data.left(startSize)))
        return ReadXmlDataPacket(data);
    NotAPacket();
}

} // namespace

QByteArray WriteDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record)
{
    return WriteBinaryDataPacket(fields, indexes, recordCount, record);
}

void WriteDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record, const TPacketSink& sink)
{
    WriteBinaryDataPacket(fields, indexes, recordCount, record, sink);
}

TDataPacket ReadDataPacket(const QByteArray& data)
{
    try {
        return ReadKnownPacket(data);
    } catch (const std::bad_alloc&) {
        // The readers keep within what the data can hold; this is the machine
        // running out before that bound.
        throw EDatabaseError(QStringLiteral("Client-dataset data is damaged: there is not enough memory to load it"));
    }
}

TDataPacket ReadDataPacketFile(const QString& fileName)
{
    try {
        const TMappedFile file(fileName);
        // Values are copied out of the mapping as they are read.
        if (!IsKnownStart(file.Bytes().left(startSize)))
            NotAPacket();
        return ReadDataPacket(file.Bytes());
    } catch (const EFileReadError& error) {
        throw EDatabaseError(error.Message());
    }
}

} // namespace vitralo
