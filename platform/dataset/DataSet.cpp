/*
 * Keeps a dataset's records in memory and moves a cursor over them. FRecords owns the records in
 * natural order, while FView holds plain pointers to those that pass the filter, in sort order,
 * and FCurrent is a row of FView or -1. Edit and BeginInsert open FEditBuffer, Post hands it to
 * InternalPost and then stores it, and Cancel drops it. Moves, searches and changes of filter or
 * order first settle an open edit through CheckBrowseMode, which can itself post and so reorder
 * the view. Observers are told through Notify, event handlers through Fire.
 */
#include "platform/dataset/DataSet.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FilterExpression.h"

#include <algorithm>

namespace vitralo {

TDataSet::TDataSet(const QString& name) : FName(name) { }

TDataSet::~TDataSet() = default;

QString TDataSet::Prefixed(const QString& message) const
{
    return FName.isEmpty() ? message : FName + QStringLiteral(": ") + message;
}

TField* TDataSet::FindField(const QString& name) const
{
    for (const auto& field : FFields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const
{
    if (TField* field = FindField(name))
        return *field;
    throw EDatabaseError(Prefixed(QStringLiteral("Field '%1' not found").arg(name)));
}

void TDataSet::CheckActive() const
{
    if (FState == dsInactive)
        throw EDatabaseError(Prefixed(QStringLiteral("Cannot perform this operation on a closed dataset")));
}

// Keeps the existing TField objects when the definitions are unchanged, so pointers to them stay
// good across a reopen. One difference in count, name, type, size or the required flag replaces
// the whole list and ends the old fields' life.
void TDataSet::BindFields()
{
    bool same = static_cast<int>(FFields.size()) == FFieldDefs.Count();
    for (int i = 0; same && i < FFieldDefs.Count(); ++i) {
        const TField& field = *FFields[static_cast<size_t>(i)];
        const TFieldDef& def = FFieldDefs[i];
        same = field.FieldName() == def.Name && field.DataType() == def.DataType && field.Size() == def.Size &&
            field.Required() == def.Required;
    }
    if (same)
        return;
    FFields.clear();
    for (int i = 0; i < FFieldDefs.Count(); ++i)
        FFields.push_back(std::make_unique<TField>(*this, i, FFieldDefs[i]));
}

void TDataSet::Open()
{
    if (Active())
        return;
    Fire(BeforeOpen);
    // FState stays dsInactive until the filter and sort keys are ready. AppendStoredRecord
    // therefore adds to FRecords alone during InternalOpen, and BuildView later makes the view in
    // one pass.
    ClearStoredRecords();
    InternalOpen();
    BindFields();
    // A filter that does not compile or an unknown sort field undoes the opening. The state has
    // not left dsInactive, so the dataset simply remains closed and the caller gets the error.
    try {
        CompileFilter(FFilter, FFiltered);
        FSortKeys = CurrentSortKeys();
    } catch (...) {
        ClearStoredRecords();
        InternalClose();
        throw;
    }
    // Set before observers and handlers are told, because reading a field value goes through
    // CheckActive.
    FState = dsBrowse;
    BuildView(nullptr);
    FCurrent = FView.empty() ? -1 : 0;
    FBof = true;
    FEof = FView.empty();
    Notify(TDataEvent::DataSetChange);
    Fire(AfterOpen);
    if (!FView.empty())
        Fire(AfterScroll);
}

// An open edit is dropped here without being posted and without the cancel events. The filter text
// and index field names are kept, and the next Open compiles them afresh.
void TDataSet::Close()
{
    if (!Active())
        return;
    Fire(BeforeClose);
    FEditBuffer.clear();
    FModified = false;
    InternalClose();
    FState = dsInactive;
    ClearStoredRecords();
    FFilterExpression.reset();
    Notify(TDataEvent::DataSetChange);
    Fire(AfterClose);
}

// Both lists go together, since FView points into records that FRecords owns. FNextId is left
// running, so ids handed out by the counter are not handed out again after a reopen.
void TDataSet::ClearStoredRecords()
{
    FRecords.clear();
    FView.clear();
    FCurrent = -1;
    FBof = true;
    FEof = true;
}

void TDataSet::AppendStoredRecord(TRecordValues values)
{
    // Brings the record to one value per field, padding with Null, because later code indexes it
    // by field number.
    values.resize(static_cast<size_t>(FFieldDefs.Count()));
    auto record = std::make_unique<TStoredRecord>(TStoredRecord {FNextId++, std::move(values)});
    // The cursor stays on its record: with row 2 current, a record placed at row 1 or 2 makes row
    // 3 current. The first record of an empty view becomes current itself. No notice is sent from
    // here.
    if (Active() && PassesFilter(record->Values)) {
        const int row = FSortKeys.empty() ? static_cast<int>(FView.size()) : SortedPosition(record->Values);
        FView.insert(FView.begin() + row, record.get());
        if (FCurrent < 0)
            FCurrent = 0;
        else if (row <= FCurrent)
            ++FCurrent;
        FEof = false;
    }
    FRecords.push_back(std::move(record));
}

// The index counts in FRecords, not in the view, and one out of range throws. The counter is kept
// above the given id: with FNextId at 5, bookmark 9 makes it 10, while bookmark 3 leaves it at 5.
void TDataSet::SetStoredBookmark(int index, TBookmark bookmark)
{
    FRecords.at(static_cast<size_t>(index))->Id = bookmark;
    FNextId = std::max(FNextId, bookmark + 1);
}

bool TDataSet::PassesFilter(const TRecordValues& values) const
{
    return !FFilterExpression || FFilterExpression->Matches(values);
}

// The first key that differs decides, and a descending key turns its result round. A result of 0
// means equal on the sort keys, not that the records are the same.
int TDataSet::CompareRecords(const TRecordValues& a, const TRecordValues& b) const
{
    for (const TSortKey& key : FSortKeys) {
        const size_t field = static_cast<size_t>(key.Field);
        int result = CompareFieldValues(a[field], b[field], key.CaseInsensitive);
        if (result != 0)
            return key.Descending ? -result : result;
    }
    return 0;
}

// Gives the place after records with equal keys: in 1, 2, 2, 3 a new 2 goes to position 3. The
// search is binary, so the view must already be in order by FSortKeys.
int TDataSet::SortedPosition(const TRecordValues& values) const
{
    const auto it = std::upper_bound(
        FView.begin(), FView.end(), &values, [this](const TRecordValues* wanted, const TStoredRecord* record) {
            return CompareRecords(*wanted, record->Values) < 0;
        });
    return static_cast<int>(it - FView.begin());
}

// Filters the records in their natural order and then sorts stably, so records with equal keys
// keep that order. The cursor goes to the kept record, or to the first row when that is null or
// filtered out.
void TDataSet::BuildView(const TStoredRecord* keep)
{
    FView.clear();
    FView.reserve(FRecords.size());
    for (const auto& record : FRecords)
        if (PassesFilter(record->Values))
            FView.push_back(record.get());
    if (!FSortKeys.empty())
        std::stable_sort(FView.begin(), FView.end(), [this](const TStoredRecord* a, const TStoredRecord* b) {
            return CompareRecords(a->Values, b->Values) < 0;
        });
    FCurrent = FView.empty() ? -1 : 0;
    if (keep) {
        const auto it = std::find(FView.begin(), FView.end(), keep);
        if (it != FView.end())
            FCurrent = static_cast<int>(it - FView.begin());
    }
    FBof = FCurrent <= 0;
    FEof = FView.empty();
}

void TDataSet::ResortAndRefilter()
{
    if (!Active())
        return;
    // Pointers are remembered rather than rows, since a record's row can change while the record
    // stays the same. A view that becomes empty compares as null and counts as a change too.
    const TStoredRecord* keep = FCurrent >= 0 ? FView[static_cast<size_t>(FCurrent)] : nullptr;
    BuildView(keep);
    Notify(TDataEvent::DataSetChange);
    // The filter can take the current record away: handlers hear of the new one.
    const TStoredRecord* now = FCurrent >= 0 ? FView[static_cast<size_t>(FCurrent)] : nullptr;
    if (now != keep)
        Fire(AfterScroll);
}

// Works on the records already stored: filter and order are applied again, and nothing is fetched
// here.
void TDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    ResortAndRefilter();
}

// The new expression is built before it replaces the old one, so text that fails to compile leaves
// the old filter working. Blank text or a filter switched off means no expression, and
// PassesFilter then lets records through.
void TDataSet::CompileFilter(const QString& text, bool filtered)
{
    if (filtered && !text.trimmed().isEmpty())
        FFilterExpression = std::make_unique<TFilterExpression>(text, FFieldDefs);
    else
        FFilterExpression.reset();
}

void TDataSet::SetFilter(const QString& filter)
{
    // The open edit is settled under the old filter, and the text is stored only after it
    // compiled. While closed or unfiltered the text is kept unchecked until Open or SetFiltered
    // compiles it.
    if (Active() && FFiltered) {
        CheckBrowseMode();
        CompileFilter(filter, true);
        FFilter = filter;
        ResortAndRefilter();
    } else {
        FFilter = filter;
    }
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == FFiltered)
        return;
    if (Active()) {
        CheckBrowseMode();
        // Compiled before the flag changes, so a failure leaves both the flag and the view as they
        // were.
        CompileFilter(FFilter, filtered);
        FFiltered = filtered;
        ResortAndRefilter();
    } else {
        FFiltered = filtered;
    }
}

// Blank parts are passed over, so "A; B;;" gives two indexes in the order written. An empty list
// gives an empty result, which for sorting means natural order.
std::vector<int> TDataSet::FieldIndexes(const QString& fieldNames) const
{
    std::vector<int> indexes;
    for (const QString& part : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const int index = FFieldDefs.IndexOf(name);
        if (index < 0)
            throw EDatabaseError(Prefixed(QStringLiteral("Field '%1' not found").arg(name)));
        indexes.push_back(index);
    }
    return indexes;
}

std::vector<TSortKey> TDataSet::CurrentSortKeys() const
{
    std::vector<TSortKey> keys;
    for (int field : FieldIndexes(FIndexFieldNames))
        keys.push_back(TSortKey {field, false, false});
    return keys;
}

void TDataSet::SetIndexFieldNames(const QString& fieldNames)
{
    if (!Active()) {
        FIndexFieldNames = fieldNames;
        return;
    }
    CheckBrowseMode();
    // CurrentSortKeys reads FIndexFieldNames, so the new names must be in place before it is
    // called and are put back if one of them is unknown. FSortKeys is then still the old set.
    const QString previous = FIndexFieldNames;
    FIndexFieldNames = fieldNames;
    try {
        FSortKeys = CurrentSortKeys();
    } catch (...) {
        FIndexFieldNames = previous;
        throw;
    }
    ResortAndRefilter();
}

// A record being inserted is not in the view yet but already counts.
bool TDataSet::IsEmpty() const { return FView.empty() && FState != dsInsert; }

int TDataSet::RecordCount() const
{
    CheckActive();
    return static_cast<int>(FView.size());
}

// Counts from 1, and 0 stands for no current record.
int TDataSet::RecNo() const { return FCurrent + 1; }

void TDataSet::MoveToRow(int row)
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    if (FView.empty()) {
        FCurrent = -1;
        FBof = FEof = true;
    } else {
        // A row out of range lands on the nearest end: SetRecNo(99) on five rows asks for row 98
        // and gets row 4. Both flags are cleared even on an end row, unlike in First and Last.
        FCurrent = std::clamp(row, 0, static_cast<int>(FView.size()) - 1);
        FBof = false;
        FEof = false;
    }
    Notify(TDataEvent::Scroll);
    Fire(AfterScroll);
}

