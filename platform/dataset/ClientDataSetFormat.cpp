#include "platform/dataset/ClientDataSetFormat.h"

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/LegacyDataPacket.h"

#include <QFile>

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

// Unmaps the file's bytes when reading ends, however it ends.
class TMappedFile {
public:
    TMappedFile(QFile& file, uchar* data) : FFile(file), FData(data) { }
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    ~TMappedFile() { FFile.unmap(FData); }

private:
    QFile& FFile;
    uchar* FData;
};

} // namespace

QByteArray WriteDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record)
{
    return WriteBinaryDataPacket(fields, indexes, recordCount, record);
}

TDataPacket ReadDataPacket(const QByteArray& data)
{
    if (IsBinaryDataPacket(data))
        return ReadBinaryDataPacket(data);
    if (IsLegacyDataPacket(data))
        return ReadLegacyDataPacket(data);
    if (IsXmlDataPacket(data.left(startSize)))
        return ReadXmlDataPacket(data);
    NotAPacket();
}

TDataPacket ReadDataPacketFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    if (!IsKnownStart(file.peek(startSize)))
        NotAPacket();
    const qint64 size = file.size();
    if (uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
        const TMappedFile unmap(file, mapped);
        // Values are copied out of the mapping as they are read.
        return ReadDataPacket(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size));
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EDatabaseError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    return ReadDataPacket(data);
}

} // namespace vitralo
