#pragma once
// Code 128 through zint's vector output: bars as rectangles in zint's own
// units, drawn stretched into any frame.
#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace vitralo {

struct TBarcodeText {
    QPointF position; // centre of the baseline
    double size = 0; // font size in zint units
    QString text;
};

struct TBarcodeVector {
    double width = 0, height = 0;
    std::vector<QRectF> bars;
    std::vector<TBarcodeText> texts;
};

// The symbol of `data` with or without its human-readable line. Data that
// Code 128 cannot hold raises EReportError with zint's reason.
TBarcodeVector EncodeCode128(const QString& data, bool showText);

// Draws the symbol stretched into `frame`; an empty or unencodable text
// draws nothing.
void DrawCode128(QPainter& painter, const QRectF& frame, const QString& data, bool showText, const QColor& color);

} // namespace vitralo