void TDataSet::SetRecNo(int recNo) { MoveToRow(recNo - 1); }

void TDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    FCurrent = FView.empty() ? -1 : 0;
    FBof = true;
    FEof = FView.empty();
    Notify(TDataEvent::Scroll);
    Fire(AfterScroll);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    // On an empty view this gives -1, the value for no current record.
    FCurrent = static_cast<int>(FView.size()) - 1;
    FEof = true;
    FBof = FView.empty();
    Notify(TDataEvent::Scroll);
    Fire(AfterScroll);
}

// Returns the distance really moved, negative when going back. The end flag is set by trying to
// pass the end, not by reaching it: on five rows from row 3, MoveBy(1) gives row 4 with FEof
// false, and the next MoveBy(1) moves 0 and sets FEof. Loops that run until the end depend on this
// to see the last record.
int TDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    int moved = 0;
    const int last = static_cast<int>(FView.size()) - 1;
    // An empty view has both flags set, so neither branch runs and the row arithmetic is not tried
    // on it.
    if (distance > 0 && !FEof) {
        FBof = false;
        moved = std::min(distance, last - FCurrent);
        FCurrent += moved;
        if (moved < distance)
            FEof = true;
    } else if (distance < 0 && !FBof) {
        FEof = false;
        // From row 1, MoveBy(-3) gives -min(3, 1) = -1. That is more than -3, so the start was hit
        // and FBof is set.
        moved = -std::min(-distance, FCurrent);
        FCurrent += moved;
        if (moved > distance)
            FBof = true;
    }
    if (FView.empty()) {
        FBof = FEof = true;
        FCurrent = -1;
    }
    // Observers hear only of a real move, while AfterScroll fires even when the distance came to
    // 0.
    if (moved != 0)
        Notify(TDataEvent::Scroll);
    Fire(AfterScroll);
    return moved;
}

