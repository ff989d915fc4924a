#pragma once

#include <QByteArray>
#include <QString>

namespace vitralo {

// Protected texts (the database password file): readable only on the machine
// that wrote them, by any account of it. Texts are protected as UTF-8 with the
// fixed 16-byte entropy; an empty text gives empty bytes. Failures raise
// EProtectionError (MachineProtection.h).
class TDPAPI {
public:
    TDPAPI() = delete;

    static QByteArray EncryptString(const QString& APlainText);
    static QString DecryptString(const QByteArray& AEncryptedData);
    // Writes the protected bytes whole (no file is left half written); an empty text gives an empty file.
    static void EncryptStringToFile(const QString& APlainText, const QString& AFilePath);
    // A missing or empty file gives an empty text.
    static QString DecryptStringFromFile(const QString& AFilePath);
    // Also reads the older key-XORed form and rewrites it protected. A file in
    // protected form that does not open here (another machine, damage) is left
    // untouched and reads as an empty text.
    static QString DecryptStringFromFileCompat(const QString& AFilePath, const QString& AXORKey);

    // The 16 entropy bytes.
    static QByteArray Entropy();
};

} // namespace vitralo
