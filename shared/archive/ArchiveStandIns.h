#pragma once

// TODO(merge): private stand-ins for the shared file routines with retries, the
// checksum, the date-time helpers and the injectable clock; replaced by the real
// ones once they land.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

namespace vitralo::archive_standin {

using TDateTime = double; // days since 1899-12-30, local time

TDateTime DateTimeFromQt(const QDateTime& value);
QDateTime DateTimeToQt(TDateTime value);
TDateTime Now();

// Deletes a file; a missing file is no error; a file that stays raises.
void DeleteFileOrRaise(const QString& fileName);
// Writes (or appends) a text as UTF-8, up to four attempts one second apart.
void WriteTextFileRetry(const QString& text, const QString& fileName, bool append, int sizeCap);
// The file's text (UTF-8, byte-order mark kept); empty for a missing file unless it must exist.
QString ReadTextFile(const QString& fileName, bool mustExist);

std::uint32_t XorShiftChecksum(const void* data, std::size_t length);

// Waits between retries; tests replace it so that they run fast.
void RetrySleep(int milliseconds);
void SetRetrySleepForTests(std::function<void(int)> sleeper);

} // namespace vitralo::archive_standin
