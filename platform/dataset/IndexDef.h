#pragma once

#include <QString>

namespace vitralo {

// Options of an index, combined with |.
enum TIndexOption : unsigned {
    ixPrimary = 1,
    ixUnique = 2, // Post refuses a second record with the same key (EKeyViolation)
    ixDescending = 4, // every field descending
    ixCaseInsensitive = 8 // every text field ignoring case
};
using TIndexOptions = unsigned;

// A named index of an in-memory table. Field lists are separated by ';'.
struct TIndexDef {
    QString Name;
    QString Fields;
    TIndexOptions Options = 0;
    QString DescFields; // fields sorted descending (besides ixDescending)
    QString CaseInsFields; // fields compared ignoring case (besides ixCaseInsensitive)
    int GroupingLevel = 0; // kept for the file; no grouping is computed

    bool operator==(const TIndexDef&) const = default;
};

} // namespace vitralo
