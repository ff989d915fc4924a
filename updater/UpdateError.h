#pragma once

#include "platform/errors/Exception.h"

#include <QString>

namespace vitralo {

// A failure of the update program, carrying the text shown to the user.
class EUpdateError : public Exception {
public:
    using Exception::Exception;
};

// The text of any exception, as the message memo shows it.
QString ExceptionText(const std::exception& error);

} // namespace vitralo
