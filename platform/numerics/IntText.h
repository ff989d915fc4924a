#pragma once

#include <QString>

#include <cstdint>

namespace vitralo {

// Integer texts as the original reads them: leading blanks, an optional
// sign, decimal digits or hexadecimal after '$' or "0x"; nothing may follow.
// A value outside the type's range is invalid text, never wrapped.
bool TryStrToInt(const QString& text, int32_t& value);
bool TryStrToInt64(const QString& text, int64_t& value);
// EConvertError "'%s' is not a valid integer value" on bad text.
int32_t StrToInt(const QString& text);
int64_t StrToInt64(const QString& text);
int32_t StrToIntDef(const QString& text, int32_t defaultValue);
int64_t StrToInt64Def(const QString& text, int64_t defaultValue);

QString IntToStr(int64_t value);

} // namespace vitralo
