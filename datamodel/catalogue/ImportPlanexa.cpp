/*
 * Copies glass layers and insulating units from another program's .cds files into the catalogue
 * queries, row by row. Each import asks for a file and a confirmation, loads it into memory,
 * prepares the target and then edits or appends one target row per accepted source row, matched by
 * code or by name. The whole run sits in one transaction, so either every row stays or none does.
 * Units are put together with the help of the layers file found beside the chosen one, and their
 * codes are looked up in the layer catalogue, which that import only reads. Counters and lists
 * gathered on the way become the closing message.
 */
#include "datamodel/catalogue/ImportPlanexa.h"

#include "datamodel/consumption/Legaturi.h"
#include "datamodel/messages/MessageFormat.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/sqldataset/SqlConnection.h"
#include "platform/sqldataset/SqlQuery.h"
#include "platform/ui/UserPrompt.h"
#include "shared/data/DataSetUtils.h"
#include "shared/data/KVClientDataSet.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <optional>

namespace vitralo {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// The chosen file, or nothing when the choice was cancelled or names no file.
std::optional<QString> ChooseFile(const QString& caption, const QString& filter)
{
    const std::optional<QString> file = UserPrompt().OpenFileName(caption, QString(), filter);
    if (!file || !QFileInfo(*file).isFile())
        return std::nullopt;
    return file;
}

bool Confirmed(const QString& question)
{
    return MessageDlg(question, TMsgIcon::Confirmation, TMsgButtons::YesNo) == TMsgResult::Yes;
}

// A column that reports size 0 takes the text whole. With size 10, a text of 14 characters keeps
// its first 10.
QString CutToColumn(const TField& column, const QString& text)
{
    return column.Size() > 0 && text.size() > column.Size() ? text.left(column.Size()) : text;
}

// Key search in a catalogue table: exact, but MySQL compares keys ignoring case.
bool LocateKey(TSqlQuery& query, const QString& keyField, const QString& key)
{
    const bool mysql = query.Connection() && query.Connection()->IsMySQL();
    // The key is cut as the stored one was, so a name too long for its column finds its own row
    // again on the next import instead of being appended anew. Names that differ only beyond the
    // column size therefore share one row.
    const QString cut = CutToColumn(query.FieldByName(keyField), key);
    return query.Locate(keyField, cut, mysql ? TLocateOptions {loCaseInsensitive} : TLocateOptions {0});
}

// A column the file does not have reads as 0, which the callers take as "not set".
double FloatOrZero(const TDataSet& source, const QString& name)
{
    const TField* field = source.FindField(name);
    return field ? field->AsFloat() : 0;
}

// Prepares a target query for an import run: pending edits posted, filter
// off, open, and its rows read again: the run writes the catalogue over what
// the server holds now, whatever other workstations changed since.
void PrepareTarget(TSqlQuery& query)
{
    // A row still being edited is settled first, before the filter changes and the rows are read
    // again.
    PostWithKeyViolationText(query);
    // Rows hidden by a filter could be missed by the key search and then appended a second time.
    query.SetFiltered(false);
    if (query.Active())
        query.Refresh();
    else
        query.Open();
}

// Runs one import in a transaction; a failure cancels the pending row, takes
// the run back, reopens the target and passes on.
template <typename Body> void InTransaction(TSqlQuery& target, Body body)
{
    TSqlConnection& connection = *target.Connection();
    try {
        // Declared inside the try block, so that it has already ended, undone unless committed,
        // when the handler below reopens the target and reads its rows.
        TSqlTransaction transaction(connection);
        body();
        transaction.Commit();
    } catch (...) {
        // The half-filled row is dropped first, so closing does not meet an edit in progress.
        if (target.State() == dsEdit || target.State() == dsInsert)
            target.Cancel();
        // A failure to reopen is swallowed, because the caller must get the error that stopped the
        // import. The target may then stay closed.
        try {
            target.Close();
            target.Open();
        } catch (...) {
        }
        throw;
    }
}

// Works from the target's columns: source columns without a counterpart are ignored, and target
// columns the file lacks keep what the row held. The caller must already have the target in edit
// or insert state, and posts the row itself.
void CopyFilling(const TDataSet& source, TSqlQuery& target, int& formulasCut, int& fixedSurcharges)
{
    for (int i = 0; i < target.FieldCount(); ++i) {
        TField& column = target.Fields(i);
        const TField* value = source.FindField(column.FieldName());
        if (!value)
            continue;
        // An empty source value also empties the target, so an update does not keep an old value
        // there.
        if (value->IsNull()) {
            column.Clear();
        } else if (column.FieldName().compare(QLatin1String("Functii"), Qt::CaseInsensitive) == 0) {
            // Set by the call when lines had to be left out; the count rises once per layer, not
            // once per line.
            bool changed = false;
            column.SetAsString(KeepKnownFunctionLines(value->AsString(), changed));
            if (changed)
                ++formulasCut;
        } else if (IsTextFieldType(column.DataType())) {
            column.SetAsString(CutToColumn(column, value->AsString()));
        } else {
            column.SetValue(value->Value());
        }
    }
    // Up to four surcharges are folded into one percentage, compounding rather than adding: 10 and
    // 5 give (1.10 * 1.05 - 1) * 100 = 15.5. This must follow the loop, since it replaces what was
    // copied there. When the last three are 0, the copied value stands.
    const double a = FloatOrZero(source, QStringLiteral("ProcentAlteTaxe"));
    const double b = FloatOrZero(source, QStringLiteral("ProcentAlteTaxe2"));
    const double c = FloatOrZero(source, QStringLiteral("ProcentAlteTaxe3"));
    const double d = FloatOrZero(source, QStringLiteral("ProcentAlteTaxe4"));
    if (b != 0 || c != 0 || d != 0)
        target.FieldByName(QStringLiteral("ProcentALTETAXE"))
            .SetAsFloat(((1 + a / 100) * (1 + b / 100) * (1 + c / 100) * (1 + d / 100) - 1) * 100);
    // Only counted, for the warning in the closing message.
    if (FloatOrZero(source, QStringLiteral("AdaosFix")) != 0)
        ++fixedSurcharges;
}

// Keeps the order in which texts were first met; texts differing in letter case count as
// different.
void AddUnique(QStringList& list, const QString& text)
{
    if (!list.contains(text))
        list << text;
}

} // namespace

