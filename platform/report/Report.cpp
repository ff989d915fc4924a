#include "platform/report/Report.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/report/Barcode.h"
#include "platform/report/ReportAggregates.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportObjectType.h"

#include <algorithm>
#include <map>

namespace vitralo {
namespace {

constexpr int kMaxPages = 10000;

// Puts a dataset back on the row it was on when the report went over it.
class RowKeeper {
public:
    explicit RowKeeper(TDataSet* dataSet)
        : FDataSet(dataSet), FRecNo(dataSet && dataSet->Active() ? dataSet->RecNo() : 0)
    {
    }
    ~RowKeeper()
    {
        if (FDataSet && FDataSet->Active() && FRecNo > 0)
            FDataSet->SetRecNo(FRecNo);
    }
    RowKeeper(const RowKeeper&) = delete;
    RowKeeper& operator=(const RowKeeper&) = delete;

private:
    TDataSet* FDataSet;
    int FRecNo;
};

bool HasRows(TDataSet* dataSet) { return dataSet && dataSet->Active() && dataSet->RecordCount() > 0; }

bool SameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.typeId() == b.typeId())
        return a == b;
    return a.toString() == b.toString();
}

// One layout pass over the template.
class Layout {
public:
    Layout(const TReportTemplate& t, TReportScript& script, TReportAggregates& aggregates,
        const QMap<QString, std::shared_ptr<const TReportObjectType>>& types, int totalPages)
        : FT(t), FPage(t.page), FScript(script), FAggregates(aggregates), FTypes(types)
    {
        FScript.SetValue(QStringLiteral("TotalPages"), QJSValue(totalPages));
        FOut.name = t.name;
        FOut.title = t.title;
    }

    TPreparedReport run()
    {
        FAggregates.Reset(TReportAggregates::Scope::Report, nullptr);
        if (!FT.script.isEmpty())
            FScript.Evaluate(FT.script, where(QStringLiteral("scriptul")));
        startPage();
        for (const auto& section : FPage.sections)
            runSection(section);
        if (FPage.summary)
            outputFull(*FPage.summary, nullptr);
        endPage();
        return std::move(FOut);
    }

private:
    QString where(const QString& what) const { return QStringLiteral("Raportul \"%1\", %2").arg(FT.name, what); }

    double printableWidth() const { return FPage.width - FPage.marginLeft - FPage.marginRight; }
    double columnWidth() const
    {
        if (FPage.columnWidth > 0)
            return FPage.columnWidth;
        return (printableWidth() - FPage.columnGap * (FPage.columns - 1)) / FPage.columns;
    }
    double bottomLimit() const
    {
        return FPage.height - FPage.marginBottom - (FPage.pageFooter ? FPage.pageFooter->height : 0);
    }

    void startPage()
    {
        if (static_cast<int>(FOut.pages.size()) >= kMaxPages)
            throw EReportError(where(QStringLiteral("are prea multe pagini")));
        FOut.pages.emplace_back();
        FOut.pages.back().width = FPage.width;
        FOut.pages.back().height = FPage.height;
        FScript.SetValue(QStringLiteral("Page"), QJSValue(static_cast<int>(FOut.pages.size())));
        FAggregates.Reset(TReportAggregates::Scope::Page, nullptr);
        FY = FPage.marginTop;
        FColumn = 0;
        FRowHeight = 0;
        if (FOut.pages.size() == 1 && FPage.reportTitle)
            placeFixed(*FPage.reportTitle);
        if (FPage.pageHeader)
            placeFixed(*FPage.pageHeader);
        FColumnTop = FY;
        FEmpty = true;
    }

    void endPage()
    {
        if (!FPage.pageFooter)
            return;
        FY = bottomLimit();
        placeFixed(*FPage.pageFooter);
    }

    // Title, page header and footer: their place is fixed; a hidden one
    // leaves its place empty.
    void placeFixed(const TBandDef& band)
    {
        QStringList hidden;
        if (beforePrint(band, hidden))
            place(band, nullptr, FPage.marginLeft, hidden);
        else
            FY += band.height;
    }

    void newPage()
    {
        endPage();
        startPage();
    }

