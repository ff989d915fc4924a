#include "platform/files/SaveFile.h"

namespace vitralo {

bool CommitWhole(QSaveFile& file)
{
    // flush() reports the short write that commit() lets pass.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting(); // the temporary goes with the object
        return false;
    }
    return file.commit();
}

} // namespace vitralo
