#pragma once
// Orders that the design program exports into its export folders, fetched
// into the orders in work. Each exported pair (orders file, panes file) is
// imported in one transaction; its files leave the export folder only after
// the commit, so a failure loses nothing. A pair is read in passes over its
// rows, so the work grows with the rows and what is kept besides the files
// grows with the orders, never with the panes.

#include "datamodel/imports/PerechePlanexa.h"
#include "platform/numerics/DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vitralo {

class IUserPrompt;
class TMessageNode;
class TMessageTree;
class TSqlConnection;

class TPreluarePlanexa {
public:
    // `dataDir`: the local data folder (ending in '/') that receives the
    // working copies; `acum`: the server's date and time.
    TPreluarePlanexa(TSqlConnection& connection, IUserPrompt& prompt, TMessageTree& tree, QString dataDir,
        TOptiuniPreluare optiuni, std::function<TDateTime()> acum);

    void SetProgres(TProgresPreluare progres) { FProgres = std::move(progres); }

    // Every non-empty folder line, each under a top line of its own.
    void PreiaComenzi(const QStringList& caiImport);

    // Whether the folder exists, holds the marker file and some file of the stem.
    bool VerificaCaleExport(const QString& cale, const QString& stem, TMessageNode& nod);
    // Copies pair member j of the stem onto its local working copy; only a
    // regular file is copied.
    bool CopiazaFisierImport(const QString& stem, int j, const QString& cale, TMessageNode& nod);
    // Deletes pair member j of the stem from the export folder (true when gone).
    bool StergeFisierImport(const QString& stem, int j, const QString& cale, TMessageNode& nod);

    // Imports the orders and panes of one pair, in one transaction. A failure
    // rolls the whole pair back and raises.
    TRezultatPereche PreiaComenziDinCds(const TTabelPlanexa& comenzi, const TTabelPlanexa& panouri);

    // The exported file of stem and number j in a folder.
    static QString FisierExport(const QString& cale, const QString& stem, int j);

private:
    void AdaugaRezultat(TMessageNode& nod, const TRezultatPereche& rezultat);

    TSqlConnection& FConnection;
    IUserPrompt& FPrompt;
    TMessageTree& FTree;
    QString FDataDir;
    TOptiuniPreluare FOptiuni;
    std::function<TDateTime()> FAcum;
    TProgresPreluare FProgres;
    QString FTextProgres;
};

} // namespace vitralo
