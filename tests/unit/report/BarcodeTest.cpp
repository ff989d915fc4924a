// A 14-character label code drawn through the report: the bars on the page
// are zint's own modules for the same text.
#include "platform/report/Barcode.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportRenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <zint.h>

namespace vitralo {
namespace {

// zint's module row for the text: '1' for a dark module.
QString ZintModules(const QByteArray& text)
{
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_CODE128;
    EXPECT_LT(ZBarcode_Encode(
                  symbol, reinterpret_cast<const unsigned char*>(text.constData()), static_cast<int>(text.size())),
        ZINT_ERROR);
    QString modules;
    for (int i = 0; i < symbol->width; ++i)
        modules += (symbol->encoded_data[0][i / 8] >> (i % 8)) & 1 ? u'1' : u'0';
    ZBarcode_Delete(symbol);
    return modules;
}

TEST(Barcode, BarsOnThePageMatchZintsEncoding)
{
    const QByteArray code = "01234567890123";
    const QString expected = ZintModules(code);
    ASSERT_GT(expected.size(), 100);
    // Two pixels a module: a page item of the symbol's width in modules.
    const TBarcodeVector symbol = EncodeCode128(QString::fromLatin1(code), true);
    TPreparedPage page;
    page.width = 300;
    page.height = 100;
    TReportItem item;
    item.kind = TReportObjectKind::Barcode;
    item.text = QString::fromLatin1(code);
    const double mmPerPixel = 25.4 / 254; // 254 dpi: 0.1 mm a pixel
    item.rect = QRectF(10, 10, symbol.width * 2 * mmPerPixel, symbol.height * 2 * mmPerPixel);
    page.items.push_back(item);
    const QImage image = RenderReportPage(page, 254);
    // Read the modules along a row through the bars.
    const int y = 100 + static_cast<int>(symbol.height * 2 * 0.25);
    const double firstBar = symbol.bars.front().x();
    double module = symbol.bars.front().width(); // the narrowest bar is one module
    for (const QRectF& bar : symbol.bars)
        module = std::min(module, bar.width());
    QString read;
    for (int m = 0; m < expected.size(); ++m) {
        const int x = 100 + static_cast<int>((firstBar + (m + 0.5) * module) * 2);
        read += qGray(image.pixel(x, y)) < 128 ? u'1' : u'0';
    }
    EXPECT_EQ(read, expected);
    // The readable line under the bars holds the code.
    ASSERT_EQ(symbol.texts.size(), 1u);
    EXPECT_EQ(symbol.texts[0].text, QString::fromLatin1(code));
}

TEST(Barcode, TextCode128CannotHoldIsRefused)
{
    EXPECT_THROW(EncodeCode128(QStringLiteral("ț"), false), EReportError);
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawCode128(painter, QRectF(0, 0, 100, 50), QStringLiteral("ț"), false, Qt::black); // draws nothing
    painter.end();
    EXPECT_EQ(image.pixel(50, 25), qRgb(255, 255, 255));
}

} // namespace
} // namespace vitralo
