#include "shared/utils/SystemUtils.h"

#include "platform/ui/Shell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPaintDevice>

namespace vitralo {

namespace {

bool IsRunningProgram(const QString& fileName)
{
    if (QCoreApplication::instance() == nullptr)
        return false;
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString asked = QFileInfo(fileName).canonicalFilePath();
    return !asked.isEmpty() && asked == own;
}

} // namespace

void GetFileVersionParts(const QString& fileName, int32_t& major, int32_t& minor, int32_t& release, int32_t& build)
{
    major = minor = release = build = 0;
    if (!IsRunningProgram(fileName))
        return;
    const TProgramVersion& version = ProgramVersion();
    major = version.major;
    minor = version.minor;
    release = version.release;
    build = version.build;
}

TProgramVersion GetProgramVersionParts()
{
    TProgramVersion version;
    GetFileVersionParts(
        QCoreApplication::applicationFilePath(), version.major, version.minor, version.release, version.build);
    return version;
}

int ScreenPixelsPerInch(const QPaintDevice& device) { return device.logicalDpiX(); }

void ShellExecuteAndWait(const QString& file, const QStringList& arguments, const QString& directory)
{
    Shell().RunAndWait(file, arguments, directory);
}

} // namespace vitralo
