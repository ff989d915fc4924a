/*
 * Turns the attribute texts of an XML data packet into typed columns, field values and merged
 * rows. A column's type is settled first, by SetXmlColumnType, because XmlFieldValue picks its
 * reading from that type. Text fields are copied as they are; other values go first to PlainValue,
 * which parses the common forms without building a QString, and then, if that yields an invalid
 * QVariant, to GeneralValue. An invalid QVariant is thus the signal for "not read" at both stages.
 * Once the rows are in, XmlFieldDefs and XmlRecords produce the field definitions and the final
 * records.
 */
#include "platform/dataset/XmlPacketValues.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FieldValue.h"

#include <QDateTime>

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <type_traits>

namespace vitralo {

namespace {

// Type names are compared with case, subtypes without. The size stays 0 except for the two string
// types. An unlisted type gives ftUnknown, which SetXmlColumnType reports as failure.
TFieldType XmlFieldType(const QString& type, const QString& subType, int width, int& size)
{
    size = 0;
    const auto sub = [&](const char* name) { return subType.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (type == QLatin1String("string")) {
        size = width;
        return ftString;
    }
    if (type == QLatin1String("string.uni")) {
        // The width of a wide string counts bytes, two per UTF-16 unit, so a width of 40 gives a
        // size of 20.
        size = width / 2;
        return ftWideString;
    }
    if (type == QLatin1String("i1") || type == QLatin1String("i2"))
        return ftSmallint;
    if (type == QLatin1String("i4"))
        return sub("Autoinc") ? ftAutoInc : ftInteger;
    // An unsigned four-byte number reaches 4294967295, beyond a 32-bit int, so it shares the
    // 64-bit type.
    if (type == QLatin1String("i8") || type == QLatin1String("ui4"))
        return ftLargeint;
    if (type == QLatin1String("ui1") || type == QLatin1String("ui2"))
        return ftWord;
    if (type == QLatin1String("boolean"))
        return ftBoolean;
    if (type == QLatin1String("r8"))
        return sub("Money") ? ftCurrency : ftFloat;
    if (type == QLatin1String("fixed") || type == QLatin1String("fixedFMT"))
        return ftBCD;
    if (type == QLatin1String("date"))
        return ftDate;
    if (type == QLatin1String("time"))
        return ftTime;
    if (type == QLatin1String("datetime"))
        return ftDateTime;
    if (type == QLatin1String("SQLdateTime"))
        return ftTimeStamp;
    if (type == QLatin1String("bin.hex")) {
        if (sub("Text"))
            return ftMemo;
        if (sub("WideText"))
            return ftWideMemo;
        // With no subtype the field is plain bytes; a subtype other than the two text ones makes
        // it a blob.
        return subType.isEmpty() ? ftBytes : ftBlob;
    }
    return ftUnknown;
}

// "20240229", "20240229T13:45:10", "13:45:10" with milliseconds written right
// after the seconds ("13:45:10250"), or ISO texts.
QDate XmlDate(const QString& text) { return QDate::fromString(text.left(8), QStringLiteral("yyyyMMdd")); }

// The first eight characters must be a full time; what follows is a count of milliseconds, not a
// decimal fraction. "13:45:105" is therefore 5 ms after 13:45:10, and "13:45:101000" is refused.
// PlainTime has to agree with this.
QTime XmlTime(const QString& text)
{
    const QTime time = QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid() || text.size() == 8)
        return time;
    bool ok = false;
    const int ms = text.mid(8).toInt(&ok);
    return ok && ms >= 0 && ms < 1000 ? time.addMSecs(ms) : QTime();
}

// Fast readings of the plain forms packets write, from UTF-16 or ASCII texts;
// anything else goes the general way, which gives the same results and the
// same refusals.
constexpr char16_t Unit(QChar c) { return c.unicode(); }
// Going through unsigned char keeps a byte such as 0xE9 at 0x00E9; where char is signed, a direct
// conversion would give 0xFFE9.
constexpr char16_t Unit(char c) { return static_cast<unsigned char>(c); }

// The length is checked before any access, so a short text is simply refused. A count of 0 gives
// true, which PlainTime relies on when there are no milliseconds.
template <typename View> bool AllDigits(View text, qsizetype from, qsizetype count)
{
    if (qsizetype(text.size()) < from + count)
        return false;
    for (qsizetype i = from; i < from + count; ++i)
        if (Unit(text[i]) < '0' || Unit(text[i]) > '9')
            return false;
    return true;
}

// Checks nothing itself: call it only on a range AllDigits has accepted. An empty range gives 0.
template <typename View> int Digits(View text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i)
        value = value * 10 + (Unit(text[i]) - '0');
    return value;
}

// "yyyyMMdd" and nothing more; invalid otherwise.
template <typename View> QDate PlainDate(View text)
{
    if (text.size() != 8 || !AllDigits(text, 0, 8))
        return {};
    return QDate(Digits(text, 0, 4), Digits(text, 4, 2), Digits(text, 6, 2));
}

// "hh:mm:ss" with up to three digits of milliseconds after it; invalid otherwise.
template <typename View> QTime PlainTime(View text)
{
    const qsizetype size = text.size();
    // The size test comes first because text[2] and text[5] are read without further checks. For
    // "13:45:10250" the size is 11, so the last three digits are read as 250 ms; for "13:45:10"
    // that part is empty and adds 0.
    if (size < 8 || size > 11 || !AllDigits(text, 0, 2) || Unit(text[2]) != ':' || !AllDigits(text, 3, 2) ||
        Unit(text[5]) != ':' || !AllDigits(text, 6, 2) || !AllDigits(text, 8, size - 8))
        return {};
    const QTime time(Digits(text, 0, 2), Digits(text, 3, 2), Digits(text, 6, 2));
    return time.isValid() ? time.addMSecs(Digits(text, 8, size - 8)) : QTime();
}

// Letters other than the exponent are kept out because from_chars would accept words such as "inf"
// and "nan" for a double. A '+' is not admitted either, so "1e+5" is left to the general reading.
template <typename T> bool AllowedInPlainNumber(char16_t c)
{
    return (c >= '0' && c <= '9') || c == '-' || (std::is_floating_point_v<T> && (c == '.' || c == 'e' || c == 'E'));
}

// Succeeds only if the whole range was consumed: "12-3" stops at the second '-' and is refused. A
// number out of range for T comes back as an error, not as a clipped value.
template <typename T> bool NumberRead(const char* begin, const char* end, T& value)
{
    const auto [stop, error] = std::from_chars(begin, end, value);
    if constexpr (std::is_floating_point_v<T>)
        return error == std::errc() && stop == end && std::isfinite(value);
    else
        return error == std::errc() && stop == end;
}

// A number of only digits, '-', '.' and exponent letters, read whole.
template <typename T> bool PlainNumber(QStringView text, T& value)
{
    // from_chars needs char data, so the UTF-16 units are narrowed into this buffer. The filter in
    // the loop admits ASCII only, so the cast loses nothing. Texts of 64 characters or more are
    // refused before the buffer is touched.
    char ascii[64];
    if (text.isEmpty() || text.size() >= qsizetype(sizeof ascii))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!AllowedInPlainNumber<T>(text[i].unicode()))
            return false;
        ascii[i] = static_cast<char>(text[i].unicode());
    }
    return NumberRead(ascii, ascii + text.size(), value);
}

