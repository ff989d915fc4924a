#pragma once

#include "platform/errors/Exception.h"

namespace vitralo {

// A workbook that cannot be read: missing, damaged or too large.
class EWorkbookError : public Exception {
public:
    using Exception::Exception;
};

} // namespace vitralo
