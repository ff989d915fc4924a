#pragma once

#include "platform/errors/Exception.h"

namespace vitralo {

// An expected error (bad input, a damaged file): shown to the user, never sent
// as a crash report.
class EDoNotSendException : public Exception {
public:
    using Exception::Exception;
};

} // namespace vitralo
