#include "app/reports/FunctiiRaport.h"

#include "app/reports/DateList.h"
#include "optimisation/results/OptiGeamTabele.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/errors/Exception.h"
#include "platform/files/FileErrorText.h"
#include "platform/files/SaveFile.h"
#include "platform/numerics/DateTime.h"
#include "platform/numerics/IntText.h"
#include "platform/numerics/NumericErrors.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/report/Report.h"
#include "platform/ui/UserPrompt.h"
#include "shared/sql/SqlDates.h"
#include "shared/utils/FileUtils.h"
#include "shared/utils/InchText.h"
#include "shared/utils/NumberText.h"
#include "shared/utils/TextUtils.h"

#include <QDir>
#include <QJSEngine>
#include <QSaveFile>

#include <cmath>

namespace vitralo {

namespace {

const QString Conversie =
    QStringLiteral(" Schimba virgula si punctul cu separatorul decimal inainte de a face conversia");

QDateTime DateOf(const QJSValue& value)
{
    if (value.isDate())
        return value.toDateTime();
    return DateTimeToQDateTime(value.toNumber());
}

} // namespace

const std::vector<TFunctieRaport>& FunctiiRaport()
{
    static const std::vector<TFunctieRaport> functii = {
        {"PX_IntToHex", "function PX_IntToHex(Value, Digits: Integer): String", "ctConv", " "},
        {"PX_StrToIntDef", "function PX_StrToIntDef(AText: String; ADefault: Integer): Integer", "ctConv", " "},
        {"PX_RoundTo", "function PX_RoundTo(AValue: Extended; ADigit: Integer): Extended", "ctMath",
            " Rotunjeste cu numarul de cifre specificate in ADigit.\r\n"
            "Daca ADigit este negativ se rotunjeste cu numarul de cifre in dreapta virgulei."},
        {"PX_Ceil", "function PX_Ceil(AValue: Extended): Integer", "ctMath", " Rotunjeste in sus."},
        {"PX_IncYear", "function PX_IncYear(AValue: TDateTime; ANumberOfYears: Integer = 1): TDateTime", "ctDate", ""},
        {"PX_DateTimeToStrSQL", "function PX_DateTimeToStrSQL(AValue: TDateTime): String", "ctDate", ""},
        {"PX_PosEx", "function PX_PosEx(SubStr, Str: String; Offset: Integer): Integer", "ctString", " "},
        {"PX_Param", "function PX_Param(Str: String; Index: Integer; Separator: Char = ','): String", "ctString", " "},
        {"PX_ReplaceStr", "function PX_ReplaceStr(AText, AFromText, AToText: String): String", "ctString",
            " Tine cont de majuscule la inlocuire."},
        {"PX_ReplaceText", "function PX_ReplaceText(AText, AFromText, AToText: String): String", "ctString",
            " Nu tine cont de majuscule la inlocuire."},
        {"PX_StringOfChar", "function PX_StringOfChar(AChar: Char; ACount: Integer): String", "ctString", ""},
        {"PX_SplitString",
            "function PX_SplitString(AString, ASeparator: String; ATrimAll: Boolean = True; AExcludeEmpty: Boolean "
            "= True): array of String",
            "ctString", ""},
        {"PX_IfThen", "function PX_IfThen(ACondition: Boolean; ATrueValue, AFalseValue: Variant): Variant", "Planexa",
            ""},
        {"PX_MilimeterToInch16", "function PX_MilimeterToInch16(Value: Double): String", "Planexa",
            " Transforma din milimetri in inch pana la 1/16"},
        {"PX_StrToFloat", "function PX_StrToFloat(AValue: String): Double", "ctConv", Conversie},
        {"PX_StrToFloatDefault", "function PX_StrToFloatDefault(AValue: String; ADefault: Double): Double", "ctConv",
            Conversie},
        {"PX_WriteAnsiStringToFile", "function PX_WriteAnsiStringToFile(AText, AFile: String): Boolean", "Planexa",
            " "},
        {"PX_WriteUnicodeStringToFile", "function PX_WriteUnicodeStringToFile(AText, AFile: String): Boolean",
            "Planexa", " "},
        {"PX_IndexFieldNames", "procedure PX_IndexFieldNames(TableName, FieldNames: String)", "Planexa",
            " Sorteaza tabelul TableName dupa campurile din FieldNames.\r\n Campurile se separa cu ;"},
        {"PX_TableFilter", "procedure PX_TableFilter(TableName, Filter: String)", "Planexa",
            " Filtreaza tabelul TableName cu conditia din Filter.\r\n Campurile se separa cu ;"},
        {"PX_TableLocate", "procedure PX_TableLocate(TableName, KeyFields: String; KeyValues: Variant)", "Planexa",
            " "},
        {"PX_FieldExists", "function PX_FieldExists(TableName, FieldName: String): Boolean", "Planexa", " "},
        {"PX_SetMasterDetail",
            "procedure PX_SetMasterDetail(MasterTable, MasterFields, DetailTable, DetailFields: String; "
            "DetailSubIndex: String = '')",
            "Planexa",
            " Stabileste relatia Master-Detail a doua tabele.\r\nCampurile se separa cu ;\r\nSortarea tabelului "
            "secundar se face obligatoriu dupa DetailFields si nu mai poate fi folosita functia PX_IndexFieldNames. "
            "Pentru acesta se poate folosi DetailSubIndex"},
    };
    return functii;
}

TFunctions::TFunctions(TDateList* dateList, TDateListGeamOpti* dateListGeamOpti, IUserPrompt& prompt, QString dataRoot)
    : FDateList(dateList), FDateListGeamOpti(dateListGeamOpti), FPrompt(prompt), FDataRoot(std::move(dataRoot))
{
}

QJSValue TFunctions::Fail(const QString& message)
{
    if (QJSEngine* engine = qjsEngine(this))
        engine->throwError(QJSValue::RangeError, message);
    return QJSValue(QJSValue::UndefinedValue);
}

QString TFunctions::PX_IntToHex(int value, int digits)
{
    return QString::number(static_cast<quint32>(value), 16).toUpper().rightJustified(std::max(digits, 0), u'0');
}

int TFunctions::PX_StrToIntDef(const QString& text, int defaultValue) { return StrToIntDef(text, defaultValue); }

QJSValue TFunctions::PX_RoundTo(double value, int digit)
{
    if (digit < -20 || digit > 20)
        return Fail(QStringLiteral("PX_RoundTo: ADigit %1 este in afara intervalului -20..20").arg(digit));
    const double factor = std::pow(10.0, std::abs(digit));
    const double scaled = digit < 0 ? value * factor : value / factor;
    // A value whose scaling leaves the range of doubles has no digits there
    // to round: it stays as it is rather than becoming infinite.
    if (!std::isfinite(scaled))
        return QJSValue(value);
    const double rounded = digit < 0 ? std::nearbyint(scaled) / factor : std::nearbyint(scaled) * factor;
    return QJSValue(std::isfinite(rounded) ? rounded : value);
}

int TFunctions::PX_Ceil(double value) { return static_cast<int>(std::ceil(value)); }

QJSValue TFunctions::PX_IncYear(const QJSValue& value, int years)
{
    const QDateTime date = DateOf(value);
    QJSEngine* engine = qjsEngine(this);
    const QDateTime moved = date.addMonths(12 * years);
    return engine ? engine->toScriptValue(moved) : QJSValue(QDateTimeToDateTime(moved));
}

QString TFunctions::PX_DateTimeToStrSQL(const QJSValue& value)
{
    return SqlDateLiteral(true, QDateTimeToDateTime(DateOf(value)));
}

int TFunctions::PX_PosEx(const QString& subStr, const QString& str, int offset)
{
    if (offset < 1 || offset > str.size() || subStr.isEmpty())
        return 0;
    return static_cast<int>(str.indexOf(subStr, offset - 1)) + 1;
}

QString TFunctions::PX_Param(const QString& str, int index, const QString& separator)
{
    return DelimitedField(str, index, separator.isEmpty() ? QChar(u',') : separator[0]);
}

QString TFunctions::PX_ReplaceStr(const QString& text, const QString& fromText, const QString& toText)
{
    return fromText.isEmpty() ? text : QString(text).replace(fromText, toText, Qt::CaseSensitive);
}

QString TFunctions::PX_ReplaceText(const QString& text, const QString& fromText, const QString& toText)
{
    return fromText.isEmpty() ? text : QString(text).replace(fromText, toText, Qt::CaseInsensitive);
}

QJSValue TFunctions::PX_StringOfChar(const QString& ch, int count)
{
    // One call must not take memory and time beyond the script's time limit.
    if (count > MaxStringOfChar)
        return Fail(QStringLiteral("PX_StringOfChar: ACount %1 depaseste limita de %2 caractere.")
                        .arg(count)
                        .arg(MaxStringOfChar));
    return QJSValue(ch.isEmpty() || count <= 0 ? QString() : QString(count, ch[0]));
}

QStringList TFunctions::PX_SplitString(const QString& text, const QString& separator, bool trimAll, bool excludeEmpty)
{
    const QStringList parts = separator.isEmpty() ? QStringList {text} : text.split(separator);
    QStringList result;
    for (const QString& part : parts) {
        if (excludeEmpty && part.isEmpty())
            continue;
        result << (trimAll ? part.trimmed() : part);
    }
    return result;
}

QJSValue TFunctions::PX_IfThen(bool condition, const QJSValue& trueValue, const QJSValue& falseValue)
{
    return condition ? trueValue : falseValue;
}

QString TFunctions::PX_MilimeterToInch16(double value) { return MmToInchText(false, value); }

QJSValue TFunctions::PX_StrToFloat(const QString& value)
{
    try {
        return QJSValue(TextToFloatAnySep(value, ProgramFormat()));
    } catch (const EConvertError& e) {
        return Fail(e.Message());
    }
}

double TFunctions::PX_StrToFloatDefault(const QString& value, double defaultValue)
{
    return TextToFloatAnySepOr(value, ProgramFormat(), defaultValue);
}

QString TFunctions::CaleFisier(const QString& file) const
{
    return QDir::isAbsolutePath(file) ? file : FDataRoot + file;
}

QJSValue TFunctions::PX_WriteAnsiStringToFile(const QString& text, const QString& file)
{
    if (file.isEmpty())
        return Fail(QStringLiteral("PX_WriteAnsiStringToFile: lipseste numele fisierului."));
    try {
        WriteTextFileRetry(text, CaleFisier(file), false, 0);
    } catch (const Exception& e) {
        return Fail(e.Message());
    }
    return QJSValue(true);
}

QJSValue TFunctions::PX_WriteUnicodeStringToFile(const QString& text, const QString& file)
{
    if (file.isEmpty())
        return Fail(QStringLiteral("PX_WriteUnicodeStringToFile: lipseste numele fisierului."));
    const QString path = CaleFisier(file);
    // As a string list saves itself: a byte-order mark, then every line ended by CR LF.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (lines.endsWith(u'\n'))
        lines.chop(1);
    QString content;
    if (!text.isEmpty())
        content = lines.replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : content) {
        bytes.append(static_cast<char>(c.unicode() & 0xff));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !CommitWhole(out))
        return Fail(FileErrorMessage(TFileAction::Create, out));
    return QJSValue(true);
}

