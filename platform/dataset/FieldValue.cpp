#include "platform/dataset/FieldValue.h"

#include "platform/dataset/DataSetError.h"
#include "platform/numerics/DateTimeText.h"
#include "platform/numerics/FloatText.h"
#include "platform/numerics/ProgramFormat.h"

#include <cmath>
#include <cstring>

namespace vitralo {

namespace {

[[noreturn]] void RaiseInvalid(const QString& text, const char* kind)
{
    throw EDatabaseError(QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(kind)));
}

bool IsNullValue(const QVariant& value) { return !value.isValid() || value.isNull(); }

bool IsNumberVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The program's decimal separator, or '.' as files and filters write numbers.
bool ParseNumberText(const QString& text, double& result)
{
    return (TryStrToFloat(text, result) || TryStrToFloat(text, result, InvariantFormat())) && std::isfinite(result);
}

QDateTime ParseDateTimeText(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const char* pattern :
        {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(trimmed, QLatin1String(pattern));
        if (parsed.isValid())
            return parsed;
    }
    // The user's short date, as date editors and grids write it.
    return TextToDateTime(trimmed).value_or(QDateTime());
}

QTime ParseTimeText(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const char* pattern : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        const QTime parsed = QTime::fromString(trimmed, QLatin1String(pattern));
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

qlonglong ToInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::fabs(number) > 9.2e18)
            RaiseInvalid(FloatToStr(number), "integer");
        return std::llrint(number);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        if (!ok)
            RaiseInvalid(value.toString(), "integer");
        return number;
    }
    default:
        if (IsNumberVariant(value))
            return value.toLongLong();
        RaiseInvalid(value.toString(), "integer");
    }
}

double ToFloat(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        double number = 0;
        if (!ParseNumberText(value.toString(), number))
            RaiseInvalid(value.toString(), "floating point");
        return number;
    }
    case QMetaType::QDateTime:
        return QDateTimeToDateTime(value.toDateTime());
    case QMetaType::QDate:
        return QDateTimeToDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    default:
        if (IsNumberVariant(value))
            return value.toDouble();
        RaiseInvalid(value.toString(), "floating point");
    }
}

bool ToBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed().toUpper();
        if (text.startsWith(QLatin1Char('T')) || text.startsWith(QLatin1Char('Y')) || text == QLatin1String("1"))
            return true;
        if (text.startsWith(QLatin1Char('F')) || text.startsWith(QLatin1Char('N')) || text == QLatin1String("0"))
            return false;
        RaiseInvalid(value.toString(), "boolean");
    }
    if (IsNumberVariant(value))
        return value.toDouble() != 0;
    RaiseInvalid(value.toString(), "boolean");
}

QDateTime ToDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toLocalTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(DateTimeEpoch(), value.toTime());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QDateTime parsed = ParseDateTimeText(value.toString());
        if (!parsed.isValid())
            RaiseInvalid(value.toString(), "date and time");
        return parsed;
    }
    default:
        if (IsNumberVariant(value) && value.typeId() != QMetaType::Bool)
            return DateTimeToQDateTime(value.toDouble());
        RaiseInvalid(value.toString(), "date and time");
    }
}

QString ToText(TFieldType type, const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return (type == ftString || type == ftMemo) ? QString::fromLatin1(value.toByteArray())
                                                    : QString::fromUtf8(value.toByteArray());
    return FieldValueText(value);
}

// Whether a value (not Null) already is in the stored form of the type, as
// nearly every value a program or a file gives is.
bool IsStoredForm(TFieldType type, int size, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        if (type == ftMemo || type == ftWideMemo)
            return true;
        return (type == ftString || type == ftWideString) &&
            (size <= 0 || static_cast<const QString*>(value.constData())->size() <= size);
    case QMetaType::Int:
        return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc;
    case QMetaType::LongLong:
        return type == ftLargeint;
    case QMetaType::Bool:
        return type == ftBoolean;
    case QMetaType::Double:
        return type == ftFloat || type == ftCurrency || type == ftBCD;
    case QMetaType::QDate:
        return type == ftDate;
    case QMetaType::QDateTime:
        return (type == ftDateTime || type == ftTimeStamp) &&
            static_cast<const QDateTime*>(value.constData())->timeSpec() == Qt::LocalTime;
    case QMetaType::QByteArray:
        return (type == ftBlob || type == ftBytes) && !static_cast<const QByteArray*>(value.constData())->isEmpty();
    default:
        return false;
    }
}

} // namespace

