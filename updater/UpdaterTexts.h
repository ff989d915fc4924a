#pragma once

#include <QString>

namespace vitralo {

// The update program's own texts, exactly as the user sees them.
namespace UpdaterTexts {
inline const QString Produs = "Vitralo 5 Free";
inline const QString AdresaUpdateInfoImplicita = "http://actualizari.korvant.ro/updatesVL5Free/UpdateInfo.cds";
inline const QString NicioActualizare = "Nu este disponibila nici o actualizare.";
inline const QString TrebuiePornit = "Trebuie pornit de catre ";
inline const QString EroareDescarcare = "Eroare la descarcarea actualizarii Planexa!";
inline const QString EroareConectare = "Eroare de conectare la \"%s\"!";
inline const QString SumaControl = "Suma de control a fisierului \"%s\"!\r\nIncercati din nou sau reveniti.";
inline const QString TrebuieInchis = " trebuie inchis ca sa poata fi actualizat!";
inline const QString Pas1 = "1) Se verifica actualizarile disponibile......";
inline const QString Pas2 = "2) A fost gasita o actualizare";
inline const QString Pas3 = "3) Descarca fisierul.....";
inline const QString Pas4 = "4) Instalarea actualizarii.";
inline const QString Continuare = "Continuare >>";
inline const QString Renuntare = "Renuntare";
inline const QString TitluFereastra = "Actualizare Vitralo 5 Free";
} // namespace UpdaterTexts

// Fills the one "%s" of a message, as the original's Format did.
QString FormatS(const QString& pattern, const QString& value);

} // namespace vitralo
