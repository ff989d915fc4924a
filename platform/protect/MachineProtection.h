#pragma once

#include "platform/errors/Exception.h"

#include <QByteArray>

namespace vitralo {

// Protected data that cannot be read: written on another machine, with other
// entropy, or damaged.
class EProtectionError : public Exception {
public:
    using Exception::Exception;
};

// Machine-bound authenticated encryption of short data. The key is derived
// (HKDF-SHA256) from the machine secret, a random salt kept in the blob and
// the caller's entropy; AES-256-GCM seals the data and the blob's header.
// Blob: "VPT" + version 1 + 16-byte salt + 12-byte nonce + cipher text + 16-byte tag.
QByteArray ProtectBytes(const QByteArray& plain, const QByteArray& entropy, const QByteArray& machineSecret);
// Raises EProtectionError when the blob does not open with this secret and entropy.
QByteArray UnprotectBytes(const QByteArray& blob, const QByteArray& entropy, const QByteArray& machineSecret);
// Whether the bytes have the protected form (header and minimum length); says
// nothing about whether they open here.
bool IsProtectedBlob(const QByteArray& bytes);

// The machine's identity (/etc/machine-id, else /var/lib/dbus/machine-id);
// raises EProtectionError when neither can be read.
QByteArray MachineSecret();

} // namespace vitralo
