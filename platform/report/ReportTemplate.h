#pragma once
// A report template as read from its XML file ("*.fr3"): one page layout with
// its bands and the objects placed on them, in millimetres. The schema is
// described in docs/report-templates.md.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

namespace vitralo {

enum class TReportObjectKind { Text, Line, Rectangle, Picture, Barcode, Custom };

struct TReportFont {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct TReportObjectDef {
    TReportObjectKind kind = TReportObjectKind::Text;
    QString name;
    QString type; // custom objects: the registered type name
    double left = 0, top = 0, width = 0, height = 0; // mm, relative to the band
    QString text; // text with [expressions]; barcode data
    QString format; // FormatFloat pattern for numbers
    QString dateFormat; // FormatDateTime pattern for dates
    QString visible; // expression; empty: always shown
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool frame = false; // text: a frame around the object
    bool showText = true; // barcode: the human-readable line under the bars
    double lineWidth = 0.2; // mm
    QColor color = Qt::black;
    QColor fill; // invalid: no fill
    TReportFont font;
    QImage picture;
    QMap<QString, QString> properties; // custom objects: every other attribute
};

enum class TBandKind { ReportTitle, PageHeader, PageFooter, GroupHeader, GroupFooter, MasterData, DetailData, Summary };

struct TBandDef {
    TBandKind kind = TBandKind::MasterData;
    QString name;
    double height = 0; // mm
    QString onBeforePrint; // script run before every output of the band
    std::vector<TReportObjectDef> objects;
};

struct TDataSectionDef;

// A data band over a named dataset, with its detail sections. A detail band
// shows the rows whose detailFields equal the master row's masterFields.
struct TDataBandDef {
    TBandDef band;
    QString dataSet;
    QStringList masterFields;
    QStringList detailFields;
    std::vector<std::unique_ptr<TDataBandDef>> details;
};

// Either a group (header, nested section, footer), or a data band.
struct TDataSectionDef {
    QString condition; // groups: expression whose change starts a group
    std::unique_ptr<TBandDef> groupHeader;
    std::unique_ptr<TBandDef> groupFooter;
    std::unique_ptr<TDataSectionDef> inner; // groups
    std::unique_ptr<TDataBandDef> data; // data bands
    bool isGroup() const { return inner != nullptr; }
};

enum class TColumnFlow { Across, Down };

struct TReportPageDef {
    double width = 210, height = 297; // mm
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    int columns = 1;
    double columnWidth = 0; // 0: the printable width shared out
    double columnGap = 0;
    TColumnFlow flow = TColumnFlow::Across;
    std::unique_ptr<TBandDef> reportTitle, pageHeader, pageFooter, summary;
    std::vector<TDataSectionDef> sections;
};

struct TReportTemplate {
    QString name; // file name without extension
    QString title;
    QString script; // functions shared by the events and expressions
    TReportPageDef page;
};

// Reads a template from XML text; `source` names it in errors. A malformed or
// inconsistent template raises EReportError naming the source, the line and
// what is wrong.
TReportTemplate ParseReportTemplate(const QByteArray& xml, const QString& source);
// Reads a template file; a missing or unreadable file raises EReportError
// naming the path. Pictures named by a template are read from its folder.
TReportTemplate LoadReportTemplate(const QString& fileName);

} // namespace vitralo
