#pragma once

#include "platform/dataset/Field.h"

#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vitralo {

class TFilterExpression;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Options of Locate, combined with |.
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// Identity of a record; stays valid until the record is deleted or the dataset closed.
using TBookmark = qint64;
constexpr TBookmark NoBookmark = -1;

// What a view is told after a change (not while controls are disabled).
enum class TDataEvent {
    DataSetChange, // records, their order or the field list changed: show everything anew
    RecordChange, // a value of the current record changed
    Scroll, // another record became current
    StateChange, // edit, insert, browse or inactive state entered
    RecordPosted, // the edited or inserted record was stored (LastRowMove says where)
    RecordDeleted, // the current record was removed (LastRowMove().From was its row)
};

// Where a posted or deleted record was and is among the visible records:
// From is its row before (for an insert, the row it was shown at), To its row
// after (-1 when the filter hides it or it was deleted).
struct TRowMove {
    int From = -1;
    int To = -1;
    bool Inserted = false;
};

using TDataSetNotifyEvent = std::function<void(class TDataSet&)>;

// One key of a sort order.
struct TSortKey {
    int Field = 0;
    bool Descending = false;
    bool CaseInsensitive = false;
};

// A cursor over records of typed fields. The records live in memory in the
// base class; engines (the in-memory table, SQL queries) fill them when opened
// and check or write every change through the Internal* hooks.
//
// Navigation and RecordCount see the visible records: those that pass the
// filter, in the current sort order. Field values are read and written through
// TField; writing needs Edit or Insert first and Post to keep the change.
//
// Errors are EDatabaseError (DataSetError.h). Events run in this order:
//   Open: BeforeOpen, AfterOpen, AfterScroll   Close: BeforeClose, AfterClose
//   Edit: BeforeEdit, AfterEdit                 Post: BeforePost, AfterPost
//   Insert/Append: BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll
//   Cancel: BeforeCancel, AfterCancel (of an insert: BeforeCancel, BeforeScroll, AfterCancel, AfterScroll)
//   Delete: BeforeDelete, BeforeScroll, AfterDelete, AfterScroll
//   RefreshRecord: AfterRefresh (AfterScroll first when the record leaves the view)
//   moves (First, Next, Prior, Last, MoveBy, RecNo, bookmarks, Locate, key searches):
//     a pending edit is posted (or cancelled when unmodified), then BeforeScroll, AfterScroll.
//   A filter, sort or post that leaves another record current: AfterScroll.
// RecordCount counts stored records: a record being inserted counts once posted.
class TDataSet {
public:
    explicit TDataSet(const QString& name = {});
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    // Component name, used in messages.
    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }

    // Structure. Field definitions can change only while the dataset is closed;
    // the fields are made from them when the dataset opens.
    TFieldDefs& FieldDefs() { return FFieldDefs; }
    const TFieldDefs& FieldDefs() const { return FFieldDefs; }
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TField& Fields(int index) const { return *FFields.at(static_cast<size_t>(index)); }
    TField* FindField(const QString& name) const; // ignoring case; nullptr when absent
    TField& FieldByName(const QString& name) const; // raises "Field 'x' not found"

    // Opening and state.
    void Open();
    void Close();
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return FState; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }

    // Navigation over the visible records.
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance); // returns the distance moved
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    bool IsEmpty() const;
    virtual int RecordCount() const; // raises on a closed dataset
    int RecNo() const; // 1-based position; 0 when there is no record
    void SetRecNo(int recNo); // clamped to the visible records

    // Bookmarks.
    TBookmark GetBookmark() const; // NoBookmark when there is no current record
    TBookmark RowBookmark(int row) const; // of visible record `row` (0-based); NoBookmark outside
    int BookmarkRow(TBookmark bookmark) const; // visible row of the record; -1 when not visible
    bool BookmarkValid(TBookmark bookmark) const;
    void GotoBookmark(TBookmark bookmark); // raises "Record not found" for an invalid one

    // Editing. Edit on an empty dataset inserts. Post keeps the record in
    // edit or insert state when it fails, except when the engine refuses it
    // as changed elsewhere (ERecordChanged): the edit is cancelled and the
    // record read again before the refusal passes on.
    void Edit();
    void Insert(); // before the current record
    void Append(); // after the last record
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return FModified; }
    // Posts a modified record in edit or insert state, cancels an unmodified one.
    void CheckBrowseMode();

    // Events; unassigned ones are skipped.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, AfterRefresh;

    // Views (TDataSetModel) observe the dataset. DisableControls silences them
    // (events still run); the matching EnableControls sends one DataSetChange.
    void DisableControls() { ++FDisableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }
    int AddDataObserver(std::function<void(TDataEvent)> observer); // returns an id
    void RemoveDataObserver(int id);

    // Filter expression (FilterExpression.h) applied while Filtered is set.
    // A text that does not parse raises and leaves the previous filter in force.
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& filter);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool filtered);

    // Sort order by fields separated by ';', ascending, texts by code units.
    // Empty: the order records were added in.
    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    virtual void SetIndexFieldNames(const QString& fieldNames);

    // Search over the visible records. Key fields are separated by ';'; several
    // values come as a QVariantList. Locate makes the found record current.
    // Lookup returns the result field's value (a QVariantList for several
    // fields), Null when nothing matches, and does not move.
    virtual bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = 0);
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    // Exact search on the current sort order (IndexFieldNames, or the index an
    // engine selects) with values for its first fields: a binary search.
    // Found: the first matching record becomes current. Not found: the cursor
    // stays. Raises "No index currently active" without a sort order.
    bool FindKey(const QVariantList& keyValues);
    // Goes to the first record not below the values (the last when all are below).
    void FindNearest(const QVariantList& keyValues);

    // Applies the filter and order again, staying on the current record when it remains visible.
    virtual void Refresh();
    // Reads the current record again from the engine, a pending edit posted
    // first as by Refresh: it takes the values stored now and its place in
    // the order, or leaves the view when the filter hides it or the engine no
    // longer has it. The other records stay as they are; views are told as of
    // a post or a delete.
    void RefreshRecord();

    // Read access to visible record `row` (0-based) without moving, for views.
    QVariant RecordValue(int row, int field) const;
    int CurrentRow() const { return FCurrent; } // 0-based; -1 when there is no record
    // The row a record being inserted is shown at (the records from there on
    // shift down by one in a view); -1 when not inserting.
    int InsertRow() const { return FState == dsInsert ? FInsertRow : -1; }
    // The last post or delete, for views told RecordPosted or RecordDeleted.
    const TRowMove& LastRowMove() const { return FLastRowMove; }

    // Whether a failure raised by Post is a key violation of this engine.
    // The default recognises EKeyViolation; SQL engines add their error codes.
    virtual bool IsKeyViolation(const std::exception& error) const;

    // Value access of the current record, used by TField.
    QVariant GetFieldValue(int field) const;
    QVariant GetOldFieldValue(int field) const; // see TField::OldValue
    void SetFieldValue(int field, const QVariant& value);
    void FieldVisibilityChanged();

