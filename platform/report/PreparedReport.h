#pragma once
// A prepared report: pages of display items placed in millimetres from the
// page's top-left corner, ready for any output device.
#include "platform/report/ReportTemplate.h"

#include <QRectF>

#include <memory>
#include <vector>

namespace vitralo {

class TReportObjectType;

struct TReportItem {
    TReportObjectKind kind = TReportObjectKind::Text;
    QString name; // the template object's name
    QRectF rect; // mm
    QString text; // text objects: the expanded text; barcodes: the encoded data
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool frame = false;
    bool showText = true;
    double lineWidth = 0.2; // mm
    QColor color = Qt::black;
    QColor fill;
    TReportFont font;
    QImage picture;
    // Custom objects: the type that draws them and the values it kept when
    // the page was prepared.
    std::shared_ptr<const TReportObjectType> type;
    QMap<QString, QString> properties;
};

struct TPreparedPage {
    double width = 210, height = 297; // mm
    std::vector<TReportItem> items;
};

struct TPreparedReport {
    QString name; // the template's file name without extension
    QString title; // the template's title
    QString subject; // what the report was prepared for when that is one thing (an order); empty otherwise
    std::vector<TPreparedPage> pages;
};

} // namespace vitralo
