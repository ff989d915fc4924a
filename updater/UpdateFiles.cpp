#include "updater/UpdateFiles.h"

#include "platform/files/FileErrorText.h"
#include "updater/UpdateError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vitralo {

void TSumaControl::Adauga(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<uint16_t>(static_cast<unsigned char>(data[i]));
        FSuma ^= FOctetImpar ? static_cast<uint16_t>(byte << 8) : byte;
        FOctetImpar = !FOctetImpar;
    }
}

uint16_t SumaControlFisier(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EUpdateError(FileErrorMessage(TFileAction::Open, file));
    TSumaControl suma;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            throw EUpdateError(FileErrorMessage(TFileAction::Read, file));
        suma.Adauga(chunk);
    }
    return suma.Valoare();
}

QString CodificaSpatiiURL(const QString& text)
{
    QString result = text;
    return result.replace(' ', "%20");
}

void GolesteFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkpath(folder);
    // Links are removed themselves, never followed.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        QFile::remove(dir.filePath(name));
}

QString CaleInstalator(const QString& updatesFolder, const QString& fileName)
{
    const bool unsafe = fileName.isEmpty() || fileName == "." || fileName == ".." || fileName.contains('/') ||
        fileName.contains('\\') || fileName.contains(':') || fileName.contains(QChar(0));
    if (unsafe)
        throw EUpdateError(QString("The update names an unsafe installer file: \"%1\".").arg(fileName));
    return QDir(updatesFolder).filePath(fileName);
}

} // namespace vitralo