TDataSet* TFunctions::Tabel(const QString& name)
{
    TReportDataSet* set = FDateList ? FDateList->FindReportDataSet(name) : nullptr;
    if (!set || !set->DataSet) {
        FPrompt.Ask(QStringLiteral("Tabelul ") + name + QStringLiteral(" nu este gasit!"), QString(),
            TMsgIcon::Information, TMsgButtons::OK);
        return nullptr;
    }
    return set->DataSet;
}

void TFunctions::Protejat(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Exception& e) {
        Fail(e.Message());
    }
}

void TFunctions::PX_IndexFieldNames(const QString& tableName, const QString& fieldNames)
{
    if (TDataSet* data = Tabel(tableName))
        Protejat([&] { data->SetIndexFieldNames(fieldNames); });
}

void TFunctions::PX_TableFilter(const QString& tableName, const QString& filter)
{
    if (TDataSet* data = Tabel(tableName))
        Protejat([&] {
            data->SetFilter(filter);
            data->SetFiltered(true);
        });
}

void TFunctions::PX_TableLocate(const QString& tableName, const QString& keyFields, const QJSValue& keyValues)
{
    TDataSet* data = Tabel(tableName);
    if (!data)
        return;
    QVariant values = keyValues.toVariant();
    if (keyValues.isArray())
        values = QVariant(keyValues.toVariant().toList());
    Protejat([&] { data->Locate(keyFields, values); });
}