    void closeRow()
    {
        if (FColumn > 0 && FPage.flow == TColumnFlow::Across) {
            FY += FRowHeight;
            FColumn = 0;
            FRowHeight = 0;
        }
    }

    // A band across the whole printable width.
    bool outputFull(const TBandDef& band, TDataSet* dataSet)
    {
        QStringList hidden;
        if (!beforePrint(band, hidden))
            return false;
        closeRow();
        if (FPage.flow == TColumnFlow::Down && FColumn > 0) {
            FColumn = 0; // a full band after columns starts below them on a fresh page
            newPage();
        }
        if (FY + band.height > bottomLimit() + 1e-9 && !FEmpty)
            newPage();
        place(band, dataSet, FPage.marginLeft, hidden);
        FEmpty = false;
        return true;
    }

    // A data band in the page's columns.
    bool outputCell(const TBandDef& band, TDataSet* dataSet)
    {
        if (FPage.columns <= 1)
            return outputFull(band, dataSet);
        QStringList hidden;
        if (!beforePrint(band, hidden))
            return false;
        const double width = columnWidth();
        auto x = [&] { return FPage.marginLeft + FColumn * (width + FPage.columnGap); };
        if (FPage.flow == TColumnFlow::Across) {
            if (FColumn == 0 && FY + band.height > bottomLimit() + 1e-9 && !FEmpty)
                newPage();
            const double y = FY;
            place(band, dataSet, x(), hidden);
            FY = y;
            FRowHeight = std::max(FRowHeight, band.height);
            if (++FColumn == FPage.columns)
                closeRow();
        } else {
            if (FY + band.height > bottomLimit() + 1e-9 && !FEmpty) {
                if (++FColumn == FPage.columns)
                    newPage();
                else
                    FY = FColumnTop;
            }
            place(band, dataSet, x(), hidden);
        }
        FEmpty = false;
        return true;
    }

    // Runs the band's event; false when it hid the band. The objects the
    // event hid go to `hidden`.
    bool beforePrint(const TBandDef& band, QStringList& hidden)
    {
        if (band.onBeforePrint.trimmed().isEmpty())
            return true;
        // The band's script objects are made once and set back to visible
        // before every printing: thousands of labels then make no garbage
        // for the script engine to collect.
        auto [found, made] = FBandObjects.try_emplace(&band);
        QJSValue& self = found->second.self;
        QJSValue& objects = found->second.objects;
        QJSEngine& engine = FScript.engine();
        if (made) {
            self = engine.newObject();
            objects = engine.newObject();
        }
        self.setProperty(QStringLiteral("Name"), band.name);
        self.setProperty(QStringLiteral("Visible"), true);
        for (const auto& object : band.objects) {
            QJSValue entry = objects.property(object.name);
            if (!entry.isObject()) {
                entry = engine.newObject();
                objects.setProperty(object.name, entry);
            }
            entry.setProperty(QStringLiteral("Visible"), true);
        }
        self.setProperty(QStringLiteral("Objects"), objects);
        engine.globalObject().setProperty(QStringLiteral("Band"), self);
        FScript.RunEvent(band.onBeforePrint, where(QStringLiteral("evenimentul benzii \"%1\"").arg(band.name)));
        for (const auto& object : band.objects)
            if (!objects.property(object.name).property(QStringLiteral("Visible")).toBool())
                hidden.append(object.name);
        return self.property(QStringLiteral("Visible")).toBool();
    }

