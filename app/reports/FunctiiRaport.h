#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace vitralo {

class IUserPrompt;
class TDataSet;
class TDateList;
class TDateListGeamOpti;
class TMemDataSet;
class TReport;

// One function the report scripts get, as the template's author sees it.
struct TFunctieRaport {
    QString Nume;
    QString Declaratie;
    QString Categorie;
    QString Indiciu; // " " stands for none
};

// The 23 PX_ functions in their order.
const std::vector<TFunctieRaport>& FunctiiRaport();

// The longest text PX_StringOfChar makes.
inline constexpr int MaxStringOfChar = 1'000'000;

// The PX_ functions of the report scripts: conversions, rounding, dates,
// texts, text files, and the tables of the report data module, found by name
// without regard to letter case. Failures reach the script as script errors.
class TFunctions : public QObject {
    Q_OBJECT
public:
    // `dataRoot` ends with '/'; a text file named by a relative path is written below it.
    TFunctions(TDateList* dateList, TDateListGeamOpti* dateListGeamOpti, IUserPrompt& prompt, QString dataRoot);

    Q_INVOKABLE QString PX_IntToHex(int value, int digits);
    Q_INVOKABLE int PX_StrToIntDef(const QString& text, int defaultValue);
    Q_INVOKABLE QJSValue PX_RoundTo(double value, int digit);
    Q_INVOKABLE int PX_Ceil(double value);
    Q_INVOKABLE QJSValue PX_IncYear(const QJSValue& value, int years);
    Q_INVOKABLE QJSValue PX_IncYear(const QJSValue& value) { return PX_IncYear(value, 1); }
    Q_INVOKABLE QString PX_DateTimeToStrSQL(const QJSValue& value);
    Q_INVOKABLE int PX_PosEx(const QString& subStr, const QString& str, int offset);
    Q_INVOKABLE QString PX_Param(const QString& str, int index, const QString& separator);
    Q_INVOKABLE QString PX_Param(const QString& str, int index) { return PX_Param(str, index, QStringLiteral(",")); }
    Q_INVOKABLE QString PX_ReplaceStr(const QString& text, const QString& fromText, const QString& toText);
    Q_INVOKABLE QString PX_ReplaceText(const QString& text, const QString& fromText, const QString& toText);
    Q_INVOKABLE QJSValue PX_StringOfChar(const QString& ch, int count);
    Q_INVOKABLE QStringList PX_SplitString(
        const QString& text, const QString& separator, bool trimAll, bool excludeEmpty);
    Q_INVOKABLE QStringList PX_SplitString(const QString& text, const QString& separator, bool trimAll)
    {
        return PX_SplitString(text, separator, trimAll, true);
    }
    Q_INVOKABLE QStringList PX_SplitString(const QString& text, const QString& separator)
    {
        return PX_SplitString(text, separator, true, true);
    }
    Q_INVOKABLE QJSValue PX_IfThen(bool condition, const QJSValue& trueValue, const QJSValue& falseValue);
    Q_INVOKABLE QString PX_MilimeterToInch16(double value);
    Q_INVOKABLE QJSValue PX_StrToFloat(const QString& value);
    Q_INVOKABLE double PX_StrToFloatDefault(const QString& value, double defaultValue);
    Q_INVOKABLE QJSValue PX_WriteAnsiStringToFile(const QString& text, const QString& file);
    Q_INVOKABLE QJSValue PX_WriteUnicodeStringToFile(const QString& text, const QString& file);
    Q_INVOKABLE void PX_IndexFieldNames(const QString& tableName, const QString& fieldNames);
    Q_INVOKABLE void PX_TableFilter(const QString& tableName, const QString& filter);
    Q_INVOKABLE void PX_TableLocate(const QString& tableName, const QString& keyFields, const QJSValue& keyValues);
    Q_INVOKABLE bool PX_FieldExists(const QString& tableName, const QString& fieldName);
    Q_INVOKABLE void PX_SetMasterDetail(const QString& masterTable, const QString& masterFields,
        const QString& detailTable, const QString& detailFields, const QString& detailSubIndex);
    Q_INVOKABLE void PX_SetMasterDetail(const QString& masterTable, const QString& masterFields,
        const QString& detailTable, const QString& detailFields)
    {
        PX_SetMasterDetail(masterTable, masterFields, detailTable, detailFields, QString());
    }

    TDateList* DateList() const { return FDateList; }
    TDateListGeamOpti* DateListGeamOpti() const { return FDateListGeamOpti; }

private:
    // The dataset of a report table of the data module; null after telling
    // the user that it is not found.
    TDataSet* Tabel(const QString& name);
    // A file named by a template: as given, or below the data root when relative.
    QString CaleFisier(const QString& file) const;
    QJSValue Fail(const QString& message);
    // Runs a dataset operation; its failure (a wrong filter, an unknown field)
    // reaches the script as a script error instead of crossing the engine.
    void Protejat(const std::function<void()>& work);

    TDateList* FDateList;
    TDateListGeamOpti* FDateListGeamOpti;
    IUserPrompt& FPrompt;
    QString FDataRoot;
};

// A client dataset as scripts see it: EmptyDataSet and CreateDataSet.
class TClientDataSetScript : public QObject {
    Q_OBJECT
public:
    explicit TClientDataSetScript(TMemDataSet& dataSet, QObject* parent = nullptr);
    Q_INVOKABLE void EmptyDataSet();
    Q_INVOKABLE void CreateDataSet();

private:
    TMemDataSet& FDataSet;
};

// Gives the report the PX_ functions and the two data modules: "DateList"
// with its label datasets and "DateListGeamOpti" with the four result
// datasets, as objects of the script (never as addresses in texts).
// `functions` and the holders made under it live as long as it does.
void RegisterReportFunctions(TReport& report, TFunctions& functions);

} // namespace vitralo
