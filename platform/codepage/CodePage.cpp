#include "platform/codepage/CodePage.h"

#include <array>

namespace vitralo {

namespace {

constexpr char16_t kUnused = 0xFFFD;

// Windows-1250, bytes 0x80..0xFF; 0x00..0x7F are ASCII.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, kUnused, 0x201A, kUnused, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    kUnused, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    kUnused, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    kUnused, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Reverse table over the Basic Multilingual Plane, built once.
class ReverseTable {
public:
    ReverseTable()
    {
        FBytes.fill(0);
        for (int i = 0; i < 128; ++i)
            FBytes[i] = static_cast<unsigned char>(i);
        for (int i = 0; i < 128; ++i) {
            if (kHighHalf[i] != kUnused)
                FBytes[kHighHalf[i]] = static_cast<unsigned char>(0x80 + i);
        }
        // Comma-below letters go to their cedilla look-alikes.
        FBytes[0x0218] = 0xAA;
        FBytes[0x0219] = 0xBA;
        FBytes[0x021A] = 0xDE;
        FBytes[0x021B] = 0xFE;
    }

    char operator()(char16_t unit) const
    {
        if (unit == 0)
            return 0;
        const unsigned char byte = FBytes[unit];
        return byte == 0 ? '?' : static_cast<char>(byte);
    }

private:
    std::array<unsigned char, 0x10000> FBytes;
};

const ReverseTable& Reverse()
{
    static const ReverseTable table;
    return table;
}

} // namespace

char ToAnsiChar(QChar character) { return Reverse()(character.unicode()); }

qsizetype ToAnsi(QStringView text, char* out)
{
    const ReverseTable& reverse = Reverse();
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype written = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            out[written++] = static_cast<char>(unit);
            continue;
        }
        // A pair of surrogates is one character: one '?'.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            out[written++] = '?';
            ++i;
            continue;
        }
        out[written++] = reverse(unit);
    }
    return written;
}

QByteArray ToAnsi(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(ToAnsi(QStringView(text), bytes.data()));
    return bytes;
}

void FromAnsi(QByteArrayView bytes, char16_t* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char byte = in[i];
        out[i] = byte < 0x80 ? char16_t(byte) : kHighHalf[byte - 0x80];
    }
}

QString FromAnsi(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    FromAnsi(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

} // namespace vitralo