void ImportaUmpluturiDinPlanexa(TSqlQuery& uqUmpluturi)
{
    const std::optional<QString> file =
        ChooseFile(QString::fromUtf8("Alegeți fișierul Umpluturi.cds din folderul Date al containerului Planexa"),
            QStringLiteral("Umpluturi.cds|Umpluturi.cds"));
    if (!file)
        return;
    if (!Confirmed(QString::fromUtf8("Straturile din Planexa vor fi adăugate în catalog, iar cele existente cu "
                                     "același cod vor fi actualizate cu valorile din Planexa.\r\nContinuați?")))
        return;
    TKVClientDataSet source;
    // The file is loaded before the target is touched, so a load that raises leaves the catalogue
    // query as it was.
    source.LoadFromFileMsgPlus(*file);
    PrepareTarget(uqUmpluturi);
    int added = 0;
    int updated = 0;
    int formulasCut = 0;
    int fixedSurcharges = 0;
    InTransaction(uqUmpluturi, [&] {
        // The field belongs to the dataset, not to a row: it gives the code of whichever row the
        // loop stands on.
        TField& code = source.FieldByName(QStringLiteral("COD_MAG"));
        for (source.First(); !source.Eof(); source.Next()) {
            if (code.AsString().trimmed().isEmpty())
                continue;
            // The search runs anew for each source row, after the previous one was posted, so the
            // target's position always belongs to the current code.
            if (LocateKey(uqUmpluturi, QStringLiteral("Cod_Mag"), code.AsString())) {
                uqUmpluturi.Edit();
                ++updated;
            } else {
                uqUmpluturi.Append();
                ++added;
            }
            CopyFilling(source, uqUmpluturi, formulasCut, fixedSurcharges);
            // Posting row by row means an error here leaves the loop at once, and the rows already
            // posted are taken back with it.
            PostWithKeyViolationText(uqUmpluturi);
        }
    });
    QString summary = FormatMessage(QString::fromUtf8("Import încheiat: %d straturi adăugate, %d actualizate."),
        {QString::number(added), QString::number(updated)});
    if (formulasCut > 0)
        summary += LineBreak +
            FormatMessage(QString::fromUtf8("La %d straturi au fost păstrate doar funcțiile pe "
                                            "care le cunoaște Vitralo."),
                {QString::number(formulasCut)});
    if (fixedSurcharges > 0)
        summary += LineBreak +
            FormatMessage(QString::fromUtf8("Atenție: %d straturi au în Planexa un adaos fix la "
                                            "preț, pe care Vitralo nu îl folosește."),
                {QString::number(fixedSurcharges)});
    MessageDlg(summary, TMsgIcon::Information, TMsgButtons::OK);
}

