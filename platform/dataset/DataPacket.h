#pragma once

#include "platform/dataset/ClientDataSetFormat.h"

#include <QByteArray>
#include <QtGlobal>

namespace vitralo {

// The data packet of the original platform's client datasets, as its programs
// write them (docs/client-dataset-format.md). Binary form, little-endian:
//
//   header   signature 96 19 E0 BD; i32 packet version (1); i32 engine version
//            (18); u16 field count; i32 record count; i32 (3); u16 header size
//   fields   per field: u8 name length, name (8-bit); u16 size; u16 type;
//            u16 attributes; u16 property count, properties. A nested dataset
//            field is followed by its own `size` field descriptors.
//   dataset  u16 property count, properties
//   records  per record: u8 status; 2 bits per field (4 a byte, lowest first):
//            0 value, 1 Null, 2 unchanged from the original version; then the
//            values present: `size` bytes for fixed types, a `size`-byte length
//            and the bytes for varying ones.
//   property u8 name length, name; u16 data size; u16 type; data.
namespace packet {

constexpr char Signature[4] = {'\x96', '\x19', '\xE0', '\xBD'};
constexpr qint32 PacketVersion = 1;
constexpr qint32 EngineVersion = 18;
constexpr qint32 PacketKind = 3;
constexpr int HeaderSize = 24;

// Base types (the low six bits of a type word).
enum TBaseType : quint16 {
    btInt = 1,
    btUInt = 2,
    btBool = 3,
    btFloat = 4,
    btBcd = 5,
    btDate = 6,
    btTime = 7,
    btTimeStamp = 8,
    btZString = 9, // 8-bit text in the ANSI code page
    btUnicode = 10, // UTF-16LE text
    btBytes = 11,
    btAdt = 12,
    btArray = 13,
    btNested = 14,
    btRef = 15,
};
constexpr quint16 BaseTypeMask = 0x3F;
constexpr quint16 Varying = 0x40; // a length of `size` bytes precedes the value
constexpr quint16 ArrayOf = 0x80; // a property holding several values of the base type

// Field attributes.
constexpr quint16 AttrHidden = 1;
constexpr quint16 AttrReadOnly = 2;
constexpr quint16 AttrRequired = 4;
constexpr quint16 AttrLink = 8;

// Record status bits.
constexpr quint8 StatusOriginal = 1; // the version before a change
constexpr quint8 StatusDeleted = 2;
constexpr quint8 StatusInserted = 4;
constexpr quint8 StatusModified = 8;

// Field value states (2 bits a field).
constexpr quint8 ValuePresent = 0;
constexpr quint8 ValueNull = 1;
constexpr quint8 ValueUnchanged = 2;

constexpr int BcdSize = 34; // precision, sign and places, 32 bytes of digits

// Change log triples: record, its original version (both from 1, 0 none), status.
constexpr char ChangeLogProperty[] = "CHANGE_LOG";
// Our named indexes, which the original's programs make when they open a table:
// per index name, fields, descending fields, case-insensitive fields, options
// and grouping level, separated by 1F; indexes separated by 1E; UTF-8.
constexpr char IndexesProperty[] = "VITRALO_INDEXES";

} // namespace packet

bool IsBinaryDataPacket(const QByteArray& start);
// Starts with '<' after an optional byte-order mark and blanks.
bool IsXmlDataPacket(const QByteArray& start);

TDataPacket ReadBinaryDataPacket(const QByteArray& data);
TDataPacket ReadXmlDataPacket(const QByteArray& data);
QByteArray WriteBinaryDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record);
void WriteBinaryDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record, const TPacketSink& sink);

} // namespace vitralo
