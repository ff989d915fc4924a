#pragma once

#include "platform/sqldataset/SqlQuery.h"
#include "platform/ui/UserPrompt.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace vitralo {

class TFolderCache;
class TKVClientDataSet;

// Where the settings table lives.
enum TCDS_TipStocare { cdsstSQLServer, cdsstFile, cdsstStream, cdsstFolderCache };

using TPXEngShowMessage = std::function<void(const QString&)>;
using TPXEngMessageDlgProc = std::function<void(
    const QString& AText, TMsgIcon ADlgType, TMsgButtons AMsgBtn, std::function<void()> ACloseDialogProc)>;

// Typed settings kept as rows of one table keyed by category and name:
// Categorie, Denumire, ValAnsiStr, ValStr, ValInt, ValFloat, ValBool ("X" or
// empty), ValBlob. Reads give their default when the row is missing or the
// store is not initialised; writes post only when the value differs.
class TSetariDateCDS {
public:
    // Over a query of the settings table; the caller keeps the query.
    explicit TSetariDateCDS(TSqlQuery& cdsServerSQL);
    // Over a client-dataset file; a damaged file is reported through the
    // dialog callback and, with swRecreate, recreated empty.
    TSetariDateCDS(const QString& FileName, bool swRecreate, bool swCreazaFisierDacaNuExista,
        TPXEngShowMessage APXEngShowMessage = {}, TPXEngMessageDlgProc APXEngMessageDlgProc = {});
    // Over the caller's stream, loaded from position 0 when not empty.
    TSetariDateCDS(QIODevice& cdsStreamExtern, bool swIgnoraErori);
    // Over a table file of a folder cache (the name with its extension).
    TSetariDateCDS(TFolderCache& Cache, const QString& FileName, bool swRecreate, bool swCreazaFisierDacaNuExista,
        TPXEngShowMessage APXEngShowMessage = {}, TPXEngMessageDlgProc APXEngMessageDlgProc = {});
    // Saves the file, stream and folder-cache kinds when that is wanted and allowed.
    ~TSetariDateCDS();
    TSetariDateCDS(const TSetariDateCDS&) = delete;
    TSetariDateCDS& operator=(const TSetariDateCDS&) = delete;

    QString ReadValStr(const QString& Categorie, const QString& Denumire, const QString& DefaultValue);
    int ReadValInt(const QString& Categorie, const QString& Denumire, int DefaultValue);
    double ReadValFloat(const QString& Categorie, const QString& Denumire, double DefaultValue);
    bool ReadValBool(const QString& Categorie, const QString& Denumire, bool DefaultValue);
    QByteArray ReadValAnsiStr(const QString& Categorie, const QString& Denumire, const QByteArray& DefaultValue);
    QByteArray ReadValBlobAsBytes(const QString& Categorie, const QString& Denumire, const QByteArray& DefaultValue);

    void WriteValStr(const QString& Categorie, const QString& Denumire, const QString& Value);
    void WriteValInt(const QString& Categorie, const QString& Denumire, int Value);
    void WriteValFloat(const QString& Categorie, const QString& Denumire, double Value);
    void WriteValBool(const QString& Categorie, const QString& Denumire, bool Value);
    void WriteValAnsiStr(const QString& Categorie, const QString& Denumire, const QByteArray& Value);
    void WriteValBlob(const QString& Categorie, const QString& Denumire, const QByteArray& Value);

    // The store must be open.
    void DeleteVal(const QString& Categorie, const QString& Denumire);
    void DeleteVals(const QString& Categorie, const QString& PrefixDenumire);
    // The found row gets DenumireN; a copy under the old name is left in insert state.
    void DubleazaDenumire(const QString& Categorie, const QString& DenumireV, const QString& DenumireN);
    void SchimbaDenumire(const QString& Categorie, const QString& DenumireV, const QString& DenumireN);

    void SalveazaSetari();
    void FcdsOpenIfNot();
    void InchideFisierSetari();
    void ReimprospateazaDacaEstePeServer();
    void InitShowMessage(TPXEngShowMessage APXEngShowMessage, TPXEngMessageDlgProc APXEngMessageDlgProc);

    const QString& Fisier() const { return FFisier; }
    bool SalvareAutomataLaDestroy() const { return FSalvareAutomataLaDestroy; }
    void SetSalvareAutomataLaDestroy(bool value) { FSalvareAutomataLaDestroy = value; }
    bool SalvareSetariBlocata() const { return FSalvareSetariBlocata; }
    void SetSalvareSetariBlocata(bool value) { FSalvareSetariBlocata = value; }
    bool swInitializat() const { return FswInitializat; }
    TCDS_TipStocare TipStocare() const { return FTipStocare; }
    TDataSet& DataSet() const { return *Fcds; }

private:
    bool GasesteValoare(const QString& Categorie, const QString& Denumire);
    template <typename T>
    T ReadValue(const QString& Categorie, const QString& Denumire, const QString& column, const T& DefaultValue,
        T (*read)(TField&));
    // Finds the row and sets the value column unless `same` says it holds the value already.
    void WriteValue(const QString& Categorie, const QString& Denumire, const QString& column,
        const std::function<bool(TField&)>& same, const std::function<void(TField&)>& set);
    void CreeazaStructura();
    void SaveByKind();
    void ShowDialog(const QString& text, TMsgIcon icon);

    TPXEngShowMessage FPXEngShowMessage;
    TPXEngMessageDlgProc FPXEngMessageDlgProc;
    std::unique_ptr<TKVClientDataSet> FOwnedCds;
    TDataSet* Fcds = nullptr;
    TSqlQuery* FSqlQuery = nullptr;
    bool FswInitializat = false;
    TCDS_TipStocare FTipStocare = cdsstSQLServer;
    QString FFisier;
    QIODevice* FStreamExt = nullptr;
    TFolderCache* FFolderCache = nullptr;
    bool FSalvareAutomataLaDestroy = true;
    bool FSalvareSetariBlocata = false;
};

} // namespace vitralo
