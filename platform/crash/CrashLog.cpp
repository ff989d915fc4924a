#include "platform/crash/CrashLog.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vitralo {

TCrashLog::TCrashLog(const QString& fileName) : FFileName(fileName)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    FDescriptor = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

TCrashLog::~TCrashLog()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
}

bool TCrashLog::Append(const QByteArray& text)
{
    const std::lock_guard lock(FMutex);
    return FDescriptor >= 0 && WriteAll(FDescriptor, text.constData(), static_cast<size_t>(text.size()));
}

bool WriteAll(int descriptor, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace vitralo
