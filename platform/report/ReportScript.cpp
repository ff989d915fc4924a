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

TReportScript::TReportScript() : FWatchdog(std::make_unique<TScriptWatchdog>(FEngine))
{
    FEngine.installExtensions(QJSEngine::ConsoleExtension);
    QJSEngine::setObjectOwnership(&FBridge, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(&FBuiltins, QJSEngine::CppOwnership);
    FEngine.globalObject().setProperty(QStringLiteral("__data"), FEngine.newQObject(&FBridge));
    FMakeProxy =
        FEngine.evaluate(QStringLiteral("(function (name) { return new Proxy({}, {"
                                        "  get: function (target, field) {"
                                        "    if (typeof field !== 'string') return undefined;"
                                        "    return __data.field(name, field); },"
                                        "  has: function (target, field) { return __data.hasField(name, field); }"
                                        "}); })"));
    Q_ASSERT(FMakeProxy.isCallable());
    RegisterFunctions(&FBuiltins);
}

TReportScript::~TReportScript() = default;

void TReportScript::SetDataSet(const QString& name, TDataSet* dataSet)
{
    if (dataSet) {
        FBridge.dataSets.insert(name, dataSet);
        FEngine.globalObject().setProperty(name, FMakeProxy.call({QJSValue(name)}));
    } else {
        FBridge.dataSets.remove(name);
        FEngine.globalObject().deleteProperty(name);
    }
}

TDataSet* TReportScript::DataSet(const QString& name) const { return FBridge.dataSets.value(name); }

void TReportScript::SetValue(const QString& name, const QVariant& value)
{
    FEngine.globalObject().setProperty(name, FEngine.toScriptValue(value));
}

void TReportScript::RegisterObject(const QString& name, QObject* object)
{
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    FEngine.globalObject().setProperty(name, FEngine.newQObject(object));
}

void TReportScript::RegisterFunctions(QObject* object)
{
    // Held under a hidden name; every method gets a global forwarder.
    const QString holder = QStringLiteral("__functions%1").arg(FRegistered++);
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
        FEngine.globalObject().setProperty(name,
            FEngine.evaluate(
                QStringLiteral("(function () { return %2['%1'].apply(%2, arguments); })").arg(name, holder)));
}

void TReportScript::SetTimeLimit(std::chrono::milliseconds limit) { FWatchdog->SetLimit(limit); }

QJSValue TReportScript::Evaluate(const QString& code, const QString& where)
{
    FWatchdog->Start();
    QJSValue result = FEngine.evaluate(code);
    if (FWatchdog->Finish()) {
        FEngine.catchError();
        throw EReportError(QStringLiteral("%1: scriptul a rulat mai mult de %2 secunde si a fost oprit.")
                               .arg(where)
                               .arg(FWatchdog->Limit().count() / 1000.0));
    }
    if (result.isError())
        throw EReportError(QStringLiteral("%1: %2").arg(where, result.toString()));
    if (FEngine.hasError()) {
        const QJSValue error = FEngine.catchError();
        throw EReportError(QStringLiteral("%1: %2").arg(where, error.toString()));
    }
    return result;
}

QJSValue TReportScript::EvaluateExpression(const QString& code, const QString& where)
{
    return CallCompiled(FCompiled, QStringLiteral("(function () { return (%1\n); })"), code, where);
}

QJSValue TReportScript::RunEvent(const QString& code, const QString& where)
{
    return CallCompiled(FEvents, QStringLiteral("(function () {\n%1\n})"), code, where);
}

QJSValue TReportScript::CallCompiled(
    QHash<QString, QJSValue>& cache, const QString& wrapper, const QString& code, const QString& where)
{
    auto found = cache.constFind(code);
    if (found == cache.constEnd()) {
        const QJSValue compiled = FEngine.evaluate(wrapper.arg(code));
        if (FEngine.hasError())
            FEngine.catchError();
        if (compiled.isError() || !compiled.isCallable())
            return Evaluate(code, where); // not what the wrapper expects: run it as written, with its own error
        found = cache.insert(code, compiled);
    }
    return Call(*found, where);
}

QJSValue TReportScript::Call(const QJSValue& function, const QString& where)
{
    FWatchdog->Start();
    QJSValue result = function.call();
    if (FWatchdog->Finish()) {
        FEngine.catchError();
        throw EReportError(QStringLiteral("%1: scriptul a rulat mai mult de %2 secunde si a fost oprit.")
                               .arg(where)
                               .arg(FWatchdog->Limit().count() / 1000.0));
    }
    if (result.isError())
        throw EReportError(QStringLiteral("%1: %2").arg(where, result.toString()));
    if (FEngine.hasError())
        throw EReportError(QStringLiteral("%1: %2").arg(where, FEngine.catchError().toString()));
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
