#pragma once
// The "Vitralo Sheet" report object: one cut sheet of the result object drawn
// into its frame. For every row of its band it takes the glass type and the
// sheet from the row's "IndiceCod" and "IndiceCoala", works out the largest
// scale not above ImageScale at which the sheet fits the frame, and keeps both
// with the prepared page; drawing renders the sheet with Tipareste into a
// picture stretched over the frame, from the result as it is at drawing time.
#include "optimisation/drawing/CutSheetDrawing.h"
#include "platform/report/ReportObjectType.h"

#include <functional>

namespace vitralo {

class TOptiGeamBaza;
class TReport;

// Report units per millimetre (pixels at 96 dpi) in which the frame is measured.
inline constexpr double kReportUnitsPerMm = 3.77953;

// The stored values of one output of the object.
struct TSheetImageValues {
    double ImageScale = 0.08;
    double ImageLineWidth = 0.1; // stored with the template, not used for drawing
    TTipAfisIdentificare TipAfisIdentif = TTipAfisIdentificare::taiNumeComDesc1Desc2;
    double Int_ScaleToPrintImg = 0;
    int Int_Field_IndiceCod = 0;
    int Int_Field_IndiceCoala = 0;
    QString Int_AdrKVGraphicsGlobal; // kept as read, never turned into an object

    // From the stored attributes; a value that is not a number, or a layout
    // that is not one of the four, raises EReportError naming the attribute.
    static TSheetImageValues FromProperties(const QMap<QString, QString>& properties);
    QMap<QString, QString> ToProperties() const;
};

// The scale at which a sheet of X x Y mm fits a frame of width x height
// report units, never above imageScale.
double SheetPrintScale(double imageScale, double width, double height, int X, int Y);

// What the object adds to its stored text: the scale in the general number
// format and the two indexes, each as ` Name="value"`.
QString SheetImageDiff(const TSheetImageValues& values);

class TfrxVL_SheetImage : public TReportObjectType {
public:
    // The drawing settings are asked for at each drawing; none gives the
    // drawing's defaults.
    explicit TfrxVL_SheetImage(const TOptiGeamBaza& baza, std::function<TSetariDesen()> setari = {});

    QString Description() const override;
    QMap<QString, QString> Prepare(
        const TReportObjectDef& object, TDataSet* dataSet, const QSizeF& frameMm) const override;
    void Draw(QPainter& painter, const QRectF& frame, double dpi, const QMap<QString, QString>& properties,
        bool design) const override;

private:
    const TOptiGeamBaza& FBaza;
    std::function<TSetariDesen()> FSetari;
};

// Makes the object known to the report under the type name "Vitralo Sheet".
void RegisterVitraloSheet(TReport& report, const TOptiGeamBaza& baza, std::function<TSetariDesen()> setari = {});

} // namespace vitralo