// A bookmark is the record's id, not its row, so it outlasts sorting and filtering. During an
// insert it is that of the record current before.
TBookmark TDataSet::GetBookmark() const
{
    if (!Active() || FCurrent < 0)
        return NoBookmark;
    return FView[static_cast<size_t>(FCurrent)]->Id;
}

TBookmark TDataSet::RowBookmark(int row) const
{
    if (!Active() || row < 0 || row >= static_cast<int>(FView.size()))
        return NoBookmark;
    return FView[static_cast<size_t>(row)]->Id;
}

// Searches the view row by row; a record hidden by the filter gives -1 as a deleted one does.
int TDataSet::BookmarkRow(TBookmark bookmark) const
{
    if (!Active() || bookmark == NoBookmark)
        return -1;
    const auto it =
        std::find_if(FView.begin(), FView.end(), [bookmark](const TStoredRecord* r) { return r->Id == bookmark; });
    return it == FView.end() ? -1 : static_cast<int>(it - FView.begin());
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const { return BookmarkRow(bookmark) >= 0; }

void TDataSet::GotoBookmark(TBookmark bookmark)
{
    CheckActive();
    const int row = BookmarkRow(bookmark);
    if (row < 0)
        throw EDatabaseError(Prefixed(QStringLiteral("Record not found")));
    MoveToRow(row);
}

void TDataSet::Edit()
{
    CheckActive();
    if (FState == dsEdit || FState == dsInsert)
        return;
    // There is no record to edit, so a new one is begun, with the insert events instead of the
    // edit events.
    if (FView.empty()) {
        Insert();
        return;
    }
    if (FReadOnly)
        throw EDatabaseError(Prefixed(QStringLiteral("Cannot modify a read-only dataset")));
    Fire(BeforeEdit);
    // A copy: the stored values stay untouched until Post, which is what GetOldFieldValue and
    // InternalPost need as the old record.
    FEditBuffer = FView[static_cast<size_t>(FCurrent)]->Values;
    FModified = false;
    FState = dsEdit;
    Notify(TDataEvent::StateChange);
    Fire(AfterEdit);
}

void TDataSet::Insert() { BeginInsert(false); }

void TDataSet::Append() { BeginInsert(true); }

void TDataSet::BeginInsert(bool append)
{
    CheckActive();
    CheckBrowseMode();
    if (FReadOnly)
        throw EDatabaseError(Prefixed(QStringLiteral("Cannot modify a read-only dataset")));
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    FEditBuffer.assign(static_cast<size_t>(FFieldDefs.Count()), QVariant());
    FAppending = append;
    // FCurrent itself is not moved, so Cancel needs no way back. With row 2 of five current,
    // Insert notes row 2 and Append row 5; in an empty view both note 0.
    FInsertRow = append || FCurrent < 0 ? static_cast<int>(FView.size()) : FCurrent;
    // Must come before OnNewRecord, since SetFieldValue refuses values outside edit and insert
    // mode.
    FState = dsInsert;
    Notify(TDataEvent::StateChange);
    Fire(OnNewRecord);
    // Values set by OnNewRecord do not count as changes. A new record nobody touched afterwards is
    // thus cancelled by CheckBrowseMode rather than posted.
    FModified = false;
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::Post()
{
    CheckActive();
    if (FState != dsEdit && FState != dsInsert)
        throw EDatabaseError(Prefixed(QStringLiteral("Dataset not in edit or insert mode")));
    // Fired ahead of the required check, so a handler can still fill in missing values. An
    // exception from either leaves the edit open with its buffer.
    Fire(BeforePost);
    for (const auto& field : FFields)
        if (field->Required() && !FEditBuffer[static_cast<size_t>(field->Index())].isValid())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(field->FieldName()));
    // Only ERecordChanged ends the edit. Other errors from InternalPost pass through with state
    // and buffer kept, so the input can be corrected and posted again.
    try {
        StoreEditBuffer();
    } catch (const ERecordChanged&) {
        // What was typed was typed over values no longer stored: the user
        // sees the record as it is now and can type the change again.
        Cancel();
        // Works only after Cancel: RefreshRecord calls CheckBrowseMode, which would otherwise post
        // the same refused buffer again.
        try {
            RefreshRecord();
        } catch (const std::exception&) {
            // The refusal is what the user must hear of; the record is read again with the view.
        }
        throw;
    }
    // Browse mode is restored before the notice, so observers read the stored record and not the
    // emptied buffer.
    FModified = false;
    FAppending = false;
    FState = dsBrowse;
    Notify(TDataEvent::RecordPosted);
    Fire(AfterPost);
    // A posted record the filter hides leaves another one current.
    if (FLastRowMove.To < 0 && FCurrent >= 0)
        Fire(AfterScroll);
}

void TDataSet::StoreEditBuffer()
{
    // Records the row left and the row taken, for use after the notice. The target stays -1 unless
    // the record turns up in the view: an insert begun at row 2 and sorted to row 4 ends as 2, 4,
    // true.
    FLastRowMove = TRowMove {FState == dsInsert ? FInsertRow : FCurrent, -1, FState == dsInsert};
    if (FState == dsInsert) {
        // Called before anything in memory changes, so an exception leaves records and view as
        // they were. The buffer is passed by reference, and whatever values InternalPost leaves in
        // it are the ones stored.
        InternalPost(true, FEditBuffer, TRecordValues());
        auto record = std::make_unique<TStoredRecord>(TStoredRecord {FNextId++, std::move(FEditBuffer)});
        TStoredRecord* stored = record.get();
        // Natural order: before the current record for Insert, at the end for Append.
        auto naturalPos = FRecords.end();
        // FInsertRow counts in the view and has to be translated through the record pointer. With
        // records A, B, C, D and a view of B, D, an insert at row 1 goes before D, which is index
        // 3 in FRecords.
        if (!FAppending && FInsertRow < static_cast<int>(FView.size())) {
            const TStoredRecord* before = FView[static_cast<size_t>(FInsertRow)];
            naturalPos =
                std::find_if(FRecords.begin(), FRecords.end(), [before](const auto& r) { return r.get() == before; });
        }
        FRecords.insert(naturalPos, std::move(record));
        // A new record the filter rejects is stored all the same but gets no row, and the cursor
        // stays near where it was.
        if (PassesFilter(stored->Values)) {
            const int row = FSortKeys.empty() ? FInsertRow : SortedPosition(stored->Values);
            FView.insert(FView.begin() + row, stored);
            FCurrent = row;
            FLastRowMove.To = row;
        }
    } else {
        TStoredRecord* record = FView[static_cast<size_t>(FCurrent)];
        InternalPost(false, FEditBuffer, record->Values);
        record->Values = std::move(FEditBuffer);
        PlaceChangedRecord(record);
    }
    // The buffer was moved from, and a moved-from vector has no promised content, so it is emptied
    // explicitly.
    FEditBuffer.clear();
    KeepCurrentInView();
}

// Needed after a record may have left the view: if row 4 of five was hidden, four rows remain and
// the cursor goes to row 3.
void TDataSet::KeepCurrentInView()
{
    if (FView.empty())
        FCurrent = -1;
    else
        FCurrent = std::clamp(FCurrent, 0, static_cast<int>(FView.size()) - 1);
    FBof = FCurrent <= 0;
    FEof = FView.empty();
}

// Expects the record to be the one at FCurrent, with its new values already stored. If the filter
// hides it FCurrent is left as it was, so callers follow with KeepCurrentInView.
void TDataSet::PlaceChangedRecord(TStoredRecord* record)
{
    FLastRowMove.To = FCurrent;
    if (FSortKeys.empty() && !FFilterExpression)
        return;
    // Taken out before searching, because a record with changed keys can break the order the
    // binary search needs. In 1, 3, 5 with 3 changed to 9, the search runs over 1, 5 and gives row
    // 2.
    FView.erase(FView.begin() + FCurrent);
    FLastRowMove.To = -1;
    if (PassesFilter(record->Values)) {
        const int row = FSortKeys.empty() ? FCurrent : SortedPosition(record->Values);
        FView.insert(FView.begin() + row, record);
        FCurrent = row;
        FLastRowMove.To = row;
    }
}

// Erasing from FRecords frees the record, so its pointer leaves the view first. The next record
// moves up into the current row; after the last row is removed the one before it becomes current.
void TDataSet::RemoveCurrentRecord()
{
    TStoredRecord* record = FView[static_cast<size_t>(FCurrent)];
    FView.erase(FView.begin() + FCurrent);
    FRecords.erase(
        std::find_if(FRecords.begin(), FRecords.end(), [record](const auto& r) { return r.get() == record; }));
    if (FView.empty()) {
        FCurrent = -1;
        FBof = FEof = true;
    } else {
        FCurrent = std::min(FCurrent, static_cast<int>(FView.size()) - 1);
        FBof = FEof = false;
    }
}

void TDataSet::RefreshRecord()
{
    CheckActive();
    CheckBrowseMode();
    if (FCurrent < 0)
        return;
    TStoredRecord* record = FView[static_cast<size_t>(FCurrent)];
    // An empty optional means the record no longer exists, and it is then dropped here as after a
    // delete. Otherwise the values returned replace the stored ones.
    std::optional<TRecordValues> stored = InternalRefreshRecord(record->Values);
    // Noted before the record is moved or removed, as both change FCurrent.
    FLastRowMove = TRowMove {FCurrent, -1, false};
    if (!stored) {
        RemoveCurrentRecord();
        Notify(TDataEvent::RecordDeleted);
        if (FCurrent >= 0)
            Fire(AfterScroll);
        Fire(AfterRefresh);
        return;
    }
    stored->resize(static_cast<size_t>(FFieldDefs.Count()));
    record->Values = std::move(*stored);
    PlaceChangedRecord(record);
    KeepCurrentInView();
    Notify(TDataEvent::RecordPosted);
    if (FLastRowMove.To < 0 && FCurrent >= 0)
        Fire(AfterScroll);
    Fire(AfterRefresh);
}

// FCurrent did not move during an insert, so dropping the buffer and the state is enough to
// return. The scroll events fire for an insert alone.
void TDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    const bool inserting = FState == dsInsert;
    Fire(BeforeCancel);
    if (inserting)
        Fire(BeforeScroll);
    FEditBuffer.clear();
    FModified = false;
    FAppending = false;
    FState = dsBrowse;
    Notify(TDataEvent::StateChange);
    Fire(AfterCancel);
    // Back on the record that was current before the insert.
    if (inserting)
        Fire(AfterScroll);
}

