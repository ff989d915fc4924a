#include "shared/exchange/DataSet2Excel.h"

#include "platform/dataset/DataSetControlsOff.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/errors/Exception.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"
#include "shared/exchange/DbfFieldName.h"
#include "shared/exchange/ExchangeChoosers.h"
#include "shared/exchange/ExchangeIniFolder.h"
#include "shared/exchange/XlsxExport.h"
#include "shared/utils/FileUtils.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vitralo {

namespace {

const QString ExcelFilter = QStringLiteral("Excel (*.xls, *.xlsx)|*.xls;*.xlsx");

bool ContainsIgnoringCase(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

QString WithExtension(const QString& fileName, const QString& extension)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return fileName + extension;
    return fileName.left(fileName.size() - suffix.size() - 1) + extension;
}

} // namespace

QStringList ChooseExportColumns(TDataSet& dataSet, bool& dbf)
{
    auto ini = OpenMemIniRetry(ExchangeIniFolder() + QStringLiteral("DataSet2Excel.ini"));
    const QString section = dataSet.Name();
    TExportColumnsChoice choice;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const QString label = dataSet.Fields(i).DisplayLabel();
        choice.Items.push_back({label, ini->ReadBool(section, label, false)});
    }
    dbf = false;
    if (!ExchangeChoosers().ChooseExportColumns(choice))
        return {};

    QStringList chosen;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TChooserItem& item = choice.Items.at(static_cast<size_t>(i));
        if (item.Checked)
            chosen << dataSet.Fields(i).FieldName();
        ini->WriteBool(section, item.Caption, item.Checked);
    }
    ini->WriteBool(section, QStringLiteral("swDBF"), choice.Dbf);
    ini->UpdateFile();
    dbf = choice.Dbf;
    return chosen;
}

QStringList DbfExportNames(const QStringList& fieldNames)
{
    QStringList names;
    for (const QString& fieldName : fieldNames) {
        QString name = DbfFieldName(fieldName).toUpper();
        for (int attempt = 1; ContainsIgnoringCase(names, name); ++attempt) {
            const QString number = QString::number(attempt);
            name = name.left(std::max<qsizetype>(0, name.size() - number.size())) + number;
        }
        names << name;
    }
    return names;
}

QString LentrixProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/lentrix"); }

void ExportDataSetToDbf(TDataSet& dataSet, const QString& fileName, const QStringList& fieldNames)
{
    const QStringList names = DbfExportNames(fieldNames);
    std::vector<TField*> sources;
    TMemDataSet table;
    for (int i = 0; i < fieldNames.size(); ++i) {
        TField& source = dataSet.FieldByName(fieldNames[i]);
        sources.push_back(&source);
        table.FieldDefs().Add(names[i], source.DataType(), source.Size(), false);
    }
    table.SetLogChanges(false);
    table.CreateDataSet();
    dataSet.First();
    while (!dataSet.Eof()) {
        table.Append();
        for (size_t i = 0; i < sources.size(); ++i)
            table.Fields(static_cast<int>(i)).SetValue(sources[i]->Value());
        table.Post();
        dataSet.Next();
    }
    const QString cdsPath = WithExtension(fileName, QStringLiteral(".cds"));
    table.SaveToFile(cdsPath);
    table.Close();

    // An argument list, not a command line: paths with blanks or commas arrive whole.
    const QString program = LentrixProgram();
    if (!Shell().StartDetached(program, {cdsPath, names.join(QLatin1Char(','))}, QString()))
        throw Exception(QStringLiteral("Programul %1 nu a putut fi pornit.").arg(program));
}

void ExportDataSetToFile(TDataSet& dataSet, const QString& fileName)
{
    if (dataSet.Name().isEmpty())
        dataSet.SetName(QStringLiteral("NoName"));
    TDataSetControlsOff controlsOff(dataSet, TAfterScrollWhileOff::DetachedThenCalled);
    bool dbf = false;
    const QStringList fields = ChooseExportColumns(dataSet, dbf);
    if (!fields.isEmpty()) {
        if (dbf)
            ExportDataSetToDbf(dataSet, fileName, fields);
        else
            WriteDataSetToExcel(dataSet, fileName, fields);
    }
    controlsOff.Restore();
}

void ExportDataSetToExcel(TDataSet& dataSet)
{
    if (!dataSet.Active())
        return;
    const std::optional<QString> chosen =
        UserPrompt().SaveFileName(QString(), QString(), QString(), ExcelFilter, QString());
    if (!chosen || chosen->isEmpty())
        return;
    QString fileName = *chosen;
    if (!fileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".xlsx");
    ExportDataSetToFile(dataSet, fileName);
}

} // namespace vitralo
