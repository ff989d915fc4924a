#pragma once

#include <QString>

namespace vitralo {

// Gives Qt's own texts (standard buttons, file and font dialogs, the edit
// menu of text boxes, file list titles) in Romanian, as the program's own
// texts are. Installed once on the application object; calling it again
// changes nothing.
void UseRomanianQtTexts();

// The Romanian text of one of Qt's texts, empty when it has none.
QString RomanianQtText(const char* context, const char* sourceText);

} // namespace vitralo
