#include "platform/canvas/CanvasTypes.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstdlib>

namespace vitralo {

namespace {

// The few system colours drawings meet, taken from the application palette.
TColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    auto rgb = [](const QColor& c) { return fromQRgb(c.rgb()); };
    switch (index) {
    case 5:
        return rgb(palette.color(QPalette::Base)); // window
    case 8:
        return rgb(palette.color(QPalette::Text)); // window text
    case 15:
        return rgb(palette.color(QPalette::Button)); // button face
    case 18:
        return rgb(palette.color(QPalette::ButtonText)); // button text
    case 13:
        return rgb(palette.color(QPalette::Highlight)); // highlight
    case 14:
        return rgb(palette.color(QPalette::HighlightedText)); // highlight text
    default:
        return clBlack;
    }
}

} // namespace

TColor colorToRgb(TColor color)
{
    if (color < 0)
        return systemColor(color & 0xFF);
    return color;
}

QColor toQColor(TColor color)
{
    const TColor rgb = colorToRgb(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor fromQRgb(QRgb rgb) { return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16)); }

int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    const long long product = static_cast<long long>(number) * numerator;
    const long long d = denominator;
    long long quotient = product / d;
    const long long remainder = product % d;
    if (2 * std::llabs(remainder) >= std::llabs(d))
        quotient += ((product < 0) != (d < 0)) ? -1 : 1;
    return static_cast<int>(quotient);
}

} // namespace vitralo
