#include "platform/report/Report.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/report/Barcode.h"
#include "platform/report/ReportAggregates.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportObjectType.h"

#include <algorithm>

namespace vitralo {
namespace {

constexpr int kMaxPages = 10000;

// Puts a dataset back on the row it was on when the report went over it.
class RowKeeper {
public:
    explicit RowKeeper(TDataSet* dataSet)
        : m_dataSet(dataSet), m_recNo(dataSet && dataSet->Active() ? dataSet->RecNo() : 0)
    {
    }
    ~RowKeeper()
    {
        if (m_dataSet && m_dataSet->Active() && m_recNo > 0)
            m_dataSet->SetRecNo(m_recNo);
    }
    RowKeeper(const RowKeeper&) = delete;
    RowKeeper& operator=(const RowKeeper&) = delete;

private:
    TDataSet* m_dataSet;
    int m_recNo;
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
        : m_t(t), m_page(t.page), m_script(script), m_aggregates(aggregates), m_types(types)
    {
        m_script.SetValue(QStringLiteral("TotalPages"), QJSValue(totalPages));
        m_out.name = t.name;
        m_out.title = t.title;
    }

    TPreparedReport run()
    {
        m_aggregates.Reset(TReportAggregates::Scope::Report, nullptr);
        if (!m_t.script.isEmpty())
            m_script.Evaluate(m_t.script, where(QStringLiteral("scriptul")));
        startPage();
        for (const auto& section : m_page.sections)
            runSection(section);
        if (m_page.summary)
            outputFull(*m_page.summary, nullptr);
        endPage();
        return std::move(m_out);
    }

private:
    QString where(const QString& what) const { return QStringLiteral("Raportul \"%1\", %2").arg(m_t.name, what); }

    double printableWidth() const { return m_page.width - m_page.marginLeft - m_page.marginRight; }
    double columnWidth() const
    {
        if (m_page.columnWidth > 0)
            return m_page.columnWidth;
        return (printableWidth() - m_page.columnGap * (m_page.columns - 1)) / m_page.columns;
    }
    double bottomLimit() const
    {
        return m_page.height - m_page.marginBottom - (m_page.pageFooter ? m_page.pageFooter->height : 0);
    }

    void startPage()
    {
        if (static_cast<int>(m_out.pages.size()) >= kMaxPages)
            throw EReportError(where(QStringLiteral("are prea multe pagini")));
        m_out.pages.emplace_back();
        m_out.pages.back().width = m_page.width;
        m_out.pages.back().height = m_page.height;
        m_script.SetValue(QStringLiteral("Page"), QJSValue(static_cast<int>(m_out.pages.size())));
        m_aggregates.Reset(TReportAggregates::Scope::Page, nullptr);
        m_y = m_page.marginTop;
        m_column = 0;
        m_rowHeight = 0;
        if (m_out.pages.size() == 1 && m_page.reportTitle)
            placeFixed(*m_page.reportTitle);
        if (m_page.pageHeader)
            placeFixed(*m_page.pageHeader);
        m_columnTop = m_y;
        m_empty = true;
    }

    void endPage()
    {
        if (!m_page.pageFooter)
            return;
        m_y = bottomLimit();
        placeFixed(*m_page.pageFooter);
    }

    // Title, page header and footer: their place is fixed; a hidden one
    // leaves its place empty.
    void placeFixed(const TBandDef& band)
    {
        QStringList hidden;
        if (beforePrint(band, hidden))
            place(band, nullptr, m_page.marginLeft, hidden);
        else
            m_y += band.height;
    }

    void newPage()
    {
        endPage();
        startPage();
    }

    void closeRow()
    {
        if (m_column > 0 && m_page.flow == TColumnFlow::Across) {
            m_y += m_rowHeight;
            m_column = 0;
            m_rowHeight = 0;
        }
    }

    // A band across the whole printable width.
    bool outputFull(const TBandDef& band, TDataSet* dataSet)
    {
        QStringList hidden;
        if (!beforePrint(band, hidden))
            return false;
        closeRow();
        if (m_page.flow == TColumnFlow::Down && m_column > 0) {
            m_column = 0; // a full band after columns starts below them on a fresh page
            newPage();
        }
        if (m_y + band.height > bottomLimit() + 1e-9 && !m_empty)
            newPage();
        place(band, dataSet, m_page.marginLeft, hidden);
        m_empty = false;
        return true;
    }

    // A data band in the page's columns.
    bool outputCell(const TBandDef& band, TDataSet* dataSet)
    {
        if (m_page.columns <= 1)
            return outputFull(band, dataSet);
        QStringList hidden;
        if (!beforePrint(band, hidden))
            return false;
        const double width = columnWidth();
        auto x = [&] { return m_page.marginLeft + m_column * (width + m_page.columnGap); };
        if (m_page.flow == TColumnFlow::Across) {
            if (m_column == 0 && m_y + band.height > bottomLimit() + 1e-9 && !m_empty)
                newPage();
            const double y = m_y;
            place(band, dataSet, x(), hidden);
            m_y = y;
            m_rowHeight = std::max(m_rowHeight, band.height);
            if (++m_column == m_page.columns)
                closeRow();
        } else {
            if (m_y + band.height > bottomLimit() + 1e-9 && !m_empty) {
                if (++m_column == m_page.columns)
                    newPage();
                else
                    m_y = m_columnTop;
            }
            place(band, dataSet, x(), hidden);
        }
        m_empty = false;
        return true;
    }

