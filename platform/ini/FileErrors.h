#pragma once

#include "platform/errors/Exception.h"

namespace vitralo {

// A file that cannot be opened or created; the message names it and why.
class EFileStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFOpenError : public EFileStreamError {
public:
    EFOpenError(const QString& fileName, const QString& reason)
        : EFileStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason))
    {
    }
};

class EFCreateError : public EFileStreamError {
public:
    EFCreateError(const QString& fileName, const QString& reason)
        : EFileStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason))
    {
    }
};

} // namespace vitralo