    void place(const TBandDef& band, TDataSet* dataSet, double left, const QStringList& hidden = {})
    {
        FAggregates.Publish(band, FScript);
        const double top = FY;
        for (const auto& object : band.objects) {
            if (hidden.contains(object.name))
                continue;
            const QString at = where(QStringLiteral("obiectul \"%1\"").arg(object.name));
            if (!object.visible.trimmed().isEmpty() && !FScript.EvaluateExpression(object.visible, at).toBool())
                continue;
            TReportItem item;
            item.kind = object.kind;
            item.name = object.name;
            item.rect = QRectF(left + object.left, top + object.top, object.width, object.height);
            item.align = object.align;
            item.wordWrap = object.wordWrap;
            item.frame = object.frame;
            item.showText = object.showText;
            item.lineWidth = object.lineWidth;
            item.color = object.color;
            item.fill = object.fill;
            item.font = object.font;
            switch (object.kind) {
            case TReportObjectKind::Text:
                item.text = FScript.Expand(object.text, object.format, object.dateFormat, at);
                break;
            case TReportObjectKind::Barcode:
                item.text = FScript.Expand(object.text, object.format, object.dateFormat, at);
                if (!item.text.isEmpty()) {
                    try {
                        EncodeCode128(item.text, false);
                    } catch (const EReportError& error) {
                        throw EReportError(at + QStringLiteral(": ") + error.Message());
                    }
                }
                break;
            case TReportObjectKind::Picture:
                item.picture = object.picture;
                break;
            case TReportObjectKind::Custom: {
                item.type = FTypes.value(object.type);
                if (!item.type)
                    throw EReportError(
                        at + QStringLiteral(": tipul de obiect \"%1\" nu este cunoscut").arg(object.type));
                item.properties = item.type->Prepare(object, dataSet, item.rect.size());
                break;
            }
            case TReportObjectKind::Line:
            case TReportObjectKind::Rectangle:
                break;
            }
            FOut.pages.back().items.push_back(std::move(item));
        }
        FY = top + band.height;
    }

    TDataSet* dataSetOf(const TDataBandDef& data) const
    {
        TDataSet* dataSet = FScript.DataSet(data.dataSet);
        if (!dataSet)
            throw EReportError(where(QStringLiteral("banda \"%1\": setul de date \"%2\" nu este inregistrat")
                                         .arg(data.band.name, data.dataSet)));
        return dataSet;
    }

    void runSection(const TDataSectionDef& section)
    {
        // The groups around the data band, outermost first.
        std::vector<const TDataSectionDef*> groups;
        const TDataSectionDef* inner = &section;
        while (inner->isGroup()) {
            groups.push_back(inner);
            inner = inner->inner.get();
        }
        const TDataBandDef& data = *inner->data;
        TDataSet* dataSet = dataSetOf(data);
        if (!HasRows(dataSet))
            return;
        RowKeeper keep(dataSet);
        std::vector<QJSValue> previous(groups.size());
        bool first = true;
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            std::vector<QJSValue> current;
            for (const auto* group : groups)
                current.push_back(FScript.EvaluateExpression(
                    group->condition, where(QStringLiteral("conditia grupului \"%1\"").arg(group->condition))));
            size_t changed = groups.size();
            for (size_t level = 0; level < groups.size(); ++level)
                if (first || !current[level].strictlyEquals(previous[level])) {
                    changed = level;
                    break;
                }
            if (!first && changed < groups.size()) {
                dataSet->Prior(); // footers show the last row of their group
                closeGroups(groups, changed, dataSet);
                dataSet->Next();
            }
            for (size_t level = changed; level < groups.size(); ++level) {
                FAggregates.Reset(TReportAggregates::Scope::Group, groups[level]->groupFooter.get());
                if (groups[level]->groupHeader)
                    outputFull(*groups[level]->groupHeader, dataSet);
            }
            previous = std::move(current);
            first = false;
            if (outputCell(data.band, dataSet))
                FAggregates.Accumulate(FScript);
            for (const auto& detail : data.details)
                runDetail(*detail, dataSet);
        }
        closeGroups(groups, 0, dataSet);
    }

    void closeGroups(const std::vector<const TDataSectionDef*>& groups, size_t downTo, TDataSet* dataSet)
    {
        for (size_t level = groups.size(); level-- > downTo;)
            if (groups[level]->groupFooter)
                outputFull(*groups[level]->groupFooter, dataSet);
    }

    void runDetail(const TDataBandDef& detail, TDataSet* master)
    {
        TDataSet* dataSet = dataSetOf(detail);
        if (!HasRows(dataSet))
            return;
        QVariantList keys;
        for (const QString& field : detail.masterFields) {
            TField* found = master->FindField(field);
            if (!found)
                throw EReportError(
                    where(QStringLiteral("banda \"%1\": campul master \"%2\" nu exista").arg(detail.band.name, field)));
            keys.append(found->Value());
        }
        std::vector<TField*> fields;
        for (const QString& field : detail.detailFields) {
            TField* found = dataSet->FindField(field);
            if (!found)
                throw EReportError(where(QStringLiteral("banda \"%1\": campul \"%2\" nu exista in \"%3\"")
                                             .arg(detail.band.name, field, detail.dataSet)));
            fields.push_back(found);
        }
        RowKeeper keep(dataSet);
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            bool match = true;
            for (size_t i = 0; i < fields.size() && match; ++i)
                match = SameValue(fields[i]->Value(), keys[static_cast<qsizetype>(i)]);
            if (!match)
                continue;
            outputCell(detail.band, dataSet);
            for (const auto& inner : detail.details)
                runDetail(*inner, dataSet);
        }
    }

    const TReportTemplate& FT;
    const TReportPageDef& FPage;
    TReportScript& FScript;
    TReportAggregates& FAggregates;
    const QMap<QString, std::shared_ptr<const TReportObjectType>>& FTypes;
    TPreparedReport FOut;
    struct BandObjects {
        QJSValue self;
        QJSValue objects;
    };
    std::map<const TBandDef*, BandObjects> FBandObjects;
    double FY = 0;
    double FColumnTop = 0;
    double FRowHeight = 0;
    int FColumn = 0;
    bool FEmpty = true;
};

