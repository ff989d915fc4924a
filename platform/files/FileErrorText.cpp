#include "platform/files/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace vitralo {

namespace {

const QString FolderInPlace = QStringLiteral("in locul fisierului este un folder");
const QString FileInPlace = QStringLiteral("in locul folderului este un fisier");
const QString ReadOnlyDisk = QStringLiteral("discul este protejat la scriere");
const QString FullDisk = QStringLiteral("discul este plin");

bool Writes(TFileAction action)
{
    return action == TFileAction::Create || action == TFileAction::Write || action == TFileAction::CreateFolder ||
        action == TFileAction::Delete;
}

// The closest part of the path that exists: the file itself, its folder or
// one above (a link to nothing counts as missing).
QFileInfo NearestExisting(const QString& fileName)
{
    QFileInfo info(QFileInfo(fileName).absoluteFilePath());
    while (!info.exists()) {
        const QString up = info.absolutePath();
        if (up == info.absoluteFilePath())
            break;
        info = QFileInfo(up);
    }
    return info;
}

// errno of access(2) on the path, 0 when the right is there.
int AccessError(const QString& path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0 ? 0 : errno;
}

// Why nothing can be written into the folder, from its disk; empty when
// the disk shows no reason.
QString DiskReason(const QString& folder)
{
    struct statvfs disk { };
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return {};
    if ((disk.f_flag & ST_RDONLY) != 0)
        return ReadOnlyDisk;
    if (disk.f_bavail == 0)
        return FullDisk;
    return {};
}

QString RightsReason(int accessError, const QString& missingRight)
{
    if (accessError == EROFS)
        return ReadOnlyDisk;
    return accessError != 0 ? missingRight : QString();
}

} // namespace

QString FileStateReason(const QString& fileName, TFileAction action)
{
    const QFileInfo info(fileName);
    if (action == TFileAction::CreateFolder) {
        if (info.exists() && !info.isDir())
            return QStringLiteral("in locul lui este un fisier");
    } else if (info.isDir()) {
        return FolderInPlace;
    }
    if (!info.exists()) {
        const QFileInfo nearest = NearestExisting(fileName);
        if (nearest.exists() && !nearest.isDir())
            return FileInPlace;
        const bool folderThere = nearest.absoluteFilePath() == info.absolutePath();
        if (action != TFileAction::CreateFolder && !folderThere)
            return QStringLiteral("folderul nu exista");
        if (!Writes(action) || action == TFileAction::Delete)
            return QStringLiteral("fisierul nu exista");
        const QString rights = RightsReason(AccessError(nearest.absoluteFilePath(), W_OK | X_OK),
            QStringLiteral("lipseste dreptul de scriere in folder"));
        return !rights.isEmpty() ? rights : DiskReason(nearest.absoluteFilePath());
    }
    if (!Writes(action))
        return RightsReason(AccessError(fileName, R_OK), QStringLiteral("lipseste dreptul de citire"));
    if (action == TFileAction::Delete)
        return RightsReason(
            AccessError(info.absolutePath(), W_OK | X_OK), QStringLiteral("lipseste dreptul de scriere in folder"));
    const QString rights =
        RightsReason(AccessError(fileName, W_OK), QStringLiteral("fisierul este protejat la scriere"));
    return !rights.isEmpty() ? rights : DiskReason(info.absolutePath());
}

namespace {

QString CategoryReason(QFileDevice::FileError error, TFileAction action)
{
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("citirea a esuat");
    case QFileDevice::WriteError:
        return QStringLiteral("scrierea a esuat");
    case QFileDevice::FatalError:
        return QStringLiteral("eroare grava a sistemului");
    case QFileDevice::ResourceError:
        return QStringLiteral("nu ajung resursele sistemului (memorie, disc sau fisiere deschise)");
    case QFileDevice::AbortError:
        return QStringLiteral("operatia a fost abandonata");
    case QFileDevice::TimeOutError:
        return QStringLiteral("timpul de asteptare a expirat");
    case QFileDevice::RemoveError:
        return QStringLiteral("stergerea a esuat");
    case QFileDevice::RenameError:
        return QStringLiteral("redenumirea a esuat");
    case QFileDevice::PositionError:
        return QStringLiteral("pozitionarea in fisier a esuat");
    case QFileDevice::ResizeError:
        return QStringLiteral("marimea fisierului nu poate fi schimbata");
    case QFileDevice::PermissionsError:
        return QStringLiteral("drepturile fisierului nu pot fi schimbate");
    case QFileDevice::CopyError:
        return QStringLiteral("copierea a esuat");
    case QFileDevice::OpenError:
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return Writes(action) ? QStringLiteral("sistemul nu permite scrierea")
                          : QStringLiteral("sistemul nu permite citirea");
}

} // namespace

QString SystemErrorReason(int systemError)
{
    switch (systemError) {
    case ENOENT:
        return QStringLiteral("fisierul sau folderul nu exista");
    case EACCES:
    case EPERM:
        return QStringLiteral("acces interzis");
    case EISDIR:
        return FolderInPlace;
    case ENOTDIR:
        return FileInPlace;
    case ENOSPC:
        return FullDisk;
    case EDQUOT:
        return QStringLiteral("spatiul permis pe disc s-a terminat");
    case EROFS:
        return ReadOnlyDisk;
    case EEXIST:
        return QStringLiteral("exista deja");
    case ENAMETOOLONG:
        return QStringLiteral("numele este prea lung");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("sunt prea multe fisiere deschise");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("fisierul este folosit de alt program");
    case EIO:
        return QStringLiteral("eroare de citire sau scriere pe disc");
    case ELOOP:
        return QStringLiteral("legaturile simbolice formeaza un cerc");
    case EFBIG:
        return QStringLiteral("fisierul este prea mare");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("dispozitivul nu este disponibil");
    case ENOMEM:
        return QStringLiteral("memorie insuficienta");
    default:
        return QStringLiteral("eroare de sistem %1").arg(systemError);
    }
}

QString FileErrorReason(const QString& fileName, TFileAction action, QFileDevice::FileError error, int systemError)
{
    const QString state = FileStateReason(fileName, action);
    if (!state.isEmpty())
        return state;
    if (systemError != 0)
        return SystemErrorReason(systemError);
    return CategoryReason(error, action);
}

QString FileErrorReason(const QFileDevice& file, TFileAction action)
{
    return FileErrorReason(file.fileName(), action, file.error());
}

QString FileErrorMessage(TFileAction action, const QString& fileName, const QString& reason)
{
    QString frame;
    switch (action) {
    case TFileAction::Open:
        frame = QStringLiteral("Fisierul \"%1\" nu poate fi deschis: %2.");
        break;
    case TFileAction::Read:
        frame = QStringLiteral("Fisierul \"%1\" nu poate fi citit: %2.");
        break;
    case TFileAction::Create:
        frame = QStringLiteral("Fisierul \"%1\" nu poate fi creat: %2.");
        break;
    case TFileAction::Write:
        frame = QStringLiteral("Fisierul \"%1\" nu poate fi scris: %2.");
        break;
    case TFileAction::Delete:
        frame = QStringLiteral("Fisierul \"%1\" nu poate fi sters: %2.");
        break;
    case TFileAction::CreateFolder:
        frame = QStringLiteral("Folderul \"%1\" nu poate fi creat: %2.");
        break;
    }
    return frame.arg(QDir::toNativeSeparators(fileName), reason);
}

QString FileErrorMessage(TFileAction action, const QFileDevice& file)
{
    return FileErrorMessage(action, file.fileName(), FileErrorReason(file, action));
}

} // namespace vitralo