protected:
    using TRecordValues = std::vector<QVariant>;

    // Engine hooks.
    // Fill FieldDefs (when the engine defines them) and the records (AppendStoredRecord).
    virtual void InternalOpen() = 0;
    virtual void InternalClose() { }
    // Check or write a record about to be stored; may change its values
    // (generated keys). Raise to refuse: the dataset stays in its state.
    virtual void InternalPost(bool inserting, TRecordValues& values, const TRecordValues& oldValues);
    // Check or write a record about to be removed; raise to refuse.
    virtual void InternalDelete(const TRecordValues& values);
    // The record as the engine stores it now; none when it is gone. The
    // default keeps the values the dataset holds.
    virtual std::optional<TRecordValues> InternalRefreshRecord(const TRecordValues& values);
    // The sort keys of the current order; the default reads IndexFieldNames.
    virtual std::vector<TSortKey> CurrentSortKeys() const;

    // The record store (all records, filtered or not, in the order added).
    int StoredRecordCount() const { return static_cast<int>(FRecords.size()); }
    const TRecordValues& StoredRecord(int index) const { return FRecords.at(static_cast<size_t>(index))->Values; }
    TBookmark StoredBookmark(int index) const { return FRecords.at(static_cast<size_t>(index))->Id; }
    // Gives a stored record the bookmark it had before the records were read
    // again, so that bookmarks kept by views survive; the bookmark must not be in use.
    void SetStoredBookmark(int index, TBookmark bookmark);
    void AppendStoredRecord(TRecordValues values); // values in stored form, one per field
    void ReserveStoredRecords(int count) { FRecords.reserve(FRecords.size() + static_cast<size_t>(count)); }
    void ClearStoredRecords(); // then a DataSetChange when active
    void CheckActive() const;
    // Order or filter inputs changed: sort and filter again, stay on the current record.
    void ResortAndRefilter();
    // Binary search of the visible records in the current order for the first
    // record whose leading keys equal `keys` (converted to the field types);
    // exact=false gives the first record not below them. -1 when none.
    int SearchSorted(const QVariantList& keys, bool exact) const;
    // Moves to visible record `row` (0-based) with the scroll events.
    void MoveToRow(int row);
    std::vector<int> FieldIndexes(const QString& fieldNames) const; // raises for a missing name
    const std::vector<TSortKey>& ActiveSortKeys() const { return FSortKeys; }
    void Notify(TDataEvent event)
    {
        // Checked here: values set one by one would otherwise each make a call.
        if (FDisableCount > 0 || !FObservers.empty())
            NotifyObservers(event);
    }

