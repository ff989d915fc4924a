#include "platform/dataset/DataPacketTypes.h"

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"

namespace vitralo {

using namespace packet;

namespace {

const QByteArray autoIncSubType = QByteArrayLiteral("Autoinc");
const QByteArray moneySubType = QByteArrayLiteral("Money");
const QByteArray stampSubType = QByteArrayLiteral("SQLTimeStamp");
const QByteArray textSubType = QByteArrayLiteral("Text");
const QByteArray wideTextSubType = QByteArrayLiteral("WideText");
const QByteArray binarySubType = QByteArrayLiteral("Binary");

// The bytes of the length before a varying text of `width` bytes (0: any).
quint16 LengthSize(int width) { return width <= 0 ? 4 : (width < 256 ? 1 : (width < 65536 ? 2 : 4)); }

constexpr qint64 firstDayJulian = 1721426; // 0001-01-01

} // namespace

TPacketFieldType PacketFieldTypeOf(const TFieldDef& def)
{
    switch (def.DataType) {
    case ftString:
        return {btZString | Varying, LengthSize(def.Size), def.Size, {}};
    case ftWideString:
        return {btUnicode | Varying, LengthSize(def.Size * 2), def.Size * 2, {}};
    case ftSmallint:
        return {btInt, 2, 0, {}};
    case ftInteger:
        return {btInt, 4, 0, {}};
    case ftAutoInc:
        return {btInt, 4, 0, autoIncSubType};
    case ftLargeint:
        return {btInt, 8, 0, {}};
    case ftWord:
        return {btUInt, 2, 0, {}};
    case ftBoolean:
        return {btBool, 2, 0, {}};
    case ftFloat:
        return {btFloat, 8, 0, {}};
    case ftCurrency:
        return {btFloat, 8, 0, moneySubType};
    case ftBCD:
        return {btBcd, BcdSize, 0, {}};
    case ftDate:
        return {btDate, 4, 0, {}};
    case ftTime:
        return {btTime, 4, 0, {}};
    case ftDateTime:
        return {btTimeStamp, 8, 0, {}};
    case ftTimeStamp:
        return {btTimeStamp, 8, 0, stampSubType};
    case ftMemo:
        return {btBytes | Varying, 4, 0, textSubType};
    case ftWideMemo:
        return {btBytes | Varying, 4, 0, wideTextSubType};
    case ftBlob:
        return {btBytes | Varying, 4, 0, binarySubType};
    case ftBytes:
        return {btBytes | Varying, 4, 0, {}};
    case ftUnknown:
        break;
    }
    throw EDatabaseError(QStringLiteral("Field '%1' has a type that cannot be stored").arg(def.Name));
}

TFieldType FieldTypeOfPacket(const TPacketFieldType& type, int& size)
{
    size = 0;
    const bool varying = (type.Type & Varying) != 0;
    const bool lengthSizeValid = type.Size == 1 || type.Size == 2 || type.Size == 4;
    if (varying && !lengthSizeValid)
        return ftUnknown;
    switch (type.Type & BaseTypeMask) {
    case btInt:
        if (varying)
            return ftUnknown;
        if (type.Size == 1 || type.Size == 2)
            return ftSmallint;
        if (type.Size == 4)
            return type.SubType.compare(autoIncSubType, Qt::CaseInsensitive) == 0 ? ftAutoInc : ftInteger;
        return type.Size == 8 ? ftLargeint : ftUnknown;
    case btUInt:
        if (varying)
            return ftUnknown;
        if (type.Size == 1 || type.Size == 2)
            return ftWord;
        return type.Size == 4 ? ftLargeint : ftUnknown;
    case btBool:
        return !varying && (type.Size == 1 || type.Size == 2) ? ftBoolean : ftUnknown;
    case btFloat:
        if (varying || type.Size != 8)
            return ftUnknown;
        return type.SubType.compare(moneySubType, Qt::CaseInsensitive) == 0 ? ftCurrency : ftFloat;
    case btBcd:
        return !varying && type.Size == BcdSize ? ftBCD : ftUnknown;
    case btDate:
        return !varying && type.Size == 4 ? ftDate : ftUnknown;
    case btTime:
        return !varying && type.Size == 4 ? ftTime : ftUnknown;
    case btTimeStamp:
        if (varying || type.Size != 8)
            return ftUnknown;
        return type.SubType.compare(stampSubType, Qt::CaseInsensitive) == 0 ? ftTimeStamp : ftDateTime;
    case btZString:
        size = varying ? type.Width : type.Size;
        return size >= 0 && (varying || type.Size > 0) ? ftString : ftUnknown;
    case btUnicode:
        size = (varying ? type.Width : type.Size) / 2;
        return size >= 0 && (varying || type.Size > 0) ? ftWideString : ftUnknown;
    case btBytes:
        if (!varying)
            return type.Size > 0 ? ftBytes : ftUnknown;
        if (type.SubType.compare(textSubType, Qt::CaseInsensitive) == 0)
            return ftMemo;
        if (type.SubType.compare(wideTextSubType, Qt::CaseInsensitive) == 0)
            return ftWideMemo;
        return type.SubType.isEmpty() ? ftBytes : ftBlob;
    default:
        return ftUnknown;
    }
}

QDate PacketDayToDate(qint64 day)
{
    if (day < 1 || day > 3652059) // 9999-12-31
        return {};
    return QDate::fromJulianDay(firstDayJulian + day - 1);
}

qint64 DateToPacketDay(const QDate& date) { return date.toJulianDay() - firstDayJulian + 1; }

QByteArray DecimalTextToBcd(const QString& text)
{
    QString digits;
    int places = 0;
    bool negative = false;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            negative = c == QLatin1Char('-');
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            places += point ? 1 : 0;
        } else
            return {};
    }
    while (digits.size() > places + 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty() || digits.size() > 64 || places > 63)
        return {};
    QByteArray bcd(BcdSize, '\0');
    bcd[0] = static_cast<char>(digits.size());
    bcd[1] = static_cast<char>((negative ? 0x80 : 0) | places);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int digit = digits[i].unicode() - '0';
        bcd[2 + i / 2] = static_cast<char>(bcd[2 + i / 2] | (i % 2 == 0 ? digit << 4 : digit));
    }
    return bcd;
}

