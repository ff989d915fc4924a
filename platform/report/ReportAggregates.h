#pragma once
// Sums and counts in footers: SUM(x), COUNT(), AVG(x), MIN(x), MAX(x) inside
// the [expressions] of group footers, the summary and the page footer run
// over the printed rows of the master data bands: a group footer's over its
// group, the page footer's over its page, the summary's over the report.
#include "platform/report/ReportTemplate.h"

#include <QJSValue>

#include <functional>
#include <vector>

namespace vitralo {

class TReportScript;

class TReportAggregates {
public:
    enum class Scope { Report, Page, Group };

    // Finds the aggregates of the template and puts a reference to their
    // running value in their place.
    explicit TReportAggregates(TReportTemplate& reportTemplate);

    // Starts the aggregates of a scope again (for Group: those of the footer).
    void Reset(Scope scope, const TBandDef* groupFooter);
    // Adds the current row to every aggregate.
    void Accumulate(TReportScript& script);
    // Makes the values of the band's aggregates readable by its expressions.
    void Publish(const TBandDef& band, TReportScript& script) const;

private:
    struct Aggregate {
        QString function;
        QString argument;
        const TBandDef* band = nullptr;
        Scope scope = Scope::Report;
        double sum = 0;
        int count = 0;
        QJSValue extreme;
    };
    QString Rewrite(const QString& text, const TBandDef& band, Scope scope, bool whole);
    std::vector<Aggregate> FAggregates;
};

// Calls fn on every band of the template.
void ForEachBand(const TReportTemplate& reportTemplate, const std::function<void(const TBandDef&)>& fn);
// True when a text, condition or event of the template contains the word.
bool ReportTemplateMentions(const TReportTemplate& reportTemplate, const QString& word);

} // namespace vitralo