void TDataSet::Delete()
{
    CheckActive();
    // A record being inserted was never stored, so deleting it amounts to cancelling it.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FView.empty())
        throw EDatabaseError(Prefixed(QStringLiteral("Cannot perform this operation on an empty dataset")));
    if (FReadOnly)
        throw EDatabaseError(Prefixed(QStringLiteral("Cannot modify a read-only dataset")));
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    // Asked first, so a refusal by exception leaves the record, the view and any open edit in
    // place.
    InternalDelete(FView[static_cast<size_t>(FCurrent)]->Values);
    FEditBuffer.clear();
    FModified = false;
    FState = dsBrowse;
    FLastRowMove = TRowMove {FCurrent, -1, false};
    RemoveCurrentRecord();
    Notify(TDataEvent::RecordDeleted);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

// An edit with changes is posted and one without is cancelled. Post can throw, and then the move
// or search that called this does not take place.
void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (FState == dsEdit || FState == dsInsert) {
        if (FModified)
            Post();
        else
            Cancel();
    }
}

// By default nothing outside memory is involved: posts and deletes are accepted, and
// InternalRefreshRecord hands back the values it was given.
void TDataSet::InternalPost(bool, TRecordValues&, const TRecordValues&) { }

void TDataSet::InternalDelete(const TRecordValues&) { }

