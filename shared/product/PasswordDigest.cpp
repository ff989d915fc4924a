#include "shared/product/PasswordDigest.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace vitralo {

QString HashPasswordText(const QString& text)
{
    const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> digest(
        EVP_MD_fetch(nullptr, "SHA512-256", nullptr), &EVP_MD_free);
    if (!digest)
        throw std::runtime_error("SHA-512/256 is not available from the crypto library.");
    const QByteArray bytes = text.toUtf8();
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), value, &length, digest.get(), nullptr) != 1)
        throw std::runtime_error("The SHA-512/256 digest failed.");
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(value), static_cast<qsizetype>(length)).toHex());
}

} // namespace vitralo
