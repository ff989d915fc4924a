#include "datamodel/schema/TableDescriptions.h"

namespace vitralo {

namespace {

TColumnDescription Col(const char* name, TFieldType type, int size = 0)
{
    TColumnDescription column;
    column.Name = QLatin1String(name);
    column.Type = type;
    column.Size = size;
    return column;
}

TColumnDescription FixedLengthCol(const char* name, TFieldType type, int size)
{
    TColumnDescription column = Col(name, type, size);
    column.VariableLength = false;
    return column;
}

TColumnDescription FixedTypeCol(const char* name, TFieldType type, const char* fixedType)
{
    TColumnDescription column = Col(name, type);
    column.FixedType = QLatin1String(fixedType);
    return column;
}

TColumnDescription SpacedCol(const char* name, TFieldType type, int size)
{
    TColumnDescription column = Col(name, type, size);
    column.Separator = QStringLiteral(", ");
    return column;
}

std::vector<TColumnDescription> OrderColumns(TFieldType idType)
{
    return {Col("ID", idType), Col("Vanzator", ftWideString, 20), Col("CodClient", ftInteger),
        Col("Nume", ftWideString, 30), Col("NrOferta", ftInteger), Col("Fisier", ftWideString, 200),
        Col("DataCreare", ftDate), Col("DataLivrare", ftDate), Col("DataIncepere", ftDate),
        Col("DataTerminare", ftDate), Col("CodIntern", ftWideString, 70), Col("CodUnicOferta", ftInteger),
        Col("CodUnicComanda", ftInteger), Col("CodCicluProd", ftInteger)};
}

std::vector<TColumnDescription> PaneColumns(bool withToCut)
{
    std::vector<TColumnDescription> columns = {Col("ID", ftAutoInc), Col("IDCom", ftLargeint),
        Col("Fisier", ftWideString, 200), Col("Descriere", ftWideString, 20), Col("Descriere2", ftWideString, 20),
        Col("X", ftInteger), Col("Y", ftInteger), Col("NrBuc", ftInteger)};
    for (int layer = 1; layer <= 3; ++layer) {
        const QByteArray k = QByteArray::number(layer);
        columns.push_back(Col(QByteArray("CodGeam" + k).constData(), ftWideString, 30));
        if (withToCut)
            columns.push_back(Col(QByteArray("DeTaiat" + k).constData(), ftInteger));
        columns.push_back(Col(QByteArray("Taiat" + k).constData(), ftInteger));
    }
    const std::vector<TColumnDescription> tail = {Col("CodDist1", ftWideString, 30), Col("CodDist2", ftWideString, 30),
        Col("DenTermopan", ftWideString, 70), Col("ObsOchi", ftWideString, 100), Col("FormaNereg", ftString, 1),
        Col("Sprosuri", ftString, 1), Col("InCercevea", ftString, 1), Col("SupPtPret", ftFloat), Col("Pret", ftFloat),
        Col("Valuta", ftWideString, 5), Col("CodUnicElement_Fereastra", ftInteger), Col("NrUmplutura", ftInteger)};
    columns.insert(columns.end(), tail.begin(), tail.end());
    return columns;
}

TTableDescription Table(
    const char* name, std::vector<TColumnDescription> columns, QStringList key, const char* index = "")
{
    TTableDescription table;
    table.Name = QLatin1String(name);
    table.Columns = std::move(columns);
    table.Key = std::move(key);
    table.IndexColumn = QLatin1String(index);
    return table;
}

std::vector<TTableDescription> MakeTables()
{
    const QStringList id = {QStringLiteral("ID")};
    std::vector<TTableDescription> tables;
    tables.push_back(Table("ComNeexec", OrderColumns(ftAutoInc), id, "Fisier"));
    tables.push_back(Table("DimNeexec", PaneColumns(true), id, "IDCom"));
    tables.push_back(Table("ComPreluate",
        {Col("ID", ftLargeint), Col("Fisier", ftWideString, 200), Col("Data", ftDateTime)}, {}, "Fisier"));
    tables.push_back(Table("umpluturi",
        {Col("Cod_Mag", ftWideString, 30), Col("Denumire", ftWideString, 70), Col("Tip_Profil", ftWideString, 20),
            Col("UM", ftWideString, 10), Col("Consum", ftWideString, 3), Col("Pret", ftFloat),
            Col("ProcentRABAT", ftFloat), Col("ProcentVAMA", ftFloat), Col("ProcentALTETAXE", ftFloat),
            Col("ProcentPIERDERE", ftFloat), Col("Valuta", ftWideString, 3), Col("CategorieConsum", ftWideString, 30),
            Col("Functii", ftWideMemo, 10000), Col("Grosime", ftFloat)},
        {QStringLiteral("Cod_Mag")}));
    tables.push_back(Table("Termopane",
        {Col("Denumire", ftWideString, 200), Col("Pret", ftFloat), Col("Valuta", ftWideString, 3),
            Col("AdausProcentFormaNereg", ftFloat), Col("AdausFixFormaNereg", ftFloat), Col("SuprafataMinima", ftFloat),
            Col("CodGeam1", ftWideString, 30), Col("CodGeam2", ftWideString, 30), Col("CodGeam3", ftWideString, 30),
            Col("CodDist1", ftWideString, 30), Col("CodDist2", ftWideString, 30)},
        {QStringLiteral("Denumire")}));
    tables.push_back(
        Table("Valuta", {Col("Denumire", ftWideString, 3), Col("Valoare", ftFloat), Col("Ordine", ftInteger)},
            {QStringLiteral("Denumire")}));
    tables.push_back(Table("SetariOptiGeam",
        {Col("Cod", ftWideString, 30), Col("Denumire", ftWideString, 70), Col("SupPierdCapeti", ftInteger),
            Col("AruncaXsauY", ftInteger), Col("AruncaXsiY", ftInteger), Col("LatMinTaiere", ftInteger),
            Col("GrosimeDisc", ftFloat), Col("Rotire", ftString, 1), Col("SlefuireLowE", ftString, 1),
            Col("DirPrimaTaietura", ftInteger), Col("RefolosireResturi", ftInteger)},
        {QStringLiteral("Cod")}));
    tables.push_back(Table("StocGeam",
        {Col("ID", ftAutoInc), Col("Cod", ftWideString, 30), Col("CodRest", ftInteger), Col("X", ftInteger),
            Col("Y", ftInteger), Col("VechimeRest", ftInteger), Col("Denumire", ftWideString, 70),
            Col("NrBuc", ftInteger), Col("Coala", ftString, 1), Col("Exclus", ftString, 1), Col("XplusY", ftInteger),
            Col("XoriY", ftInteger)},
        id, "Cod"));
    tables.push_back(Table("Optimizari",
        {Col("ID", ftAutoInc), Col("NrOpti", ftInteger), Col("Data", ftDate), SpacedCol("CodGeam", ftWideString, 20),
            SpacedCol("DenumireGeam", ftWideString, 70), SpacedCol("Comenzi", ftWideString, 1000),
            FixedLengthCol("Opti", ftBlob, 1000000)},
        id));
    tables.push_back(Table("ComExec", OrderColumns(ftLargeint), id, "Fisier"));
    tables.push_back(Table("DimExec", PaneColumns(false), id, "IDCom"));
    TTableDescription settings = Table("Setari",
        {Col("Categorie", ftWideString, 100), Col("Denumire", ftWideString, 100),
            FixedLengthCol("ValAnsiStr", ftString, 10000), FixedLengthCol("ValStr", ftWideString, 10000),
            FixedTypeCol("ValInt", ftInteger, "INTEGER"), FixedTypeCol("ValFloat", ftFloat, "DECIMAL(10,6)"),
            FixedLengthCol("ValBool", ftString, 1), FixedLengthCol("ValBlob", ftBlob, 10000)},
        {QStringLiteral("Categorie"), QStringLiteral("Denumire")});
    settings.AlwaysCreatesTable = true;
    tables.push_back(settings);
    tables.push_back(Table("Utilizatori",
        {Col("UserName", ftWideString, 70), Col("NumeIntreg", ftWideString, 100), Col("Password", ftString, 64),
            Col("EditareUtilizatori", ftString, 1), Col("EditareDate", ftString, 1), Col("Optimizare", ftString, 1)},
        {QStringLiteral("UserName")}));
    return tables;
}

} // namespace

const TColumnDescription* TTableDescription::FindColumn(const QString& name) const
{
    for (const TColumnDescription& column : Columns)
        if (column.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

bool TTableDescription::KeyIsAutoIncrement() const
{
    if (Key.size() != 1)
        return false;
    const TColumnDescription* column = FindColumn(Key.first());
    return column && column->Type == ftAutoInc;
}

const std::vector<TTableDescription>& DatabaseTables()
{
    static const std::vector<TTableDescription> tables = MakeTables();
    return tables;
}

const TTableDescription* FindTableDescription(const QString& name)
{
    for (const TTableDescription& table : DatabaseTables())
        if (table.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

} // namespace vitralo
