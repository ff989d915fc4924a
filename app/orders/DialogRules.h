#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace vitralo {

// The rules of the small dialogs of the orders tab, kept out of the windows.

// The new-order dialog's section and keys of the product ini.
inline const QString SectiuneComandaNoua = QStringLiteral("ComandaNoua");
inline const QString CheieNume1 = QStringLiteral("edtNume1");
inline const QString CheieNume2 = QStringLiteral("edtNume2");

// The prefix and number the new-order dialog proposes.
struct TNumerotareComanda {
    QString Prefix;
    QString Numar;
};
// From the product ini: the stored prefix (default `prefixImplicit`) and the
// stored number, "0" when none; a number that is a whole number other than -1
// (blanks around allowed) is followed by the next one, any other text stays.
TNumerotareComanda CitesteNumerotare(const QString& iniFile, const QString& prefixImplicit);
// Writes the two texts as typed, so the next dialog proposes the following number.
void ScrieNumerotare(const QString& iniFile, const TNumerotareComanda& numerotare);
QString NumarUrmator(const QString& numar);

// trim(prefix) + trim(number) + "_" + trim(name).
QString NumeComplet(const QString& prefix, const QString& numar, const QString& nume);
// prefix + number as typed.
QString CodIntern(const QString& prefix, const QString& numar);

// The check list's group rows: an item beginning with a blank belongs to the
// nearest item above it that does not. The ticks after item `index` changed
// to `tick`: a group title passes its tick to its rows; a row or an empty
// item changes nothing else.
void BifeazaGrupa(const QStringList& items, std::vector<bool>& ticks, int index);

// Variant type codes the one-value dialog reads.
inline constexpr int TipIntreg = 3; // 32-bit integer
inline constexpr int TipReal = 5; // double
// The value a text gives for a type: nullopt when it does not convert; for
// other types the text is accepted and gives no value (an invalid QVariant).
std::optional<QVariant> ValoareCitita(const QString& text, int tip);

} // namespace vitralo