template <typename T> bool PlainNumber(std::string_view text, T& value)
{
    // Up to 18 digits cannot overflow: read here, with the results and
    // refusals of from_chars.
    if constexpr (std::is_integral_v<T>) {
        const bool negative = !text.empty() && text[0] == '-';
        const size_t digits = text.size() - (negative ? 1 : 0);
        // The largest 18-digit number, 999999999999999999, is below the 64-bit limit of about
        // 9.22e18. A lone "-" has no digits and, like a longer number, falls through to
        // from_chars, which detects the error or overflow.
        if (digits > 0 && digits <= 18) {
            T number = 0;
            for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
                if (text[i] < '0' || text[i] > '9')
                    return false;
                number = number * 10 + (text[i] - '0');
            }
            value = negative ? -number : number;
            return true;
        }
    }
    if (text.empty() || text.size() >= 64)
        return false;
    for (const char c : text)
        if (!AllowedInPlainNumber<T>(Unit(c)))
            return false;
    return NumberRead(text.data(), text.data() + text.size(), value);
}

// A negative count means the rest of the text. The start may equal the length, as when 'T' is the
// last character; the result is then empty.
QStringView Slice(QStringView text, qsizetype from, qsizetype count = -1)
{
    return count < 0 ? text.sliced(from) : text.sliced(from, count);
}
std::string_view Slice(std::string_view text, qsizetype from, qsizetype count = -1)
{
    return text.substr(size_t(from), count < 0 ? std::string_view::npos : size_t(count));
}