    // Runs the band's event; false when it hid the band. The objects the
    // event hid go to `hidden`.
    bool beforePrint(const TBandDef& band, QStringList& hidden)
    {
        if (band.onBeforePrint.trimmed().isEmpty())
            return true;
        QJSEngine& engine = m_script.engine();
        QJSValue self = engine.newObject();
        self.setProperty(QStringLiteral("Name"), band.name);
        self.setProperty(QStringLiteral("Visible"), true);
        QJSValue objects = engine.newObject();
        for (const auto& object : band.objects) {
            QJSValue entry = engine.newObject();
            entry.setProperty(QStringLiteral("Visible"), true);
            objects.setProperty(object.name, entry);
        }
        self.setProperty(QStringLiteral("Objects"), objects);
        m_script.SetValue(QStringLiteral("Band"), self);
        m_script.Evaluate(band.onBeforePrint, where(QStringLiteral("evenimentul benzii \"%1\"").arg(band.name)));
        for (const auto& object : band.objects)
            if (!objects.property(object.name).property(QStringLiteral("Visible")).toBool())
                hidden.append(object.name);
        return self.property(QStringLiteral("Visible")).toBool();
    }

    void place(const TBandDef& band, TDataSet* dataSet, double left, const QStringList& hidden = {})
    {
        m_aggregates.Publish(band, m_script);
        const double top = m_y;
        for (const auto& object : band.objects) {
            if (hidden.contains(object.name))
                continue;
            const QString at = where(QStringLiteral("obiectul \"%1\"").arg(object.name));
            if (!object.visible.trimmed().isEmpty() && !m_script.EvaluateExpression(object.visible, at).toBool())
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
                item.text = m_script.Expand(object.text, object.format, object.dateFormat, at);
                break;
            case TReportObjectKind::Barcode:
                item.text = m_script.Expand(object.text, object.format, object.dateFormat, at);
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
                item.type = m_types.value(object.type);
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
            m_out.pages.back().items.push_back(std::move(item));
        }
        m_y = top + band.height;
    }

    TDataSet* dataSetOf(const TDataBandDef& data) const
    {
        TDataSet* dataSet = m_script.DataSet(data.dataSet);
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
                current.push_back(m_script.EvaluateExpression(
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
                m_aggregates.Reset(TReportAggregates::Scope::Group, groups[level]->groupFooter.get());
                if (groups[level]->groupHeader)
                    outputFull(*groups[level]->groupHeader, dataSet);
            }
            previous = std::move(current);
            first = false;
            if (outputCell(data.band, dataSet))
                m_aggregates.Accumulate(m_script);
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

    const TReportTemplate& m_t;
    const TReportPageDef& m_page;
    TReportScript& m_script;
    TReportAggregates& m_aggregates;
    const QMap<QString, std::shared_ptr<const TReportObjectType>>& m_types;
    TPreparedReport m_out;
    double m_y = 0;
    double m_columnTop = 0;
    double m_rowHeight = 0;
    int m_column = 0;
    bool m_empty = true;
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
    m_template.reset();
    m_aggregates.reset();
    SetTemplate(LoadReportTemplate(fileName));
}

void TReport::SetTemplate(TReportTemplate reportTemplate)
{
    m_template = std::move(reportTemplate);
    m_aggregates = std::make_unique<TReportAggregates>(*m_template);
}

const TReportTemplate& TReport::Template() const
{
    if (!m_template)
        throw EReportError(QStringLiteral("Nu este incarcat niciun sablon de raport."));
    return *m_template;
}

void TReport::RegisterDataSet(const QString& name, TDataSet* dataSet) { m_script.SetDataSet(name, dataSet); }

void TReport::SetParameter(const QString& name, const QVariant& value) { m_parameters.insert(name, value); }

void TReport::ClearParameters() { m_parameters.clear(); }

void TReport::SetParameters(const QStringList& namesAndValues)
{
    for (qsizetype i = 0; i + 1 < namesAndValues.size(); i += 2)
        SetParameter(namesAndValues[i], namesAndValues[i + 1]);
}

void TReport::RegisterObjectType(const QString& typeName, std::shared_ptr<const TReportObjectType> type)
{
    m_types.insert(typeName, std::move(type));
}

std::shared_ptr<const TReportObjectType> TReport::ObjectType(const QString& typeName) const
{
    return m_types.value(typeName);
}

TPreparedReport TReport::Prepare()
{
    const TReportTemplate& t = Template();
    // Parameters of an earlier report do not linger.
    for (const QString& name : std::as_const(m_publishedParameters))
        if (!m_parameters.contains(name))
            m_script.engine().globalObject().deleteProperty(name);
    m_publishedParameters = m_parameters.keys();
    QJSValue params = m_script.engine().newObject();
    for (auto it = m_parameters.begin(); it != m_parameters.end(); ++it) {
        m_script.SetValue(it.key(), it.value());
        params.setProperty(it.key(), m_script.engine().toScriptValue(it.value()));
    }
    m_script.SetValue(QStringLiteral("Params"), params);
    TPreparedReport first = Layout(t, m_script, *m_aggregates, m_types, 0).run();
    if (!UsesTotalPages(t))
        return first;
    return Layout(t, m_script, *m_aggregates, m_types, static_cast<int>(first.pages.size())).run();
}

} // namespace vitralo
