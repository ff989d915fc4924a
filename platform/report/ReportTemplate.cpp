#include "platform/report/ReportTemplate.h"

#include "platform/files/FileErrorText.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cmath>

namespace vitralo {
namespace {

constexpr qint64 kMaxTemplateBytes = 16 * 1024 * 1024;
constexpr double kMaxLengthMm = 5000;
constexpr int kMaxNesting = 16;

// Reads one template; every failure names the source and the line.
class TemplateReader {
public:
    TemplateReader(const QByteArray& xml, const QString& source, const QString& folder)
        : FXml(xml), FSource(source), FFolder(folder)
    {
    }

    TReportTemplate read()
    {
        TReportTemplate result;
        result.name = QFileInfo(FSource).completeBaseName();
        if (!FXml.readNextStartElement())
            fail(QStringLiteral("lipseste elementul <report>"));
        if (FXml.name() != u"report")
            fail(QStringLiteral("elementul radacina trebuie sa fie <report>, nu <%1>").arg(FXml.name()));
        result.title = attr(QStringLiteral("title"));
        bool pageSeen = false;
        while (FXml.readNextStartElement()) {
            if (FXml.name() == u"script") {
                result.script += FXml.readElementText();
            } else if (FXml.name() == u"page") {
                if (pageSeen)
                    fail(QStringLiteral("un raport are o singura pagina <page>"));
                pageSeen = true;
                readPage(result.page);
            } else {
                unknown();
            }
        }
        checkXml();
        if (!pageSeen)
            fail(QStringLiteral("lipseste elementul <page>"));
        return result;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw EReportError(QStringLiteral("Sablonul de raport \"%1\" este gresit (linia %2): %3.")
                               .arg(FSource)
                               .arg(FXml.lineNumber())
                               .arg(what));
    }

    void checkXml() const
    {
        if (FXml.hasError())
            fail(FXml.errorString());
    }

    [[noreturn]] void unknown() const { fail(QStringLiteral("element necunoscut <%1>").arg(FXml.name())); }

    QString attr(const QString& name, const QString& fallback = {}) const
    {
        const auto attributes = FXml.attributes();
        return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
    }

    double number(const QString& name, double fallback, double minimum = 0, double maximum = kMaxLengthMm) const
    {
        const QString text = attr(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < minimum || value > maximum)
            fail(QStringLiteral("atributul %1=\"%2\" trebuie sa fie un numar intre %3 si %4")
                     .arg(name, text)
                     .arg(minimum)
                     .arg(maximum));
        return value;
    }

    bool flag(const QString& name, bool fallback) const
    {
        const QString text = attr(name).trimmed().toLower();
        if (text.isEmpty())
            return fallback;
        if (text == u"1" || text == u"true" || text == u"yes")
            return true;
        if (text == u"0" || text == u"false" || text == u"no")
            return false;
        fail(QStringLiteral("atributul %1=\"%2\" trebuie sa fie 1 sau 0").arg(name, text));
    }

    QColor color(const QString& name, const QColor& fallback) const
    {
        const QString text = attr(name).trimmed();
        if (text.isEmpty())
            return fallback;
        QColor value = QColor::fromString(text);
        if (!value.isValid())
            fail(QStringLiteral("culoarea %1=\"%2\" nu este valida").arg(name, text));
        return value;
    }

    void readPage(TReportPageDef& page)
    {
        page.width = number(QStringLiteral("width"), 210, 10);
        page.height = number(QStringLiteral("height"), 297, 10);
        page.marginLeft = number(QStringLiteral("left"), 10);
        page.marginTop = number(QStringLiteral("top"), 10);
        page.marginRight = number(QStringLiteral("right"), 10);
        page.marginBottom = number(QStringLiteral("bottom"), 10);
        page.columns = static_cast<int>(number(QStringLiteral("columns"), 1, 1, 100));
        page.columnWidth = number(QStringLiteral("columnWidth"), 0);
        page.columnGap = number(QStringLiteral("columnGap"), 0);
        const QString flow = attr(QStringLiteral("flow"), QStringLiteral("across"));
        if (flow == u"across")
            page.flow = TColumnFlow::Across;
        else if (flow == u"down")
            page.flow = TColumnFlow::Down;
        else
            fail(QStringLiteral("flow=\"%1\" trebuie sa fie across sau down").arg(flow));
        if (page.marginLeft + page.marginRight >= page.width || page.marginTop + page.marginBottom >= page.height)
            fail(QStringLiteral("marginile nu lasa loc pe pagina"));
        while (FXml.readNextStartElement()) {
            const auto name = FXml.name();
            if (name == u"reportTitle")
                single(page.reportTitle, TBandKind::ReportTitle);
            else if (name == u"pageHeader")
                single(page.pageHeader, TBandKind::PageHeader);
            else if (name == u"pageFooter")
                single(page.pageFooter, TBandKind::PageFooter);
            else if (name == u"summary")
                single(page.summary, TBandKind::Summary);
            else if (name == u"group" || name == u"masterData")
                page.sections.push_back(readSection(0));
            else
                unknown();
        }
        const double printable = page.height - page.marginTop - page.marginBottom;
        const double fixed =
            (page.pageHeader ? page.pageHeader->height : 0) + (page.pageFooter ? page.pageFooter->height : 0);
        if (fixed >= printable)
            fail(QStringLiteral("antetul si subsolul paginii nu lasa loc pentru date"));
    }

