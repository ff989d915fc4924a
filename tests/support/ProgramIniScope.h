#pragma once

#include "shared/controls/layout/LayoutKeys.h"
#include "shared/product/DataFolders.h"

namespace vitralo::testing {

// The program ini in the data root while it lives, as the main window names it
// for every window it opens: layouts are read and kept, and a grid with no
// stored layout fits its columns to their content, as a user sees it.
class ProgramIniScope {
public:
    ProgramIniScope() : FCale(CaleIniProgram), FNume(NumeIniProgram)
    {
        CaleIniProgram = DataRoot5();
        NumeIniProgram = QStringLiteral("Vitralo");
    }
    ~ProgramIniScope()
    {
        CaleIniProgram = FCale;
        NumeIniProgram = FNume;
    }
    ProgramIniScope(const ProgramIniScope&) = delete;
    ProgramIniScope& operator=(const ProgramIniScope&) = delete;

private:
    QString FCale;
    QString FNume;
};

} // namespace vitralo::testing
