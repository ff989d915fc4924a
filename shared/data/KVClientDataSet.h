#pragma once

#include "platform/dataset/MemDataSet.h"
#include "platform/numerics/DateTime.h"

#include <QString>

#include <vector>

namespace vitralo {

// An index definition remembered by KV_AddIndex.
struct TKVClientDataSet_AddIndex {
    QString Name;
    QString Fields;
    TIndexOptions Options = 0;
    QString DescFields;
    QString CaseInsFields;
    int GroupingLevel = 0;
};

// The system's client dataset: the in-memory table with a retrying load that
// names the file when it finally fails, a save through memory with one retry,
// Locate through the key search when the key fields are the sort fields, −1
// records when closed, remembered index definitions and the bookkeeping of the
// folder cache. Pauses come from CurrentClock() (platform/clock).
class TKVClientDataSet : public TMemDataSet {
public:
    explicit TKVClientDataSet(const QString& name = {});

    // −1 when closed.
    int RecordCount() const override;
    // 0-based position (RecNo − 1); −1 when closed. Setting moves to record
    // value + 1 on an open dataset and does nothing on a closed one.
    int RecordIndex() const;
    void SetRecordIndex(int index);

    // With keyFields equal to IndexFieldNames (ignoring case) and 1 to 6
    // values: the exact key search (options not applied). Otherwise the
    // ordinary Locate.
    bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = 0) override;

    // Five attempts one second apart, then one more after another second;
    // the last failure raises Exception(message + "\r\n\r\n" + file name).
    // An empty name loads FileName().
    void LoadFromFileMsgPlus(const QString& fileName);
    // Saves into memory, writes the file whole; a failed write is tried once
    // more after two seconds. FileName() is neither used nor changed.
    void SaveToFileByStream(const QString& fileName);

    void KV_AddIndex(const QString& Name, const QString& Fields, TIndexOptions Options, const QString& DescFields,
        const QString& CaseInsFields, int GroupingLevel);
    // The first remembered definition of that exact name; only an empty Name when none.
    TKVClientDataSet_AddIndex KVClientDataSet_AddIndex(const QString& name) const;
    const std::vector<TKVClientDataSet_AddIndex>& AddedIndexes() const { return FKVClientDataSet_AddIndex; }

    // Folder-cache bookkeeping; only the folder cache writes these.
    TDateTime Cache_FileDate() const { return FCache_FileDate; }
    void SetCache_FileDate(TDateTime value) { FCache_FileDate = value; }
    const QString& Cache_SubPath() const { return FCache_SubPath; }
    void SetCache_SubPath(const QString& value) { FCache_SubPath = value; }
    const QString& Cache_FileName() const { return FCache_FileName; }
    void SetCache_FileName(const QString& value) { FCache_FileName = value; }
    // Cache_FileName, else FileName, else the component name.
    QString FileOrTableName() const;
    void ClearTableInfo();
    bool AreNumeSiData(const QString& fileName, TDateTime fileDate) const;

    void AppendEmptyRec(); // append and post at once
    void InsertEmptyRec(); // insert and post at once
    bool IsOnFirstRec() const { return RecNo() == 1; }
    bool IsOnLastRec() const { return RecNo() == RecordCount(); }
    int RecNoFromEnd() const { return RecordCount() - RecNo() + 1; }

private:
    TDateTime FCache_FileDate = 0;
    QString FCache_SubPath;
    QString FCache_FileName;
    std::vector<TKVClientDataSet_AddIndex> FKVClientDataSet_AddIndex;
};

} // namespace vitralo
