#include "platform/report/ReportScript.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/numerics/DateTime.h"
#include "platform/numerics/DateTimeText.h"
#include "platform/numerics/FloatText.h"
#include "platform/report/ReportError.h"
#include "platform/report/ScriptWatchdog.h"

#include <QDateTime>
#include <QMetaMethod>

namespace vitralo {

QVariant TReportDataBridge::field(const QString& dataSet, const QString& field) const
{
    TDataSet* data = dataSets.value(dataSet);
    TField* found = data ? data->FindField(field) : nullptr;
    if (!found) {
        if (QJSEngine* engine = qjsEngine(this))
            engine->throwError(
                QJSValue::ReferenceError, QStringLiteral("campul \"%1\" nu exista in \"%2\"").arg(field, dataSet));
        return {};
    }
    if (!data->Active() || data->RecordCount() == 0)
        return {};
    QVariant value = found->Value();
    if (value.typeId() == QMetaType::QDate)
        return QVariant(value.toDate().startOfDay());
    return value;
}

bool TReportDataBridge::hasField(const QString& dataSet, const QString& field) const
{
    TDataSet* data = dataSets.value(dataSet);
    return data && data->FindField(field);
}

QString TReportBuiltins::FormatFloat(const QString& format, double value) const
{
    return vitralo::FormatFloat(format, value);
}

QString TReportBuiltins::FormatDateTime(const QString& format, const QJSValue& value) const
{
    if (value.isDate())
        return vitralo::FormatDateTime(format, QDateTimeToDateTime(value.toDateTime()));
    if (value.isNumber())
        return vitralo::FormatDateTime(format, value.toNumber());
    return {};
}

TReportScript::TReportScript() : m_watchdog(std::make_unique<TScriptWatchdog>(m_engine))
{
    m_engine.installExtensions(QJSEngine::ConsoleExtension);
    QJSEngine::setObjectOwnership(&m_bridge, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(&m_builtins, QJSEngine::CppOwnership);
    m_engine.globalObject().setProperty(QStringLiteral("__data"), m_engine.newQObject(&m_bridge));
    m_makeProxy =
        m_engine.evaluate(QStringLiteral("(function (name) { return new Proxy({}, {"
                                         "  get: function (target, field) {"
                                         "    if (typeof field !== 'string') return undefined;"
                                         "    return __data.field(name, field); },"
                                         "  has: function (target, field) { return __data.hasField(name, field); }"
                                         "}); })"));
    Q_ASSERT(m_makeProxy.isCallable());
    RegisterFunctions(&m_builtins);
}

TReportScript::~TReportScript() = default;

void TReportScript::SetDataSet(const QString& name, TDataSet* dataSet)
{
    if (dataSet) {
        m_bridge.dataSets.insert(name, dataSet);
        m_engine.globalObject().setProperty(name, m_makeProxy.call({QJSValue(name)}));
    } else {
        m_bridge.dataSets.remove(name);
        m_engine.globalObject().deleteProperty(name);
    }
}

TDataSet* TReportScript::DataSet(const QString& name) const { return m_bridge.dataSets.value(name); }

void TReportScript::SetValue(const QString& name, const QVariant& value)
{
    m_engine.globalObject().setProperty(name, m_engine.toScriptValue(value));
}

void TReportScript::RegisterObject(const QString& name, QObject* object)
{
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    m_engine.globalObject().setProperty(name, m_engine.newQObject(object));
}

void TReportScript::RegisterFunctions(QObject* object)
{
    // Held under a hidden name; every method gets a global forwarder.
    const QString holder = QStringLiteral("__functions%1").arg(m_registered++);
    RegisterObject(holder, object);
    const QMetaObject* meta = object->metaObject();
    QStringList names;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Method && method.access() == QMetaMethod::Public)
            names.append(QString::fromLatin1(method.name()));
    }
    names.removeDuplicates();
    for (const QString& name : names)
        m_engine.globalObject().setProperty(name,
            m_engine.evaluate(
                QStringLiteral("(function () { return %2['%1'].apply(%2, arguments); })").arg(name, holder)));
}

