#pragma once

#include <QImage>
#include <QString>

namespace vitralo::testing {

// Where the tests keep the pictures of what a user sees: VITRALO_SCREENS_DIR
// when set (scripts/retake-screens.sh sets it), else the build's
// "screenshots". Tests never write into the source tree.
QString ScreenshotFolder();

// Saves the picture as `name`.png in the screenshot folder; false when it
// cannot be written.
bool SaveScreenshot(const QImage& picture, const QString& name);

} // namespace vitralo::testing
