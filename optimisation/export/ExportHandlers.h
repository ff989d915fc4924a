#pragma once

// The handlers of the cutting-table formats, called only through
// GenereazaComandaUtilaj.

#include "optimisation/export/ComandaNumerica.h"
#include "optimisation/export/CutLines.h"
#include "shared/utils/FileUtils.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace vitralo {

struct TContextComanda {
    const TGeamOpti& Geam;
    TSetariGauri Gauri;
    QString Folder; // ends with '/'
    QString& Fisiere;

    // Checks the name and gives the full path inside the folder.
    QString Cale(const QString& ANume) const;
};

// The message of a format when a value does not fit its fields.
inline const QString CapatDeDomeniu = QStringLiteral("Capat de domeniu!");

void HandlerBottero(const TContextComanda& AContext);
void HandlerELCO(const TContextComanda& AContext);
void HandlerCMS(const TContextComanda& AContext);
void HandlerMach3(const TContextComanda& AContext);
void HandlerEuromec(const TContextComanda& AContext);
void HandlerTuromas(const TContextComanda& AContext);
void HandlerBavelloniCUT(const TContextComanda& AContext);
void HandlerDXFPerGeam(const TContextComanda& AContext);
void HandlerDXFComasat(const TContextComanda& AContext);

// Bavelloni: a cut that ends on another cut stops 1 mm short of it. An end of
// a vertical cut is tested against the horizontal cuts, any other end against
// the vertical ones; the tests read the lines as they were before any move.
void OpresteInainteDeIntersectii(TArrayOfTLinie& ALinii);

// Writes a whole text file through ScrieFisierComanda.
void ScrieText(const QString& AFisier, const QString& AText);

// A number with at least ADigits digits, zeros in front.
QString CuZerouri(int AValoare, int ADigits);

// True when the subtree holds a pane; such a branch left unwritten is reported.
bool AreGeamuri(const TPasTaiere* ANod);

} // namespace vitralo
