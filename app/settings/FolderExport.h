#pragma once

#include <QString>

namespace vitralo {

class IUserPrompt;

// The consumption-export folder checked when the settings are saved, so that
// a wrong folder is met there and not at the first export: for a folder that
// does not exist the user chooses to create it, to keep it as typed, or to go
// back to it. False (the user told why, or chose to go back) when the
// settings must not be saved yet. An empty folder is left to the export,
// which names what is missing.
bool VerificaFolderExport(const QString& cale, IUserPrompt& prompt);

} // namespace vitralo
