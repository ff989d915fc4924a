#pragma once

#include "platform/numerics/DateTime.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vitralo {

class TArhivaPX;
class TMemDataSet;

// One file of a data set, on disk or as an archive member. Small files are kept
// in memory and reloaded when their modification time changes.
class TFolderFile {
public:
    static constexpr qsizetype kMaxCachedSize = 262144;

    // sFullPath: the disk file's folder including the sub path (empty for members).
    TFolderFile(const QString& sSubPath, TArhivaPX* Arhiva, const QString& sFullPath, const QString& sFile);

    // False when the file is gone; a new modification time drops the cached content.
    bool FileIsOK();
    // The content: the cached copy, else the member or the disk file read anew.
    QByteArray GetStream();
    // Stores new content (a member is added or replaced; a disk file is rewritten).
    void LoadAndSaveToStream(const QByteArray& AStream, bool AUnCompressed);
    // Posts a pending edit, merges logged changes and stores the table (compressed).
    void LoadAndSaveToStream(TMemDataSet& cds);
    void Delete();
    // Disk files only: moves the file to NewName in its folder; False when that
    // name is taken or the move fails (members: False).
    bool Rename(const QString& NewName);

    TDateTime FileDate() const { return FFileDate; }
    const QString& SubPath() const { return FSubPath; }
    const QString& FileName() const { return FFileName; }

private:
    int MemberIndex() const;
    QString DiskFile() const;
    // The member's or the disk file's modification time; nullopt when it is gone.
    std::optional<TDateTime> CurrentDate() const;

    std::optional<QByteArray> FContent;
    TDateTime FFileDate = 0;
    QString FSubPath;
    QString FFileName;
    QString FFullPath;
    TArhivaPX* FArhivaPX;
};

} // namespace vitralo
