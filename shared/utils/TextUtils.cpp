#include "shared/utils/TextUtils.h"

#include "platform/numerics/DelphiMath.h"
#include "platform/numerics/FloatText.h"
#include "platform/numerics/IntText.h"
#include "platform/numerics/NumericErrors.h"
#include "shared/archive/AsciiText.h"

#include <utility>

namespace vitralo {

namespace {

constexpr qsizetype kMaxNameLength = 1000;

} // namespace

QString TrimControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

int IndexOfText(const QString& text, const QStringList& items, bool caseSensitive, bool trim)
{
    const QString wanted = trim ? TrimControls(text) : text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString item = trim ? TrimControls(items.at(i)) : items.at(i);
        if (caseSensitive ? item == wanted : SameTextAscii(item, wanted))
            return static_cast<int>(i);
    }
    return -1;
}

bool TextInArray(const QString& text, const QStringList& items, bool caseSensitive, bool trim)
{
    return IndexOfText(text, items, caseSensitive, trim) >= 0;
}

QString TextAfterLastDot(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    return text.mid(dot + 1, kMaxNameLength);
}

QString DelimitedField(const QString& text, int index, QChar delimiter)
{
    if (index < 0)
        return QString();
    const QStringList fields = text.split(delimiter);
    return index < fields.size() ? TrimControls(fields.at(index)) : QString();
}

QStringList SplitDelimited(const QString& text, QChar delimiter, bool dropEmpty, bool keepBlanks)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n) {
        QString item;
        if (text.at(p) == u'"') {
            ++p;
            while (p < n) {
                if (text.at(p) == u'"') {
                    if (p + 1 < n && text.at(p + 1) == u'"') {
                        item.append(u'"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item.append(text.at(p++));
            }
        } else {
            const qsizetype start = p;
            while (p < n && text.at(p) != delimiter)
                ++p;
            item = text.mid(start, p - start);
        }
        items.append(item);
        if (p < n && text.at(p) == delimiter) {
            ++p;
            if (p == n)
                items.append(QString()); // a trailing delimiter ends with an empty item
        }
    }
    QStringList result;
    for (const QString& item : items) {
        const QString kept = keepBlanks ? item : TrimControls(item);
        if (!(dropEmpty && kept.isEmpty()))
            result.append(kept);
    }
    return result;
}

QByteArray TextToByteArray(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?');
    return bytes;
}

bool SameBytes(const QByteArray& a, const QByteArray& b) { return a == b; }

int VariantToIntZero(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return CheckedInt32(Round(value.toDouble()));
    case QMetaType::QString: {
        const QString text = value.toString();
        int64_t whole = 0;
        if (TryStrToInt64(text, whole))
            return CheckedInt32(whole);
        double number = 0;
        if (TryStrToFloat(text, number))
            return CheckedInt32(Round(number));
        throw EConvertError(QStringLiteral("Could not convert variant of type (UnicodeString) into type (Integer)"));
    }
    default:
        break;
    }
    bool ok = false;
    const qlonglong whole = value.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (Integer)")
                                .arg(QString::fromLatin1(value.typeName())));
    return CheckedInt32(whole);
}

void OrderPair(int& first, int& second)
{
    if (second < first)
        std::swap(first, second);
}

} // namespace vitralo