bool TFunctions::PX_FieldExists(const QString& tableName, const QString& fieldName)
{
    TDataSet* data = Tabel(tableName);
    return data && data->FindField(fieldName) != nullptr;
}

void TFunctions::PX_SetMasterDetail(const QString& masterTable, const QString& masterFields, const QString& detailTable,
    const QString& detailFields, const QString& detailSubIndex)
{
    // The module has no data source over the master table, so the link is
    // the detail table's order and master fields; templates link bands with
    // their own masterFields and detailFields. One unknown name is enough
    // to tell: the call stops at the first.
    if (!Tabel(masterTable))
        return;
    TDataSet* detail = Tabel(detailTable);
    if (!detail)
        return;
    Protejat([&] {
        detail->SetIndexFieldNames(
            detailSubIndex.isEmpty() ? detailFields : detailFields + QStringLiteral(";") + detailSubIndex);
        if (auto* clientDataSet = dynamic_cast<TMemDataSet*>(detail))
            clientDataSet->SetMasterFields(masterFields);
    });
}

TClientDataSetScript::TClientDataSetScript(TMemDataSet& dataSet, QObject* parent) : QObject(parent), FDataSet(dataSet)
{
}

void TClientDataSetScript::EmptyDataSet() { FDataSet.EmptyDataSet(); }

