#pragma once
// One exported pair (orders file, panes file) written into the orders in
// work. The rows are read in passes: the orders first, deciding which are
// taken (the questions come before anything is written), then the panes
// once, in their order. Besides the two files, memory grows with the orders
// of the pair, never with its panes.

#include "platform/numerics/DateTime.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vitralo {

class IUserPrompt;
class TSqlConnection;
class TTabelPlanexa;

struct TOptiuniPreluare {
    // Glass codes missing from the stock table are imported as empty; a
    // pane left without any glass is listed under "Excluse".
    bool DoarGeamExistentInStoc = false;
    // Orders none of whose panes has a glass are not kept.
    bool ExcludeComenziFaraGeam = false;
};

// What the window shows while a pair is imported: a text and how far, 0 to
// 100; hidden before a question and at the end. Either may be empty.
struct TProgresPreluare {
    std::function<void(const QString& text, int percent)> Arata;
    std::function<void()> Ascunde;
};

// What one pair leaves for the message tree.
struct TRezultatPereche {
    QStringList Nume; // the orders kept, in their order
    QStringList Taiate; // one line per order of which a text was cut to its column
    QStringList Excluse; // panes left out by the stock option, at most MaxExcluseListate
    qsizetype ExcluseNelistate = 0; // panes left out beyond those listed
};

class TPerechePlanexa {
public:
    // Panes left out that one pair lists in the message tree; the rest are counted.
    static constexpr qsizetype MaxExcluseListate = 1000;

    TPerechePlanexa(TSqlConnection& connection, IUserPrompt& prompt, TOptiuniPreluare optiuni, TDateTime acum,
        const TProgresPreluare& progres, QString textProgres);

    // Writes the pair in one transaction; a failure rolls it all back and raises.
    TRezultatPereche Preia(const TTabelPlanexa& comenzi, const TTabelPlanexa& panouri);

private:
    // One order of the pair: every order row of one `Fisier`.
    struct TComanda {
        bool AreGeam = false; // a pane of it keeps a glass code
        bool Luata = false; // one of its rows was taken; its other rows go
        int RandAntet = -1; // the row taken
        QString Nume;
        QVariant Id; // set once written
        QStringList Taiate; // columns whose text was cut
    };

    void CitesteStocul();
    QString CodGeamDinStoc(const QString& cod) const;
    void CautaGeamuri(const TTabelPlanexa& panouri);
    void AlegeComenzile(const TTabelPlanexa& comenzi, TRezultatPereche& rezultat);
    bool SePreia(const QString& nume);
    void ScrieComenzile(const TTabelPlanexa& comenzi);
    void ScrieGeamurile(const TTabelPlanexa& panouri, TRezultatPereche& rezultat);
    void Progres(qsizetype facut);

    TSqlConnection& FConnection;
    IUserPrompt& FPrompt;
    TOptiuniPreluare FOptiuni;
    TDateTime FAcum;
    const TProgresPreluare& FProgres;
    QString FTextProgres;

    std::unordered_map<QString, TComanda> FComenzi; // by `Fisier`
    std::vector<TComanda*> FPastrate; // the orders to write, in their order
    std::unordered_set<QString> FStoc; // the stock table's glass codes, exactly as stored
    std::unordered_set<QString> FPreluateAcum; // names logged by this pair
    qsizetype FDeFacut = 0;
    int FProcent = -1;
};

} // namespace vitralo
