#pragma once

#include "shared/product/ProgramVersion.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QPaintDevice;

namespace vitralo {

// Version numbers of a file. Executables here carry no version resource; the
// version of this system's programs is fixed when they are built
// (ProgramVersion). So the running program's own file gives that version, and
// every other file (or a missing one) gives zeros. Never raises.
void GetFileVersionParts(const QString& fileName, int32_t& major, int32_t& minor, int32_t& release, int32_t& build);
// The running program's version.
TProgramVersion GetProgramVersionParts();

// Horizontal pixels per logical inch of a device (screen, printer, image).
int ScreenPixelsPerInch(const QPaintDevice& device);

// Starts a program through the shell seam and waits, without time limit,
// until it ends; returns at once when it cannot be started.
void ShellExecuteAndWait(const QString& file, const QStringList& arguments, const QString& directory);

} // namespace vitralo
