#include "Screenshots.h"

#include <QDir>

namespace vitralo::testing {

QString ScreenshotFolder()
{
    const QString folder = qEnvironmentVariableIsSet("VITRALO_SCREENS_DIR")
        ? qEnvironmentVariable("VITRALO_SCREENS_DIR")
        : QStringLiteral(VITRALO_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder;
}

bool SaveScreenshot(const QImage& picture, const QString& name)
{
    return picture.save(QDir(ScreenshotFolder()).filePath(name + QStringLiteral(".png")));
}

} // namespace vitralo::testing
