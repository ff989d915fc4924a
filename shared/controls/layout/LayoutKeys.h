#pragma once

#include <QSize>
#include <QString>

#include <vector>

namespace vitralo {

class TMemIniFile;
class TField;

// Folder of the program ini, ending with a separator; while it is empty no
// layout is read or written.
extern QString CaleIniProgram;
// Base name of the program ini.
extern QString NumeIniProgram;

// CaleIniProgram + NumeIniProgram + ".ini".
QString ProgramIniFile();
// A file name without a folder gets CaleIniProgram in front; empty: the program ini.
QString GridIniFile(const QString& fileName);

// One saved grid column.
struct TColPtSalvare {
    QString Name;
    int Width = 0;
    bool operator==(const TColPtSalvare& other) const { return Name == other.Name && Width == other.Width; }
};

// The columns saved under grid name G: G + "Column" + i + "FieldName" / "Width"
// from i = 0 up to the first empty name; a missing width reads 50.
std::vector<TColPtSalvare> ReadSavedColumns(const TMemIniFile& ini, const QString& section, const QString& grid);
void WriteColumns(
    TMemIniFile& ini, const QString& section, const QString& grid, const std::vector<TColPtSalvare>& columns);
// The current columns with every saved column the grid does not show now put
// back at its saved position (or at the end when the list is shorter).
std::vector<TColPtSalvare> MergeSavedColumns(
    const std::vector<TColPtSalvare>& saved, std::vector<TColPtSalvare> current);

// Default width of a column for a field (nullptr: no field) in a grid of the
// given client width.
int LatimeImplicitaColoana(const TField* field, int clientWidth);

// Where a window goes. State: 0 normal, 1 minimised, 2 maximised, -1 keep.
struct TWindowPlacement {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int State = -1;
};
void WriteWindowPlacement(TMemIniFile& ini, const QString& section, const QString& window,
    const TWindowPlacement& placement, bool dialogBorder);
// The saved placement over the current one: missing position centred on the
// screen, a minimised state restored maximised, and a window that is not
// maximised and lies more than 20 pixels off the desktop centred again.
TWindowPlacement ReadWindowPlacement(const TMemIniFile& ini, const QString& section, const QString& window,
    const TWindowPlacement& current, QSize screen, QSize desktop, bool dialogBorder);

} // namespace vitralo
