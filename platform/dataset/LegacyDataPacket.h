#pragma once

#include "platform/dataset/ClientDataSetFormat.h"

namespace vitralo {

// Our earlier client-dataset format ("VCDS", docs/client-dataset-format.md):
// files written by earlier builds still load. Only tests write it now, to
// make such files.
bool IsLegacyDataPacket(const QByteArray& start);
TDataPacket ReadLegacyDataPacket(const QByteArray& data);
QByteArray WriteLegacyDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record);

} // namespace vitralo
