#pragma once

#include <QString>

#include <stdexcept>

namespace vitralo {

// An expected error (bad input, a damaged file): shown to the user, never sent
// as a crash report.
class EDoNotSendException : public std::runtime_error
{
public:
    explicit EDoNotSendException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace vitralo
