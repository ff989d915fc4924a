#include "platform/protect/DPAPI.h"

#include "platform/files/FileErrorText.h"
#include "platform/files/SaveFile.h"
#include "platform/protect/LegacyXorText.h"
#include "platform/protect/MachineProtection.h"

#include <QFile>
#include <QSaveFile>

namespace vitralo {

namespace {

QByteArray ReadWholeFile(const QString& path, bool& exists)
{
    QFile file(path);
    exists = file.exists();
    if (!exists)
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(FileErrorMessage(TFileAction::Open, file));
    return file.readAll();
}

} // namespace

QByteArray TDPAPI::Entropy() { return QByteArray::fromHex("7e21c09b5d3a48f6b02d91ce64a8f35b"); }

QByteArray TDPAPI::EncryptString(const QString& APlainText)
{
    if (APlainText.isEmpty())
        return {};
    return ProtectBytes(APlainText.toUtf8(), Entropy(), MachineSecret());
}

QString TDPAPI::DecryptString(const QByteArray& AEncryptedData)
{
    if (AEncryptedData.isEmpty())
        return {};
    return QString::fromUtf8(UnprotectBytes(AEncryptedData, Entropy(), MachineSecret()));
}

void TDPAPI::EncryptStringToFile(const QString& APlainText, const QString& AFilePath)
{
    const QByteArray data = EncryptString(APlainText);
    QSaveFile file(AFilePath);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(FileErrorMessage(TFileAction::Create, file));
    if (file.write(data) != data.size() || !CommitWhole(file))
        throw Exception(FileErrorMessage(TFileAction::Write, file));
}

QString TDPAPI::DecryptStringFromFile(const QString& AFilePath)
{
    bool exists = false;
    const QByteArray data = ReadWholeFile(AFilePath, exists);
    return DecryptString(data);
}

QString TDPAPI::DecryptStringFromFileCompat(const QString& AFilePath, const QString& AXORKey)
{
    bool exists = false;
    const QByteArray data = ReadWholeFile(AFilePath, exists);
    if (data.isEmpty())
        return {};
    if (IsProtectedBlob(data)) {
        try {
            return DecryptString(data);
        } catch (const EProtectionError&) {
            return {}; // not ours to read: keep the file as it is
        }
    }
    const QString text = XorKeyDecode(data, AXORKey);
    if (!text.isEmpty())
        EncryptStringToFile(text, AFilePath);
    return text;
}

} // namespace vitralo
