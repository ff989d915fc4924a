#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vitralo {

// The 16-bit check sum of an installer: the XOR of its little-endian 16-bit words,
// an odd last byte XORed on its own. Fed in pieces of any size.
class TSumaControl {
public:
    void Adauga(const char* data, std::size_t size);
    void Adauga(const QByteArray& data) { Adauga(data.constData(), static_cast<std::size_t>(data.size())); }
    uint16_t Valoare() const { return FSuma; }

private:
    uint16_t FSuma = 0;
    bool FOctetImpar = false; // the next byte is the high byte of a word
};

// Check sum of a whole file; throws EUpdateError when it cannot be read.
uint16_t SumaControlFisier(const QString& fileName);

// Every blank becomes "%20"; nothing else changes.
QString CodificaSpatiiURL(const QString& text);

// Creates the folder with its parents when missing, then deletes every file in it
// (failures ignored); sub-folders stay.
void GolesteFolder(const QString& folder);

// The installer's path inside the updates folder. The name comes from the update
// description, so anything that could leave the folder (separators, "..", a drive
// or an empty name) is refused with EUpdateError.
QString CaleInstalator(const QString& updatesFolder, const QString& fileName);

} // namespace vitralo
