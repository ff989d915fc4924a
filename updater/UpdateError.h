#pragma once

#include <QString>

#include <stdexcept>

namespace vitralo {

// A failure of the update program, carrying the text shown to the user.
class EUpdateError : public std::runtime_error {
public:
    explicit EUpdateError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// The text of any exception, as the message memo shows it.
QString ExceptionText(const std::exception& error);

}  // namespace vitralo
