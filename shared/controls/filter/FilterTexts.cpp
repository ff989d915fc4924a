#include "shared/controls/filter/FilterTexts.h"

#include "platform/numerics/DateTimeText.h"
#include "shared/controls/filter/FilterConditions.h"
#include "shared/sql/SqlDates.h"
#include "shared/sql/SqlDialect.h"
#include "shared/utils/TextUtils.h"

#include <QDateTime>
#include <QLocale>

#include <optional>

namespace vitralo {
namespace {

QString ValueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.userType() == QMetaType::QDate)
        return DateToStr(value.toDate());
    return TrimControls(value.toString());
}

std::optional<QDate> ValueDate(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.userType() == QMetaType::QDate || value.userType() == QMetaType::QDateTime) {
        const QDate date = value.userType() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        return date.isValid() ? std::optional(date) : std::nullopt;
    }
    return TextToDate(TrimControls(value.toString()));
}

bool IsFilterDateType(TFieldType type) { return type == ftDate || type == ftDateTime || type == ftTimeStamp; }

class TBuilder {
public:
    explicit TBuilder(const TFilterOptions& options) : FOptions(options) { }

    void AddColumn(const TFilterColumn& column)
    {
        QString field = column.FieldName;
        if (!FOptions.TableSQLAlias.isEmpty() && FOptions.SqlForm())
            field = FOptions.TableSQLAlias + QLatin1Char('.') + field;
        const QVariant v2 = FOptions.OnlySimpleFilter ? column.V1 : column.V2;
        QString local, withParams;
        if (IsIntegerFieldType(column.DataType))
            IntegerPieces(field, column.V1, v2, local, withParams);
        else if (IsFloatFieldType(column.DataType))
            NumberPieces(field, column.V1, v2, local, withParams);
        else if (IsFilterDateType(column.DataType))
            DatePieces(field, column.DataType, column.V1, v2, local, withParams);
        else
            TextPieces(field, column, v2, local, withParams);
        FTexts.Local = AndFilters(FTexts.Local, local);
        FTexts.WithParams = AndFilters(FTexts.WithParams, withParams);
    }

    TFilterTexts Result() const { return FTexts; }

private:
    QString Param(const QVariant& value)
    {
        const int n = FNext++;
        FTexts.Params << n << value;
        return QStringLiteral(":") + QString::number(n);
    }

    void Range(const QString& f, const QString& upperOp, const QVariant& p1, const QVariant& p2, const QString& t1,
        const QString& t2, QString& local, QString& withParams)
    {
        const QString n1 = Param(p1);
        const QString n2 = Param(p2);
        withParams = QStringLiteral("((%1 >= %2) and (%1 %3 %4))").arg(f, n1, upperOp, n2);
        local = QStringLiteral("((%1 >= %2) and (%1 %3 %4))").arg(f, t1, upperOp, t2);
    }

    void Equal(const QString& f, const QVariant& p, const QString& t, QString& local, QString& withParams)
    {
        withParams = QStringLiteral("(%1 = %2)").arg(f, Param(p));
        local = QStringLiteral("(%1 = %2)").arg(f, t);
    }

    void IntegerPieces(const QString& f, const QVariant& v1, const QVariant& v2, QString& local, QString& withParams)
    {
        qlonglong a = 0, b = 0;
        const bool has1 = ParseFilterInteger(ValueText(v1), a);
        const bool has2 = ParseFilterInteger(ValueText(v2), b);
        if (has1 && has2)
            Range(f, QStringLiteral("<="), a, b, QString::number(a), QString::number(b), local, withParams);
        else if (has1)
            Equal(f, a, QString::number(a), local, withParams);
        else if (has2)
            Equal(f, b, QString::number(b), local, withParams);
    }

    void NumberPieces(const QString& f, const QVariant& v1, const QVariant& v2, QString& local, QString& withParams)
    {
        double a = 0, b = 0;
        const bool has1 = ParseFilterNumber(ValueText(v1), a);
        const bool has2 = ParseFilterNumber(ValueText(v2), b);
        if (!has1 && !has2)
            return;
        if (!has1)
            a = b;
        else if (!has2)
            b = a;
        // A single value filters for equality within the tolerance.
        const double low = a - 1e-10;
        const double high = b + 1e-10;
        Range(f, QStringLiteral("<="), low, high, FilterNumberText(low), FilterNumberText(high), local, withParams);
    }

    void AtLeast(const QString& f, const QVariant& p, const QString& t, QString& local, QString& withParams)
    {
        withParams = QStringLiteral("(%1 >= %2)").arg(f, Param(p));
        local = QStringLiteral("(%1 >= %2)").arg(f, t);
    }

    // A day as the filter writes it: the short date; in SQL form the day
    // itself for a date column, its first moment for a date-time one, so
    // that every server compares it with what the column holds.
    QString DateLiteral(const QDate& date, TFieldType type) const
    {
        if (!FOptions.SqlForm())
            return QLatin1Char('\'') + DateToStr(date) + QLatin1Char('\'');
        const QString pattern = type == ftDate ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        return QLatin1Char('\'') + QDateTime(date, QTime(0, 0)).toString(pattern) + QLatin1Char('\'');
    }

    static QVariant DateParam(const QDate& date, TFieldType type)
    {
        return type == ftDate ? QVariant(date) : QVariant(QDateTime(date, QTime(0, 0)));
    }

