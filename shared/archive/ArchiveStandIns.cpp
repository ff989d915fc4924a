#include "shared/archive/ArchiveStandIns.h"

#include "platform/clock/Clock.h"
#include "platform/numerics/Exception.h"

#include <QFile>

namespace vitralo::archive_standin {

void WriteTextFileRetry(const QString& text, const QString& fileName, bool append, int sizeCap)
{
    for (int attempt = 0;; ++attempt) {
        QFile file(fileName);
        if (append && sizeCap > 0 && file.size() > sizeCap)
            append = false;
        const QIODevice::OpenMode mode =
            append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
        if (file.open(mode)) {
            file.write(text.toUtf8());
            return;
        }
        if (attempt >= 3)
            throw Exception("Cannot create file \"" + fileName + "\". " + file.errorString());
        CurrentClock().Sleep(1000);
    }
}

QString ReadTextFile(const QString& fileName, bool mustExist)
{
    QFile file(fileName);
    if (!mustExist && !file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot open file \"" + fileName + "\". " + file.errorString());
    return QString::fromUtf8(file.readAll());
}

std::uint32_t XorShiftChecksum(const void* data, std::size_t length)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t h = 0;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const std::uint32_t word = std::uint32_t(bytes[i]) | std::uint32_t(bytes[i + 1]) << 8 |
                                   std::uint32_t(bytes[i + 2]) << 16 | std::uint32_t(bytes[i + 3]) << 24;
        h = (h ^ word) >> 1;
    }
    for (; i < length; ++i)
        h ^= bytes[i];
    return h;
}

} // namespace vitralo::archive_standin
