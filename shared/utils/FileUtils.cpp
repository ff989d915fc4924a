#include "shared/utils/FileUtils.h"

#include "platform/clock/Clock.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/SaveFile.h"
#include "platform/ini/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

namespace vitralo {

namespace {

constexpr int kTextFileAttempts = 4;
constexpr int kTextFilePauseMs = 1000;
constexpr int kIniProtectedAttempts = 11;
constexpr int kIniPauseMs = 300;
constexpr int kIniPauseSpreadMs = 300;

qsizetype LastDelimiter(const QString& path, const QString& delimiters)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (delimiters.contains(path.at(i)))
            return i;
    }
    return -1;
}

const QString kPathDelimiters = QStringLiteral("/\\:");

QByteArray Native(const QString& fileName) { return QFile::encodeName(fileName); }

// lstat: a link is looked at itself, never followed.
bool IsFileEntry(const QString& fileName)
{
    struct stat info { };
    return ::lstat(Native(fileName).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsRealFolder(const QString& path)
{
    struct stat info { };
    return ::lstat(Native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// One attempt: an append opens the existing file itself, so that lines
// another instance appends meanwhile are kept; a new text goes to a
// replacement. Failures here are the ones the retry loop repeats.
struct TOpenedText {
    std::unique_ptr<QFile> appended;
    std::unique_ptr<QSaveFile> replaced;
};

TOpenedText OpenForText(const QString& fileName, bool append)
{
    TOpenedText opened;
    if (append && QFileInfo::exists(fileName)) {
        opened.appended = std::make_unique<QFile>(fileName);
        if (!opened.appended->open(QIODevice::WriteOnly | QIODevice::Append))
            throw EFOpenError(*opened.appended);
        return opened;
    }
    opened.replaced = std::make_unique<QSaveFile>(fileName);
    if (!opened.replaced->open(QIODevice::WriteOnly))
        throw EFCreateError(*opened.replaced);
    return opened;
}

} // namespace

bool CopyFileSafe(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size())
            return false;
    }
    return CommitWhole(out);
}

void ClearFileAttributes(const QString& fileName)
{
    QFile file(fileName);
    const QFileDevice::Permissions permissions = file.permissions();
    if (permissions != QFileDevice::Permissions() && !(permissions & QFileDevice::WriteOwner))
        file.setPermissions(permissions | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

void DeleteFileOrRaise(const QString& fileName)
{
    if (::unlink(Native(fileName).constData()) == 0)
        return;
    if (!IsFileEntry(fileName))
        return;
    ClearFileAttributes(fileName);
    if (::unlink(Native(fileName).constData()) == 0)
        return;
    const unsigned errorCode = static_cast<unsigned>(errno);
    throw Exception(
        QStringLiteral("File '%1' can not be deleted.\r\nError code %2").arg(FileNameOf(fileName)).arg(errorCode));
}

void ClearFolderTree(const QString& folder, bool removeFolder)
{
    if (folder.isEmpty())
        return;
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    const QDir dir(base);
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    // Files and links first; real folders after, each emptied and removed.
    for (const QString& name : names) {
        if (!IsRealFolder(base + name))
            DeleteFileOrRaise(base + name);
    }
    for (const QString& name : names) {
        if (IsRealFolder(base + name)) {
            ClearFolderTree(base + name + u'/', false);
            ::rmdir(Native(base + name).constData());
        }
    }
    if (removeFolder && IsRealFolder(folder))
        ::rmdir(Native(base.chopped(1)).constData());
}

QString FileNameWithoutExt(const QString& path)
{
    const QString name = path.mid(LastDelimiter(path, kPathDelimiters) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString SubPathOf(const QString& relativePath)
{
    const qsizetype last = LastDelimiter(relativePath, kPathDelimiters);
    return last < 0 ? QString() : relativePath.left(last) + u'\\';
}

QString FileNameOf(const QString& relativePath)
{
    return relativePath.mid(LastDelimiter(relativePath, kPathDelimiters) + 1);
}

void WriteAnsiText(const QString& text, QIODevice& device)
{
    if (text.isEmpty())
        return;
    const QByteArray bytes = ToAnsi(text);
    if (device.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Stream write error"));
}

void WriteTextFileRetry(const QString& text, const QString& fileName, bool append, int sizeCap)
{
    TOpenedText opened;
    for (int attempt = 0;; ++attempt) {
        try {
            opened = OpenForText(fileName, append);
            break;
        } catch (const EFileStreamError&) {
            if (attempt >= kTextFileAttempts - 1)
                throw;
            CurrentClock().Sleep(kTextFilePauseMs);
        }
    }
    if (opened.replaced) {
        WriteAnsiText(text, *opened.replaced);
        if (!CommitWhole(*opened.replaced))
            throw EFCreateError(*opened.replaced);
        return;
    }
    QFile& file = *opened.appended;
    // A log past its cap starts again empty.
    if (sizeCap > 0 && file.size() > sizeCap && !file.resize(0))
        throw EFOpenError(file);
    WriteAnsiText(text, file);
    if (!file.flush())
        throw Exception(QStringLiteral("Stream write error"));
}

QString ReadStreamText(QIODevice& device)
{
    const QByteArray bytes = device.read(device.size() - device.pos());
    // fromUtf8 would drop a leading byte-order mark; the caller sees it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QChar(0xFEFF) + QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return QString::fromUtf8(bytes);
}

QString ReadTextFile(const QString& fileName, bool mustExist)
{
    if (!mustExist && !QFileInfo::exists(fileName))
        return QString();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(file);
    return ReadStreamText(file);
}

std::unique_ptr<TMemIniFile> OpenMemIniRetry(const QString& fileName)
{
    for (int failures = 0; failures < kIniProtectedAttempts;) {
        try {
            return std::make_unique<TMemIniFile>(fileName);
        } catch (const std::exception&) {
            ++failures;
            CurrentClock().Sleep(
                kIniPauseMs + static_cast<int>(QRandomGenerator::global()->bounded(kIniPauseSpreadMs)));
        }
    }
    return std::make_unique<TMemIniFile>(fileName);
}

} // namespace vitralo
