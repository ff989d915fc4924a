#pragma once

#include <QString>

#include <stdexcept>

namespace vitralo {

// The user's data folder cannot be determined: nothing can be kept.
class EDataRootError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data folders of this version (Vitralo5) and of the previous one
// (Vitralo4), each ending with '/'. Built once, on first use, from the user's
// generic data location; no folder is created here. Throws EDataRootError when
// that location is empty or not absolute, rather than falling back on the
// file-system root.
const QString& DataRoot5(); // the data root
const QString& DataDir5(); // DataRoot5 + "Date/"
const QString& ReportsDir5(); // DataDir5 + "Rapoarte/"
const QString& DataRoot4();
const QString& DataDir4();
const QString& ReportsDir4();

// One version's folders, each ending with '/'.
struct TDataFolders {
    QString root; // applicationData + "Korvant/" + product + "/"
    QString data; // root + "Date/"
    QString reports; // data + "Rapoarte/"
};

// The folders of `product` ("Vitralo5", "Vitralo4") under the given user data
// folder. Throws EDataRootError when that folder is empty or relative.
TDataFolders DataFoldersIn(const QString& applicationData, const QString& product);

// Product name, base name of the program ini; empty until the main window
// sets it to "Vitralo".
extern QString NumeProgram;

} // namespace vitralo
