#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <mutex>

namespace vitralo {

// The report file, opened for appending when reporting starts and kept open,
// so that a fatal signal can still write to it without opening anything.
// Appends from several threads never interleave.
class TCrashLog {
public:
    // Creates the file and its folder when missing. A file that cannot be
    // opened leaves the log without one: reports are still shown and sent.
    explicit TCrashLog(const QString& fileName);
    ~TCrashLog();
    TCrashLog(const TCrashLog&) = delete;
    TCrashLog& operator=(const TCrashLog&) = delete;

    const QString& FileName() const { return FFileName; }
    bool IsOpen() const { return FDescriptor >= 0; }
    // For the fatal handlers; -1 when the file could not be opened.
    int Descriptor() const { return FDescriptor; }

    // Appends the text whole; false when it could not be written.
    bool Append(const QByteArray& text);

private:
    QString FFileName;
    int FDescriptor = -1;
    std::mutex FMutex;
};

// Writes all of `size` bytes, going on after interruptions; safe in a signal
// handler. False on an error.
bool WriteAll(int descriptor, const char* data, size_t size);

} // namespace vitralo