private:
    struct TStoredRecord {
        qint64 Id;
        TRecordValues Values;
    };

    void Fire(const TDataSetNotifyEvent& event)
    {
        if (event)
            event(*this);
    }
    void BeginInsert(bool append);
    void BindFields();
    void BuildView(const TStoredRecord* keep);
    bool PassesFilter(const TRecordValues& values) const;
    int CompareRecords(const TRecordValues& a, const TRecordValues& b) const;
    int SortedPosition(const TRecordValues& values) const;
    void StoreEditBuffer();
    // The current record's place after its values changed: it moves where the
    // order puts it or leaves the view when the filter hides it (LastRowMove.To).
    void PlaceChangedRecord(TStoredRecord* record);
    // Takes the current record out of the store and the view.
    void RemoveCurrentRecord();
    // The current row within the view again after records moved or left it.
    void KeepCurrentInView();
    void CompileFilter(const QString& text, bool filtered);
    bool KeyMatches(const TRecordValues& values, const std::vector<int>& fields, const QVariantList& keys,
        TLocateOptions options) const;
    int FindRecordRow(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) const;
    QString Prefixed(const QString& message) const;
    void NotifyObservers(TDataEvent event);

    QString FName;
    TFieldDefs FFieldDefs;
    std::vector<std::unique_ptr<TField>> FFields;
    TDataSetState FState = dsInactive;
    bool FReadOnly = false;

    std::vector<std::unique_ptr<TStoredRecord>> FRecords;
    std::vector<TStoredRecord*> FView;
    qint64 FNextId = 1;
    int FCurrent = -1;
    bool FBof = true;
    bool FEof = true;

    TRecordValues FEditBuffer;
    bool FModified = false;
    bool FAppending = false;
    int FInsertRow = 0;
    TRowMove FLastRowMove;

    QString FFilter;
    bool FFiltered = false;
    std::unique_ptr<TFilterExpression> FFilterExpression;
    QString FIndexFieldNames;
    std::vector<TSortKey> FSortKeys;

    int FDisableCount = 0;
    bool FPendingNotify = false;
    int FNextObserverId = 1;
    std::vector<std::pair<int, std::function<void(TDataEvent)>>> FObservers;
};

} // namespace vitralo
