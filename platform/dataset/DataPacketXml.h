#pragma once
// The two readers of the XML form. ReadXmlDataPacket (DataPacket.h) tries the
// plain one first and hands whatever it does not take to the general one.
#include "platform/dataset/ClientDataSetFormat.h"

#include <QByteArray>

#include <optional>

namespace vitralo {

// Reads, on the bytes as they lie, the subset of XML that packets are written
// in: UTF-8, an optional declaration, elements, attributes with the five
// predefined entities and character references, blanks between elements.
// Gives nothing for anything else (another encoding, comments, a document
// type, text, namespaces, damage of any kind), which the general reader then
// reads or refuses. A packet it gives is the one the general reader gives.
// Raises EDatabaseError only when the load would exceed its memory budget, or
// for an element of more attributes than a packet has fields.
std::optional<TDataPacket> ReadPlainXmlDataPacket(const QByteArray& data);

// Reads any XML document through the platform's stream reader; raises
// EDatabaseError ("Client-dataset data is damaged: ... (at line N)").
TDataPacket ReadGeneralXmlDataPacket(const QByteArray& data);

} // namespace vitralo
