#pragma once

#include "platform/errors/Exception.h"
#include "platform/files/FileErrorText.h"

namespace vitralo {

// A file that cannot be opened or created; the message names it and why.
class EFileStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFOpenError : public EFileStreamError {
public:
    EFOpenError(const QString& fileName, const QString& reason)
        : EFileStreamError(FileErrorMessage(TFileAction::Open, fileName, reason))
    {
    }
    // After the file's open or read failed.
    explicit EFOpenError(const QFileDevice& file) : EFileStreamError(FileErrorMessage(TFileAction::Open, file)) { }
};

class EFCreateError : public EFileStreamError {
public:
    EFCreateError(const QString& fileName, const QString& reason)
        : EFileStreamError(FileErrorMessage(TFileAction::Create, fileName, reason))
    {
    }
    // After the file's creation, writing or commit failed.
    explicit EFCreateError(const QFileDevice& file) : EFileStreamError(FileErrorMessage(TFileAction::Create, file)) { }
};

} // namespace vitralo
