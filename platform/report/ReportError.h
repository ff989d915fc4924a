#pragma once
// Failures of loading, preparing and exporting reports: expected errors with
// a text for the user.
#include "platform/errors/Exceptions.h"

namespace vitralo {

class EReportError : public EDoNotSendException {
public:
    using EDoNotSendException::EDoNotSendException;
};

} // namespace vitralo
