#include "platform/protect/DPAPI.h"
#include "platform/protect/MachineProtection.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

const QString xorKey = "Qm8r%Tz1!kW7#pL2=xN9$bD4)eJ5(a";

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray LegacyForm(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() >> 8));
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    }
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ xorKey[i % xorKey.size()].toLatin1());
    return bytes;
}

} // namespace

TEST(ProtectedText, RoundTripIncludingNonAsciiAndEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Local.psw");
    const QString password = QString::fromUtf8("Parolă șî ț € 密码");
    TDPAPI::EncryptStringToFile(password, path);
    const QByteArray stored = ReadAll(path);
    EXPECT_FALSE(stored.contains(password.toUtf8()));
    EXPECT_EQ(TDPAPI::DecryptStringFromFile(path), password);
    EXPECT_NE(TDPAPI::EncryptString(password), TDPAPI::EncryptString(password)); // fresh salt and nonce

    TDPAPI::EncryptStringToFile(QString(), path);
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(TDPAPI::DecryptStringFromFile(path), "");
    EXPECT_TRUE(TDPAPI::EncryptString(QString()).isEmpty());
    EXPECT_EQ(TDPAPI::DecryptString(QByteArray()), "");

    const QString missing = dir.filePath("none.psw");
    EXPECT_EQ(TDPAPI::DecryptStringFromFile(missing), "");
    EXPECT_EQ(TDPAPI::DecryptStringFromFileCompat(missing, xorKey), "");
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(ProtectedText, TamperingOtherMachinesAndOtherEntropyAreDetected)
{
    const QByteArray secret = "0123456789abcdef0123456789abcdef";
    const QByteArray entropy = TDPAPI::Entropy();
    ASSERT_EQ(entropy.size(), 16);
    const QByteArray blob = ProtectBytes("secret", entropy, secret);
    EXPECT_EQ(UnprotectBytes(blob, entropy, secret), "secret");
    for (qsizetype i : {qsizetype(5), blob.size() / 2, blob.size() - 1}) {
        QByteArray tampered = blob;
        tampered[i] = static_cast<char>(tampered[i] ^ 1);
        EXPECT_THROW(UnprotectBytes(tampered, entropy, secret), EProtectionError) << i;
    }
    EXPECT_THROW(UnprotectBytes(blob, entropy, "another machine"), EProtectionError);
    EXPECT_THROW(UnprotectBytes(blob, QByteArray(16, 'x'), secret), EProtectionError);
    EXPECT_THROW(UnprotectBytes(blob.left(20), entropy, secret), EProtectionError);
}

TEST(ProtectedText, LegacyFileIsReadAndRewrittenProtected)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Local.psw");
    WriteAll(path, LegacyForm("parola123"));
    EXPECT_THROW(TDPAPI::DecryptStringFromFile(path), EProtectionError);
    EXPECT_EQ(TDPAPI::DecryptStringFromFileCompat(path, xorKey), "parola123");
    EXPECT_TRUE(IsProtectedBlob(ReadAll(path)));
    EXPECT_EQ(TDPAPI::DecryptStringFromFile(path), "parola123");
    EXPECT_EQ(TDPAPI::DecryptStringFromFileCompat(path, xorKey), "parola123");
}

TEST(ProtectedText, AProtectedFileFromElsewhereIsLeftUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Local.psw");
    const QByteArray foreign = ProtectBytes("parola", TDPAPI::Entropy(), "another machine id");
    WriteAll(path, foreign);
    EXPECT_EQ(TDPAPI::DecryptStringFromFileCompat(path, xorKey), "");
    EXPECT_EQ(ReadAll(path), foreign);
    EXPECT_THROW(TDPAPI::DecryptStringFromFile(path), EProtectionError);
}
