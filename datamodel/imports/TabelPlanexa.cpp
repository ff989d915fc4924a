#include "datamodel/imports/TabelPlanexa.h"

namespace vitralo {

TTabelPlanexa TTabelPlanexa::DinFisier(const QString& fileName) { return TTabelPlanexa(ReadDataPacketFile(fileName)); }

QVariant TTabelPlanexa::Valoare(int row, int column) const
{
    if (column < 0)
        return {};
    const std::vector<QVariant>& record = FPacket.Records[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < record.size() ? record[static_cast<size_t>(column)] : QVariant();
}

QString TTabelPlanexa::Text(int row, int column) const
{
    const QVariant value = Valoare(row, column);
    const QString text = value.isValid() && !value.isNull() ? value.toString() : QString();
    return text.isNull() ? QStringLiteral("") : text;
}

bool TTabelPlanexa::Adevarat(int row, int column) const
{
    const QVariant value = Valoare(row, column);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return !Text(row, column).isEmpty();
}

} // namespace vitralo
