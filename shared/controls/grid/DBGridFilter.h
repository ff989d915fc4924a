#pragma once

#include "shared/controls/filter/FilterTexts.h"

#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace vitralo {

class TDataSet;
class TDateBox;
class TKVCheckListBox;
class TKVDBGrid;

class TDBGridFilter;
using TInainteDeFiltare = std::function<void(TDBGridFilter& sender, const QString& filtru, const QString& filtruCuParam,
    const QVariantList& param, bool& swFiltreazaCDS)>;
using TDupaFiltare = std::function<void(
    TDBGridFilter& sender, const QString& filtru, const QString& filtruCuParam, const QVariantList& param)>;
using TOrderDataSet = std::function<void(TDBGridFilter& sender, TDataSet& dataSet, const QString& indexFields)>;

// A dataset in a grid with a row of filter editors above its columns: two
// editors (from, to) under integer, BCD and date columns, a condition button
// above the editor of text columns, one editor under the others. Around it: a
// menu (cancel the filter, choose columns, find the next duplicate), sorting
// by clicking titles (Ctrl adds a column), a free filter line and a
// record-limit warning. The editors' contents become the dataset's filter
// (FilterTexts.h); a filter the dataset refuses leaves the old one in force.
class TDBGridFilter : public QWidget {
    Q_OBJECT
public:
    explicit TDBGridFilter(QWidget* parent = nullptr);
    ~TDBGridFilter() override;

    TKVDBGrid* DBGrid() const { return FDBGrid; }
    TDataSet* CDS() const { return Fcds; }
    void SetCDS(TDataSet* dataSet);

    bool Active() const;
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Open2(bool withColumnsRebuild);
    void Close() { SetActive(false); }

    bool SetariRefacute() const;
    void SetSetariRefacute(bool value);
    bool OpenWithColumnsRebuild = true;
    bool DeleteColumnNames = false;
    bool OnlySimpleFilter() const { return FOnlySimpleFilter; }
    void SetOnlySimpleFilter(bool value);
    bool FiltruAvansat() const { return FFiltruAvansat; }
    void SetFiltruAvansat(bool value);
    bool FilterVisible() const { return FFilterVisible; }
    void SetFilterVisible(bool visible);
    // A toggle button that shows the filter row while down, and is down
    // while the row shows, whoever shows it (a restored layout too).
    void BindFilterVisibleButton(QAbstractButton& button);
    bool InstantFilter() const { return FInstantFilter; }
    void SetInstantFilter(bool value);

    QString IndexFieldNames() const;
    void SetIndexFieldNames(const QString& names);
    QString IndexName() const;
    void SetIndexName(const QString& name);
    void OrderBy(const QString& colName);

    // Sort marker drawn on sorted column titles; none when null.
    QPixmap ImageListOrd;
    QString ButtonFilterText() const;
    void SetButtonFilterText(const QString& text);
    QString ArticoleMaxText() const;
    void SetArticoleMaxText(const QString& text);
    int NrArticoleMax() const;
    void SetNrArticoleMax(int value);
    QPushButton* ButtonFiltreaza() const { return FButtonFiltreaza; }
    QLineEdit* ArticoleMax() const { return FArticoleMax; }
    QLineEdit* EditFiltruAvansat() const { return FEditFiltruAvansat; }
    QWidget* PanelFiltru() const { return FPanelFiltru; }
    QWidget* ArticoleMaxPanel() const { return FArticoleMaxPanel; }
    QMenu* PopupMenu() const { return FPopupMenu; }

    const QString& FiltruSuplimentar() const { return FFiltruSuplimentar; }
    const QString& FiltruSuplimentar2() const { return FFiltruSuplimentar2; }
    void SetFiltruSuplimentar(const QString& filter);
    void SetFiltruSuplimentar2(const QString& filter);
    void SeteazaFiltreSuplimentare(const QString& filtru1, const QString& filtru2);

    bool FiltrareLocalaPeCDS = true;
    bool FiltrareFormatSQL = false;
    QString TableSQLAlias;
    QString TipServerSQL;

    TInainteDeFiltare InainteDeFiltrare;
    TDupaFiltare DupaFiltrare;
    std::function<void()> DupaSchimbareArticoleMax;
    TOrderDataSet OnOrderDataSet;
    std::function<void(int column, int row)> ExtDBGridCellClick;
    std::function<void()> ExtDBGridDblClick;
    std::function<void(int column, int fromVisual, int toVisual)> ExtDBGridColumnMoved;

    // The texts of the last filter built.
    const QString& FiltruLoc() const { return FFiltruLoc; }
    const QString& FiltruLocCuParam() const { return FFiltruLocCuParam; }
    const QVariantList& ParamFiltruLoc() const { return FParamFiltruLoc; }

