#pragma once
// Little-endian primitives of the optimisation stream: 32-bit integers,
// IEEE doubles, single bytes and texts stored as a byte count followed by
// their bytes in the ANSI code page.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vitralo::optistream {

// Appends the primitives to a byte array.
class TStreamWriter {
public:
    explicit TStreamWriter(QByteArray& AOut) : FOut(AOut) { }

    void Int(std::int32_t AValue);
    void Double(double AValue);
    void Byte(std::uint8_t AValue);
    void Bool(bool AValue) { Byte(AValue ? 1 : 0); }
    void Text(const QString& AValue);

private:
    QByteArray& FOut;
};

// Reads the primitives from a byte array, checking every size against the
// bytes left; anything past the end raises the damaged-record error.
class TStreamReader {
public:
    explicit TStreamReader(const QByteArray& AData) : FData(AData) { }

    std::int32_t Int();
    double Double();
    std::uint8_t Byte();
    // A Boolean stored as 0 or 1; any other value is damage.
    bool Bool(const char* AWhat);
    QString Text();
    // A count of items that take at least AMinBytes each: negative counts and
    // counts the bytes left cannot hold are damage.
    int Count(const char* AWhat, int AMinBytes);

    qsizetype Position() const { return FPos; }
    qsizetype Left() const { return FData.size() - FPos; }

    [[noreturn]] void Fail(const QString& AReason) const;

private:
    const char* Take(qsizetype ASize);

    const QByteArray& FData;
    qsizetype FPos = 0;
};

} // namespace vitralo::optistream
