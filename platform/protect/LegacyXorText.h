#pragma once

#include <QByteArray>
#include <QString>

namespace vitralo {

// Decoding of the older protected text files: the bytes XORed with the key
// repeated end to end (one byte per key character: its code below 256, else
// '?'), read as UTF-16 big-endian; an odd last byte is dropped. Empty bytes
// give an empty text.
QString XorKeyDecode(const QByteArray& bytes, const QString& key);

// The whole file through XorKeyDecode; an empty text when the file does not
// exist. Raises Exception when it exists but cannot be read.
QString XorKeyDecodeFile(const QString& fileName, const QString& key);

} // namespace vitralo