QVariant ConvertFieldValue(TFieldType type, int size, const QVariant& value)
{
    if (IsNullValue(value))
        return {};
    if (IsStoredForm(type, size, value))
        return value;
    const bool isText = value.typeId() == QMetaType::QString;
    if (!IsTextFieldType(type) && isText && value.toString().isEmpty())
        return {};
    switch (type) {
    case ftString:
    case ftWideString: {
        QString text = ToText(type, value);
        if (size > 0 && text.size() > size)
            text.truncate(size);
        return text;
    }
    case ftMemo:
    case ftWideMemo:
        return ToText(type, value);
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
        const qlonglong number = ToInteger(value);
        if (number < INT_MIN || number > INT_MAX)
            RaiseInvalid(QString::number(number), "integer");
        return static_cast<int>(number);
    }
    case ftLargeint:
        return ToInteger(value);
    case ftBoolean:
        return ToBoolean(value);
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return ToFloat(value);
    case ftDate:
        return ToDateTime(value).date();
    case ftTime:
        if (isText) {
            const QTime time = ParseTimeText(value.toString());
            if (time.isValid())
                return time;
        }
        if (value.typeId() == QMetaType::QTime)
            return value.toTime();
        return ToDateTime(value).time();
    case ftDateTime:
    case ftTimeStamp:
        return ToDateTime(value);
    case ftBlob:
    case ftBytes: {
        const QByteArray bytes = value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
        if (bytes.isEmpty())
            return {}; // an empty blob is Null
        return bytes;
    }
    case ftUnknown:
        break;
    }
    return value;
}

void AssignFieldValue(QVariant& target, TFieldType type, int size, const QVariant& value)
{
    if (!IsNullValue(value) && IsStoredForm(type, size, value))
        target = value;
    else
        target = ConvertFieldValue(type, size, value);
}

QString FieldValueText(const QVariant& value)
{
    if (IsNullValue(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        if (dateTime.time() == QTime(0, 0))
            return dateTime.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

int CompareFieldValues(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    const bool aNull = IsNullValue(a);
    const bool bNull = IsNullValue(b);
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    const int aType = a.typeId();
    const int bType = b.typeId();
    // The stored forms first, read in place without copies.
    if (aType == bType) {
        switch (aType) {
        case QMetaType::QString:
            return static_cast<const QString*>(a.constData())
                ->compare(*static_cast<const QString*>(b.constData()),
                    caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        case QMetaType::Int: {
            const int x = *static_cast<const int*>(a.constData());
            const int y = *static_cast<const int*>(b.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case QMetaType::Double: {
            const double x = *static_cast<const double*>(a.constData());
            const double y = *static_cast<const double*>(b.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case QMetaType::LongLong: {
            const qlonglong x = *static_cast<const qlonglong*>(a.constData());
            const qlonglong y = *static_cast<const qlonglong*>(b.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        default:
            break;
        }
    }
    if ((aType == QMetaType::LongLong || aType == QMetaType::Int) &&
        (bType == QMetaType::LongLong || bType == QMetaType::Int)) {
        const qlonglong x = a.toLongLong();
        const qlonglong y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (IsNumberVariant(a) && IsNumberVariant(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (aType == QMetaType::QDate && bType == QMetaType::QDate) {
        const qint64 x = a.toDate().toJulianDay();
        const qint64 y = b.toDate().toJulianDay();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (aType == QMetaType::QTime && bType == QMetaType::QTime) {
        const int x = a.toTime().msecsSinceStartOfDay();
        const int y = b.toTime().msecsSinceStartOfDay();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const bool aDate = aType == QMetaType::QDateTime || aType == QMetaType::QDate;
    const bool bDate = bType == QMetaType::QDateTime || bType == QMetaType::QDate;
    if (aDate && bDate) {
        const QDateTime x = ToDateTime(a);
        const QDateTime y = ToDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (aType == QMetaType::QByteArray && bType == QMetaType::QByteArray) {
        const QByteArray x = a.toByteArray();
        const QByteArray y = b.toByteArray();
        const int common = std::memcmp(x.constData(), y.constData(), static_cast<size_t>(std::min(x.size(), y.size())));
        if (common != 0)
            return common;
        return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
    }
    return FieldValueText(a).compare(FieldValueText(b), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

} // namespace vitralo