    void DatePieces(
        const QString& f, TFieldType type, const QVariant& v1, const QVariant& v2, QString& local, QString& withParams)
    {
        std::optional<QDate> d1 = ValueDate(v1);
        std::optional<QDate> d2 = ValueDate(v2);
        if (!d1 && !d2)
            return;
        if (type != ftDate) {
            // A day of a date-time column is always the whole day.
            if (!d1)
                d1 = d2;
            if (!d2)
                d2 = d1;
        }
        if (!d1 || !d2) {
            const QDate day = d1 ? *d1 : *d2;
            Equal(f, DateParam(day, type), DateLiteral(day, type), local, withParams);
            return;
        }
        // A range holds both its days: it ends before the day after its last,
        // and a range of one day is that day. A range to the last day there
        // is has no day after it: it holds everything from its first day on.
        const QDate end = d2->addDays(1);
        if (end > LastDate())
            AtLeast(f, DateParam(*d1, type), DateLiteral(*d1, type), local, withParams);
        else
            Range(f, QStringLiteral("<"), DateParam(*d1, type), DateParam(end, type), DateLiteral(*d1, type),
                DateLiteral(end, type), local, withParams);
    }

    void TextPieces(
        const QString& f, const TFilterColumn& column, const QVariant& v2, QString& local, QString& withParams)
    {
        const QString& c = column.Condition;
        if (!FOptions.Cancelling && (c == CondVid || c == CondNonVid)) {
            local = c == CondVid ? QStringLiteral("((%1 IS NULL) OR (%1=''))").arg(f)
                                 : QStringLiteral("(NOT(%1 IS NULL) AND (%1<>''))").arg(f);
            withParams = local;
            return;
        }
        const QString v = ValueText(v2);
        if (v.isEmpty())
            return;
        const QString lower = QLocale().toLower(v);
        const QString lf = column.NoLowerCase ? f : QStringLiteral("LOWER(%1)").arg(f);
        const QString lv = column.NoLowerCase ? v : lower;
        QString pattern, paramValue;
        if (c == CondIncepandCu) {
            pattern = lv + QLatin1Char('%');
            paramValue = lower + QLatin1Char('%');
        } else if (c == CondAvandInclus || c == CondDiferitDe) {
            pattern = QLatin1Char('%') + lv + QLatin1Char('%');
            paramValue = QLatin1Char('%') + lower + QLatin1Char('%');
        } else if (c == CondTerminaduSeCu) {
            pattern = QLatin1Char('%') + lv;
            paramValue = QLatin1Char('%') + lower;
        } else {
            return;
        }
        const QString n = Param(paramValue);
        const QString not_ = c == CondDiferitDe ? QStringLiteral("NOT") : QString();
        local = QStringLiteral("%1(%2 LIKE %3)").arg(not_, lf, QuotedFilterText(pattern));
        withParams = QStringLiteral("%1(LOWER(%2) LIKE %3)").arg(not_, f, n);
    }

    const TFilterOptions& FOptions;
    TFilterTexts FTexts;
    int FNext = FirstFilterParam;
};

} // namespace

TFilterTexts BuildFilterTexts(const std::vector<TFilterColumn>& columns, const TFilterOptions& options)
{
    TBuilder builder(options);
    for (const TFilterColumn& column : columns)
        builder.AddColumn(column);
    return builder.Result();
}

QString PrefixUnicodeLiterals(const QString& local, TServerKind tipServerSQL)
{
    if (!SqlDialect(tipServerSQL).PrefixesUnicodeLiterals())
        return local;
    QString result;
    result.reserve(local.size() + 8);
    for (qsizetype i = 0; i < local.size(); ++i) {
        if (local[i] == QLatin1Char('\'') &&
            ((i >= 1 && local[i - 1] == QLatin1Char('=')) || (i >= 5 && local.mid(i - 5, 5) == QLatin1String("LIKE "))))
            result += QLatin1Char('N');
        result += local[i];
    }
    return result;
}

QString JoinExtraFilters(const QString& local, const QString& extra1, const QString& extra2)
{
    QString text = local;
    for (const QString& extra : {extra1, extra2}) {
        if (extra.isEmpty())
            continue;
        text = text.isEmpty() ? extra : QStringLiteral("(%1) and (%2)").arg(text, extra);
    }
    return text;
}

QString QuotedFilterText(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool ParseFilterInteger(const QString& text, qlonglong& value)
{
    const QString t = TrimControls(text);
    if (t.isEmpty())
        return false;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!t[i].isDigit() && !(i == 0 && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))))
            return false;
    bool ok = false;
    value = t.toLongLong(&ok, 10);
    return ok;
}

bool ParseFilterNumber(const QString& text, double& value)
{
    QString t = TrimControls(text);
    if (t.isEmpty())
        return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Only sign, digits and one decimal point: no thousands marks, exponents or words.
    int points = 0, digits = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else if (!(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            return false;
    }
    if (digits == 0 || points > 1)
        return false;
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok;
}

QString FilterNumberText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

TDateBounds MonthFilterBounds(int month, int year)
{
    // Both days of a range are in it, on date and date-time columns alike.
    const QDate first(year, month, 1);
    return {first, first.addMonths(1).addDays(-1)};
}

} // namespace vitralo