template <typename View> qsizetype IndexOfT(View text)
{
    for (qsizetype i = 0; i < qsizetype(text.size()); ++i)
        if (Unit(text[i]) == 'T')
            return i;
    return -1;
}

// "true" or "false" in any case, for a text of ASCII characters: the
// comparison the general reading makes, which folds letters beyond ASCII too.
std::optional<bool> PlainBoolean(std::string_view text)
{
    const auto is = [&](std::string_view word) {
        if (text.size() != word.size())
            return false;
        // Setting bit 0x20 lowers an ASCII capital: 'T' (0x54) becomes 't' (0x74). No other
        // character turns into one of these letters, so the match is exact.
        for (size_t i = 0; i < word.size(); ++i)
            if ((text[i] | 0x20) != word[i])
                return false;
        return true;
    };
    if (is("true"))
        return true;
    if (is("false"))
        return false;
    return std::nullopt;
}
// UTF-16 texts may hold letters beyond ASCII, so they are always left to GeneralValue.
std::optional<bool> PlainBoolean(QStringView) { return std::nullopt; }

// Every case that cannot read its text breaks out to the invalid QVariant at the end. That is no
// refusal of the text, only a request for GeneralValue. Types without a case here, blobs among
// them, get there the same way.
template <typename View> QVariant PlainValue(const TXmlColumn& column, View text)
{
    switch (column.Type) {
    case ftBoolean:
        if (const std::optional<bool> value = PlainBoolean(text))
            return *value;
        break;
    case ftDate:
        if (const QDate date = PlainDate(text); date.isValid())
            return date;
        break;
    case ftTime:
        if (const QTime time = PlainTime(text); time.isValid())
            return time;
        break;
    case ftDateTime:
    case ftTimeStamp: {
        const qsizetype t = IndexOfT(text);
        const QDate date = PlainDate(t < 0 ? text : Slice(text, 0, t));
        // A text without 'T' is a date alone and means midnight. With 'T', both halves must be
        // valid: "20240229T" has an empty time and is not accepted.
        const QTime time = t < 0 ? QTime(0, 0) : PlainTime(Slice(text, t + 1));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
        break;
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
        long long number = 0;
        // The number is read as 64 bits and then checked, so 3000000000 is not cut down to an int
        // but passed on to the general reading.
        if (PlainNumber(text, number) && number >= INT_MIN && number <= INT_MAX)
            return static_cast<int>(number);
        break;
    }
    case ftLargeint: {
        long long number = 0;
        if (PlainNumber(text, number))
            return static_cast<qlonglong>(number);
        break;
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD: {
        double number = 0;
        if (PlainNumber(text, number))
            return number;
        break;
    }
    default:
        break;
    }
    return {};
}

// The general reading of every type; invalid when the text is no value.
QVariant GeneralValue(const TXmlColumn& column, const QString& text)
{
    QVariant value;
    switch (column.Type) {
    case ftDate:
        if (const QDate date = XmlDate(text); date.isValid())
            value = date;
        break;
    case ftTime:
        if (const QTime time = XmlTime(text); time.isValid())
            value = time;
        break;
    case ftDateTime:
    case ftTimeStamp: {
        const qsizetype t = text.indexOf(QLatin1Char('T'));
        const QDate date = XmlDate(text.left(t < 0 ? text.size() : t));
        const QTime time = t < 0 ? QTime(0, 0) : XmlTime(text.mid(t + 1));
        if (date.isValid() && time.isValid())
            value = QDateTime(date, time);
        break;
    }
    case ftBoolean:
        if (IsXmlTrue(text) || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            value = IsXmlTrue(text);
        break;
    case ftBlob:
    case ftBytes: {
        // The content is Base64. Decoding stops at the first bad character instead of skipping it,
        // so damaged data gives no value rather than shortened bytes. Characters outside Latin-1
        // become '?', which is not in the alphabet, and are refused too.
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            value = *decoded;
        break;
    }
    case ftString:
    case ftWideString:
    case ftMemo:
    case ftWideMemo:
        return text;
    default:
        // A failed conversion is an expected outcome here: the exception is swallowed and the
        // value stays invalid, which is how callers learn of it.
        try {
            value = ConvertFieldValue(column.Type, column.Size, text);
        } catch (const EDatabaseError&) {
        }
        // Infinity and NaN are refused, as NumberRead does, so both readings agree.
        if (value.typeId() == QMetaType::Double && !std::isfinite(value.toDouble()))
            value = QVariant();
        break;
    }
    return value;
}

} // namespace

bool IsXmlTrue(const QStringView text) { return text.compare(u"true", Qt::CaseInsensitive) == 0; }

QString XmlTooManyAttributes(qint64 line)
{
    return QStringLiteral("Client-dataset data is damaged: an element of more than %1 attributes (at line %2)")
        .arg(maxXmlAttributes)
        .arg(line);
}

// An absent width counts as 0 and is no error, hence ok starts as true. The column's type and size
// are written even when the result is false, so they mean nothing then.
bool SetXmlColumnType(TXmlColumn& column, const QString& type, const QString& subType, const QString& widthText)
{
    bool ok = true;
    const int width = widthText.isEmpty() ? 0 : widthText.toInt(&ok);
    column.Type = XmlFieldType(type, subType, width, column.Size);
    return column.Type != ftUnknown && ok && width >= 0;
}

// Adds to what the log already holds, and an empty text adds nothing. On failure the log has kept
// the numbers before the bad one and a 0 in its place, so it must not be used further.
bool AppendXmlChangeLog(const QString& text, std::vector<quint32>& log, QString& bad)
{
    for (const QString& number : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        log.push_back(number.toUInt(&ok));
        if (!ok) {
            bad = number;
            return false;
        }
    }
    return true;
}

// On failure status is 0, the same as for an empty text; only the returned bool tells them apart.
bool XmlRowStatus(QStringView text, quint8& status)
{
    bool ok = true;
    status = text.isEmpty() ? 0 : static_cast<quint8>(text.toUInt(&ok));
    return ok;
}

// The budget is charged before the text is copied or decoded. For bytes the charge is based on the
// encoded length, which is more than the result: 8 Base64 characters give at most 6 bytes.
QVariant XmlFieldValue(const TXmlColumn& column, QStringView text, TLoadBudget& budget)
{
    if (IsTextFieldType(column.Type)) {
        budget.Take(TLoadBudget::TextCost(text.size()));
        return VariantOf(text.toString());
    }
    if (column.Type == ftBlob || column.Type == ftBytes)
        budget.Take(TLoadBudget::BytesCost(text.size()));
    // The test is for validity, not truth: false and 0 are valid values and are returned here.
    if (QVariant value = PlainValue(column, text); value.isValid())
        return value;
    return GeneralValue(column, text.toString());
}

// The caller vouches for ASCII. Bytes above 0x7F would be taken as Latin-1 characters, not as
// UTF-8. The order of steps matches the QStringView overload, and both must change together.
QVariant XmlFieldValue(const TXmlColumn& column, std::string_view ascii, TLoadBudget& budget)
{
    if (IsTextFieldType(column.Type)) {
        budget.Take(TLoadBudget::TextCost(qsizetype(ascii.size())));
        return VariantOf(QString::fromLatin1(ascii.data(), qsizetype(ascii.size())));
    }
    if (column.Type == ftBlob || column.Type == ftBytes)
        budget.Take(TLoadBudget::BytesCost(qsizetype(ascii.size())));
    if (QVariant value = PlainValue(column, ascii); value.isValid())
        return value;
    return GeneralValue(column, QString::fromLatin1(ascii.data(), qsizetype(ascii.size())));
}

// Skipped columns take no field position: with columns A, a nested dataset and B, B is field 1
// though it is column 2.
TFieldDefs XmlFieldDefs(const std::vector<TXmlColumn>& columns)
{
    TFieldDefs fields;
    for (const TXmlColumn& column : columns)
        if (column.Type != ftUnknown)
            fields.Add(column.Name, column.Type, column.Size, column.Required);
    return fields;
}

// Takes over the rows. Merging comes first, then each record is brought to exactly fieldCount
// values, which must not be negative because it is cast to size_t.
std::vector<std::vector<QVariant>> XmlRecords(TPacketRows rows, const std::vector<quint32>& log, int fieldCount)
{
    std::vector<std::vector<QVariant>> records = MergePacketChanges(std::move(rows), log);
    // Rows read before a later METADATA lack its fields: those are Null.
    for (std::vector<QVariant>& record : records)
        record.resize(static_cast<size_t>(fieldCount));
    return records;
}

} // namespace vitralo
