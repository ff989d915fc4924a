#pragma once

#include "app/reports/ModulRapoarte.h"

class QWidget;

namespace vitralo {

// Shows every prepared report in one preview window, made on first use over
// `parent` and kept for the next reports; `dataRoot` ends with '/'.
TAfisareRaport PrevizualizareInFereastra(QWidget* parent, const QString& dataRoot);

// The questions of the label commands as the program's one-value and
// check-list dialogs.
TAlegeriRaport AlegeriCuDialoguri(QWidget* parent);

} // namespace vitralo
