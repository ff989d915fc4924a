#include "platform/report/Barcode.h"

#include "platform/report/ReportError.h"

#include <QPainter>

#include <memory>

#include <zint.h>

namespace vitralo {
namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

TBarcodeVector EncodeCode128(const QString& data, bool showText)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw EReportError(QStringLiteral("Codul de bare nu poate fi creat."));
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = showText ? 1 : 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    const int error = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()), 0);
    if (error >= ZINT_ERROR || !symbol->vector)
        throw EReportError(QStringLiteral("Codul de bare \"%1\" nu poate fi scris in Code 128: %2.")
                               .arg(data, QString::fromUtf8(symbol->errtxt)));
    TBarcodeVector result;
    result.width = symbol->vector->width;
    result.height = symbol->vector->height;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        result.bars.emplace_back(r->x, r->y, r->width, r->height);
    for (const zint_vector_string* s = symbol->vector->strings; s; s = s->next)
        result.texts.push_back(
            {QPointF(s->x, s->y), s->fsize, QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    return result;
}

void DrawCode128(QPainter& painter, const QRectF& frame, const QString& data, bool showText, const QColor& color)
{
    if (data.isEmpty() || frame.isEmpty())
        return;
    TBarcodeVector symbol;
    try {
        symbol = EncodeCode128(data, showText);
    } catch (const EReportError&) {
        return;
    }
    if (symbol.width <= 0 || symbol.height <= 0)
        return;
    const double sx = frame.width() / symbol.width;
    const double sy = frame.height() / symbol.height;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QRectF& bar : symbol.bars)
        painter.drawRect(
            QRectF(frame.left() + bar.x() * sx, frame.top() + bar.y() * sy, bar.width() * sx, bar.height() * sy));
    painter.setPen(color);
    for (const auto& text : symbol.texts) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(std::max(1, static_cast<int>(text.size * sy)));
        painter.setFont(font);
        const QPointF base(frame.left() + text.position.x() * sx, frame.top() + text.position.y() * sy);
        const double width = QFontMetricsF(font).horizontalAdvance(text.text);
        painter.drawText(QPointF(base.x() - width / 2, base.y()), text.text);
    }
    painter.restore();
}

} // namespace vitralo
