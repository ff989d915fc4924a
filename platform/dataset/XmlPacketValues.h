#pragma once
// What both readers of the XML form share: the columns a FIELD element
// describes, the numbers of the change log and of a row's state, the values of
// a row's attributes, the packet the rows make.
#include "platform/dataset/ClientDataSetFormat.h"
#include "platform/dataset/DataPacketChanges.h"
#include "platform/dataset/LoadBudget.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <string_view>
#include <vector>

namespace vitralo {

// Datasets nested in a field, and elements in elements, deeper than these
// make the data damaged: nothing a program writes comes near them.
constexpr int maxXmlNesting = 16;
constexpr int maxXmlElementDepth = 256;
// A row holds an attribute per field, and a packet at most 65535 fields.
constexpr qsizetype maxXmlAttributes = 65536;
// The general reader decodes its data a piece of this size at a time.
constexpr qsizetype xmlDecodedPiece = 65536;

struct TXmlColumn {
    QString Name;
    TFieldType Type = ftUnknown; // ftUnknown for a nested dataset, read and left out
    int Size = 0;
    bool Required = false;
};

bool IsXmlTrue(QStringView text);

// "Client-dataset data is damaged: an element of more than ... attributes (at line N)"
QString XmlTooManyAttributes(qint64 line);

// Fills the type and size of a column from its FIELD attributes; false when
// the type is none we read or the width is no number.
bool SetXmlColumnType(TXmlColumn& column, const QString& type, const QString& subType, const QString& widthText);

// Appends the numbers of a CHANGE_LOG text; false, with the first text that
// is no number in `bad`, when one is not.
bool AppendXmlChangeLog(const QString& text, std::vector<quint32>& log, QString& bad);

// The RowState of a row (0 when empty); false when it is no number.
bool XmlRowStatus(QStringView text, quint8& status);

// The value of a field from its attribute text, the budget taken for texts
// and bytes; invalid when the text is no value of the field.
QVariant XmlFieldValue(const TXmlColumn& column, QStringView text, TLoadBudget& budget);
// The same for a text of ASCII characters without references, read without
// making a QString first.
QVariant XmlFieldValue(const TXmlColumn& column, std::string_view ascii, TLoadBudget& budget);

// The packet of the columns read (nested ones left out), the rows and the
// change log. Raises EDatabaseError from the field definitions as they raise
// it (a duplicate name) and for a damaged change log.
TFieldDefs XmlFieldDefs(const std::vector<TXmlColumn>& columns);
std::vector<std::vector<QVariant>> XmlRecords(TPacketRows rows, const std::vector<quint32>& log, int fieldCount);

} // namespace vitralo
