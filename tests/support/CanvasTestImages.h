#pragma once
// Small helpers of the drawing tests: white images and where ink landed.
#include "platform/canvas/CanvasTypes.h"

#include <QImage>
#include <QRect>

namespace vitralo::testing {

QImage whiteImage(int width = 40, int height = 30);
// The colour of one pixel as $00BBGGRR.
TColor colorAt(const QImage& image, int x, int y);
// The bounding box of every pixel that is not white (null when none).
QRect inkBox(const QImage& image);
// The bounding box of the pixels of one colour.
QRect colorBox(const QImage& image, TColor color);
// How many pixels of the image differ by more than tolerance in any channel.
int differingPixels(const QImage& a, const QImage& b, int tolerance);

} // namespace vitralo::testing
