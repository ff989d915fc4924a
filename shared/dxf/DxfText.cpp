#include "shared/dxf/DxfText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>

namespace vitralo {

QString DxfFloatText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? QStringLiteral("0") : (std::isnan(value) ? QStringLiteral("NAN") : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF")));
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    // buffer: [-]d.ddddddddddddddde[+-]xx
    QByteArray text(buffer);
    const bool negativ = text.startsWith('-');
    if (negativ)
        text.remove(0, 1);
    const int pozE = text.indexOf('e');
    const int exponent = std::atoi(text.constData() + pozE + 1);
    QByteArray cifre = text.left(pozE);
    cifre.remove(1, 1);  // the decimal point
    while (cifre.size() > 1 && cifre.endsWith('0'))
        cifre.chop(1);

    QByteArray rezultat;
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            rezultat = "0." + QByteArray(-exponent - 1, '0') + cifre;
        } else if (cifre.size() <= exponent + 1) {
            rezultat = cifre + QByteArray(exponent + 1 - cifre.size(), '0');
        } else {
            rezultat = cifre.left(exponent + 1) + "." + cifre.mid(exponent + 1);
        }
    } else {
        rezultat = cifre.left(1);
        if (cifre.size() > 1)
            rezultat += "." + cifre.mid(1);
        rezultat += "E" + QByteArray::number(exponent);
    }
    if (negativ)
        rezultat.prepend('-');
    return QString::fromLatin1(rezultat);
}

double DxfTextToFloat(QStringView text, double implicit)
{
    if (text.isEmpty() || text.size() > 400)
        return implicit;
    QByteArray ascii;
    ascii.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 127)
            return implicit;
        ascii.append(static_cast<char>(c.unicode()));
    }
    const char* inceput = ascii.constData();
    const char* sfarsit = inceput + ascii.size();
    if (*inceput == '+')
        ++inceput;
    // Only plain decimal forms: no "inf", "nan" or hexadecimal floats.
    bool cifra = false;
    for (const char* p = inceput; p < sfarsit && *p != 'e' && *p != 'E'; ++p) {
        if (*p >= '0' && *p <= '9')
            cifra = true;
        else if (*p != '.' && !(p == inceput && *p == '-'))
            return implicit;
    }
    if (!cifra)
        return implicit;
    double valoare = 0;
    const auto [capat, eroare] = std::from_chars(inceput, sfarsit, valoare, std::chars_format::general);
    if (eroare != std::errc() || capat != sfarsit || !std::isfinite(valoare))
        return implicit;
    return valoare;
}

QByteArray DxfAnsiBytes(const QString& text)
{
    QByteArray rezultat;
    rezultat.reserve(text.size());
    iconv_t conv = iconv_open("CP1250", "UTF-16LE");
    for (QChar c : text) {
        const char16_t unitate = c.unicode();
        if (unitate < 0x80) {
            rezultat.append(static_cast<char>(unitate));
            continue;
        }
        char intrare[2] = {static_cast<char>(unitate & 0xFF), static_cast<char>(unitate >> 8)};
        char iesire[4];
        char* in = intrare;
        char* out = iesire;
        size_t inLeft = 2, outLeft = sizeof iesire;
        if (conv != reinterpret_cast<iconv_t>(-1) && iconv(conv, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)
            && out - iesire == 1)
            rezultat.append(iesire[0]);
        else
            rezultat.append('?');
        if (conv != reinterpret_cast<iconv_t>(-1))
            iconv(conv, nullptr, nullptr, nullptr, nullptr);
    }
    if (conv != reinterpret_cast<iconv_t>(-1))
        iconv_close(conv);
    return rezultat;
}

QString DxfDecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder(bytes.mid(2));
    }
    QString rezultat;
    rezultat.reserve(bytes.size());
    iconv_t conv = iconv_open("UTF-16LE", "CP1250");
    for (char octet : bytes) {
        const auto u = static_cast<unsigned char>(octet);
        if (u < 0x80 || conv == reinterpret_cast<iconv_t>(-1)) {
            rezultat.append(QChar(u < 0x80 ? u : '?'));
            continue;
        }
        char intrare[1] = {octet};
        char iesire[4];
        char* in = intrare;
        char* out = iesire;
        size_t inLeft = 1, outLeft = sizeof iesire;
        if (iconv(conv, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) && out - iesire == 2)
            rezultat.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(iesire[0]) | (static_cast<unsigned char>(iesire[1]) << 8))));
        else
            rezultat.append(QChar(0xFFFD));
        iconv(conv, nullptr, nullptr, nullptr, nullptr);
    }
    if (conv != reinterpret_cast<iconv_t>(-1))
        iconv_close(conv);
    return rezultat;
}

}  // namespace vitralo
