#include "platform/numerics/IntText.h"

#include "platform/numerics/NumericErrors.h"

#include <limits>

namespace vitralo {

namespace {

bool ParseInt64(const QString& text, int64_t minimum, int64_t maximum, int64_t& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return false;
    // Magnitude in unsigned arithmetic, so that the minimum itself fits.
    const uint64_t limit = negative ? uint64_t(maximum) + uint64_t(-(minimum + maximum)) : uint64_t(maximum);
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0)
            return false;
        if (magnitude > (limit - uint64_t(d)) / uint64_t(base))
            return false;
        magnitude = magnitude * uint64_t(base) + uint64_t(d);
    }
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

QString InvalidInteger(const QString& text) { return QStringLiteral("'%1' is not a valid integer value").arg(text); }

} // namespace

bool TryStrToInt64(const QString& text, int64_t& value)
{
    return ParseInt64(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), value);
}

bool TryStrToInt(const QString& text, int32_t& value)
{
    int64_t wide = 0;
    if (!ParseInt64(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), wide))
        return false;
    value = static_cast<int32_t>(wide);
    return true;
}

int32_t StrToInt(const QString& text)
{
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(InvalidInteger(text));
    return value;
}

int64_t StrToInt64(const QString& text)
{
    int64_t value = 0;
    if (!TryStrToInt64(text, value))
        throw EConvertError(InvalidInteger(text));
    return value;
}

int32_t StrToIntDef(const QString& text, int32_t defaultValue)
{
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

int64_t StrToInt64Def(const QString& text, int64_t defaultValue)
{
    int64_t value = 0;
    return TryStrToInt64(text, value) ? value : defaultValue;
}

QString IntToStr(int64_t value) { return QString::number(value); }

} // namespace vitralo
