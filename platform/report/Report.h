#pragma once
// The report engine: a template, the datasets and parameters it reads, the
// functions and object types other modules add; Prepare lays the template out
// into pages of display items. Page and TotalPages are known to expressions;
// when a template uses TotalPages the report is laid out twice.
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportScript.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace vitralo {

class TDataSet;
class TReportAggregates;
class TReportObjectType;

class TReport {
public:
    TReport();
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // Loads a template file. A missing or broken file raises EReportError and
    // leaves no template loaded, so an earlier report is never shown instead.
    void LoadFromFile(const QString& fileName);
    void SetTemplate(TReportTemplate reportTemplate);
    bool HasTemplate() const { return FTemplate.has_value(); }
    const TReportTemplate& Template() const;

    // Datasets are reached by the name templates use; the report never opens,
    // closes or frees them, and puts each back on the row it was on.
    void RegisterDataSet(const QString& name, TDataSet* dataSet);
    // Parameters are globals of the scripts, read by their names.
    void SetParameter(const QString& name, const QVariant& value);
    void ClearParameters();
    // Alternating names and values.
    void SetParameters(const QStringList& namesAndValues);
    const QMap<QString, QVariant>& Parameters() const { return FParameters; }

    void RegisterObjectType(const QString& typeName, std::shared_ptr<const TReportObjectType> type);
    std::shared_ptr<const TReportObjectType> ObjectType(const QString& typeName) const;
    // See TReportScript.
    void RegisterObject(const QString& name, QObject* object) { FScript.RegisterObject(name, object); }
    void RegisterFunctions(QObject* object) { FScript.RegisterFunctions(object); }
    TReportScript& Script() { return FScript; }

    // Lays out the loaded template; raises EReportError naming the template
    // and the object when an expression or event fails.
    TPreparedReport Prepare();

private:
    std::optional<TReportTemplate> FTemplate;
    std::unique_ptr<TReportAggregates> FAggregates;
    TReportScript FScript;
    QMap<QString, QVariant> FParameters;
    QStringList FPublishedParameters;
    QMap<QString, std::shared_ptr<const TReportObjectType>> FTypes;
};

} // namespace vitralo
