#pragma once
// The script side of a report: one QJSEngine holding the template's script,
// the parameters, the registered datasets (each a global object whose
// properties are the fields of its current row, read when asked) and the
// functions and objects other modules register.
#include <QHash>
#include <QJSEngine>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <memory>

namespace vitralo {

class TDataSet;
class TScriptWatchdog;

// Gives scripts the fields of the registered datasets.
class TReportDataBridge : public QObject {
    Q_OBJECT
public:
    QMap<QString, TDataSet*> dataSets; // by the name the templates use
    Q_INVOKABLE QVariant field(const QString& dataSet, const QString& field) const;
    Q_INVOKABLE bool hasField(const QString& dataSet, const QString& field) const;
};

// Formatting helpers offered to every template.
class TReportBuiltins : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString FormatFloat(const QString& format, double value) const;
    Q_INVOKABLE QString FormatDateTime(const QString& format, const QJSValue& value) const;
};

class TReportScript {
public:
    TReportScript();
    ~TReportScript();
    TReportScript(const TReportScript&) = delete;
    TReportScript& operator=(const TReportScript&) = delete;

    QJSEngine& engine() { return FEngine; }

    // A dataset becomes the global object `name`; its fields are read from
    // the dataset's current row at each access.
    void SetDataSet(const QString& name, TDataSet* dataSet);
    TDataSet* DataSet(const QString& name) const;
    const QMap<QString, TDataSet*>& DataSets() const { return FBridge.dataSets; }
    // A global value (parameters, Page, TotalPages).
    void SetValue(const QString& name, const QVariant& value);
    void SetValue(const QString& name, const QJSValue& value) { FEngine.globalObject().setProperty(name, value); }
    // The object becomes the global `name`; its invokable methods, signals
    // and properties are reachable from scripts. The caller keeps ownership.
    void RegisterObject(const QString& name, QObject* object);
    // Every invokable method of the object becomes a global function of its
    // own name. The caller keeps ownership.
    void RegisterFunctions(QObject* object);

    // Runs code; a script error raises EReportError with `where` and the
    // error's text, and so does code that runs longer than the limit.
    QJSValue Evaluate(const QString& code, const QString& where);
    // The same for one expression, compiled once and kept for the next rows.
    QJSValue EvaluateExpression(const QString& code, const QString& where);
    // The same for a band's event, compiled once as the body of a function:
    // its `var` names are its own, globals keep values between rows.
    QJSValue RunEvent(const QString& code, const QString& where);
    // Replaces every [expression] of the text by its value as text: numbers
    // through `format` (FormatFloat) when given, dates through `dateFormat`.
    QString Expand(const QString& text, const QString& format, const QString& dateFormat, const QString& where);
    // The value as text as Expand shows it.
    void SetTimeLimit(std::chrono::milliseconds limit);
    static QString ValueText(const QJSValue& value, const QString& format, const QString& dateFormat);

private:
    QJSEngine FEngine;
    TReportDataBridge FBridge;
    TReportBuiltins FBuiltins;
    QJSValue FMakeProxy;
    int FRegistered = 0;
    // The code compiled once as `wrapper` (a function expression with %1
    // where the code goes) and kept in `cache`, then called.
    QJSValue CallCompiled(
        QHash<QString, QJSValue>& cache, const QString& wrapper, const QString& code, const QString& where);
    QJSValue Call(const QJSValue& function, const QString& where);

    QHash<QString, QJSValue> FCompiled; // expression -> function returning it
    QHash<QString, QJSValue> FEvents; // event code -> function running it
    std::unique_ptr<TScriptWatchdog> FWatchdog;
};

// The [expression] pieces of a text: for each, the offset of '[' and the
// length up to and with ']'. Brackets inside the expression (arrays, quoted
// texts) are skipped; a '[' without its ']' is plain text.
struct TExpressionSpan {
    int start = 0;
    int length = 0;
};
std::vector<TExpressionSpan> FindExpressions(const QString& text);

} // namespace vitralo
