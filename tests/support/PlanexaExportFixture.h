#pragma once
// The files a design program's export folder holds for one pair j: an
// orders file and a panes file, written as client-dataset packets.

#include "datamodel/imports/PlanexaImport.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"

#include <QString>
#include <QStringList>

#include <tuple>
#include <utility>
#include <vector>

namespace vitralo::testing {

// An orders file: rows of {Fisier, CodUnicComanda}.
inline void ScrieComenziPlanexa(const QString& folder, int j, const std::vector<std::pair<const char*, int>>& rows)
{
    TMemDataSet cds;
    cds.FieldDefs().Add("Fisier", ftWideString, 100);
    cds.FieldDefs().Add("Nume", ftWideString, 50);
    cds.FieldDefs().Add("DataLivrare", ftDateTime);
    cds.FieldDefs().Add("CodUnicComanda", ftInteger);
    cds.CreateDataSet();
    for (const auto& [fisier, cod] : rows) {
        cds.Append();
        cds.FieldByName("Fisier").SetAsString(QString::fromUtf8(fisier));
        cds.FieldByName("Nume").SetAsString("Client");
        cds.FieldByName("CodUnicComanda").SetAsInteger(cod);
        cds.Post();
    }
    cds.SaveToFile(TPreluarePlanexa::FisierExport(folder, "ComGeamOpti", j));
}

// A panes file: rows of {Fisier, Descriere, "code1,code2,code3"}, each pane
// 1000 x 500, two pieces, of an irregular shape.
inline void ScrieGeamuriPlanexa(
    const QString& folder, int j, const std::vector<std::tuple<const char*, const char*, const char*>>& rows)
{
    TMemDataSet cds;
    cds.FieldDefs().Add("Fisier", ftWideString, 100);
    cds.FieldDefs().Add("Descriere", ftWideString, 50);
    for (const char* f : {"X", "Y", "NrBuc"})
        cds.FieldDefs().Add(f, ftInteger);
    for (const char* f : {"CodGeam1", "CodGeam2", "CodGeam3"})
        cds.FieldDefs().Add(f, ftWideString, 30);
    cds.FieldDefs().Add("FormaNereg", ftBoolean);
    cds.CreateDataSet();
    for (const auto& [fisier, descriere, coduri] : rows) {
        cds.Append();
        cds.FieldByName("Fisier").SetAsString(QString::fromUtf8(fisier));
        cds.FieldByName("Descriere").SetAsString(QString::fromUtf8(descriere));
        cds.FieldByName("X").SetAsInteger(1000);
        cds.FieldByName("Y").SetAsInteger(500);
        cds.FieldByName("NrBuc").SetAsInteger(2);
        const QStringList c = QString::fromUtf8(coduri).split(',');
        for (int k = 0; k < 3; ++k)
            cds.FieldByName(QStringLiteral("CodGeam%1").arg(k + 1)).SetAsString(c.value(k));
        cds.FieldByName("FormaNereg").SetAsBoolean(true);
        cds.Post();
    }
    cds.SaveToFile(TPreluarePlanexa::FisierExport(folder, "DimGeamOpti", j));
}

// A column of a file written by ScrieTabelPlanexa.
struct TCampPlanexa {
    const char* Name;
    TFieldType Type;
    int Size = 0;
};

// A file of a pair with any columns; each row holds one value per column, in
// their order (an invalid QVariant is Null).
inline void ScrieTabelPlanexa(
    const QString& path, const std::vector<TCampPlanexa>& fields, const std::vector<QVariantList>& rows)
{
    TMemDataSet cds;
    for (const TCampPlanexa& field : fields)
        cds.FieldDefs().Add(field.Name, field.Type, field.Size);
    cds.CreateDataSet();
    for (const QVariantList& row : rows) {
        cds.Append();
        for (int i = 0; i < static_cast<int>(fields.size()); ++i)
            cds.Fields(i).SetValue(row.value(i));
        cds.Post();
    }
    cds.SaveToFile(path);
}

} // namespace vitralo::testing
