#pragma once
// The words every file error of the program reaches the user in: what could
// not be done to which file, and why, in Romanian. The reason comes from the
// state of the file system (a missing folder, a folder in the file's place,
// no right to write) and, where the caller has it, from the system's error
// number; never the system's or Qt's English text.
#include <QFileDevice>
#include <QString>

namespace vitralo {

// What was being done to the file.
enum class TFileAction {
    Open, // opened to be read
    Read, // read after it was opened
    Create, // created or replaced
    Write, // written after it was created
    Delete,
    CreateFolder,
};

// A short reason for a system error number (errno), e.g. "folderul nu exista".
QString SystemErrorReason(int systemError);

// What the file system as it stands shows against `action` on `fileName`
// (a missing folder, a folder in the file's place, no right, a full or
// read-only disk); empty when it shows nothing wrong.
QString FileStateReason(const QString& fileName, TFileAction action);

// Why `action` failed on `fileName`, found from the file system as it is now;
// `error` (Qt's category of the failure) and `systemError` (0 when unknown)
// name what the file system does not show.
QString FileErrorReason(const QString& fileName, TFileAction action,
    QFileDevice::FileError error = QFileDevice::UnspecifiedError, int systemError = 0);
// The same for a file object whose open, read, write or commit failed.
QString FileErrorReason(const QFileDevice& file, TFileAction action);

// "Fisierul "<name>" nu poate fi deschis: <reason>." and the like.
QString FileErrorMessage(TFileAction action, const QString& fileName, const QString& reason);
// The message for a file object whose operation failed.
QString FileErrorMessage(TFileAction action, const QFileDevice& file);

} // namespace vitralo
