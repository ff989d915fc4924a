// libFuzzer target for reading zip files; built with clang only when the build is
// configured with -DVITRALO_FUZZ=ON. Any input must open and check, or be refused,
// without a crash.
#include "shared/archive/PXZipFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    vitralo::TPXZipFile zip;
    try {
        zip.Open(file.fileName(), vitralo::TZipMode::zmRead);
        zip.CheckArchive();
        for (int i = 0; i < zip.FileCount(); ++i)
            zip.FileExistsInArhive(zip.FileName(i));
    } catch (const std::exception&) {
    }
    return 0;
}
