#include "shared/product/DataFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace vitralo {

QString NumeProgram;

TDataFolders DataFoldersIn(const QString& applicationData, const QString& product)
{
    if (applicationData.isEmpty() || !QDir::isAbsolutePath(applicationData))
        throw EDataRootError("The user's data folder cannot be determined (\"" + applicationData.toStdString() +
            "\"); set HOME or XDG_DATA_HOME to an absolute folder.");
    QString base = applicationData;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    TDataFolders folders;
    folders.root = base + QStringLiteral("Korvant/") + product + QLatin1Char('/');
    folders.data = folders.root + QStringLiteral("Date/");
    folders.reports = folders.data + QStringLiteral("Rapoarte/");
    return folders;
}

namespace {

TDataFolders BuildFolders(const QString& product)
{
    return DataFoldersIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), product);
}

// A throwing first call leaves the static unset, so a later call tries again.
const TDataFolders& Folders5()
{
    static const TDataFolders folders = BuildFolders(QStringLiteral("Vitralo5"));
    return folders;
}

const TDataFolders& Folders4()
{
    static const TDataFolders folders = BuildFolders(QStringLiteral("Vitralo4"));
    return folders;
}

} // namespace

const QString& DataRoot5() { return Folders5().root; }
const QString& DataDir5() { return Folders5().data; }
const QString& ReportsDir5() { return Folders5().reports; }
const QString& DataRoot4() { return Folders4().root; }
const QString& DataDir4() { return Folders4().data; }
const QString& ReportsDir4() { return Folders4().reports; }

} // namespace vitralo
