#pragma once
// Committing a QSaveFile only when the disk took every byte written to it.

#include <QSaveFile>

namespace vitralo {

// Puts the save file in the place of the old file when every byte written to
// it reached the disk; otherwise discards it, leaves the old file as it was
// and returns false. QSaveFile::commit() alone takes a disk that refused the
// last buffered bytes part-way (full, or past the process's file-size limit)
// for success, and puts a cut file in the old one's place.
bool CommitWhole(QSaveFile& file);

} // namespace vitralo
