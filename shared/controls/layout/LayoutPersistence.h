#pragma once

#include <QString>

class QTableWidget;
class QWidget;

namespace vitralo {

class TDBGrid;
class TDBGridFilter;

// Grid columns (order, fields, widths) in an ini section; the grid's object
// name prefixes every key. Nothing happens while CaleIniProgram is empty.
void SalveazaSetariDbGridImplicit(TDBGrid& grid);
void SalveazaSetariDbGridFisier(TDBGrid& grid, const QString& section, const QString& iniFile);
void SalveazaSetariDbGrid(
    TDBGrid& grid, const QString& section, const QString& iniFile, bool saveHeight, bool saveWidth);
void RefaceSetariDbGridImplicit(TDBGrid& grid);
void RefaceSetariDbGridFisier(TDBGrid& grid, const QString& section, const QString& iniFile);
void RefaceSetariDbGrid(
    TDBGrid& grid, const QString& section, const QString& iniFile, bool rebuild, bool height, bool width);
// The width a column needs for its title and its widest value (of the first
// rows), within a reasonable bound: what a column gets while no layout is stored.
int LatimeDupaCuprins(const TDBGrid& grid, int column);
// Field captions through the caption hook; nothing without one.
void TraduceTitluriColoane(TDBGrid& grid);

// A filter grid's columns, sort order, user-hidden columns and filter row.
// Empty section: the filter grid's name; empty file: the program ini.
void SalveazaSetariDBGridFilter(TDBGridFilter& grid, const QString& section = {}, const QString& iniFile = {});
void RefaceSetariDBGridFilter(TDBGridFilter& grid, const QString& section = {}, const QString& iniFile = {});

// Column widths of a plain table, in the section named after its parent.
void SalveazaLatimiStringGrid(QTableWidget& grid);
void RefaceLatimiStringGrid(QTableWidget& grid);

// Window position, size and state.
void SalveazaSetariFormImplicit(QWidget& window);
void SalveazaSetariFormFisier(QWidget& window, const QString& section, const QString& iniFile);
void RefaceSetariFormImplicit(QWidget& window);
void RefaceSetariFormFisier(QWidget& window, const QString& section, const QString& iniFile);

// Hides every column whose field is named in the list (split at ',' and ';', parts kept as they are).
void AscundeColoane(TDBGrid& grid, const QString& list);
// Marks the current row selected (again).
void ReselecteazaRandCurent(TDBGrid& grid);

} // namespace vitralo
