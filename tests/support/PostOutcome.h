#pragma once

#include "QStringPrint.h"
#include "platform/dataset/DataSetError.h"
#include "shared/data/DataSetUtils.h"

#include <QString>

namespace vitralo::testing {

// What posting through the posting routine tells the user; empty when the
// record is stored.
inline QString PostSays(TDataSet& dataSet)
{
    try {
        PostWithKeyViolationText(dataSet);
        return {};
    } catch (const std::exception& error) {
        return ExceptionMessage(error);
    }
}

} // namespace vitralo::testing