std::optional<TDataSet::TRecordValues> TDataSet::InternalRefreshRecord(const TRecordValues& values) { return values; }

bool TDataSet::IsKeyViolation(const std::exception& error) const
{
    return dynamic_cast<const EKeyViolation*>(&error) != nullptr;
}

QVariant TDataSet::GetFieldValue(int field) const
{
    CheckActive();
    const size_t index = static_cast<size_t>(field);
    // An open edit shows what is in the buffer, even in an insert without a current record.
    if (FState == dsEdit || FState == dsInsert)
        return FEditBuffer.at(index);
    if (FCurrent < 0)
        return {};
    return FView[static_cast<size_t>(FCurrent)]->Values.at(index);
}

QVariant TDataSet::GetOldFieldValue(int field) const
{
    CheckActive();
    const size_t index = static_cast<size_t>(field);
    // A new record has no old values; the row at FCurrent belongs to its neighbour.
    if (FState == dsInsert)
        return {};
    if (FCurrent < 0)
        return {};
    return FView[static_cast<size_t>(FCurrent)]->Values.at(index);
}

void TDataSet::SetFieldValue(int field, const QVariant& value)
{
    CheckActive();
    const TField& target = Fields(field);
    if (FState != dsEdit && FState != dsInsert)
        throw EDatabaseError(Prefixed(QStringLiteral("Dataset not in edit or insert mode")));
    if (target.ReadOnly())
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(target.FieldName()));
    // FModified is set only after the assignment succeeded, so a value refused by exception does
    // not mark the record as changed.
    AssignFieldValue(FEditBuffer.at(static_cast<size_t>(field)), target.DataType(), target.Size(), value);
    FModified = true;
    Notify(TDataEvent::RecordChange);
}

