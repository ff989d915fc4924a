#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace vitralo {

// A line cursor over DXF text. Lines are compared trimmed of characters up to
// code 32; outside the text the current line reads as empty.
class TPXDXFStringList {
public:
    explicit TPXDXFStringList(QString AText);

    int Count() const { return static_cast<int>(FLinii.size()); }
    int Position = 0;

    QStringView Line(int AIndex) const;

    // Moves forward to the first line equal to AText1; otherwise to the line count.
    bool LocateNext(QStringView AText1);
    // Moves forward to a line equal to AText1 followed by one equal to AText2;
    // otherwise to the last line.
    bool LocateNext(QStringView AText1, QStringView AText2);
    bool IsSelectedLine(QStringView AText1, QStringView AText2) const;
    QStringView SelectedLine() const;
    int ReadLnAsInteger();
    double ReadLnAsFloat();
    QString ReadLnAsString();
    void Step(int AStep);

private:
    struct Interval {
        uint32_t inceput;
        uint32_t lungime;
    };
    QString FText;
    std::vector<Interval> FLinii;
};

} // namespace vitralo