    void single(std::unique_ptr<TBandDef>& band, TBandKind kind)
    {
        if (band)
            fail(QStringLiteral("banda <%1> apare de doua ori").arg(FXml.name()));
        band = std::make_unique<TBandDef>(readBand(kind));
    }

    TDataSectionDef readSection(int depth)
    {
        if (depth > kMaxNesting)
            fail(QStringLiteral("prea multe niveluri de grupuri si detalii"));
        TDataSectionDef section;
        if (FXml.name() == u"masterData") {
            section.data = readDataBand(TBandKind::MasterData, depth);
            return section;
        }
        section.condition = attr(QStringLiteral("condition"));
        if (section.condition.trimmed().isEmpty())
            fail(QStringLiteral("grupul nu are atributul condition"));
        while (FXml.readNextStartElement()) {
            const auto name = FXml.name();
            if (name == u"header" && !section.groupHeader && !section.inner)
                section.groupHeader = std::make_unique<TBandDef>(readBand(TBandKind::GroupHeader));
            else if (name == u"footer" && section.inner && !section.groupFooter)
                section.groupFooter = std::make_unique<TBandDef>(readBand(TBandKind::GroupFooter));
            else if ((name == u"group" || name == u"masterData") && !section.inner)
                section.inner = std::make_unique<TDataSectionDef>(readSection(depth + 1));
            else
                fail(QStringLiteral(
                    "in <group> se astepta <header>, apoi <group> sau <masterData>, apoi <footer>, nu <%1>")
                         .arg(name));
        }
        if (!section.inner)
            fail(QStringLiteral("grupul nu are <masterData>"));
        return section;
    }

    std::unique_ptr<TDataBandDef> readDataBand(TBandKind kind, int depth)
    {
        if (depth > kMaxNesting)
            fail(QStringLiteral("prea multe niveluri de grupuri si detalii"));
        auto data = std::make_unique<TDataBandDef>();
        data->dataSet = attr(QStringLiteral("dataset")).trimmed();
        if (data->dataSet.isEmpty())
            fail(QStringLiteral("banda de date nu are atributul dataset"));
        if (kind == TBandKind::DetailData) {
            data->masterFields = attr(QStringLiteral("masterFields")).split(u';', Qt::SkipEmptyParts);
            data->detailFields = attr(QStringLiteral("detailFields")).split(u';', Qt::SkipEmptyParts);
            if (data->masterFields.isEmpty() || data->masterFields.size() != data->detailFields.size())
                fail(QStringLiteral("masterFields si detailFields trebuie sa numeasca acelasi numar de campuri"));
            for (auto* list : {&data->masterFields, &data->detailFields})
                for (QString& field : *list)
                    field = field.trimmed();
        }
        data->band = readBand(kind, [&] {
            if (FXml.name() != u"detailData")
                return false;
            data->details.push_back(readDataBand(TBandKind::DetailData, depth + 1));
            return true;
        });
        return data;
    }

    template <typename Child = bool (*)()>
    TBandDef readBand(
        TBandKind kind, Child child = [] { return false; })
    {
        TBandDef band;
        band.kind = kind;
        band.name = attr(QStringLiteral("name"));
        band.height = number(QStringLiteral("height"), 0);
        band.onBeforePrint = attr(QStringLiteral("onBeforePrint"));
        while (FXml.readNextStartElement()) {
            if (child())
                continue;
            band.objects.push_back(readObject());
        }
        for (const auto& object : band.objects)
            if (object.top + object.height > band.height + 1e-6)
                fail(QStringLiteral("obiectul \"%1\" iese din banda \"%2\"").arg(object.name, band.name));
        return band;
    }