QVariant TDataSet::RecordValue(int row, int field) const
{
    if (row < 0 || row >= static_cast<int>(FView.size()) || field < 0 || field >= FFieldDefs.Count())
        return {};
    // The row under edit shows its unsaved values. A record being inserted has no row yet and
    // cannot be reached here.
    if (row == FCurrent && (FState == dsEdit))
        return FEditBuffer[static_cast<size_t>(field)];
    return FView[static_cast<size_t>(row)]->Values[static_cast<size_t>(field)];
}

void TDataSet::FieldVisibilityChanged() { Notify(TDataEvent::DataSetChange); }

bool TDataSet::KeyMatches(
    const TRecordValues& values, const std::vector<int>& fields, const QVariantList& keys, TLocateOptions options) const
{
    const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QVariant& value = values[static_cast<size_t>(fields[i])];
        const QVariant& key = keys[static_cast<qsizetype>(i)];
        // Null matches Null and nothing else.
        if (!value.isValid() || !key.isValid()) {
            if (value.isValid() != key.isValid())
                return false;
            continue;
        }
        // The options matter for texts alone: with loPartialKey the key "Sm" matches "Smith". The
        // strings are read in place, which the type checks make valid, to avoid copying them for
        // each row.
        if (value.typeId() == QMetaType::QString && key.typeId() == QMetaType::QString) {
            const QString& text = *static_cast<const QString*>(value.constData());
            const QString& wanted = *static_cast<const QString*>(key.constData());
            const bool match = (options & loPartialKey) ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
            if (!match)
                return false;
            continue;
        }
        if (CompareFieldValues(value, key) != 0)
            return false;
    }
    return true;
}

