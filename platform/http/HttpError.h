#pragma once

#include "platform/errors/Exception.h"

namespace vitralo {

// An HTTP request that failed: refused, timed out, cancelled or answered
// outside 2xx. The text says which, readably.
class EHttpError : public Exception {
public:
    using Exception::Exception;
};

} // namespace vitralo
