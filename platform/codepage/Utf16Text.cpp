#include "platform/codepage/Utf16Text.h"

#include <QtEndian>

namespace vitralo {

namespace {

// The first unit from `from` on that is half a pair without its partner; `size` when none.
qsizetype NextLoneSurrogate(const char16_t* units, qsizetype size, qsizetype from)
{
    for (qsizetype i = from; i < size; ++i) {
        if (!QChar::isSurrogate(units[i]))
            continue;
        if (QChar::isHighSurrogate(units[i]) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            ++i;
        else
            return i;
    }
    return size;
}

} // namespace

void ReplaceLoneSurrogates(QString& text)
{
    const qsizetype size = text.size();
    qsizetype i = NextLoneSurrogate(reinterpret_cast<const char16_t*>(text.constData()), size, 0);
    if (i == size)
        return; // a text shared with others is not copied for nothing
    char16_t* units = reinterpret_cast<char16_t*>(text.data());
    for (; i < size; i = NextLoneSurrogate(units, size, i + 1))
        units[i] = QChar::ReplacementCharacter;
}

QString FromUtf16LE(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    qFromLittleEndian<quint16>(bytes.data(), units, text.data());
    ReplaceLoneSurrogates(text);
    return text;
}

} // namespace vitralo
