#pragma once

#include "platform/errors/Exception.h"

namespace vitralo {

// Failures of the number helpers, carrying the texts the system shows.
class ENumericError : public Exception {
public:
    using Exception::Exception;
};

// A text that is not a number.
class EConvertError : public ENumericError {
public:
    using ENumericError::ENumericError;
};

// An argument outside the range a routine accepts.
class ERangeError : public ENumericError {
public:
    using ENumericError::ENumericError;
};

// Integer division or modulus by zero.
class EDivByZero : public ENumericError {
public:
    EDivByZero() : ENumericError(QStringLiteral("Division by zero")) { }
};

// An integer result that does not fit its type.
class EIntOverflow : public ENumericError {
public:
    EIntOverflow() : ENumericError(QStringLiteral("Integer overflow")) { }
};

// A float that cannot become an integer (NaN, infinity, out of range).
class EInvalidOp : public ENumericError {
public:
    EInvalidOp() : ENumericError(QStringLiteral("Invalid floating point operation")) { }
};

} // namespace vitralo