void TReportScript::SetTimeLimit(std::chrono::milliseconds limit) { m_watchdog->SetLimit(limit); }

QJSValue TReportScript::Evaluate(const QString& code, const QString& where)
{
    m_watchdog->Start();
    QJSValue result = m_engine.evaluate(code);
    if (m_watchdog->Finish()) {
        m_engine.catchError();
        throw EReportError(QStringLiteral("%1: scriptul a rulat mai mult de %2 secunde si a fost oprit.")
                               .arg(where)
                               .arg(m_watchdog->Limit().count() / 1000.0));
    }
    if (result.isError())
        throw EReportError(QStringLiteral("%1: %2").arg(where, result.toString()));
    if (m_engine.hasError()) {
        const QJSValue error = m_engine.catchError();
        throw EReportError(QStringLiteral("%1: %2").arg(where, error.toString()));
    }
    return result;
}

QJSValue TReportScript::EvaluateExpression(const QString& code, const QString& where)
{
    auto found = m_compiled.constFind(code);
    if (found == m_compiled.constEnd()) {
        const QJSValue function = m_engine.evaluate(QStringLiteral("(function () { return (%1\n); })").arg(code));
        if (m_engine.hasError())
            m_engine.catchError();
        if (function.isError() || !function.isCallable())
            return Evaluate(code, where); // not a lone expression: run it as written, with its own error
        found = m_compiled.insert(code, function);
    }
    m_watchdog->Start();
    QJSValue result = found->call();
    if (m_watchdog->Finish()) {
        m_engine.catchError();
        throw EReportError(QStringLiteral("%1: scriptul a rulat mai mult de %2 secunde si a fost oprit.")
                               .arg(where)
                               .arg(m_watchdog->Limit().count() / 1000.0));
    }
    if (result.isError())
        throw EReportError(QStringLiteral("%1: %2").arg(where, result.toString()));
    if (m_engine.hasError())
        throw EReportError(QStringLiteral("%1: %2").arg(where, m_engine.catchError().toString()));
    return result;
}

QString TReportScript::ValueText(const QJSValue& value, const QString& format, const QString& dateFormat)
{
    if (value.isUndefined() || value.isNull())
        return {};
    if (value.isNumber()) {
        const double number = value.toNumber();
        return format.isEmpty() ? FloatToStr(number) : FormatFloat(format, number);
    }
    if (value.isDate()) {
        const TDateTime date = QDateTimeToDateTime(value.toDateTime());
        if (!dateFormat.isEmpty())
            return FormatDateTime(dateFormat, date);
        return TimeOf(date) == 0 ? DateToStr(date) : FormatDateTime(QStringLiteral("c"), date);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QString TReportScript::Expand(
    const QString& text, const QString& format, const QString& dateFormat, const QString& where)
{
    const auto spans = FindExpressions(text);
    if (spans.empty())
        return text;
    QString result;
    int done = 0;
    for (const auto& span : spans) {
        result += QStringView(text).mid(done, span.start - done);
        const QString code = text.mid(span.start + 1, span.length - 2);
        result += ValueText(
            EvaluateExpression(code, QStringLiteral("%1, expresia [%2]").arg(where, code)), format, dateFormat);
        done = span.start + span.length;
    }
    result += QStringView(text).mid(done);
    return result;
}

std::vector<TExpressionSpan> FindExpressions(const QString& text)
{
    std::vector<TExpressionSpan> spans;
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        if (text[i] != u'[') {
            ++i;
            continue;
        }
        int depth = 0;
        QChar quote;
        int end = -1;
        for (int j = i; j < n; ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == u'\\')
                    ++j;
                else if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'[') {
                ++depth;
            } else if (c == u']' && --depth == 0) {
                end = j;
                break;
            }
        }
        if (end < 0 || end == i + 1) {
            ++i;
            continue;
        }
        spans.push_back({i, end - i + 1});
        i = end + 1;
    }
    return spans;
}

} // namespace vitralo
