#include "shared/sql/SetariDateCDS.h"

#include "shared/data/DataSetUtils.h"
#include "shared/data/KVClientDataSet.h"
#include "shared/folder/FolderCache.h"
#include "shared/utils/TextUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace vitralo {

namespace {

const QString KeyFieldNames = QStringLiteral("Categorie;Denumire");

bool SameAsciiText(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

} // namespace

TSetariDateCDS::TSetariDateCDS(TSqlQuery& cdsServerSQL)
    : Fcds(&cdsServerSQL), FSqlQuery(&cdsServerSQL), FswInitializat(true), FTipStocare(cdsstSQLServer)
{
    cdsServerSQL.SetIndexFieldNames(KeyFieldNames);
}

TSetariDateCDS::TSetariDateCDS(const QString& FileName, bool swRecreate, bool swCreazaFisierDacaNuExista,
    TPXEngShowMessage APXEngShowMessage, TPXEngMessageDlgProc APXEngMessageDlgProc)
    : FPXEngShowMessage(std::move(APXEngShowMessage)),
      FPXEngMessageDlgProc(std::move(APXEngMessageDlgProc)),
      FOwnedCds(std::make_unique<TKVClientDataSet>()),
      FTipStocare(cdsstFile),
      FFisier(FileName)
{
    Fcds = FOwnedCds.get();
    bool loaded = false;
    if (QFileInfo::exists(FFisier)) {
        try {
            FOwnedCds->LoadFromFileMsgPlus(FFisier);
            loaded = true;
            FOwnedCds->Close(); // loaded anew below
        } catch (const std::exception&) {
        }
        if (!loaded) {
            FswInitializat = false;
            if (!swRecreate) {
                ShowDialog(QStringLiteral("The file \"%1\" is damaged!\r\nYou must reload database.").arg(FFisier),
                    TMsgIcon::Error);
                return;
            }
            QFile::remove(FFisier);
            ShowDialog(
                QStringLiteral("The file \"%1\" is damaged!\r\nThe file will be recreated and the data will be lost.")
                    .arg(FFisier),
                TMsgIcon::Warning);
        }
    }
    if (!QFileInfo::exists(FFisier)) {
        CreeazaStructura();
        QDir().mkpath(QFileInfo(FFisier).absolutePath());
        if (swCreazaFisierDacaNuExista)
            FOwnedCds->SaveToFileByStream(FFisier);
        FswInitializat = true;
    }
    if (!FOwnedCds->Active()) {
        try {
            FOwnedCds->LoadFromFileMsgPlus(FFisier);
            FswInitializat = true;
        } catch (const std::exception&) {
            FswInitializat = false;
        }
    }
    FOwnedCds->SetLogChanges(false);
    FOwnedCds->SetIndexFieldNames(KeyFieldNames);
}

TSetariDateCDS::TSetariDateCDS(QIODevice& cdsStreamExtern, bool swIgnoraErori)
    : FOwnedCds(std::make_unique<TKVClientDataSet>()), FTipStocare(cdsstStream), FStreamExt(&cdsStreamExtern)
{
    Fcds = FOwnedCds.get();
    if (FStreamExt->size() > 0) {
        try {
            FStreamExt->seek(0);
            FOwnedCds->LoadFromBytes(FStreamExt->readAll());
        } catch (const std::exception&) {
            if (!swIgnoraErori)
                throw;
            FOwnedCds->Close();
            CreeazaStructura();
        }
    } else {
        CreeazaStructura();
    }
    FswInitializat = true;
    FOwnedCds->SetLogChanges(false);
    FOwnedCds->SetIndexFieldNames(KeyFieldNames);
}

TSetariDateCDS::TSetariDateCDS(TFolderCache& Cache, const QString& FileName, bool swRecreate,
    bool swCreazaFisierDacaNuExista, TPXEngShowMessage APXEngShowMessage, TPXEngMessageDlgProc APXEngMessageDlgProc)
    : FPXEngShowMessage(std::move(APXEngShowMessage)),
      FPXEngMessageDlgProc(std::move(APXEngMessageDlgProc)),
      FOwnedCds(std::make_unique<TKVClientDataSet>()),
      FTipStocare(cdsstFolderCache),
      FFisier(FileName),
      FFolderCache(&Cache)
{
    Fcds = FOwnedCds.get();
    if (Cache.FileExists2(FFisier)) {
        try {
            Cache.OpenTable(*FOwnedCds, FFisier, false);
            FOwnedCds->Close();
        } catch (const std::exception&) {
            if (swRecreate) {
                Cache.DeleteFile(QString(), FFisier);
                ShowDialog(QStringLiteral(
                               "The \"%1\" file is damaged!\r\nThe file will be recreated and the data will be lost.")
                               .arg(FFisier),
                    TMsgIcon::Error);
            } else {
                ShowDialog(QStringLiteral("The \"%1\" file is damaged!").arg(FFisier), TMsgIcon::Error);
            }
        }
    }
    if (!Cache.FileExists2(FFisier)) {
        CreeazaStructura();
        if (swCreazaFisierDacaNuExista)
            Cache.SaveTable(*FOwnedCds, QString(), FFisier);
        FswInitializat = true;
    }
    if (!FOwnedCds->Active()) {
        try {
            Cache.OpenTable(*FOwnedCds, FFisier, false);
            FswInitializat = true;
        } catch (const std::exception&) {
            // The damaged file is kept and no other file is touched: the store stays unusable.
            if (!FOwnedCds->Active()) {
                FswInitializat = false;
                ShowDialog(QStringLiteral("The \"%1\" file is damaged!").arg(FFisier), TMsgIcon::Error);
            }
        }
    }
    FOwnedCds->SetLogChanges(false);
    FOwnedCds->SetIndexFieldNames(KeyFieldNames);
}

TSetariDateCDS::~TSetariDateCDS()
{
    if (FswInitializat && FSalvareAutomataLaDestroy && !FSalvareSetariBlocata && FTipStocare != cdsstSQLServer) {
        try {
            if (Fcds->Active())
                SaveByKind();
        } catch (const std::exception&) {
            // Nothing can be reported from a destructor; SalveazaSetari is the checked path.
        }
    }
}

void TSetariDateCDS::ShowDialog(const QString& text, TMsgIcon icon)
{
    if (FPXEngMessageDlgProc)
        FPXEngMessageDlgProc(text, icon, TMsgButtons::OK, {});
}

void TSetariDateCDS::CreeazaStructura()
{
    TFieldDefs& defs = FOwnedCds->FieldDefs();
    defs.Clear();
    defs.Add(QStringLiteral("Categorie"), ftWideString, 100);
    defs.Add(QStringLiteral("Denumire"), ftWideString, 100);
    defs.Add(QStringLiteral("ValAnsiStr"), ftMemo);
    defs.Add(QStringLiteral("ValStr"), ftWideMemo);
    defs.Add(QStringLiteral("ValInt"), ftInteger);
    defs.Add(QStringLiteral("ValFloat"), ftFloat);
    defs.Add(QStringLiteral("ValBool"), ftString, 1);
    defs.Add(QStringLiteral("ValBlob"), ftBlob);
    FOwnedCds->CreateDataSet();
    FOwnedCds->SetLogChanges(true);
}

void TSetariDateCDS::FcdsOpenIfNot()
{
    if (!Fcds->Active()) {
        switch (FTipStocare) {
        case cdsstSQLServer:
            Fcds->Open();
            break;
        case cdsstFile:
            FOwnedCds->LoadFromFileMsgPlus(FFisier);
            FOwnedCds->SetLogChanges(false);
            break;
        case cdsstStream:
            FStreamExt->seek(0);
            FOwnedCds->LoadFromBytes(FStreamExt->readAll());
            break;
        case cdsstFolderCache:
            FFolderCache->ReOpenTable(*FOwnedCds, false);
            break;
        }
    }
    Fcds->SetIndexFieldNames(KeyFieldNames);
}

bool TSetariDateCDS::GasesteValoare(const QString& Categorie, const QString& Denumire)
{
    const QVariantList key = {Categorie, Denumire};
    if (FOwnedCds)
        return FOwnedCds->FindKey(key);
    // A row written with another letter case is found by the second search.
    return Fcds->Locate(KeyFieldNames, key, 0) || Fcds->Locate(KeyFieldNames, key, loCaseInsensitive);
}

template <typename T>
T TSetariDateCDS::ReadValue(
    const QString& Categorie, const QString& Denumire, const QString& column, const T& DefaultValue, T (*read)(TField&))
{
    if (!FswInitializat)
        return DefaultValue;
    FcdsOpenIfNot();
    return GasesteValoare(Categorie, Denumire) ? read(Fcds->FieldByName(column)) : DefaultValue;
}

QString TSetariDateCDS::ReadValStr(const QString& Categorie, const QString& Denumire, const QString& DefaultValue)
{
    return ReadValue<QString>(
        Categorie, Denumire, QStringLiteral("ValStr"), DefaultValue, [](TField& f) { return f.AsString(); });
}

int TSetariDateCDS::ReadValInt(const QString& Categorie, const QString& Denumire, int DefaultValue)
{
    return ReadValue<int>(
        Categorie, Denumire, QStringLiteral("ValInt"), DefaultValue, [](TField& f) { return f.AsInteger(); });
}

double TSetariDateCDS::ReadValFloat(const QString& Categorie, const QString& Denumire, double DefaultValue)
{
    return ReadValue<double>(
        Categorie, Denumire, QStringLiteral("ValFloat"), DefaultValue, [](TField& f) { return f.AsFloat(); });
}

bool TSetariDateCDS::ReadValBool(const QString& Categorie, const QString& Denumire, bool DefaultValue)
{
    return ReadValue<bool>(Categorie, Denumire, QStringLiteral("ValBool"), DefaultValue,
        [](TField& f) { return !f.AsString().isEmpty(); });
}

QByteArray TSetariDateCDS::ReadValAnsiStr(
    const QString& Categorie, const QString& Denumire, const QByteArray& DefaultValue)
{
    return ReadValue<QByteArray>(
        Categorie, Denumire, QStringLiteral("ValAnsiStr"), DefaultValue, [](TField& f) { return f.AsBytes(); });
}

QByteArray TSetariDateCDS::ReadValBlobAsBytes(
    const QString& Categorie, const QString& Denumire, const QByteArray& DefaultValue)
{
    if (!FswInitializat)
        return DefaultValue;
    FcdsOpenIfNot();
    if (!GasesteValoare(Categorie, Denumire))
        return DefaultValue;
    QString warning;
    QByteArray bytes;
    ReadBlobBytes(Fcds->FieldByName(QStringLiteral("ValBlob")), warning, bytes);
    if (!warning.isEmpty() && FPXEngShowMessage)
        FPXEngShowMessage(warning);
    return bytes;
}

void TSetariDateCDS::WriteValue(const QString& Categorie, const QString& Denumire, const QString& column,
    const std::function<bool(TField&)>& same, const std::function<void(TField&)>& set)
{
    if (!FswInitializat)
        return;
    FcdsOpenIfNot();
    if (GasesteValoare(Categorie, Denumire)) {
        TField& field = Fcds->FieldByName(column);
        if (same(field))
            return;
        Fcds->Edit();
        set(field);
    } else {
        Fcds->Append();
        Fcds->FieldByName(QStringLiteral("Categorie")).SetAsString(Categorie);
        Fcds->FieldByName(QStringLiteral("Denumire")).SetAsString(Denumire);
        set(Fcds->FieldByName(column));
    }
    PostWithKeyViolationText(*Fcds);
}

void TSetariDateCDS::WriteValStr(const QString& Categorie, const QString& Denumire, const QString& Value)
{
    WriteValue(
        Categorie, Denumire, QStringLiteral("ValStr"), [&](TField& f) { return f.AsString() == Value; },
        [&](TField& f) { f.SetAsString(Value); });
}

void TSetariDateCDS::WriteValInt(const QString& Categorie, const QString& Denumire, int Value)
{
    WriteValue(
        Categorie, Denumire, QStringLiteral("ValInt"), [&](TField& f) { return f.AsInteger() == Value; },
        [&](TField& f) { f.SetAsInteger(Value); });
}

void TSetariDateCDS::WriteValFloat(const QString& Categorie, const QString& Denumire, double Value)
{
    WriteValue(
        Categorie, Denumire, QStringLiteral("ValFloat"),
        [&](TField& f) { return std::fabs(f.AsFloat() - Value) <= 1e-8; }, [&](TField& f) { f.SetAsFloat(Value); });
}

void TSetariDateCDS::WriteValBool(const QString& Categorie, const QString& Denumire, bool Value)
{
    WriteValue(
        Categorie, Denumire, QStringLiteral("ValBool"), [&](TField& f) { return !f.AsString().isEmpty() == Value; },
        [&](TField& f) { f.SetAsString(Value ? QStringLiteral("X") : QString()); });
}

void TSetariDateCDS::WriteValAnsiStr(const QString& Categorie, const QString& Denumire, const QByteArray& Value)
{
    WriteValue(
        Categorie, Denumire, QStringLiteral("ValAnsiStr"), [&](TField& f) { return SameBytes(f.AsBytes(), Value); },
        [&](TField& f) { f.SetAsBytes(Value); });
}

void TSetariDateCDS::WriteValBlob(const QString& Categorie, const QString& Denumire, const QByteArray& Value)
{
    WriteValue(
        Categorie, Denumire, QStringLiteral("ValBlob"),
        [&](TField& f) {
            QString warning;
            QByteArray bytes;
            ReadBlobBytes(f, warning, bytes);
            return SameBytes(bytes, Value);
        },
        [&](TField& f) {
            QString warning;
            WriteBlobBytes(f, Value, warning);
        });
}

void TSetariDateCDS::DeleteVal(const QString& Categorie, const QString& Denumire)
{
    if (GasesteValoare(Categorie, Denumire))
        Fcds->Delete();
}

void TSetariDateCDS::DeleteVals(const QString& Categorie, const QString& PrefixDenumire)
{
    if (!FswInitializat)
        return;
    FcdsOpenIfNot();
    Fcds->First();
    while (!Fcds->Eof()) {
        if (SameAsciiText(Fcds->FieldByName(QStringLiteral("Categorie")).AsString(), Categorie) &&
            Fcds->FieldByName(QStringLiteral("Denumire")).AsString().startsWith(PrefixDenumire, Qt::CaseInsensitive))
            Fcds->Delete();
        else
            Fcds->Next();
    }
}

void TSetariDateCDS::DubleazaDenumire(const QString& Categorie, const QString& DenumireV, const QString& DenumireN)
{
    if (!FswInitializat)
        return;
    FcdsOpenIfNot();
    if (GasesteValoare(Categorie, DenumireV))
        DuplicateCurrentRecord(*Fcds, {QStringLiteral("Denumire"), DenumireN});
}

void TSetariDateCDS::SchimbaDenumire(const QString& Categorie, const QString& DenumireV, const QString& DenumireN)
{
    if (!FswInitializat)
        return;
    FcdsOpenIfNot();
    if (!GasesteValoare(Categorie, DenumireV))
        return;
    Fcds->Edit();
    Fcds->FieldByName(QStringLiteral("Denumire")).SetAsString(DenumireN);
    PostWithKeyViolationText(*Fcds);
}

void TSetariDateCDS::SaveByKind()
{
    switch (FTipStocare) {
    case cdsstSQLServer:
        if (FSqlQuery && FSqlQuery->CachedUpdates) {
            try {
                FSqlQuery->ApplyUpdates();
            } catch (const std::exception&) {
                // Settings that could not be applied wait for the next save.
            }
        }
        break;
    case cdsstFile:
        FOwnedCds->SaveToFileByStream(FFisier);
        break;
    case cdsstStream: {
        const QByteArray bytes = FOwnedCds->SaveToBytes();
        FStreamExt->seek(0);
        FStreamExt->write(bytes);
        if (auto* buffer = qobject_cast<QBuffer*>(FStreamExt))
            buffer->buffer().truncate(bytes.size());
        else if (auto* file = qobject_cast<QFile*>(FStreamExt))
            file->resize(bytes.size());
        break;
    }
    case cdsstFolderCache:
        FFolderCache->SaveTable(*FOwnedCds, QString(), FFisier);
        break;
    }
}

void TSetariDateCDS::SalveazaSetari()
{
    if (!FswInitializat || !Fcds->Active() || FSalvareSetariBlocata)
        return;
    if (Fcds->State() == dsEdit || Fcds->State() == dsInsert)
        PostWithKeyViolationText(*Fcds);
    SaveByKind();
}

void TSetariDateCDS::InchideFisierSetari() { Fcds->Close(); }

void TSetariDateCDS::ReimprospateazaDacaEstePeServer()
{
    if (FTipStocare == cdsstSQLServer && Fcds->Active()) {
        Fcds->Close();
        Fcds->Open();
    }
}

void TSetariDateCDS::InitShowMessage(TPXEngShowMessage APXEngShowMessage, TPXEngMessageDlgProc APXEngMessageDlgProc)
{
    FPXEngShowMessage = std::move(APXEngShowMessage);
    FPXEngMessageDlgProc = std::move(APXEngMessageDlgProc);
}

} // namespace vitralo
