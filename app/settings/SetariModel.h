#pragma once

#include "optimisation/results/DrawingFonts.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace vitralo {

// Where the settings live: "Setari.ini" in the data folder, "Local.INI" and
// "Local.psw" in the data root.
struct TCaiSetari {
    QString SetariIni; // full path of "Setari.ini"
    QString DataRoot; // ends with '/'
    // Sound file proposed when "Setari.ini" names none; used only while it exists.
    QString SunetImplicit;

    // The program's own paths (CaleSetariIni is set from them by the window).
    static TCaiSetari Program();
};

// The sound the desktop offers for a finished task, when installed.
QString SunetImplicitSistem();

// Field names and sizes of the consumption export (section FormatExportConsum).
// Sizes are texts holding whole numbers, as the user typed them.
struct TFormatExportConsum {
    QString PositionName = QStringLiteral("Position");
    QString PositionSize = QStringLiteral("10");
    QString NameName = QStringLiteral("Name");
    QString NameSize = QStringLiteral("60");
    QString CodeName = QStringLiteral("ItemCode");
    QString CodeSize = QStringLiteral("20");
    QString QtyName = QStringLiteral("Qty");
    QString MUName = QStringLiteral("MU");
    QString MUSize = QStringLiteral("10");
    QString CodInt = QStringLiteral("CodInternP");
    QString CodIntSize = QStringLiteral("20");
    QString CodP = QStringLiteral("CodPozitie");
    QString CodPSize = QStringLiteral("10");
    QString DescP = QStringLiteral("DescriereP");
    QString DescPSize = QStringLiteral("50");
    QString CantP = QStringLiteral("CantitateP");
    QString DenT = QStringLiteral("DenTerm");
    QString DenTSize = QStringLiteral("50");
    QString Sup = QStringLiteral("SuprafataP");
    QString SupTotal = QStringLiteral("SupTP");
    QString Path; // folder of the exported file; empty: not chosen

    // Ini key of every field, in the order they are read and written.
    struct TCamp {
        const char* Cheie;
        QString TFormatExportConsum::*Valoare;
    };
    static const std::vector<TCamp>& Campuri();
};

enum class TTipServer { Local, PostgreSQL, MySQL };

// The database connection of "Local.INI" and "Local.psw"; it takes effect at
// the next start.
struct TConexiuneDate {
    TTipServer TipServer = TTipServer::Local;
    QString DataBase;
    QString HostName;
    QString UserName;
    QString PortNum = QStringLiteral("0");
    QString Parola;
    bool dbmonitor = false;
};

// One machine format of the export list and whether it is ticked.
struct TFormatCNCBifat {
    QString Nume;
    bool Bifat = false;
};

// The shop's settings of the settings window, without the window: what a show
// of the window reads, what OK writes, and what the optimisation, the import
// and the consumption export read between the two. Text settings the user
// types keep their text; the number accessors apply the fallbacks.
class TSetariModel {
public:
    explicit TSetariModel(TCaiSetari cai);

    const TCaiSetari& Cai() const { return FCai; }

    // Reads "Setari.ini", "Local.INI" and "Local.psw" (CitesteSetari).
    void Citeste();
    // Writes them back (SalveazaSetari); the import folders and the copy
    // folder get their trailing separator here.
    void Salveaza();

    // Planexa export folders, one per line, each ending with a separator once saved.
    QStringList CaiImport;
    bool PreluareDoarGeamExistentInStoc = false;
    bool ExcludeComenziFaraGeam = false;

    QString NrUltimeiOptiText = QStringLiteral("1");
    QString NivelMaxText = QStringLiteral("100");
    int32_t NivelMax() const; // 100 when the text is no whole number
    int32_t NrUltimeiOpti() const; // 1 when the text is no whole number
    void SetNrUltimeiOpti(int32_t value);

    bool SunetSfarsitOpti = true;
    QString FisierSunetSfarsitOpti;
    bool FontDimRotit90 = true;

    bool ExportaOpti = false;
    // The nine formats in the list's sorted order.
    std::vector<TFormatCNCBifat> FormateCNC;
    // Names of the ticked formats, in the list's order.
    QStringList FormateCNCBifate() const;
    void BifeazaFormat(const QString& nume, bool bifat);
    bool SalveazaAutomatInCopie = true;
    QString AdresaSalvareComUtil; // empty: no copy
    int32_t NrProgramBavelloni = 1; // 1..9999
    int32_t DistGaura = 0; // mm
    int32_t DiametruGaura = 0; // mm

    TFormatExportConsum ExportConsum;
    TConexiuneDate Conexiune;

    // The fonts of the cut-sheet drawing, written at once by their buttons.
    TFontDesen FontDim() const;
    TFontDesen FontDesc() const;
    void SalveazaFontDim(const TFontDesen& font);
    void SalveazaFontDesc(const TFontDesen& font);

    // The machine formats in the order they are offered, and in the older
    // numbering of the format keys.
    static QStringList FormateCNCSortate();
    static const QStringList& FormateCNCVechi();

    // The connection alone ("Local.INI" and "Local.psw").
    void CitesteConexiune();
    void SalveazaConexiune();

private:
    void SalveazaFont(const QString& prefix, const TFontDesen& font);

    TCaiSetari FCai;
};

// A folder text with one trailing separator ('/' added unless it ends with '/'
// or '\'); an empty text stays empty.
QString CuSeparatorFinal(const QString& folder);

} // namespace vitralo
