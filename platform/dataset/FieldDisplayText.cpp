#include "platform/dataset/FieldDisplayText.h"

#include "platform/dataset/FieldValue.h"
#include "platform/numerics/DateTimeText.h"

namespace vitralo {

QString FieldDisplayText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return DateToStr(QDateToDateTime(value.toDate()));
    if (value.typeId() == QMetaType::QDateTime)
        return FormatDateTime(QStringLiteral("c"), QDateTimeToDateTime(value.toDateTime()));
    return FieldValueText(value);
}

} // namespace vitralo