void ImportaTermopaneDinPlanexa(TSqlQuery& uqTermopane, TSqlQuery& uqUmpluturi)
{
    const QString choose =
        QString::fromUtf8("Alegeți fișierul TipuriUmplutura.cds din folderul Date al containerului Planexa");
    const std::optional<QString> file = ChooseFile(choose, QStringLiteral("TipuriUmplutura.cds|TipuriUmplutura.cds"));
    if (!file)
        return;
    // The units file holds only layer codes; this second file tells whether a code is glass or a
    // spacer.
    const QString fillingsFile = QFileInfo(*file).dir().filePath(QStringLiteral("Umpluturi.cds"));
    if (!QFileInfo(fillingsFile).isFile()) {
        MessageDlg(QString::fromUtf8("Nu s-a găsit fișierul Umpluturi.cds în același folder.\r\n") + choose + u'.',
            TMsgIcon::Error, TMsgButtons::OK);
        return;
    }
    if (!Confirmed(QString::fromUtf8("Termopanele marcate „Export Vitralo” în Planexa vor fi adăugate în catalog, iar "
                                     "cele existente cu aceeași denumire vor fi actualizate cu valorile din "
                                     "Planexa.\r\nContinuați?")))
        return;
    TKVClientDataSet types;
    types.LoadFromFileMsgPlus(*file);
    TKVClientDataSet fillings;
    fillings.LoadFromFileMsgPlus(fillingsFile);
    PrepareTarget(uqTermopane);
    // This catalogue is only searched here, so it is opened if needed but not read again. The
    // filter goes off so that hidden layers are not reported as missing.
    uqUmpluturi.SetFiltered(false);
    if (!uqUmpluturi.Active())
        uqUmpluturi.Open();
    int added = 0;
    int updated = 0;
    int notMarked = 0;
    QStringList perPiece;
    QStringList missingCodes;
    InTransaction(uqTermopane, [&] {
        const TField& name = types.FieldByName(QStringLiteral("Denumire"));
        // Null when the file has no such column; then no unit is held back for lacking the mark.
        const TField* marked = types.FindField(QStringLiteral("ExportVitralo"));
        // Only notes the code for the closing message. The unit is still imported with it.
        const auto inCatalogue = [&](const QString& code) {
            if (!LocateKey(uqUmpluturi, QStringLiteral("Cod_Mag"), code))
                AddUnique(missingCodes, code);
        };
        for (types.First(); !types.Eof(); types.Next()) {
            if (name.AsString().trimmed().isEmpty())
                continue;
            if (marked && marked->AsString().isEmpty()) {
                ++notMarked;
                continue;
            }
            std::array<QString, 3> glass;
            std::array<QString, 2> spacers;
            size_t glassCount = 0;
            size_t spacerCount = 0;
            // Sorts up to five mixed layers into three glass and two spacer places, keeping their
            // order. Codes G1, D1, G2 of kinds GEAM, TIPDIST, GEAM give glass G1, G2 and spacer
            // D1. A code absent from the layers file, of another kind, or beyond the free places
            // is passed over.
            for (int n = 1; n <= 5; ++n) {
                const TField* layer = types.FindField(QStringLiteral("CodUmplutura") + QString::number(n));
                const QString code = layer ? layer->AsString() : QString();
                if (code.isEmpty() || !fillings.Locate(QStringLiteral("COD_MAG"), code))
                    continue;
                const QString kind = fillings.FieldByName(QStringLiteral("TIP_PROFIL")).AsString().toUpper();
                if (kind == QLatin1String("GEAM") && glassCount < glass.size()) {
                    glass[glassCount++] = code;
                    inCatalogue(code);
                } else if (kind == QLatin1String("TIPDIST") && spacerCount < spacers.size()) {
                    spacers[spacerCount++] = code;
                    inCatalogue(code);
                }
            }
            // A unit with no recognised layer takes its own code as its first glass, without
            // consulting the layers file.
            if (glassCount == 0 && spacerCount == 0) {
                const TField* own = types.FindField(QStringLiteral("Cod_Mag"));
                if (own && !own->AsString().isEmpty()) {
                    glass[0] = own->AsString();
                    inCatalogue(glass[0]);
                }
            }
            // Either column being filled is enough; stopping at the first avoids a needless second
            // look.
            for (const char* priced : {"ArePretLaBuc", "CodScriptPret"}) {
                const TField* field = types.FindField(QLatin1String(priced));
                if (field && !field->AsString().trimmed().isEmpty()) {
                    AddUnique(perPiece, name.AsString());
                    break;
                }
            }
            if (LocateKey(uqTermopane, QStringLiteral("Denumire"), name.AsString())) {
                uqTermopane.Edit();
                ++updated;
            } else {
                uqTermopane.Append();
                TField& column = uqTermopane.FieldByName(QStringLiteral("Denumire"));
                // Only a new row gets its name written; an updated one keeps the spelling already
                // in the catalogue.
                column.SetAsString(CutToColumn(column, name.AsString()));
                ++added;
            }
            if (const TField* price = types.FindField(QStringLiteral("Pret")))
                uqTermopane.FieldByName(QStringLiteral("Pret")).SetValue(price->Value());
            // Unlike the price, the currency is cleared when the file has no such column, not only
            // when its value is empty.
            TField& currency = uqTermopane.FieldByName(QStringLiteral("Valuta"));
            const TField* sourceCurrency = types.FindField(QStringLiteral("Valuta"));
            const QString currencyText = sourceCurrency ? sourceCurrency->AsString() : QString();
            if (currencyText.isEmpty())
                currency.Clear();
            else
                currency.SetAsString(CutToColumn(currency, currencyText));
            for (const char* column : {"AdausProcentFormaNereg", "AdausFixFormaNereg", "SuprafataMinima"})
                if (const TField* value = types.FindField(QLatin1String(column)))
                    uqTermopane.FieldByName(QLatin1String(column)).SetValue(value->Value());
            // Unused places are cleared too: a unit updated from three glasses to two must not
            // keep its old third code. The same holds for the spacers below.
            for (size_t i = 0; i < glass.size(); ++i) {
                TField& column = uqTermopane.FieldByName(QStringLiteral("CodGeam") + QString::number(i + 1));
                glass[i].isEmpty() ? column.Clear() : column.SetAsString(CutToColumn(column, glass[i]));
            }
            for (size_t i = 0; i < spacers.size(); ++i) {
                TField& column = uqTermopane.FieldByName(QStringLiteral("CodDist") + QString::number(i + 1));
                spacers[i].isEmpty() ? column.Clear() : column.SetAsString(CutToColumn(column, spacers[i]));
            }
            PostWithKeyViolationText(uqTermopane);
        }
    });
    QString summary = FormatMessage(QString::fromUtf8("Import încheiat: %d termopane adăugate, %d actualizate."),
        {QString::number(added), QString::number(updated)});
    if (notMarked > 0)
        summary += LineBreak +
            FormatMessage(QString::fromUtf8("%d termopane fără marcajul „Export Vitralo” nu au "
                                            "fost preluate."),
                {QString::number(notMarked)});
    // The number is that of distinct names, since a repeated name is listed once.
    if (!perPiece.isEmpty())
        summary += LineBreak + LineBreak +
            FormatMessage(QString::fromUtf8("Atenție: %d termopane au în Planexa preț pe bucată sau preț "
                                            "calculat prin script, iar Vitralo le va calcula prețul pe metru "
                                            "pătrat:"),
                {QString::number(perPiece.size())}) +
            LineBreak + perPiece.join(QStringLiteral(", "));
    if (!missingCodes.isEmpty())
        summary += LineBreak + LineBreak +
            FormatMessage(QString::fromUtf8("Atenție: %d coduri folosite de termopane nu există în catalogul "
                                            "de straturi:"),
                {QString::number(missingCodes.size())}) +
            LineBreak + missingCodes.join(QStringLiteral(", ")) + LineBreak +
            QString::fromUtf8("Preluați-le cu „Importă din Planexa” în fereastra Editare Straturi; codurile "
                              "termopanelor fără straturi trebuie adăugate acolo manual.");
    MessageDlg(summary, TMsgIcon::Information, TMsgButtons::OK);
}

// These two overloads only bind the imports to the queries of the data module.
void ImportaUmpluturiDinPlanexa(TDateGeamSQL& module) { ImportaUmpluturiDinPlanexa(module.uqUmpluturi); }

void ImportaTermopaneDinPlanexa(TDateGeamSQL& module)
{
    ImportaTermopaneDinPlanexa(module.uqTermopane, module.uqUmpluturi);
}

} // namespace vitralo