void TClientDataSetScript::CreateDataSet() { FDataSet.CreateDataSet(); }

void RegisterReportFunctions(TReport& report, TFunctions& functions)
{
    report.RegisterFunctions(&functions);
    QJSEngine& engine = report.Script().engine();
    auto module = [&](const QString& name, const std::vector<std::pair<QString, TMemDataSet*>>& sets) {
        QJSValue object = engine.newObject();
        for (const auto& [member, dataSet] : sets) {
            auto* holder = new TClientDataSetScript(*dataSet, &functions);
            object.setProperty(member, engine.newQObject(holder));
            QJSEngine::setObjectOwnership(holder, QJSEngine::CppOwnership);
        }
        report.Script().SetValue(name, object);
    };
    if (TDateList* dateList = functions.DateList())
        module(QStringLiteral("DateList"),
            {{QStringLiteral("cdsEticTerm"), &dateList->cdsEticTerm},
                {QStringLiteral("cdsEticGeam"), &dateList->cdsEticGeam}});
    if (TDateListGeamOpti* opti = functions.DateListGeamOpti()) {
        TOptiGeamTabele& t = opti->Tabele();
        module(QStringLiteral("DateListGeamOpti"),
            {{QStringLiteral("FcdsOptiGeam"), &t.cdsOptiGeam()},
                {QStringLiteral("FcdsListaCapeti"), &t.cdsListaCapeti()},
                {QStringLiteral("FcdsListaTermopane"), &t.cdsListaTermopane()},
                {QStringLiteral("FcdsListaGeamuri"), &t.cdsListaGeamuri()}});
    }
}

} // namespace vitralo
