#include "updater/UpdateInfo.h"

#include "platform/dataset/MemDataSet.h"

namespace vitralo {

TUpdateInfo CitesteUpdateInfo(const QByteArray& packet)
{
    TMemDataSet cds("cds");
    cds.LoadFromBytes(packet);
    TUpdateInfo info;
    info.Release = cds.FieldByName("Release").AsInteger();
    info.CaleUpdate = cds.FieldByName("CaleUpdate").AsString();
    info.FisierIstoric = cds.FieldByName("FisierIstoric").AsString();
    info.Fisier = cds.FieldByName("Fisier").AsString();
    info.CRC_Fisier = cds.FieldByName("CRC_Fisier").AsInteger();
    return info;
}

QByteArray ScrieUpdateInfo(const TUpdateInfo& info)
{
    TMemDataSet cds("cds");
    cds.FieldDefs().Add("Release", ftInteger);
    cds.FieldDefs().Add("CaleUpdate", ftString, 255);
    cds.FieldDefs().Add("FisierIstoric", ftString, 255);
    cds.FieldDefs().Add("Fisier", ftString, 255);
    cds.FieldDefs().Add("CRC_Fisier", ftInteger);
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName("Release").SetAsInteger(info.Release);
    cds.FieldByName("CaleUpdate").SetAsString(info.CaleUpdate);
    cds.FieldByName("FisierIstoric").SetAsString(info.FisierIstoric);
    cds.FieldByName("Fisier").SetAsString(info.Fisier);
    cds.FieldByName("CRC_Fisier").SetAsInteger(info.CRC_Fisier);
    cds.Post();
    return cds.SaveToBytes();
}

} // namespace vitralo