    void AplicaFiltru();
    void SeteazaCDS();
    void AnuleazaFiltru();
    void SeteazaData(int luna, int an, const QString& fieldName);
    void DeseteazaData(const QString& fieldName);
    bool FocusPePrimaCasuteDeFiltru();
    void Focus_edtCondJ(const QString& fieldName);
    void VerificaArticoleMax();
    void EnableEditing();
    void DisableEditing(bool showRowSelection);
    void DisableEditingWithInstantFilter(bool allowCopy);
    void HideColumn(const QString& colName);
    QString GetUserHidenColumns() const;
    void SetUserHidenColumns(const QString& list);
    void FindNextDuplicate();
    void ShowColumnChooser();
    QWidget* ColumnChooser() const { return FFLPanel; }
    TKVCheckListBox* ColumnChooserList() const { return FFLList; }
    QLineEdit* ColumnChooserFilter() const { return FFLFilter; }
    void ColumnChooserOK();
    void ColumnChooserCancel();

    // The editors of a column (by model column index); nullptr when none.
    QWidget* UpperEditor(int column) const;
    QWidget* LowerEditor(int column) const;
    QToolButton* ConditionButton(int column) const;
    // Sort request of a click on a column title; `ctrl` as if Ctrl were held.
    void GridTitleClick(int column, bool ctrl);
    // Places the editors under the titles now (otherwise done when the grid moves).
    void PlaceFilterEditors();

signals:
    void FilterVisibleChanged(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void BuildFilterRow();
    // Shows or hides the row without telling anyone (while the grid opens).
    void ShowFilterRow(bool visible);
    void BuildColumnChooser();
    void BuildEditors(bool keep);
    QWidget* MakeEditor(int column, bool upper, TFieldType type, QWidget* existing);
    // The width a column's filter editors need to be read: a condition
    // button's default caption, a date editor's date; 0 for a plain edit.
    int FilterEditorsWidth(int column) const;
    void SyncColumnsVisible();
    // The filter row's editors, column by column as shown, come just before
    // the grid in the window's Tab order (hidden ones are passed over).
    void OrderEditorsForTab();
    void SchedulePlacement();
    // The room between the row's buttons, over the titles; the grid's last
    // columns scroll out from under the buttons.
    void PlaceEditorsRoom();
    // Scrolls the grid so that an editor of the row lies wholly in sight.
    void BringIntoSight(const QWidget& control);
    // A date box of the row whose text is no date; nullptr when none.
    TDateBox* RefusedDateBox() const;
    void DrawTitleCell(QPainter& painter, const QRect& rect, int column);
    void CycleConditionType(QToolButton* button);
    void ClearEditors();
    void UpdateFilterPanelHeight();
    void ApplyLocalFilterText();
    void FillColumnChooserList();
    void ChooserItemChanged();
    void FreeLineEnter();
    void LayoutChildren();
    QVariant EditorValue(const QWidget* editor) const;
    int ColumnIndexOfEditor(const QObject* editor, int& kind) const;
    void ClickFilterButton();
    // The two date editors of a field of the open dataset; false when it has none.
    bool DateEditors(const QString& fieldName, TDateBox*& upper, TDateBox*& lower) const;

    TKVDBGrid* FDBGrid = nullptr;
    TDataSet* Fcds = nullptr;
    QWidget* FPanelFiltru = nullptr;
    QToolButton* FButtonMenu = nullptr;
    QWidget* FEditorsRoom = nullptr;
    QMenu* FPopupMenu = nullptr;
    QPushButton* FButtonFiltreaza = nullptr;
    QLineEdit* FEditFiltruAvansat = nullptr;
    QWidget* FArticoleMaxPanel = nullptr;
    QLabel* FArticoleMaxLabel = nullptr;
    QLineEdit* FArticoleMax = nullptr;

    std::vector<QPointer<QWidget>> FedtCondS, FedtCondJ;
    std::vector<QToolButton*> FtipCond;
    QMap<QString, int> FFieldNCond;

    QString FFiltruLoc, FFiltruLocCuParam;
    QVariantList FParamFiltruLoc;
    QString FFiltruSuplimentar, FFiltruSuplimentar2;
    QString FButtonFilterText;

    bool FActive = false;
    bool FFilterVisible = true;
    bool FFiltruAvansat = false;
    bool FOnlySimpleFilter = false;
    bool FInstantFilter = false;
    bool FswSeAnuleazaFiltrul = false;
    bool FColumnJustMoved = false;
    bool FSetariRefacute = false;
    bool FPlacementPending = false;
    bool FKeepFocusInSight = false;
    bool swCtrl = false;

    QWidget* FFLPanel = nullptr;
    QPushButton* FFLButtonOK = nullptr;
    QPushButton* FFLButtonCancel = nullptr;
    QCheckBox* FFLCheckBoxAll = nullptr;
    QLineEdit* FFLFilter = nullptr;
    TKVCheckListBox* FFLList = nullptr;
    QStringList FHidenColumns;
    QMap<QString, bool> FColumnsVisible;
    bool FFillingChooser = false;
};

} // namespace vitralo
