#pragma once

#include "platform/errors/Exception.h"

#include <QString>

namespace vitralo {

// Failure of a dataset operation; the message is the text shown to the user.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(const QString& message) : Exception(message) { }
};

// A post refused because a unique key already exists. Engines raise it (or
// report it through TDataSet::IsKeyViolation) so that the one posting routine
// can show the same text for every engine.
class EKeyViolation : public EDatabaseError {
public:
    EKeyViolation() : EDatabaseError(QStringLiteral("Key violation.")) { }
    explicit EKeyViolation(const QString& message) : EDatabaseError(message) { }
};

// The message of any exception as a QString.
inline QString ExceptionMessage(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const Exception*>(&error))
        return failure->Message();
    return QString::fromUtf8(error.what());
}

} // namespace vitralo
