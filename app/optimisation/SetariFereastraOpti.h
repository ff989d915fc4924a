#pragma once
// The optimisation window's keys of the product ini, section "OptimizareGeam".

#include <QString>

namespace vitralo {

class TMemIniFile;

inline const QString SectiuneOptimizareGeam = QStringLiteral("OptimizareGeam");

struct TSetariFereastraOpti {
    QString edtTimpPerCoala = QStringLiteral("3000");
    int Algoritm = 1; // 1 or 2
    int Efort = 8; // 1..8
    int IncercariPeMs = 0;
    int StariPeMs = 0;
    bool cbxNuModificaStocul = false;
    bool btnDetalii = true;

    // Reads every key; an algorithm outside 1..2 reads as 1, negative rates
    // as 0, an effort outside 1..8 is brought inside, and a time per sheet that
    // is not a non-zero whole number keeps "3000".
    void Citeste(const TMemIniFile& ini);
    void Scrie(TMemIniFile& ini) const;
};

// The configured algorithm of the ini (the main window asks it too).
int AlgoritmSetat(const TMemIniFile& ini);

// The coefficient of the time estimate, and its correction.
int CitesteCoefEstimareTimp(const TMemIniFile& ini);
void ScrieCoefEstimareTimp(TMemIniFile& ini, int coef);

} // namespace vitralo