int TDataSet::FindRecordRow(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) const
{
    const std::vector<int> fields = FieldIndexes(keyFields);
    if (fields.empty())
        return -1;
    // A single value counts as a list of one, so "A;B" with one plain value is refused as 1
    // against 2.
    QVariantList keys;
    if (keyValues.typeId() == QMetaType::QVariantList)
        keys = keyValues.toList();
    else
        keys.append(keyValues);
    if (keys.size() != static_cast<qsizetype>(fields.size()))
        throw EDatabaseError(Prefixed(QStringLiteral("Locate needs %1 values for '%2', got %3")
                                          .arg(fields.size())
                                          .arg(keyFields)
                                          .arg(keys.size())));
    // Keys in the stored form of their fields (texts stay texts for partial keys);
    // a key that cannot take the field's type matches nothing.
    for (size_t i = 0; i < fields.size(); ++i) {
        const TFieldDef& def = FFieldDefs[fields[i]];
        QVariant& key = keys[static_cast<qsizetype>(i)];
        try {
            key = IsTextFieldType(def.DataType) ? ConvertFieldValue(def.DataType, 0, key)
                                                : ConvertFieldValue(def.DataType, def.Size, key);
        } catch (const EDatabaseError&) {
            return -1;
        }
    }
    // Goes through the view from the top, so hidden records are not found and the first of several
    // matches wins.
    for (size_t row = 0; row < FView.size(); ++row)
        if (KeyMatches(FView[row]->Values, fields, keys, options))
            return static_cast<int>(row);
    return -1;
}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options)
{
    CheckActive();
    // Before the search, because posting an edit can shift the rows the search returns.
    CheckBrowseMode();
    const int row = FindRecordRow(keyFields, keyValues, options);
    if (row < 0)
        return false;
    MoveToRow(row);
    return true;
}

