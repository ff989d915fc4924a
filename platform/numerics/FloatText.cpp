#include "platform/numerics/FloatText.h"

#include "platform/numerics/DecimalExpansion.h"
#include "platform/numerics/NumericErrors.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

namespace vitralo {

namespace {

constexpr int kGeneralPrecision = 15;

QString DigitsText(const std::string& digits, size_t from, size_t count)
{
    QString text;
    for (size_t i = from; i < from + count; ++i)
        text.append(QLatin1Char(i < digits.size() ? digits[i] : '0'));
    return text;
}

// ---- patterns ---------------------------------------------------------

struct TPatternSection {
    QString text;
    int integerPlaceholders = 0; // placeholders before the decimal point
    int fractionPlaceholders = 0; // after it
    int firstZero = -1; // index of the first '0' placeholder, -1 none
    int lastZero = -1; // index of the last '0' placeholder
    bool thousands = false;
    bool scientific = false;
    bool exponentSignAlways = false;
    int exponentDigits = 0;
};

QStringList SplitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

TPatternSection Analyse(const QString& text)
{
    TPatternSection section;
    section.text = text;
    int placeholders = 0;
    int decimalIndex = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype close = text.indexOf(c, i + 1);
            i = close < 0 ? text.size() : close;
        } else if (c == u'0' || c == u'#') {
            if (c == u'0') {
                if (section.firstZero < 0)
                    section.firstZero = placeholders;
                section.lastZero = placeholders;
            }
            ++placeholders;
        } else if (c == u'.') {
            if (decimalIndex < 0)
                decimalIndex = placeholders;
        } else if (c == u',') {
            section.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < text.size() &&
            (text.at(i + 1) == u'+' || text.at(i + 1) == u'-') && !section.scientific) {
            section.scientific = true;
            section.exponentSignAlways = text.at(i + 1) == u'+';
            qsizetype j = i + 2;
            while (j < text.size() && text.at(j) == u'0') {
                ++section.exponentDigits;
                ++j;
            }
            i = j - 1;
        }
    }
    if (decimalIndex < 0)
        decimalIndex = placeholders;
    section.integerPlaceholders = decimalIndex;
    section.fractionPlaceholders = placeholders - decimalIndex;
    return section;
}

// The number, already rounded, split into what the placeholders print.
struct TPlacedNumber {
    QString integerDigits; // padded with the zeros the pattern asks for
    QString fractionDigits;
    QString exponentText;
};

TPlacedNumber Place(const TPatternSection& section, TDecimalExpansion number)
{
    TPlacedNumber placed;
    const int minimumFraction =
        section.lastZero >= section.integerPlaceholders ? section.lastZero - section.integerPlaceholders + 1 : 0;
    const int minimumInteger = section.firstZero >= 0 && section.firstZero < section.integerPlaceholders
        ? section.integerPlaceholders - section.firstZero
        : 0;

    int integerCount = 0;
    if (section.scientific) {
        const int total = section.integerPlaceholders + section.fractionPlaceholders;
        number.RoundToSignificant(total > 0 ? total : 1);
        const int shown = section.integerPlaceholders > 0 ? section.integerPlaceholders : 0;
        int exponent = number.IsZero() ? 0 : number.exponent - shown;
        integerCount = shown;
        placed.integerDigits = DigitsText(number.digits, 0, static_cast<size_t>(integerCount));
        placed.fractionDigits = number.digits.size() > size_t(integerCount)
            ? DigitsText(number.digits, size_t(integerCount), number.digits.size() - size_t(integerCount))
            : QString();
        QString digits = QString::number(std::abs(exponent));
        while (digits.size() < section.exponentDigits)
            digits.prepend(u'0');
        placed.exponentText = (exponent < 0                        ? QStringLiteral("-")
                                      : section.exponentSignAlways ? QStringLiteral("+")
                                                                   : QString()) +
            digits;
    } else {
        number.RoundToDecimals(section.fractionPlaceholders);
        integerCount = number.IsZero() ? 0 : std::max(number.exponent, 0);
        placed.integerDigits = DigitsText(number.digits, 0, static_cast<size_t>(integerCount));
        if (!number.IsZero() && number.exponent < 0)
            placed.fractionDigits = QString(-number.exponent, u'0');
        if (number.digits.size() > size_t(integerCount))
            placed.fractionDigits +=
                DigitsText(number.digits, size_t(integerCount), number.digits.size() - size_t(integerCount));
    }
    // Leading zeros of the integer part are not digits; the pattern's zeros are.
    while (placed.integerDigits.startsWith(u'0'))
        placed.integerDigits.remove(0, 1);
    while (placed.integerDigits.size() < minimumInteger)
        placed.integerDigits.prepend(u'0');
    while (placed.fractionDigits.size() < minimumFraction)
        placed.fractionDigits.append(u'0');
    if (placed.fractionDigits.size() > section.fractionPlaceholders)
        placed.fractionDigits.truncate(section.fractionPlaceholders);
    return placed;
}

