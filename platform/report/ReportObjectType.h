#pragma once
// A kind of report object that another module adds to the engine (templates
// name it in <object type="...">). While a report is prepared the type reads
// what it needs from the band's current row and keeps it as texts in the
// display item; drawing a prepared page uses only those texts.
#include "platform/report/PreparedReport.h"

#include <QMap>
#include <QRectF>
#include <QString>

class QPainter;

namespace vitralo {

class TDataSet;

class TReportObjectType {
public:
    virtual ~TReportObjectType() = default;
    // The name shown to whoever edits a template.
    virtual QString Description() const = 0;
    // The values kept with one output of the object: the template's own
    // attributes (`object.properties`) with whatever the row and the frame
    // (mm) decide. dataSet is the band's dataset, or null.
    virtual QMap<QString, QString> Prepare(
        const TReportObjectDef& object, TDataSet* dataSet, const QSizeF& frameMm) const = 0;
    // Draws one output into its frame in device pixels; dpi is the device's
    // horizontal pixels per inch. design: the placeholder shown while a
    // template is being laid out.
    virtual void Draw(QPainter& painter, const QRectF& frame, double dpi, const QMap<QString, QString>& properties,
        bool design) const = 0;
};

} // namespace vitralo
