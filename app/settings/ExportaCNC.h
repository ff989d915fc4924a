#pragma once

#include <QString>

namespace vitralo {

class IUserPrompt;
class TOptiGeamBaza;
class TSetariModel;

// The question asked when a program cannot be copied to the copy folder.
QString IntrebareCopiereEsuata(const QString& fisier, const QString& folder);

// Writes the cutting-table programs of every glass type of the result in every
// ticked format (in the list's order) into "ComandaUtilaje" of the data root,
// with the corner holes of the settings, and copies them to the copy folder
// when asked to. A copy that fails asks whether to retry (OK) or go on with
// the next file (Cancel); a copy folder that does not exist is reported once
// and nothing is copied. The Bavelloni program counter is taken from the
// settings and, when the export advanced it, stored back and saved, also when
// writing failed part way. Export failures reach the caller.
void ExportaCNC(TSetariModel& setari, const TOptiGeamBaza& opti, IUserPrompt& prompt);

} // namespace vitralo
