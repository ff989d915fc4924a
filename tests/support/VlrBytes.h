#pragma once
// Order files (*.vlr) built byte by byte for tests.

#include "CdsFixture.h"
#include "platform/codepage/CodePage.h"
#include "platform/dataset/MemDataSet.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace vitralo::testing {

// Builds an order file byte by byte.
class TVLRBytes {
public:
    explicit TVLRBytes(bool wide) : FWide(wide) { }

    TVLRBytes& Count(qint32 count)
    {
        char bytes[4];
        qToLittleEndian(count, bytes);
        FData.append(bytes, 4);
        return *this;
    }
    TVLRBytes& Text(const QString& text)
    {
        Count(static_cast<qint32>(text.size()));
        if (!FWide) {
            FData.append(ToAnsi(text));
        } else {
            for (QChar c : text) {
                char bytes[2];
                qToLittleEndian(c.unicode(), bytes);
                FData.append(bytes, 2);
            }
        }
        return *this;
    }
    TVLRBytes& Date(double value)
    {
        char bytes[8];
        std::memcpy(bytes, &value, 8);
        FData.append(bytes, 8);
        return *this;
    }
    TVLRBytes& Raw(const QByteArray& bytes)
    {
        FData.append(bytes);
        return *this;
    }
    const QByteArray& Data() const { return FData; }

private:
    bool FWide;
    QByteArray FData;
};

// A whole order file in UTF-16 with two pieces (P1 1000 x 500 x 4, P2 800 x
// 600 x 2), of glass type "4-16-4", to be delivered on day 45000.
inline QByteArray ComandaExternaVLR(const QString& creator, const QString& order, const QString& remark = {})
{
    TMemDataSet pieces;
    testing::FillFromDescription(pieces,
        "field Descriere String 20\n"
        "field X Integer\n"
        "field Y Integer\n"
        "field NrBuc Integer\n"
        "row P1 | 1000 | 500 | 4\n"
        "row P2 | 800 | 600 | 2\n");
    return TVLRBytes(true)
        .Text("VitraloRecords 01")
        .Text(creator)
        .Text(order)
        .Text("4-16-4")
        .Date(45000)
        .Text(remark)
        .Raw(pieces.SaveToBytes())
        .Data();
}

} // namespace vitralo::testing
