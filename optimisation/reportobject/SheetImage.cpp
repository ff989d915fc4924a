#include "optimisation/reportobject/SheetImage.h"

#include "optimisation/model/OptiGeamBaza.h"
#include "platform/canvas/Canvas.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/numerics/FloatText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "shared/utils/Rounding.h"

#include <QPainter>
#include <QPicture>

#include <cmath>

namespace vitralo {
namespace {

const QString kTypeName = QStringLiteral("Vitralo Sheet");

const QStringList kLayouts = {
    "taiNumeComDesc1Desc2", "taiNrCrtFata", "taiNumeComDesc1NrCrtFata", "taiNumeCom_Desc1_Desc2_NrCrtFata"};

double NumberProperty(const QMap<QString, QString>& properties, const QString& name, double fallback)
{
    const QString text = properties.value(name).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const double value = text.toDouble(&ok); // stored with '.' whatever the program's separator
    if (!ok || !std::isfinite(value))
        throw EReportError(QStringLiteral("Obiectul \"%1\": %2=\"%3\" nu este un numar.").arg(kTypeName, name, text));
    return value;
}

// A row's index: 0 for a null or empty value.
int IndexOf(TDataSet* dataSet, const QString& field)
{
    if (!dataSet || !dataSet->Active() || dataSet->RecordCount() == 0)
        return 0;
    const QVariant value = dataSet->FieldByName(field).Value();
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int index = value.toString().trimmed().toInt(&ok);
    if (!ok)
        throw EReportError(QStringLiteral("Obiectul \"%1\": %2=\"%3\" nu este un numar intreg.")
                               .arg(kTypeName, field, value.toString()));
    return index;
}

// The sheet the indexes name, or null when either is outside its list.
const TOptimizat* SheetAt(const TOptiGeamBaza& baza, int cod, int coala)
{
    if (cod < 0 || cod >= static_cast<int>(baza.ListaGeamuri.size()))
        return nullptr;
    const auto& opti = baza.ListaGeamuri[static_cast<size_t>(cod)].Opti;
    if (coala < 0 || coala >= static_cast<int>(opti.size()))
        return nullptr;
    return &opti[static_cast<size_t>(coala)];
}

void DrawPlaceholder(QPainter& painter, const QRect& r)
{
    QPen pen(QColor(0xC0, 0xC0, 0xC0));
    pen.setWidth(1);
    pen.setStyle(Qt::DashLine);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The original's rectangle leaves its far edges out: (right + 1, bottom + 1) exclusive.
    painter.drawRect(QRect(r.left(), r.top(), r.width(), r.height()));
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    painter.drawLine(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    painter.drawLine(r.left(), r.bottom() + 1, r.right() + 1, r.top());
}

} // namespace

TSheetImageValues TSheetImageValues::FromProperties(const QMap<QString, QString>& properties)
{
    TSheetImageValues v;
    v.ImageScale = NumberProperty(properties, QStringLiteral("ImageScale"), v.ImageScale);
    v.ImageLineWidth = NumberProperty(properties, QStringLiteral("ImageLineWidth"), v.ImageLineWidth);
    v.Int_ScaleToPrintImg = NumberProperty(properties, QStringLiteral("Int_ScaleToPrintImg"), v.Int_ScaleToPrintImg);
    v.Int_Field_IndiceCod = static_cast<int>(NumberProperty(properties, QStringLiteral("Int_Field_IndiceCod"), 0));
    v.Int_Field_IndiceCoala = static_cast<int>(NumberProperty(properties, QStringLiteral("Int_Field_IndiceCoala"), 0));
    v.Int_AdrKVGraphicsGlobal = properties.value(QStringLiteral("Int_AdrKVGraphicsGlobal"));
    const QString layout = properties.value(QStringLiteral("TipAfisIdentif")).trimmed();
    if (!layout.isEmpty()) {
        bool number = false;
        int index = layout.toInt(&number);
        if (!number)
            index = static_cast<int>(kLayouts.indexOf(layout));
        if (index < 0 || index >= kLayouts.size())
            throw EReportError(
                QStringLiteral("Obiectul \"%1\": TipAfisIdentif=\"%2\" nu este cunoscut.").arg(kTypeName, layout));
        v.TipAfisIdentif = static_cast<TTipAfisIdentificare>(index);
    }
    return v;
}

QMap<QString, QString> TSheetImageValues::ToProperties() const
{
    auto invariant = [](double value) { return QString::number(value, 'g', 17); };
    return {
        {QStringLiteral("ImageScale"), invariant(ImageScale)},
        {QStringLiteral("ImageLineWidth"), invariant(ImageLineWidth)},
        {QStringLiteral("TipAfisIdentif"), kLayouts[static_cast<int>(TipAfisIdentif)]},
        {QStringLiteral("Int_ScaleToPrintImg"), invariant(Int_ScaleToPrintImg)},
        {QStringLiteral("Int_Field_IndiceCod"), QString::number(Int_Field_IndiceCod)},
        {QStringLiteral("Int_Field_IndiceCoala"), QString::number(Int_Field_IndiceCoala)},
        {QStringLiteral("Int_AdrKVGraphicsGlobal"), Int_AdrKVGraphicsGlobal},
    };
}

double SheetPrintScale(double imageScale, double width, double height, int X, int Y)
{
    const double u = kReportUnitsPerMm;
    double scale = imageScale;
    if (width < imageScale * X * u)
        scale = width / (X * u);
    if (height < Y * scale * u)
        scale = height / (Y * u);
    return scale;
}

QString SheetImageDiff(const TSheetImageValues& values)
{
    return QStringLiteral(" Int_ScaleToPrintImg=\"%1\" Int_Field_IndiceCod=\"%2\" Int_Field_IndiceCoala=\"%3\"")
        .arg(FloatToStr(values.Int_ScaleToPrintImg))
        .arg(values.Int_Field_IndiceCod)
        .arg(values.Int_Field_IndiceCoala);
}

TfrxVL_SheetImage::TfrxVL_SheetImage(const TOptiGeamBaza& baza, std::function<TSetariDesen()> setari)
    : FBaza(baza), FSetari(std::move(setari))
{
}

QString TfrxVL_SheetImage::Description() const { return kTypeName; }

QMap<QString, QString> TfrxVL_SheetImage::Prepare(
    const TReportObjectDef& object, TDataSet* dataSet, const QSizeF& frameMm) const
{
    TSheetImageValues v = TSheetImageValues::FromProperties(object.properties);
    v.Int_Field_IndiceCod = IndexOf(dataSet, QStringLiteral("IndiceCod"));
    v.Int_Field_IndiceCoala = IndexOf(dataSet, QStringLiteral("IndiceCoala"));
    if (const TOptimizat* sheet = SheetAt(FBaza, v.Int_Field_IndiceCod, v.Int_Field_IndiceCoala))
        v.Int_ScaleToPrintImg = SheetPrintScale(v.ImageScale, frameMm.width() * kReportUnitsPerMm,
            frameMm.height() * kReportUnitsPerMm, sheet->X, sheet->Y);
    return v.ToProperties();
}

void TfrxVL_SheetImage::Draw(
    QPainter& painter, const QRectF& frame, double dpi, const QMap<QString, QString>& properties, bool design) const
{
    const QRect pixels(static_cast<int>(TruncTolerant(frame.left())), static_cast<int>(TruncTolerant(frame.top())),
        static_cast<int>(TruncTolerant(frame.width())), static_cast<int>(TruncTolerant(frame.height())));
    if (design) {
        DrawPlaceholder(painter, pixels);
        return;
    }
    const TSheetImageValues v = TSheetImageValues::FromProperties(properties);
    // A stale index (the result changed since the page was prepared) draws
    // nothing rather than failing the whole page.
    if (!SheetAt(FBaza, v.Int_Field_IndiceCod, v.Int_Field_IndiceCoala) || pixels.isEmpty())
        return;
    const int d = static_cast<int>(std::nearbyint(dpi));
    QPicture picture;
    {
        Canvas canvas(picture, d);
        Tipareste(FBaza, v.Int_Field_IndiceCod, v.Int_Field_IndiceCoala, nullptr, canvas, d, v.Int_ScaleToPrintImg,
            v.TipAfisIdentif, FSetari ? FSetari() : TSetariDesen {});
    }
    picture.setBoundingRect(QRect(0, 0, pixels.width(), pixels.height()));
    const QRect target(static_cast<int>(std::nearbyint(frame.left())), static_cast<int>(std::nearbyint(frame.top())),
        static_cast<int>(std::nearbyint(frame.right())) - static_cast<int>(std::nearbyint(frame.left())),
        static_cast<int>(std::nearbyint(frame.bottom())) - static_cast<int>(std::nearbyint(frame.top())));
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    painter.scale(
        static_cast<double>(target.width()) / pixels.width(), static_cast<double>(target.height()) / pixels.height());
    // Playing a picture stretches it by the device's resolution over the
    // picture's own; the drawing is already in device pixels.
    if (const QPaintDevice* device = painter.device(); device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
        painter.scale(static_cast<double>(picture.logicalDpiX()) / device->logicalDpiX(),
            static_cast<double>(picture.logicalDpiY()) / device->logicalDpiY());
    picture.play(&painter);
    painter.restore();
}

void RegisterVitraloSheet(TReport& report, const TOptiGeamBaza& baza, std::function<TSetariDesen()> setari)
{
    report.RegisterObjectType(kTypeName, std::make_shared<TfrxVL_SheetImage>(baza, std::move(setari)));
}

} // namespace vitralo
