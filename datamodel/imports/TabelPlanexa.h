#pragma once

#include "platform/dataset/ClientDataSetFormat.h"

#include <QString>
#include <QVariant>

namespace vitralo {

// One file of an exported pair as it was read: its rows by number and its
// columns found once by name (any letter case), so that a pass over the rows
// looks nothing up by name.
class TTabelPlanexa {
public:
    explicit TTabelPlanexa(TDataPacket packet) : FPacket(std::move(packet)) { }
    // Raises EDatabaseError for a missing, unreadable or damaged file.
    static TTabelPlanexa DinFisier(const QString& fileName);

    int Randuri() const { return static_cast<int>(FPacket.Records.size()); }
    // The number of a column, -1 when the file has none of that name.
    int Coloana(const QString& name) const { return FPacket.Fields.IndexOf(name); }

    // Null for a column the file does not have.
    QVariant Valoare(int row, int column) const;
    // Empty, never null: an empty code is stored as an empty text.
    QString Text(int row, int column) const;
    // A truth value as the design program writes it: a Boolean, or any non-empty text.
    bool Adevarat(int row, int column) const;

private:
    TDataPacket FPacket;
};

} // namespace vitralo
