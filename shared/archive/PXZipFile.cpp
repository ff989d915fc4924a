/*
 * Packs folder trees into zip archives and extracts or checks them, on top of the entry reading
 * and writing of TZipFile. Packing and extracting first choose the files and add up their weights,
 * then work through them one by one. Progress runs through a TByteProgress: ReportWithinFile may
 * tell a position inside a file, and ReportFileDone must follow each file, since it alone moves
 * Done forward.
 */
#include "shared/archive/PXZipFile.h"

#include "platform/numerics/DateTime.h"
#include "platform/numerics/NumericErrors.h"
#include "shared/archive/AsciiText.h"
#include "shared/archive/EntryNames.h"

#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vitralo {

namespace {

QString Slashed(QString path)
{
    path.replace(u'\\', u'/');
    return path;
}

// Every file below a folder, all levels, in a fixed order.
QStringList ListFilesRecursive(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order; sorting gives the same tree the same entry order
    // each time.
    files.sort();
    return files;
}

// What a file counts for in the progress: its bytes; an empty file a byte,
// so that a run of empty files still moves the bar.
long long WeightOf(qint64 size) { return std::max<long long>(size, 1); }
long long WeightOf(const TZipHeader& entry)
{
    // Capped before the cast, because a size above the signed 64-bit maximum would turn negative
    // and spoil the total.
    return WeightOf(static_cast<qint64>(std::min<std::uint64_t>(entry.UncompressedSize, std::numeric_limits<qint64>::max())));
}

// Within a file the bar is told at most once a MiB: a small file is told at
// its end alone, as it always was.
constexpr long long InFileStep = 1 << 20;

QString CombinePath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

bool MatchesFileList(const QString& fileName, const QStringList& patterns)
{
    const QString name = Slashed(fileName);
    for (const QString& pattern : patterns) {
        if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
            return true;
        const QStringList parts = (u' ' + Slashed(pattern) + u' ').split(u'*');
        if (parts.size() == 1) {
            if (SameTextAscii(parts[0].trimmed(), name))
                return true;
            continue;
        }
        const QString begin = parts[0].trimmed();
        const QString end = parts[1].trimmed();
        if ((begin.isEmpty() || StartsTextAscii(begin, name)) && (end.isEmpty() || EndsTextAscii(end, name)))
            return true;
    }
    return false;
}

double DosDateTimeToDateTime(std::uint32_t dosDateTime)
{
    // Bit 31 is the top of the seven-bit year, so stamps from 2044 (1980 + 64) onward are refused.
    if (dosDateTime & 0x80000000u)
        throw ERangeError(QStringLiteral("Range check error"));
    // Fields from the top: year 7 bits, month 4, day 5, hour 5, minute 6, half seconds 5.
    // 0x586F73CA gives 44, 3, 15, 14, 30 and 10, which is 2024-03-15 14:30:20.
    const QDate date(int(dosDateTime >> 25) + 1980, int(dosDateTime >> 21 & 15), int(dosDateTime >> 16 & 31));
    const int hour = int(dosDateTime >> 11 & 31);
    const int minute = int(dosDateTime >> 5 & 63);
    const int second = 2 * int(dosDateTime & 31);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        throw EConvertError(QStringLiteral("Invalid date or time in zip entry"));
    return QDateToDateTime(date) + QTimeToDateTime(QTime(hour, minute, second));
}

bool TPXZipFile::FileInPXFilesList(const QString& AFileName) const { return MatchesFileList(AFileName, FPXFilesList); }

bool TPXZipFile::FileInPXExcludedFiles(const QString& AFileName) const
{
    return MatchesFileList(AFileName, FPXExcludedFiles);
}

void TPXZipFile::ReportWithinFile(TByteProgress& progress, std::uint64_t bytes, long long weight)
{
    const long long inFile = std::min(static_cast<long long>(bytes), weight);
    // The end of a file is left out here so that it is not told twice. With 2 MiB read of a 4 MiB
    // file and a total of 8 MiB, 25 is told once and not again until the rounded percentage
    // changes.
    if (inFile < InFileStep || inFile >= weight)
        return;
    if (PercentOf(progress.Done + inFile, progress.Total) != progress.Shown)
        progress.Shown = ReportPercent(progress.Done + inFile, progress.Total);
}

void TPXZipFile::ReportFileDone(TByteProgress& progress, long long weight)
{
    progress.Done += weight;
    progress.Shown = ReportPercent(progress.Done, std::max(progress.Total, progress.Done));
}

int TPXZipFile::PercentOf(long long done, long long total)
{
    return total > 0 ? static_cast<int>(std::llrint(static_cast<double>(done) / total * 100)) : 0;
}

int TPXZipFile::ReportPercent(long long done, long long total)
{
    const int percent = PercentOf(done, total);
    // The percentage is returned even without a handler, so Shown stays right either way.
    if (FPXOnTotalPercentDone && total > 0)
        FPXOnTotalPercentDone(*this, percent);
    return percent;
}

void TPXZipFile::PXZip(const QString& ZipFileName, const QString& SourcePath, bool AIncludeRootFolder,
    const std::vector<TPXAddedFile>& addedAfter)
{
    const QString source = QDir::cleanPath(Slashed(SourcePath));
    // The length of base is what gets cut from each path to make the entry name. For "/x/docs"
    // with the root folder, base is "/x/" and the entry "docs/a.txt"; without it, base is
    // "/x/docs/" and the entry "a.txt".
    const QString base = AIncludeRootFolder ? source.left(source.lastIndexOf(u'/') + 1) : source + u'/';
    const QString zipPath = QFileInfo(ZipFileName).absoluteFilePath();
    // The archive is never part of itself, not even when it is written inside the tree.
    const auto isArchiveItself = [&](const QString& file) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        return absolute == zipPath || absolute == QFileInfo(TempFileName()).absoluteFilePath();
    };
    const auto counts = [&](const QString& file) {
        // Exclude patterns are tested against the full disk path, include patterns against the
        // name below base. Exclusion wins, even when everything is selected.
        if (isArchiveItself(file) || FileInPXExcludedFiles(file))
            return false;
        return FPXDoAll || FileInPXFilesList(file.mid(base.size()));
    };

