#pragma once

#include "platform/dataset/Field.h"

#include <QByteArray>
#include <QDate>

namespace vitralo {

// How a field of ours is described in a data packet, and back.
struct TPacketFieldType {
    quint16 Type = 0; // base type, with packet::Varying for varying ones
    quint16 Size = 0; // value bytes, or the bytes of the length of a varying value
    int Width = 0; // the WIDTH property (declared bytes of a text); 0 for none
    QByteArray SubType; // the SUBTYPE property; empty for none
};

// Raises EDatabaseError for a type that has no packet form.
TPacketFieldType PacketFieldTypeOf(const TFieldDef& def);
// ftUnknown when the packet type is none of ours. `size` is filled with our
// field size (characters of a text).
TFieldType FieldTypeOfPacket(const TPacketFieldType& type, int& size);

// Dates are counted in days from 0001-01-01 (day 1); invalid outside 1..9999.
QDate PacketDayToDate(qint64 day);
qint64 DateToPacketDay(const QDate& date);

// Packed decimal: precision, sign (bit 7) and places (bits 0-5), 32 bytes of
// digits two a byte, the first digit in the high half. Texts are "-12.5".
QByteArray DecimalTextToBcd(const QString& text); // empty when it does not fit
QString BcdToDecimalText(const QByteArray& bcd); // empty when damaged
// Up to 15 significant digits, without an exponent: "0.1", "-1234.5678".
QString DecimalText(double value);

} // namespace vitralo
