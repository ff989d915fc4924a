#include "shared/archive/ArchiveStandIns.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cmath>
#include <stdexcept>

namespace vitralo::archive_standin {

namespace {
const QDate kDelphiEpoch(1899, 12, 30);

std::function<void(int)>& Sleeper()
{
    static std::function<void(int)> sleeper;
    return sleeper;
}
} // namespace

TDateTime DateTimeFromQt(const QDateTime& value)
{
    const QDateTime local = value.toLocalTime();
    const double days = static_cast<double>(kDelphiEpoch.daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DateTimeToQt(TDateTime value)
{
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    const QDate date = kDelphiEpoch.addDays(static_cast<qint64>(whole));
    const QTime time = QTime::fromMSecsSinceStartOfDay(
        static_cast<int>(std::min(std::llround(fraction * 86400000.0), 86399999LL)));
    return QDateTime(date, time);
}

TDateTime Now() { return DateTimeFromQt(QDateTime::currentDateTime()); }

void DeleteFileOrRaise(const QString& fileName)
{
    QFile file(fileName);
    if (file.remove() || !QFileInfo::exists(fileName))
        return;
    file.setPermissions(file.permissions() | QFile::WriteOwner);
    if (file.remove())
        return;
    throw std::runtime_error(QStringLiteral("File '%1' can not be deleted.\r\nError code %2")
                                 .arg(QFileInfo(fileName).fileName())
                                 .arg(static_cast<uint>(file.error()))
                                 .toStdString());
}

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
            throw std::runtime_error(("Cannot create file \"" + fileName + "\". " + file.errorString()).toStdString());
        RetrySleep(1000);
    }
}

QString ReadTextFile(const QString& fileName, bool mustExist)
{
    QFile file(fileName);
    if (!mustExist && !file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Cannot open file \"" + fileName + "\". " + file.errorString()).toStdString());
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

void RetrySleep(int milliseconds)
{
    if (Sleeper())
        Sleeper()(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void SetRetrySleepForTests(std::function<void(int)> sleeper) { Sleeper() = std::move(sleeper); }

} // namespace vitralo::archive_standin
