#include "converter/Lentrix.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/errors/Exception.h"
#include "shared/exchange/DbfFieldName.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTime>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace vitralo {

namespace {

constexpr int DbfMaxTextLength = 254;

int TextLength(int size) { return size <= 0 || size > DbfMaxTextLength ? DbfMaxTextLength : size; }

QVariant DbfValue(const TField& field)
{
    const QVariant value = field.Value();
    if (!value.isValid() || value.isNull())
        return {};
    if (field.DataType() == ftTime)
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    return value;
}

QString DbfTablePath(const QString& inputPath)
{
    const QFileInfo input(inputPath);
    return input.path() + QLatin1Char('/') + input.completeBaseName() + QStringLiteral(".dbf");
}

// The table would replace the input itself (an input already named ".dbf",
// or a link to it), and the input is deleted once converted: both would be lost.
bool IsSameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.absoluteFilePath() == second.absoluteFilePath())
        return true;
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

} // namespace

QStringList LentrixFieldList(const QString& argument)
{
    QStringList list = argument.split(QLatin1Char(','));
    if (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    return list;
}

TDbfColumn DbfColumnFor(const TField& field, const QString& name)
{
    switch (field.DataType()) {
    case ftString:
    case ftWideString:
        return {name, 'C', TextLength(field.Size()), 0};
    case ftTime:
        return {name, 'C', 8, 0};
    case ftSmallint:
        return {name, 'N', 6, 0};
    case ftWord:
        return {name, 'N', 5, 0};
    case ftInteger:
    case ftAutoInc:
        return {name, 'N', 11, 0};
    case ftLargeint:
        return {name, 'N', 19, 0};
    case ftFloat:
    case ftBCD:
        return {name, 'N', 19, 6};
    case ftCurrency:
        return {name, 'N', 19, 4};
    case ftBoolean:
        return {name, 'L', 1, 0};
    case ftDate:
    case ftDateTime:
    case ftTimeStamp:
        return {name, 'D', 8, 0};
    case ftMemo:
    case ftWideMemo:
    case ftBlob:
    case ftBytes:
        return {name, 'M', 10, 0};
    case ftUnknown:
        break;
    }
    throw Exception(QStringLiteral("Field '%1' has a type that dBase cannot store").arg(field.FieldName()));
}

void ExportaCDSinDBF(const QStringList& fieldNames, TDataSet& dataSet, const QString& inputPath, const QDate& today)
{
    const QString dbfPath = DbfTablePath(inputPath);
    if (IsSameFile(dbfPath, inputPath))
        throw Exception(QStringLiteral("The table \"%1\" would replace its own input").arg(dbfPath));
    std::vector<TField*> sources;
    std::vector<TDbfColumn> columns;
    for (const QString& entry : fieldNames) {
        if (entry.isEmpty())
            continue;
        TField& field = dataSet.FieldByName(entry);
        sources.push_back(&field);
        columns.push_back(DbfColumnFor(field, DbfFieldName(entry)));
    }
    TDbfTable table(std::move(columns), today);

    std::vector<QVariant> values(sources.size());
    dataSet.First();
    while (!dataSet.Eof()) {
        for (size_t i = 0; i < sources.size(); ++i)
            values[i] = DbfValue(*sources[i]);
        table.AppendRecord(values);
        dataSet.Next();
    }
    table.Save(dbfPath);
}

QString ErrorClassName(const std::exception& error)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : typeid(error).name());
    const qsizetype scope = name.lastIndexOf(QStringLiteral("::"));
    return scope < 0 ? name : name.mid(scope + 2);
}

int RunLentrix(const QStringList& arguments, QTextStream& console)
{
    const QString inputPath = arguments.value(0);
    try {
        TMemDataSet dataSet;
        dataSet.LoadFromFile(inputPath);
        QStringList fieldNames = LentrixFieldList(arguments.value(1));
        if (fieldNames.isEmpty())
            for (int i = 0; i < dataSet.FieldDefs().Count(); ++i)
                fieldNames << dataSet.FieldDefs()[i].Name;
        ExportaCDSinDBF(fieldNames, dataSet, inputPath);
        dataSet.Close();
        if (!QFile::remove(inputPath))
            throw Exception(QStringLiteral("Cannot delete file \"%1\"").arg(inputPath));
    } catch (const std::exception& error) {
        console << ErrorClassName(error) << ": " << ExceptionMessage(error) << Qt::endl;
    }
    return 0;
}

} // namespace vitralo