QString Render(const TPatternSection& section, const TPlacedNumber& placed, bool minus, const TFormatSettings& settings)
{
    QString out;
    if (minus)
        out.append(u'-');
    const QString& digits = placed.integerDigits;
    const int length = static_cast<int>(digits.size());
    const int integerSlots = section.integerPlaceholders;

    // Digit at position p from the right (0 = units), followed by a separator
    // when a thousands group ends there.
    auto emitIntegerDigit = [&](int position) {
        out.append(digits.at(length - 1 - position));
        if (section.thousands && position > 0 && position % 3 == 0)
            out.append(settings.ThousandSeparator);
    };
    auto emitExcess = [&]() {
        for (int position = length - 1; position >= integerSlots; --position)
            emitIntegerDigit(position);
    };

    int placeholder = 0;
    bool pointDone = false;
    if (integerSlots == 0 && !section.text.contains(u'.'))
        emitExcess();
    const QString& text = section.text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype close = text.indexOf(c, i + 1);
            out.append(text.mid(i + 1, (close < 0 ? text.size() : close) - i - 1));
            i = close < 0 ? text.size() : close;
        } else if (c == u'0' || c == u'#') {
            if (placeholder < integerSlots) {
                if (placeholder == 0)
                    emitExcess();
                const int position = integerSlots - 1 - placeholder;
                if (position < length)
                    emitIntegerDigit(position);
            } else {
                const int index = placeholder - integerSlots;
                if (index < placed.fractionDigits.size())
                    out.append(placed.fractionDigits.at(index));
            }
            ++placeholder;
        } else if (c == u'.') {
            if (!pointDone) {
                pointDone = true;
                if (integerSlots == 0)
                    emitExcess();
                if (!placed.fractionDigits.isEmpty())
                    out.append(settings.DecimalSeparator);
            }
        } else if (c == u',') {
            // only switches thousands on
        } else if (section.scientific && (c == u'E' || c == u'e') && i + 1 < text.size() &&
            (text.at(i + 1) == u'+' || text.at(i + 1) == u'-')) {
            out.append(c);
            out.append(placed.exponentText);
            i += 1;
            while (i + 1 < text.size() && text.at(i + 1) == u'0')
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

bool RoundsToZero(const TPatternSection& section, double value)
{
    TDecimalExpansion number = TDecimalExpansion::Of(value);
    if (section.scientific)
        return number.IsZero();
    number.RoundToDecimals(section.fractionPlaceholders);
    return number.IsZero();
}

// ---- parsing ------------------------------------------------------------

// The decimal order of magnitude of a valid number text ("-12.5e3"): true
// when it is at least 1.
bool ExceedsOne(const std::string& ascii)
{
    const size_t e = ascii.find('e');
    const std::string mantissa = ascii.substr(0, e);
    long exponent = 0;
    if (e != std::string::npos) {
        const char* begin = ascii.data() + e + 1;
        if (*begin == '+')
            ++begin;
        const auto [ptr, error] = std::from_chars(begin, ascii.data() + ascii.size(), exponent);
        if (error != std::errc())
            return ascii[e + 1] != '-'; // an exponent too long to hold
    }
    const size_t point = mantissa.find('.');
    const size_t firstNonZero = mantissa.find_first_of("123456789");
    if (firstNonZero == std::string::npos)
        return false;
    const long integerDigits = static_cast<long>(point == std::string::npos ? mantissa.size() : point);
    const long magnitude = static_cast<long>(firstNonZero) < integerDigits
        ? integerDigits - static_cast<long>(firstNonZero)
        : integerDigits - static_cast<long>(firstNonZero) + 1;
    return magnitude + exponent > 0;
}

bool ParseFloat(const QString& text, double& value, QChar decimalSeparator)
{
    std::string ascii;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isBlank = [](QChar c) { return c.unicode() <= 32; };
    while (i < n && isBlank(text.at(i)))
        ++i;
    qsizetype end = n;
    while (end > i && isBlank(text.at(end - 1)))
        --end;
    if (i < end && (text.at(i) == u'+' || text.at(i) == u'-')) {
        if (text.at(i) == u'-')
            ascii.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    bool point = false;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            ascii.push_back(static_cast<char>(c.unicode()));
            ++mantissaDigits;
        } else if (c == decimalSeparator && !point) {
            ascii.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < end && (text.at(i) == u'E' || text.at(i) == u'e')) {
        ascii.push_back('e');
        ++i;
        if (i < end && (text.at(i) == u'+' || text.at(i) == u'-')) {
            ascii.push_back(static_cast<char>(text.at(i).unicode()));
            ++i;
        }
        int exponentDigits = 0;
        for (; i < end && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
            ascii.push_back(static_cast<char>(text.at(i).unicode()));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != end)
        return false;
    double parsed = 0.0;
    const auto [ptr, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    if (ptr != ascii.data() + ascii.size())
        return false;
    if (error == std::errc::result_out_of_range) {
        // Too small is zero; too large is not a number a double holds.
        if (ExceedsOne(ascii))
            return false;
        parsed = ascii.front() == '-' ? -0.0 : 0.0;
    } else if (error != std::errc()) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

QString FloatToStr(double value) { return FloatToStr(value, ProgramFormat()); }

QString FloatToStr(double value, const TFormatSettings& settings)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    TDecimalExpansion number = TDecimalExpansion::Of(value);
    number.RoundToSignificant(kGeneralPrecision);
    if (number.IsZero())
        return QStringLiteral("0");

    QString text = number.negative ? QStringLiteral("-") : QString();
    const std::string& digits = number.digits;
    const int exponent = number.exponent;
    if (exponent > kGeneralPrecision || exponent < -3) {
        text.append(QLatin1Char(digits[0]));
        if (digits.size() > 1) {
            text.append(settings.DecimalSeparator);
            text.append(DigitsText(digits, 1, digits.size() - 1));
        }
        text.append(u'E');
        text.append(QString::number(exponent - 1));
        return text;
    }
    if (exponent <= 0) {
        text.append(u'0');
        text.append(settings.DecimalSeparator);
        text.append(QString(-exponent, u'0'));
        text.append(DigitsText(digits, 0, digits.size()));
        return text;
    }
    text.append(DigitsText(digits, 0, static_cast<size_t>(exponent)));
    if (digits.size() > size_t(exponent)) {
        text.append(settings.DecimalSeparator);
        text.append(DigitsText(digits, size_t(exponent), digits.size() - size_t(exponent)));
    }
    return text;
}

QString FormatFloat(const QString& format, double value) { return FormatFloat(format, value, ProgramFormat()); }

QString FormatFloat(const QString& format, double value, const TFormatSettings& settings)
{
    if (format.isEmpty() || !std::isfinite(value))
        return FloatToStr(value, settings);
    const QStringList texts = SplitSections(format);
    const TPatternSection positive = Analyse(texts.at(0));

    if (texts.size() >= 3 && !texts.at(2).isEmpty() && RoundsToZero(positive, value)) {
        const TPatternSection zero = Analyse(texts.at(2));
        return Render(zero, Place(zero, TDecimalExpansion::Of(0.0)), false, settings);
    }
    const bool negative = value < 0;
    if (negative && texts.size() >= 2 && !texts.at(1).isEmpty()) {
        const TPatternSection section = Analyse(texts.at(1));
        return Render(section, Place(section, TDecimalExpansion::Of(-value)), false, settings);
    }
    TDecimalExpansion number = TDecimalExpansion::Of(std::fabs(value));
    // No "-0": a negative value shown as zero carries no sign.
    const bool minus = negative && !RoundsToZero(positive, value);
    return Render(positive, Place(positive, number), minus, settings);
}

bool TryStrToFloat(const QString& text, double& value) { return TryStrToFloat(text, value, ProgramFormat()); }

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings)
{
    return ParseFloat(text, value, settings.DecimalSeparator);
}

double StrToFloat(const QString& text) { return StrToFloat(text, ProgramFormat()); }

double StrToFloat(const QString& text, const TFormatSettings& settings)
{
    double value = 0.0;
    if (!TryStrToFloat(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

double StrToFloatDef(const QString& text, double defaultValue)
{
    return StrToFloatDef(text, defaultValue, ProgramFormat());
}

double StrToFloatDef(const QString& text, double defaultValue, const TFormatSettings& settings)
{
    double value = 0.0;
    return TryStrToFloat(text, value, settings) ? value : defaultValue;
}

} // namespace vitralo
