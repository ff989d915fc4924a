#include "platform/protect/LegacyXorText.h"

#include "platform/errors/Exception.h"
#include "platform/files/FileErrorText.h"

#include <QFile>

namespace vitralo {

QString XorKeyDecode(const QByteArray& bytes, const QString& key)
{
    if (bytes.isEmpty() || key.isEmpty())
        return {};
    QString text;
    text.reserve(bytes.size() / 2);
    auto keyByte = [&key](qsizetype i) {
        const char16_t code = key[i % key.size()].unicode();
        return static_cast<quint8>(code < 256 ? code : '?');
    };
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const quint8 high = static_cast<quint8>(bytes[i]) ^ keyByte(i);
        const quint8 low = static_cast<quint8>(bytes[i + 1]) ^ keyByte(i + 1);
        text += QChar(static_cast<char16_t>(high * 256 + low));
    }
    return text;
}

QString XorKeyDecodeFile(const QString& fileName, const QString& key)
{
    QFile file(fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(FileErrorMessage(TFileAction::Open, file));
    return XorKeyDecode(file.readAll(), key);
}

} // namespace vitralo
