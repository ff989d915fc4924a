#include "datamodel/orderfile/FisiereVLR.h"

#include "platform/codepage/CodePage.h"
#include "platform/codepage/Utf16Text.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/files/MappedFile.h"
#include "platform/ui/UserPrompt.h"

#include <QByteArrayView>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>

namespace vitralo {

namespace {

const QString HeaderVLR = QStringLiteral("VitraloRecords 01");

std::function<void(const QString&)>& MesajHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// A cursor over the file's bytes that refuses to read past the end.
class TVLRReader {
public:
    TVLRReader(const QByteArray& data, bool wide) : FData(data), FWide(wide) { }

    qsizetype Left() const { return FData.size() - FPos; }

    // One string, or nothing when its count is negative or beyond the bytes left.
    std::optional<QString> TryString()
    {
        if (Left() < 4)
            return std::nullopt;
        const qint32 count = qFromLittleEndian<qint32>(FData.constData() + FPos);
        const qsizetype bytes = static_cast<qsizetype>(count) * (FWide ? 2 : 1);
        if (count < 0 || bytes > Left() - 4)
            return std::nullopt;
        FPos += 4;
        const char* start = FData.constData() + FPos;
        FPos += bytes;
        return FWide ? FromUtf16LE(QByteArrayView(start, bytes)) : FromAnsi(QByteArrayView(start, bytes));
    }

    QString String(const char* item)
    {
        if (Left() < 4)
            throw EFisierVLRDeteriorat(
                QStringLiteral("Order file is damaged: it ends before the %1.").arg(QLatin1String(item)));
        const qint32 count = qFromLittleEndian<qint32>(FData.constData() + FPos);
        if (count < 0)
            throw EFisierVLRDeteriorat(
                QStringLiteral("Order file is damaged: the %1 has a negative length.").arg(QLatin1String(item)));
        std::optional<QString> text = TryString();
        if (!text)
            throw EFisierVLRDeteriorat(
                QStringLiteral("Order file is damaged: the %1 is longer than the file.").arg(QLatin1String(item)));
        return *text;
    }

    TDateTime Date()
    {
        if (Left() < 8)
            throw EFisierVLRDeteriorat(QStringLiteral("Order file is damaged: it ends before the delivery date."));
        const quint64 bits = qFromLittleEndian<quint64>(FData.constData() + FPos);
        FPos += 8;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            throw EFisierVLRDeteriorat(QStringLiteral("Order file is damaged: the delivery date is not a number."));
        return value;
    }

    // The bytes after those read, where they lie: the piece list of a large
    // file is read from the file's mapping, never copied.
    QByteArray Rest() const { return QByteArray::fromRawData(FData.constData() + FPos, Left()); }

private:
    const QByteArray& FData;
    bool FWide;
    qsizetype FPos = 0;
};

} // namespace

void SetMesajVLRHook(std::function<void(const QString&)> hook) { MesajHook() = std::move(hook); }

void AfiseazaMesajVLR(const QString& text)
{
    if (MesajHook())
        MesajHook()(text);
    else
        ShowMessage(text);
}

bool CitesteFisierVLRDinStream(const QByteArray& data, TFisierVLR& record)
{
    // The header decides the encoding: one byte a character, else UTF-16.
    bool wide = false;
    TVLRReader ansi(data, false);
    if (ansi.TryString() != HeaderVLR) {
        wide = true;
        TVLRReader utf16(data, true);
        if (utf16.TryString() != HeaderVLR) {
            AfiseazaMesajVLR(FormatVLRNecunoscut);
            return false;
        }
    }
    TVLRReader reader(data, wide);
    reader.TryString();
    TFisierVLR read = record;
    read.sCreatDe = reader.String("creator");
    read.sComanda = reader.String("order name");
    read.sTipGeam = reader.String("glass type");
    read.dDataLivrare = reader.Date();
    read.sObs = reader.String("remark");
    if (!record.cds)
        throw EFisierVLRDeteriorat(QStringLiteral("Order file reader: no dataset for the piece list."));
    record.cds->LoadFromBytes(reader.Rest());
    record = read;
    return true;
}

bool CitesteFisierVLR(const QString& fileName, TFisierVLR& record)
{
    try {
        // Mapped, not read: only what the reader touches is read, and a FIFO
        // or a device in the folder is refused instead of blocking.
        const TMappedFile file(fileName);
        return CitesteFisierVLRDinStream(file.Bytes(), record);
    } catch (const Exception& error) {
        throw EFisierVLRDeteriorat(error.Message() + QStringLiteral("\r\n\r\n") + fileName);
    }
}

} // namespace vitralo
