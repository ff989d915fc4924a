#pragma once

#include <QString>

namespace vitralo {

class TDataSet;

// Sets the filter text on the dataset and switches filtering on, staying on
// the current record when it remains visible. A text the dataset rejects
// leaves the old filter and its state in force and shows the dataset's
// message once; returns false then.
bool ApplyLocalFilter(TDataSet& dataSet, const QString& text);

} // namespace vitralo
