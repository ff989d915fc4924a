#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vitralo {

// The first record of "UpdateInfo.cds": the release the server offers.
struct TUpdateInfo {
    int32_t Release = 0;
    QString CaleUpdate; // base address; file names are appended to it directly
    QString FisierIstoric; // release history, plain text
    QString Fisier; // the installer
    int32_t CRC_Fisier = 0; // SumaControlFisier of the installer
};

// Reads the current (first) record of the downloaded client-dataset file; a damaged
// packet or a missing field raises EDatabaseError.
TUpdateInfo CitesteUpdateInfo(const QByteArray& packet);

// Writes a description in the same format (the fixtures of the tests use it).
QByteArray ScrieUpdateInfo(const TUpdateInfo& info);

} // namespace vitralo
