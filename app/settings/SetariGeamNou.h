#pragma once

#include <QString>

namespace vitralo {

class TDataSet;

// The cutting settings asked for a glass code seen for the first time, as the
// user typed them, with the dialog's defaults.
struct TSetariGeamNou {
    int RefolosireResturi = 8; // 0 (none) .. 10 (as many as possible)
    QString AruncaXsauY = QStringLiteral("400"); // mm
    QString AruncaXsiY = QStringLiteral("400"); // mm
    QString LatMinTaiere = QStringLiteral("10"); // mm
    QString GrosimeDisc = QStringLiteral("0"); // mm, in the program's decimal format
    bool Rotire = true;
    bool SlefuireLowE = false;
    int DirPrimaTaietura = 0; // 0 indifferent, 1 horizontal, 2 vertical

    // What is wrong with the texts, for the user; empty when every value reads.
    QString Eroare() const;
    // Appends the row of the glass code to the per-glass settings and posts
    // it; it is the current row afterwards. Raises the conversion or posting
    // failure with no row left behind.
    void Adauga(TDataSet& setari, const QString& cod, const QString& denumire) const;
};

} // namespace vitralo
