#pragma once

#include <QString>

#include <stdexcept>

namespace vitralo {

// The base of the system's failures: a text for the user, kept as QString so
// that Romanian letters survive; what() gives it in UTF-8.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) { }
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

} // namespace vitralo