bool UsesTotalPages(const TReportTemplate& t)
{
    return t.script.contains(u"TotalPages") || ReportTemplateMentions(t, QStringLiteral("TotalPages"));
}

} // namespace

TReport::TReport() = default;
TReport::~TReport() = default;

void TReport::LoadFromFile(const QString& fileName)
{
    FTemplate.reset();
    FAggregates.reset();
    SetTemplate(LoadReportTemplate(fileName));
}

void TReport::SetTemplate(TReportTemplate reportTemplate)
{
    FTemplate = std::move(reportTemplate);
    FAggregates = std::make_unique<TReportAggregates>(*FTemplate);
}

const TReportTemplate& TReport::Template() const
{
    if (!FTemplate)
        throw EReportError(QStringLiteral("Nu este incarcat niciun sablon de raport."));
    return *FTemplate;
}

void TReport::RegisterDataSet(const QString& name, TDataSet* dataSet) { FScript.SetDataSet(name, dataSet); }

void TReport::SetParameter(const QString& name, const QVariant& value) { FParameters.insert(name, value); }

void TReport::ClearParameters() { FParameters.clear(); }

void TReport::SetParameters(const QStringList& namesAndValues)
{
    for (qsizetype i = 0; i + 1 < namesAndValues.size(); i += 2)
        SetParameter(namesAndValues[i], namesAndValues[i + 1]);
}

void TReport::RegisterObjectType(const QString& typeName, std::shared_ptr<const TReportObjectType> type)
{
    FTypes.insert(typeName, std::move(type));
}

std::shared_ptr<const TReportObjectType> TReport::ObjectType(const QString& typeName) const
{
    return FTypes.value(typeName);
}

TPreparedReport TReport::Prepare()
{
    const TReportTemplate& t = Template();
    // Parameters of an earlier report do not linger.
    for (const QString& name : std::as_const(FPublishedParameters))
        if (!FParameters.contains(name))
            FScript.engine().globalObject().deleteProperty(name);
    FPublishedParameters = FParameters.keys();
    QJSValue params = FScript.engine().newObject();
    for (auto it = FParameters.begin(); it != FParameters.end(); ++it) {
        FScript.SetValue(it.key(), it.value());
        params.setProperty(it.key(), FScript.engine().toScriptValue(it.value()));
    }
    FScript.SetValue(QStringLiteral("Params"), params);
    TPreparedReport first = Layout(t, FScript, *FAggregates, FTypes, 0).run();
    if (!UsesTotalPages(t))
        return first;
    return Layout(t, FScript, *FAggregates, FTypes, static_cast<int>(first.pages.size())).run();
}

} // namespace vitralo