// Reads the found record without moving the cursor. One result field gives its bare value, several
// give a list, and no match gives an invalid QVariant.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields)
{
    CheckActive();
    CheckBrowseMode();
    const std::vector<int> results = FieldIndexes(resultFields);
    const int row = FindRecordRow(keyFields, keyValues, 0);
    if (row < 0)
        return {};
    const TRecordValues& values = FView[static_cast<size_t>(row)]->Values;
    if (results.size() == 1)
        return values[static_cast<size_t>(results.front())];
    QVariantList list;
    for (int field : results)
        list.append(values[static_cast<size_t>(field)]);
    return list;
}

// Compares as many leading sort keys as there are values and ignores extra values. In 10, 20, 20,
// 30 the key 20 gives row 1; 25 gives row 3, or -1 when exact; 35 gives -1. A value that cannot be
// converted raises, unlike in FindRecordRow.
int TDataSet::SearchSorted(const QVariantList& keys, bool exact) const
{
    const size_t count = std::min(static_cast<size_t>(keys.size()), FSortKeys.size());
    if (count == 0)
        return -1;
    QVariantList converted;
    for (size_t i = 0; i < count; ++i) {
        const TFieldDef& def = FFieldDefs[FSortKeys[i].Field];
        converted.append(ConvertFieldValue(def.DataType, def.Size, keys[static_cast<qsizetype>(i)]));
    }
    auto compareKeys = [&](const TStoredRecord* record) {
        for (size_t i = 0; i < count; ++i) {
            const TSortKey& key = FSortKeys[i];
            int result = CompareFieldValues(record->Values[static_cast<size_t>(key.Field)],
                converted[static_cast<qsizetype>(i)], key.CaseInsensitive);
            if (result != 0)
                return key.Descending ? -result : result;
        }
        return 0;
    };
    // Valid because the view is sorted by the same keys. Descending keys are turned round in
    // compareKeys, so the rows before the wanted place compare below 0 in either direction.
    const auto it = std::partition_point(
        FView.begin(), FView.end(), [&](const TStoredRecord* record) { return compareKeys(record) < 0; });
    if (it == FView.end())
        return -1;
    if (exact && compareKeys(*it) != 0)
        return -1;
    return static_cast<int>(it - FView.begin());
}

bool TDataSet::FindKey(const QVariantList& keyValues)
{
    CheckActive();
    CheckBrowseMode();
    if (FSortKeys.empty())
        throw EDatabaseError(Prefixed(QStringLiteral("No index currently active")));
    const int row = SearchSorted(keyValues, true);
    if (row < 0)
        return false;
    MoveToRow(row);
    return true;
}

void TDataSet::FindNearest(const QVariantList& keyValues)
{
    CheckActive();
    CheckBrowseMode();
    if (FSortKeys.empty())
        throw EDatabaseError(Prefixed(QStringLiteral("No index currently active")));
    const int row = SearchSorted(keyValues, false);
    // When the values lie past the last record the cursor goes to that record. On an empty view
    // the row is -1, which MoveToRow handles.
    MoveToRow(row < 0 ? static_cast<int>(FView.size()) - 1 : row);
}

void TDataSet::EnableControls()
{
    if (FDisableCount == 0)
        return;
    // Calls nest: after two disables the second enable sends the notice. However many events were
    // held back, observers get one DataSetChange for them.
    if (--FDisableCount == 0 && FPendingNotify) {
        FPendingNotify = false;
        Notify(TDataEvent::DataSetChange);
    }
}

int TDataSet::AddDataObserver(std::function<void(TDataEvent)> observer)
{
    const int id = FNextObserverId++;
    FObservers.emplace_back(id, std::move(observer));
    return id;
}

void TDataSet::RemoveDataObserver(int id)
{
    FObservers.erase(
        std::remove_if(FObservers.begin(), FObservers.end(), [id](const auto& entry) { return entry.first == id; }),
        FObservers.end());
}

void TDataSet::NotifyObservers(TDataEvent event)
{
    if (FDisableCount > 0) {
        FPendingNotify = true;
        return;
    }
    // A copy, so an observer may add or remove observers while being called. One removed in this
    // round can still get the current event.
    const auto observers = FObservers;
    for (const auto& entry : observers)
        entry.second(event);
}

} // namespace vitralo
