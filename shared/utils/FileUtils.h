#pragma once

#include "platform/ini/MemIniFile.h"

#include <QIODevice>
#include <QString>

#include <memory>

namespace vitralo {

// Copies a file over the destination through a temporary that replaces it
// when complete. False when anything fails.
bool CopyFileSafe(const QString& source, const QString& destination);

// Makes a read-only file writable for its owner again (links followed).
void ClearFileAttributes(const QString& fileName);

// Deletes a file (a symbolic link itself, never its target). A missing file
// or a folder is passed over; a file that stays undeletable after its
// attributes are cleared raises "File '%s' can not be deleted.\r\nError code %s".
void DeleteFileOrRaise(const QString& fileName);

// Deletes every file of a folder tree and the emptied sub-folders, and the
// folder itself when asked (a folder that is still not empty stays, without
// error). Symbolic links are removed as entries; the tree is never left
// through one. An empty folder name does nothing. DeleteFileOrRaise's
// exception stops it, leaving the tree partly cleared.
void ClearFolderTree(const QString& folder, bool removeFolder);

// The file name of a path (after the last '/', '\' or ':') without the text
// from its last '.' on.
QString FileNameWithoutExt(const QString& path);
// The part before the last '/', '\' or ':', followed by '\' ("sub/dir/file"
// gives "sub/dir\"); '' without a delimiter.
QString SubPathOf(const QString& relativePath);
// The part after the last '/', '\' or ':'; the whole text without one.
QString FileNameOf(const QString& relativePath);

// The text in the ANSI code page ('?' for what it lacks) at the device's
// position, without byte-order mark or terminator; nothing for an empty text.
// Raises "Stream write error" when the device takes fewer bytes.
void WriteAnsiText(const QString& text, QIODevice& device);

// Writes the text as ANSI: replacing the file, or appended to it. With
// append and a size cap above 0, a file larger than the cap starts again
// empty. An append writes at the end of the file in place, so that what
// other instances append meanwhile stays; a new text is written whole
// through a temporary that replaces the file. Opening is tried four times,
// one second apart; the fourth failure raises EFCreateError (EFOpenError
// for an existing file that cannot be opened for appending).
void WriteTextFileRetry(const QString& text, const QString& fileName, bool append, int sizeCap);

// The rest of the device decoded as UTF-8; a byte-order mark stays (U+FEFF).
QString ReadStreamText(QIODevice& device);
// The file as UTF-8 text; '' for a missing file unless it must exist, when
// EFOpenError is raised.
QString ReadTextFile(const QString& fileName, bool mustExist);

// The ini file read into memory, opened up to eleven times at random pauses
// of 300 to 599 ms, then once more letting its failure through. The caller
// writes it back with UpdateFile.
std::unique_ptr<TMemIniFile> OpenMemIniRetry(const QString& fileName);

} // namespace vitralo