    std::vector<TPXAddedFile> files;
    // The tree is listed before Open below, so the new temporary file does not exist yet. The
    // files in addedAfter join later and pass through no pattern.
    for (const QString& file : ListFilesRecursive(source))
        if (counts(file))
            files.push_back({file, file.mid(base.size())});
    files.insert(files.end(), addedAfter.begin(), addedAfter.end());
    const auto weightOf = [](const QString& file) { return WeightOf(QFileInfo(file).size()); };
    // Each weight is measured once and used for both Total and Done, so a file that grows
    // meanwhile cannot push the bar past its end.
    std::vector<long long> weights;
    TByteProgress progress;
    for (const TPXAddedFile& file : files)
        progress.Total += weights.emplace_back(weightOf(file.FileName));

    Open(ZipFileName, TZipMode::zmWrite);
    for (std::size_t i = 0; i < files.size(); ++i) {
        Add(files[i].FileName, files[i].ArchiveFileName,
            [&](std::uint64_t read) { ReportWithinFile(progress, read, weights[i]); });
        ReportFileDone(progress, weights[i]);
    }
}

void TPXZipFile::PXExtract(const QString& Path)
{
    RequireReading();
    const int entries = FileCount();
    std::vector<bool> selected(static_cast<std::size_t>(entries));
    TByteProgress progress;
    // Settles the selection and the total in one run. A bad name raises here, while the disk is
    // still untouched.
    for (int i = 0; i < entries; ++i) {
        selected[std::size_t(i)] = FPXDoAll || FileInPXFilesList(FileName(i));
        if (!selected[std::size_t(i)])
            continue;
        progress.Total += WeightOf(FileInfo(i));
        // Every name is checked before anything is written.
        RequireValidPathChars(FileName(i));
        RequireSafeEntryName(FileName(i));
    }

    const QString folder = Slashed(Path);
    const auto targetOf = [&](int i) { return CombinePath(folder, Slashed(FileName(i))); };
    std::vector<bool> kept(static_cast<std::size_t>(entries));

    for (int i = 0; i < entries; ++i) {
        if (!selected[std::size_t(i)])
            continue;
        const long long weight = WeightOf(FileInfo(i));
        const auto extract = [&] {
            Extract(i, folder, true, [&](std::uint64_t written) { ReportWithinFile(progress, written, weight); });
        };
        const QString target = targetOf(i);
        // Folder entries are left to the last loop, but their weight is still reported below so
        // that the bar reaches 100.
        if (!target.endsWith(u'/')) {
            const QFileInfo info(target);
            if (info.exists() && !info.isDir()) {
                bool overWriteIt = true;
                if (FPXOnPromptForOverwrite)
                    FPXOnPromptForOverwrite(*this, overWriteIt, i, target);
                // The new file replaces the old one only once it is whole.
                if (overWriteIt)
                    extract();
                else
                    kept[std::size_t(i)] = true;
            } else {
                QDir().mkpath(info.absolutePath());
                // Only entries with content are written now; empty ones wait for the last loop. A
                // folder already standing at the target path is left alone.
                if (FileInfo(i).UncompressedSize > 0 && !info.isDir())
                    extract();
            }
        }
        ReportFileDone(progress, weight);
    }

    // Empty files and folder entries; a file the user chose to keep stays as it is.
    for (int i = 0; i < entries; ++i) {
        // Without the kept test, an empty entry would replace here the file the user chose to
        // keep.
        if (!selected[std::size_t(i)] || kept[std::size_t(i)] || FileInfo(i).UncompressedSize != 0)
            continue;
        if (!QFileInfo(targetOf(i)).isDir())
            Extract(i, folder, true);
    }
}

