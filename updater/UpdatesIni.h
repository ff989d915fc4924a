#pragma once

#include <QString>

namespace vitralo {

// "Updates.ini" in the data root, section "Updates". The main program keeps its
// own keys there ("Auto", "Auto_Date"); they are left as they are.
class TUpdatesIni {
public:
    explicit TUpdatesIni(const QString& dataRoot);

    QString FileName() const { return FFileName; }

    // "NrES" = 0, written at every check.
    void ScrieNrES();

    // The address of the update description: the built-in one unless the key
    // "AdresaUpdate" names another.
    QString AdresaUpdateInfo() const;

private:
    QString FFileName;
};

} // namespace vitralo