QString BcdToDecimalText(const QByteArray& bcd)
{
    if (bcd.size() != BcdSize)
        return {};
    const int precision = static_cast<quint8>(bcd[0]);
    const int places = static_cast<quint8>(bcd[1]) & 0x3F;
    const bool negative = (static_cast<quint8>(bcd[1]) & 0x80) != 0;
    if (precision < 1 || precision > 64 || places > precision)
        return {};
    QString digits;
    for (int i = 0; i < precision; ++i) {
        const quint8 pair = static_cast<quint8>(bcd[2 + i / 2]);
        const int digit = i % 2 == 0 ? pair >> 4 : pair & 0x0F;
        if (digit > 9)
            return {};
        digits += QLatin1Char(static_cast<char>('0' + digit));
    }
    QString text = digits.left(precision - places);
    if (text.isEmpty())
        text = QStringLiteral("0");
    if (places > 0)
        text += QLatin1Char('.') + digits.right(places);
    return negative ? QLatin1Char('-') + text : text;
}

QString DecimalText(double value)
{
    // 15 significant digits, then written out without an exponent.
    const QString scientific = QString::number(value, 'e', 14); // "-1.23450000000000e+03"
    const bool negative = scientific.startsWith(QLatin1Char('-'));
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString mantissa = scientific.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa == QLatin1String("0"))
        return QStringLiteral("0");
    QString text;
    if (exponent >= 0) {
        const QString whole = mantissa.left(exponent + 1).leftJustified(exponent + 1, QLatin1Char('0'));
        const QString fraction = mantissa.mid(exponent + 1);
        text = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    } else {
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + mantissa;
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace vitralo
