#include "shared/controls/layout/LayoutKeys.h"

#include "platform/dataset/Field.h"
#include "platform/ini/MemIniFile.h"

#include <algorithm>

namespace vitralo {

QString CaleIniProgram;
QString NumeIniProgram;

QString ProgramIniFile() { return CaleIniProgram + NumeIniProgram + QStringLiteral(".ini"); }

QString GridIniFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return ProgramIniFile();
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return fileName;
    return CaleIniProgram + fileName;
}

namespace {
QString ColumnKey(const QString& grid, int i, const char* what)
{
    return grid + QStringLiteral("Column") + QString::number(i) + QLatin1String(what);
}
} // namespace

std::vector<TColPtSalvare> ReadSavedColumns(const TMemIniFile& ini, const QString& section, const QString& grid)
{
    std::vector<TColPtSalvare> columns;
    for (int i = 0;; ++i) {
        const QString name = ini.ReadString(section, ColumnKey(grid, i, "FieldName"), QString());
        if (name.isEmpty())
            break;
        columns.push_back({name, ini.ReadInteger(section, ColumnKey(grid, i, "Width"), 50)});
    }
    return columns;
}

void WriteColumns(
    TMemIniFile& ini, const QString& section, const QString& grid, const std::vector<TColPtSalvare>& columns)
{
    for (size_t k = 0; k < columns.size(); ++k) {
        ini.WriteString(section, ColumnKey(grid, static_cast<int>(k), "FieldName"), columns[k].Name);
        ini.WriteInteger(section, ColumnKey(grid, static_cast<int>(k), "Width"), columns[k].Width);
    }
}

std::vector<TColPtSalvare> MergeSavedColumns(
    const std::vector<TColPtSalvare>& saved, std::vector<TColPtSalvare> current)
{
    std::vector<QString> shown;
    for (const TColPtSalvare& c : current)
        shown.push_back(c.Name);
    for (size_t k = 0; k < saved.size(); ++k) {
        if (std::find(shown.begin(), shown.end(), saved[k].Name) != shown.end())
            continue;
        if (current.size() < k)
            current.push_back(saved[k]);
        else
            current.insert(current.begin() + static_cast<std::ptrdiff_t>(k), saved[k]);
    }
    return current;
}

int LatimeImplicitaColoana(const TField* field, int clientWidth)
{
    int w = 70;
    if (field) {
        w = 7 * std::max<int>(field->Size(), static_cast<int>(field->FieldName().size()));
        const TFieldType type = field->DataType();
        if (type == ftInteger || type == ftFloat || type == ftBCD)
            w = std::max(w, 50);
    }
    return std::max(5, std::min({w, clientWidth / 3, 300, clientWidth - 30}));
}

void WriteWindowPlacement(TMemIniFile& ini, const QString& section, const QString& window,
    const TWindowPlacement& placement, bool dialogBorder)
{
    ini.WriteInteger(section, window + QStringLiteral("Top"), placement.Top);
    ini.WriteInteger(section, window + QStringLiteral("Left"), placement.Left);
    if (dialogBorder)
        return;
    ini.WriteInteger(section, window + QStringLiteral("Width"), placement.Width);
    ini.WriteInteger(section, window + QStringLiteral("Height"), placement.Height);
    ini.WriteInteger(section, window + QStringLiteral("WindowState"), placement.State);
}

TWindowPlacement ReadWindowPlacement(const TMemIniFile& ini, const QString& section, const QString& window,
    const TWindowPlacement& current, QSize screen, QSize desktop, bool dialogBorder)
{
    TWindowPlacement p = current;
    p.State = -1;
    p.Top = ini.ReadInteger(section, window + QStringLiteral("Top"), (screen.height() - current.Height) / 2);
    p.Left = ini.ReadInteger(section, window + QStringLiteral("Left"), (screen.width() - current.Width) / 2);
    if (!dialogBorder) {
        p.Width = ini.ReadInteger(section, window + QStringLiteral("Width"), current.Width);
        p.Height = ini.ReadInteger(section, window + QStringLiteral("Height"), current.Height);
        p.State = ini.ReadInteger(section, window + QStringLiteral("WindowState"), -1);
        // A window never comes back minimised.
        if (p.State == 1)
            p.State = 2;
    }
    if (p.State != 2) {
        if (p.Left > desktop.width() - 20 || p.Left < -20)
            p.Left = (screen.width() - p.Width) / 2;
        if (p.Top > desktop.height() - 20 || p.Top < -20)
            p.Top = (screen.height() - p.Height) / 2;
    }
    return p;
}

} // namespace vitralo
