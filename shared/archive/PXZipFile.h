#pragma once

#include "shared/archive/ZipFile.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace vitralo {

class TPXZipFile;

using TPXOnTotalPercentDone = std::function<void(TPXZipFile& sender, int percent)>;
// OverWriteIt is True on entry; FileIndex is the entry's 0-based index; FName the file on disk.
using TPXPromptForOverwrite =
    std::function<void(TPXZipFile& sender, bool& OverWriteIt, int FileIndex, const QString& FName)>;

// True when the name matches one of the simple wildcard patterns ("*", "*.*",
// "name", "begin*", "*end", "begin*end"; letter case ignored).
bool MatchesFileList(const QString& fileName, const QStringList& patterns);

// A disk file added to an archive after the folder tree, under its entry name.
struct TPXAddedFile {
    QString FileName;
    QString ArchiveFileName;
};

// A zip archive of a folder tree with include and exclude patterns, extraction
// with an overwrite question and progress in percent. Progress goes by the
// bytes of the files, and a big file moves the bar while it is worked on.
class TPXZipFile : public TZipFile {
public:
    TPXZipFile() = default;

    // Zips every file below SourcePath, then the files `addedAfter`; the
    // archive stays open until Close.
    void PXZip(const QString& ZipFileName, const QString& SourcePath, bool AIncludeRootFolder,
        const std::vector<TPXAddedFile>& addedAfter = {});
    // Extracts the open archive below Path in two passes.
    void PXExtract(const QString& Path);
    // Checks, then extracts everything; False when the check or the extraction fails.
    static bool PXExtractZipFile(const QString& ZipFileName, const QString& Path, bool Overwrite);

    // True when every entry reads to its end with the right size and CRC.
    bool CheckArchive();
    bool FileInPXFilesList(const QString& AFileName) const;
    void AddEmptyFile(const QString& sSubPath, const QString& sFileName);
    bool FileExistsInArhive(const QString& AFileName) const;
    // The entry's modification stamp as a date-time (days since 1899-12-30).
    double GetDateTime(int Index) const;

    QStringList& PXFilesList() { return FPXFilesList; }
    QStringList& PXExcludedFiles() { return FPXExcludedFiles; }
    bool PXDoAll() const { return FPXDoAll; }
    void SetPXDoAll(bool value) { FPXDoAll = value; }
    void SetPXOnPromptForOverwrite(TPXPromptForOverwrite handler) { FPXOnPromptForOverwrite = std::move(handler); }
    void SetPXOnTotalPercentDone(TPXOnTotalPercentDone handler) { FPXOnTotalPercentDone = std::move(handler); }

private:
    bool FileInPXExcludedFiles(const QString& AFileName) const;
    // Progress over a run of files weighed by their bytes.
    struct TByteProgress {
        long long Total = 0;
        long long Done = 0; // the files finished
        int Shown = -1; // the percentage last told
    };
    // `bytes` into a file of `weight`: told when a MiB or more is in and the
    // percentage has changed; its end is left to ReportFileDone.
    void ReportWithinFile(TByteProgress& progress, std::uint64_t bytes, long long weight);
    // The end of a file: always told.
    void ReportFileDone(TByteProgress& progress, long long weight);
    static int PercentOf(long long done, long long total);
    // Tells the percentage, when anyone listens, and returns it.
    int ReportPercent(long long done, long long total);

    TPXPromptForOverwrite FPXOnPromptForOverwrite;
    TPXOnTotalPercentDone FPXOnTotalPercentDone;
    QStringList FPXFilesList;
    QStringList FPXExcludedFiles;
    bool FPXDoAll = true;
};

// The DOS date and time of a zip entry header as a date-time; raises for a
// stamp with its top bit set and for an impossible date or time.
double DosDateTimeToDateTime(std::uint32_t dosDateTime);

} // namespace vitralo
