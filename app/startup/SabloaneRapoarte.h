#pragma once

#include <QString>

namespace vitralo {

// Copies the shipped report template `numeFisier` from `folderSursa` into
// `folderRapoarte` when that folder holds no file of the name: a template the
// shop changed is never overwritten, one it deleted comes back. A failed copy
// is left unreported (the template stays missing); false then.
bool CopiazaRaportOriginal(const QString& folderSursa, const QString& numeFisier, const QString& folderRapoarte);

// Every "*.fr3" directly inside `folderSursa` (the "RapoarteOriginale" folder
// beside the program), each through CopiazaRaportOriginal.
void CopiazaRapoarteOriginale(const QString& folderSursa, const QString& folderRapoarte);

} // namespace vitralo
