#include "platform/protect/MachineProtection.h"

#include <QFile>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <memory>

namespace vitralo {

namespace {

constexpr char magic[3] = {'V', 'P', 'T'};
constexpr char version = 1;
constexpr int saltSize = 16;
constexpr int nonceSize = 12;
constexpr int tagSize = 16;
constexpr int headerSize = 4 + saltSize + nonceSize;
constexpr int keySize = 32;

[[noreturn]] void Fail(const char* what)
{
    throw EProtectionError(QStringLiteral("Protected data cannot be read: %1").arg(QLatin1String(what)));
}

QByteArray DeriveKey(const QByteArray& machineSecret, const QByteArray& salt, const QByteArray& entropy)
{
    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr), EVP_KDF_free);
    if (!kdf)
        Fail("no key derivation available");
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(EVP_KDF_CTX_new(kdf.get()), EVP_KDF_CTX_free);
    QByteArray info = QByteArrayLiteral("Vitralo protected text 1") + entropy;
    QByteArray secret = machineSecret;
    QByteArray saltCopy = salt;
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, secret.data(), static_cast<size_t>(secret.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltCopy.data(), static_cast<size_t>(saltCopy.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, info.data(), static_cast<size_t>(info.size())),
        OSSL_PARAM_construct_end(),
    };
    QByteArray key(keySize, '\0');
    if (!context || EVP_KDF_derive(context.get(), reinterpret_cast<unsigned char*>(key.data()), keySize, params) != 1)
        Fail("key derivation failed");
    return key;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

} // namespace

bool IsProtectedBlob(const QByteArray& bytes)
{
    return bytes.size() >= headerSize + tagSize && bytes.startsWith(QByteArray(magic, 3)) && bytes[3] == version;
}

QByteArray ProtectBytes(const QByteArray& plain, const QByteArray& entropy, const QByteArray& machineSecret)
{
    QByteArray header(magic, 3);
    header.append(version);
    QByteArray salt(saltSize, '\0');
    QByteArray nonce(nonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), saltSize) != 1 ||
        RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), nonceSize) != 1)
        throw EProtectionError(QStringLiteral("Cannot protect data: no random numbers"));
    header += salt;
    header += nonce;
    const QByteArray key = DeriveKey(machineSecret, salt, entropy);

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray sealed(plain.size() + 16, '\0');
    int length = 0;
    int total = 0;
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    const bool ok = context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) == 1 &&
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
            reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
        EVP_EncryptUpdate(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(header.constData()),
            static_cast<int>(header.size())) == 1 &&
        EVP_EncryptUpdate(context.get(), out, &length, reinterpret_cast<const unsigned char*>(plain.constData()),
            static_cast<int>(plain.size())) == 1 &&
        (total = length, EVP_EncryptFinal_ex(context.get(), out + total, &length) == 1);
    if (!ok)
        throw EProtectionError(QStringLiteral("Cannot protect data: encryption failed"));
    total += length;
    sealed.resize(total);
    QByteArray tag(tagSize, '\0');
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize, tag.data()) != 1)
        throw EProtectionError(QStringLiteral("Cannot protect data: encryption failed"));
    return header + sealed + tag;
}

QByteArray UnprotectBytes(const QByteArray& blob, const QByteArray& entropy, const QByteArray& machineSecret)
{
    if (!IsProtectedBlob(blob))
        Fail("not in protected form");
    const QByteArray header = blob.left(headerSize);
    const QByteArray salt = blob.mid(4, saltSize);
    const QByteArray nonce = blob.mid(4 + saltSize, nonceSize);
    const QByteArray sealed = blob.mid(headerSize, blob.size() - headerSize - tagSize);
    QByteArray tag = blob.right(tagSize);
    const QByteArray key = DeriveKey(machineSecret, salt, entropy);

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray plain(sealed.size() + 16, '\0');
    int length = 0;
    int total = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    const bool ok = context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) == 1 &&
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
            reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
        EVP_DecryptUpdate(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(header.constData()),
            static_cast<int>(header.size())) == 1 &&
        EVP_DecryptUpdate(context.get(), out, &length, reinterpret_cast<const unsigned char*>(sealed.constData()),
            static_cast<int>(sealed.size())) == 1 &&
        (total = length, EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) == 1) &&
        EVP_DecryptFinal_ex(context.get(), out + total, &length) == 1;
    if (!ok)
        Fail("written on another machine or damaged");
    plain.resize(total + length);
    return plain;
}

QByteArray MachineSecret()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray id = file.readAll().trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    throw EProtectionError(QStringLiteral("Cannot protect data: the machine has no machine-id"));
}

} // namespace vitralo
