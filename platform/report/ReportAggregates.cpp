#include "platform/report/ReportAggregates.h"

#include "platform/report/ReportScript.h"

namespace vitralo {
namespace {

void ForEachSectionBand(const TDataSectionDef& section, const std::function<void(const TBandDef&)>& fn);

void ForEachDataBand(const TDataBandDef& data, const std::function<void(const TBandDef&)>& fn)
{
    fn(data.band);
    for (const auto& detail : data.details)
        ForEachDataBand(*detail, fn);
}

void ForEachSectionBand(const TDataSectionDef& section, const std::function<void(const TBandDef&)>& fn)
{
    if (section.groupHeader)
        fn(*section.groupHeader);
    if (section.inner)
        ForEachSectionBand(*section.inner, fn);
    if (section.data)
        ForEachDataBand(*section.data, fn);
    if (section.groupFooter)
        fn(*section.groupFooter);
}

bool IsNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.'; }

// End (exclusive) of the parenthesised argument list starting at open, or -1.
int ClosingParen(const QString& text, int open)
{
    int depth = 0;
    QChar quote;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

} // namespace

void ForEachBand(const TReportTemplate& t, const std::function<void(const TBandDef&)>& fn)
{
    for (const auto* band :
        {t.page.reportTitle.get(), t.page.pageHeader.get(), t.page.pageFooter.get(), t.page.summary.get()})
        if (band)
            fn(*band);
    for (const auto& section : t.page.sections)
        ForEachSectionBand(section, fn);
}

bool ReportTemplateMentions(const TReportTemplate& t, const QString& word)
{
    bool found = false;
    ForEachBand(t, [&](const TBandDef& band) {
        found = found || band.onBeforePrint.contains(word);
        for (const auto& object : band.objects)
            found = found || object.text.contains(word) || object.visible.contains(word);
    });
    return found;
}

TReportAggregates::TReportAggregates(TReportTemplate& t)
{
    auto rewriteBand = [&](TBandDef* band, Scope scope) {
        if (!band)
            return;
        for (auto& object : band->objects) {
            object.text = Rewrite(object.text, *band, scope, false);
            object.visible = Rewrite(object.visible, *band, scope, true);
        }
    };
    rewriteBand(t.page.summary.get(), Scope::Report);
    rewriteBand(t.page.pageFooter.get(), Scope::Page);
    std::function<void(TDataSectionDef&)> sections = [&](TDataSectionDef& section) {
        rewriteBand(section.groupFooter.get(), Scope::Group);
        if (section.inner)
            sections(*section.inner);
    };
    for (auto& section : t.page.sections)
        sections(section);
}

QString TReportAggregates::Rewrite(const QString& text, const TBandDef& band, Scope scope, bool whole)
{
    static const QStringList functions = {"SUM", "COUNT", "AVG", "MIN", "MAX"};
    auto rewriteCode = [&](const QString& code) {
        QString out;
        int i = 0;
        while (i < code.size()) {
            bool replaced = false;
            if (i == 0 || !IsNamePart(code[i - 1])) {
                for (const QString& function : functions) {
                    if (!QStringView(code).mid(i).startsWith(function))
                        continue;
                    int open = i + static_cast<int>(function.size());
                    while (open < code.size() && code[open].isSpace())
                        ++open;
                    if (open >= code.size() || code[open] != u'(')
                        continue;
                    const int end = ClosingParen(code, open);
                    if (end < 0)
                        continue;
                    Aggregate aggregate;
                    aggregate.function = function;
                    aggregate.argument = code.mid(open + 1, end - open - 2).trimmed();
                    aggregate.band = &band;
                    aggregate.scope = scope;
                    out += QStringLiteral("__agg[%1]").arg(FAggregates.size());
                    FAggregates.push_back(aggregate);
                    i = end;
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                out += code[i++];
        }
        return out;
    };
    if (whole)
        return rewriteCode(text);
    QString out;
    int done = 0;
    for (const auto& span : FindExpressions(text)) {
        out += QStringView(text).mid(done, span.start - done + 1);
        out += rewriteCode(text.mid(span.start + 1, span.length - 2));
        out += u']';
        done = span.start + span.length;
    }
    out += QStringView(text).mid(done);
    return out;
}

void TReportAggregates::Reset(Scope scope, const TBandDef* groupFooter)
{
    for (auto& aggregate : FAggregates)
        if (aggregate.scope == scope && (scope != Scope::Group || aggregate.band == groupFooter)) {
            aggregate.sum = 0;
            aggregate.count = 0;
            aggregate.extreme = QJSValue();
        }
}

void TReportAggregates::Accumulate(TReportScript& script)
{
    for (auto& aggregate : FAggregates) {
        if (aggregate.function == u"COUNT" && aggregate.argument.isEmpty()) {
            ++aggregate.count;
            continue;
        }
        const QJSValue value = script.EvaluateExpression(
            aggregate.argument, QStringLiteral("%1(%2)").arg(aggregate.function, aggregate.argument));
        if (value.isNull() || value.isUndefined())
            continue;
        ++aggregate.count;
        if (aggregate.function == u"SUM" || aggregate.function == u"AVG") {
            aggregate.sum += value.toNumber();
        } else if (aggregate.function == u"MIN" || aggregate.function == u"MAX") {
            const QJSValue& old = aggregate.extreme;
            const bool better = old.isUndefined() ||
                (aggregate.function == u"MIN" ? value.toNumber() < old.toNumber() : value.toNumber() > old.toNumber());
            if (better)
                aggregate.extreme = value;
        }
    }
}

void TReportAggregates::Publish(const TBandDef& band, TReportScript& script) const
{
    if (FAggregates.empty())
        return;
    QJSEngine& engine = script.engine();
    QJSValue values = engine.globalObject().property(QStringLiteral("__agg"));
    if (!values.isArray()) {
        values = engine.newArray(static_cast<uint>(FAggregates.size()));
        engine.globalObject().setProperty(QStringLiteral("__agg"), values);
    }
    for (size_t i = 0; i < FAggregates.size(); ++i) {
        const Aggregate& aggregate = FAggregates[i];
        if (aggregate.band != &band)
            continue;
        QJSValue value;
        if (aggregate.function == u"SUM")
            value = aggregate.sum;
        else if (aggregate.function == u"COUNT")
            value = aggregate.count;
        else if (aggregate.function == u"AVG")
            value = aggregate.count ? aggregate.sum / aggregate.count : 0.0;
        else
            value = aggregate.extreme.isUndefined() ? QJSValue(QJSValue::NullValue) : aggregate.extreme;
        values.setProperty(static_cast<quint32>(i), value);
    }
}

} // namespace vitralo
