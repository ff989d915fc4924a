#pragma once
// Order files (*.vlr) built byte by byte for tests.

#include "platform/codepage/CodePage.h"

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

} // namespace vitralo::testing