bool TPXZipFile::PXExtractZipFile(const QString& ZipFileName, const QString& Path, bool /*Overwrite*/)
{
    // A separate archive object without handlers: nobody is asked, so existing files are replaced.
    // Open stands outside the try, so an archive that cannot be opened raises instead of returning
    // false. CheckArchive reads it all before the first file is written.
    TPXZipFile zip;
    zip.Open(ZipFileName, TZipMode::zmRead);
    if (!zip.CheckArchive())
        return false;
    zip.SetPXDoAll(true);
    try {
        zip.PXExtract(Path);
        return true;
    } catch (...) {
        return false;
    }
}

bool TPXZipFile::CheckArchive()
{
    RequireReading();
    try {
        const int entries = FileCount();
        TByteProgress progress;
        for (int i = 0; i < entries; ++i)
            progress.Total += WeightOf(FileInfo(i));
        for (int i = 0; i < entries; ++i) {
            const long long weight = WeightOf(FileInfo(i));
            std::uint64_t read = 0;
            // The data is thrown away; the point is that Read raises on a wrong size or CRC, which
            // the catch turns into false. A handler that throws has the same effect.
            Read(
                i,
                [&](const char*, std::size_t size) {
                    read += size;
                    ReportWithinFile(progress, read, weight);
                },
                4096);
            ReportFileDone(progress, weight);
        }
    } catch (...) {
        return false;
    }
    return true;
}

void TPXZipFile::AddEmptyFile(const QString& sSubPath, const QString& sFileName)
{
    RequireWriting();
    RequireValidPathChars(sSubPath);
    RequireValidPathChars(sFileName);
    const QString name = sSubPath.isEmpty() ? sFileName : CombinePath(Slashed(sSubPath), sFileName);
    AddBytes(QByteArray(), Slashed(name), DosStampOf(QDateTime::currentDateTime()));
}

bool TPXZipFile::FileExistsInArhive(const QString& AFileName) const
{
    for (int i = 0; i < FileCount(); ++i) {
        const QString name = FileName(i);
        // Only the part after the last '/' is compared; without a '/', lastIndexOf gives -1 and
        // mid(0) keeps the whole name.
        if (SameTextAscii(name.mid(name.lastIndexOf(u'/') + 1), AFileName))
            return true;
    }
    return false;
}

double TPXZipFile::GetDateTime(int Index) const { return DosDateTimeToDateTime(FileInfo(Index).ModifiedDateTime); }

} // namespace vitralo