    TReportObjectDef readObject()
    {
        TReportObjectDef object;
        const auto element = FXml.name().toString();
        if (element == u"text")
            object.kind = TReportObjectKind::Text;
        else if (element == u"line")
            object.kind = TReportObjectKind::Line;
        else if (element == u"rect")
            object.kind = TReportObjectKind::Rectangle;
        else if (element == u"picture")
            object.kind = TReportObjectKind::Picture;
        else if (element == u"barcode")
            object.kind = TReportObjectKind::Barcode;
        else if (element == u"object")
            object.kind = TReportObjectKind::Custom;
        else
            unknown();
        object.name = attr(QStringLiteral("name"), element);
        object.left = number(QStringLiteral("left"), 0);
        object.top = number(QStringLiteral("top"), 0);
        object.width = number(QStringLiteral("width"), 0);
        object.height = number(QStringLiteral("height"), 0);
        object.format = attr(QStringLiteral("format"));
        object.dateFormat = attr(QStringLiteral("dateFormat"));
        object.visible = attr(QStringLiteral("visible"));
        object.wordWrap = flag(QStringLiteral("wordWrap"), false);
        object.frame = flag(QStringLiteral("frame"), false);
        object.showText = flag(QStringLiteral("showText"), true);
        object.lineWidth = number(QStringLiteral("lineWidth"), 0.2, 0, 50);
        object.color = color(QStringLiteral("color"), Qt::black);
        object.fill = color(QStringLiteral("fill"), QColor());
        object.font.family = attr(QStringLiteral("font"), object.font.family);
        object.font.size = number(QStringLiteral("fontSize"), object.font.size, 1, 500);
        const QString style = attr(QStringLiteral("fontStyle")).toLower();
        object.font.bold = style.contains(u"bold");
        object.font.italic = style.contains(u"italic");
        object.font.underline = style.contains(u"underline");
        object.align = alignment(attr(QStringLiteral("align"), QStringLiteral("left")),
            attr(QStringLiteral("valign"), QStringLiteral("top")));
        if (object.kind == TReportObjectKind::Custom) {
            object.type = attr(QStringLiteral("type"));
            if (object.type.isEmpty())
                fail(QStringLiteral("obiectul \"%1\" nu are atributul type").arg(object.name));
            static const QStringList known = {"name", "type", "left", "top", "width", "height", "visible", "color",
                "fill", "font", "fontSize", "fontStyle", "frame"};
            for (const auto& attribute : FXml.attributes())
                if (!known.contains(attribute.name().toString()))
                    object.properties.insert(attribute.name().toString(), attribute.value().toString());
        }
        if (object.kind == TReportObjectKind::Picture)
            object.picture = readPicture(object.name);
        if (object.kind == TReportObjectKind::Barcode || object.kind == TReportObjectKind::Text)
            object.text = attr(QStringLiteral("text"));
        if (object.kind == TReportObjectKind::Text && object.text.isEmpty()) {
            object.text = FXml.readElementText();
        } else {
            FXml.skipCurrentElement();
        }
        checkXml();
        return object;
    }

    Qt::Alignment alignment(const QString& horizontal, const QString& vertical) const
    {
        Qt::Alignment result;
        if (horizontal == u"left")
            result |= Qt::AlignLeft;
        else if (horizontal == u"center")
            result |= Qt::AlignHCenter;
        else if (horizontal == u"right")
            result |= Qt::AlignRight;
        else
            fail(QStringLiteral("align=\"%1\" trebuie sa fie left, center sau right").arg(horizontal));
        if (vertical == u"top")
            result |= Qt::AlignTop;
        else if (vertical == u"center")
            result |= Qt::AlignVCenter;
        else if (vertical == u"bottom")
            result |= Qt::AlignBottom;
        else
            fail(QStringLiteral("valign=\"%1\" trebuie sa fie top, center sau bottom").arg(vertical));
        return result;
    }

    QImage readPicture(const QString& objectName) const
    {
        QImage image;
        const QString data = attr(QStringLiteral("data"));
        const QString file = attr(QStringLiteral("file"));
        if (!data.isEmpty()) {
            image.loadFromData(QByteArray::fromBase64(data.toLatin1()));
        } else if (!file.isEmpty()) {
            // A picture named by a template never leaves the template's folder.
            if (file.contains(u'/') || file.contains(u'\\') || file.contains(u"..") || QDir::isAbsolutePath(file))
                fail(QStringLiteral("imaginea \"%1\" trebuie sa fie un nume de fisier din dosarul sablonului")
                         .arg(file));
            if (FFolder.isEmpty() || !image.load(QDir(FFolder).filePath(file)))
                fail(QStringLiteral("imaginea \"%1\" nu poate fi citita").arg(file));
        } else {
            return image;
        }
        if (image.isNull())
            fail(QStringLiteral("imaginea obiectului \"%1\" nu poate fi citita").arg(objectName));
        return image;
    }

    QXmlStreamReader FXml;
    QString FSource;
    QString FFolder;
};

} // namespace

TReportTemplate ParseReportTemplate(const QByteArray& xml, const QString& source)
{
    return TemplateReader(xml, source, {}).read();
}

TReportTemplate LoadReportTemplate(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        throw EReportError(QStringLiteral("Sablonul de raport \"%1\" nu exista.").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Sablonul de raport \"%1\" nu poate fi deschis: %2.")
                               .arg(fileName, FileErrorReason(file, TFileAction::Open)));
    if (file.size() > kMaxTemplateBytes)
        throw EReportError(QStringLiteral("Sablonul de raport \"%1\" este prea mare.").arg(fileName));
    return TemplateReader(file.readAll(), fileName, QFileInfo(fileName).absolutePath()).read();
}

} // namespace vitralo
