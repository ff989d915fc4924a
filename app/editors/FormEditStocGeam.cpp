#include "app/editors/FormEditStocGeam.h"

#include "app/editors/EditorRules.h"
#include "app/editors/FormEditareLista.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/UserPrompt.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/layout/LayoutPersistence.h"
#include "shared/data/DataSetUtils.h"
#include "shared/exchange/DataSet2Excel.h"
#include "shared/product/DataFolders.h"
#include "shared/product/MessageTable.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace vitralo {

namespace {

const QString PanelSection = QStringLiteral("FormEditStocGeam");
const QString PanelKey = QStringLiteral("Panel3");

QString PlanexaIni() { return DataRoot5() + QStringLiteral("Planexa.Ini"); }

} // namespace

TFormEditStocGeam::TFormEditStocGeam(TDateGeamSQL& data, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent), FData(data), FPrompt(prompt)
{
    setObjectName(QStringLiteral("FormEditStocGeam"));
    setWindowTitle(QStringLiteral("Stoc Geam"));
    setSizeGripEnabled(true);
    resize(900, 520);

    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    QMenu* diverse = menuBar->addMenu(QStringLiteral("Diverse"));
    diverse->addAction(QStringLiteral("Exportă în format Excel"), this, [this] {
        if (PosteazaEditarea())
            ExportDataSetToExcel(FData.uqStocGeam);
    });
    layout->setMenuBar(menuBar);

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("Splitter1"));
    FUmpluturi = new TDBGrid(FSplitter);
    FUmpluturi->setObjectName(QStringLiteral("dbgUmpluturi"));
    FUmpluturi->SetReadOnly(true);

    auto* right = new QWidget(FSplitter);
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* panel2 = new QVBoxLayout;
    auto* adauga = new QToolButton(right);
    adauga->setObjectName(QStringLiteral("SpeedButton1"));
    adauga->setText(QStringLiteral(">"));
    adauga->setToolTip(QStringLiteral("Adaugă în stoc geamul selectat"));
    auto* sterge = new QToolButton(right);
    sterge->setObjectName(QStringLiteral("btnDelete"));
    sterge->setText(QStringLiteral("-"));
    panel2->addWidget(adauga);
    panel2->addWidget(sterge);
    panel2->addStretch();
    rightLayout->addLayout(panel2);
    FStoc = new TKVDBGrid(right);
    FStoc->setObjectName(QStringLiteral("dbgStocGeam"));
    // The stock is typed here: sizes, counts, the sheet mark and offcut codes.
    FStoc->SetReadOnly(false);
    rightLayout->addWidget(FStoc, 1);
    layout->addWidget(FSplitter, 1);

    auto* buttons = new QHBoxLayout;
    FFiltru = new QPushButton(QStringLiteral("Nefiltrat"), this);
    FFiltru->setObjectName(QStringLiteral("btnFiltru"));
    FSortare = new QPushButton(QStringLiteral("Sortare X, Y"), this);
    FSortare->setObjectName(QStringLiteral("btnSortare"));
    FMeniuFiltru = new QMenu(this);
    FMeniuFiltru->setObjectName(QStringLiteral("PopupMenuFiltru"));
    FMeniuFiltru->addAction(QStringLiteral("Nefiltrat"), this, [this] { Nefiltrat(); })
        ->setObjectName(QStringLiteral("Nefiltrat1"));
    FMeniuFiltru->addAction(QStringLiteral("Filtru după Cod"), this, [this] { FiltruDupaCod(); })
        ->setObjectName(QStringLiteral("FiltrudupaCod1"));
    FMeniuSortare = new QMenu(this);
    FMeniuSortare->setObjectName(QStringLiteral("PopupMenuSortare"));
    FMeniuSortare->addAction(QStringLiteral("Sortare X, Y"), this, [this] { SortareXY(); })
        ->setObjectName(QStringLiteral("SortareXY"));
    FMeniuSortare->addAction(QStringLiteral("Sortare CodRest"), this, [this] { SortareCodRest(); })
        ->setObjectName(QStringLiteral("SortareCodRest"));
    connect(FFiltru, &QPushButton::clicked, this,
        [this] { FMeniuFiltru->popup(FFiltru->mapToGlobal(QPoint(0, FFiltru->height()))); });
    connect(FSortare, &QPushButton::clicked, this,
        [this] { FMeniuSortare->popup(FSortare->mapToGlobal(QPoint(0, FSortare->height()))); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(FFiltru);
    buttons->addWidget(FSortare);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    connect(adauga, &QToolButton::clicked, this, [this] { AdaugaRandPentruGeam(); });
    connect(sterge, &QToolButton::clicked, this, [this] {
        TSqlQuery& stoc = FData.uqStocGeam;
        if (stoc.RecordCount() == 0)
            return;
        if (FPrompt.Ask(QStringLiteral("Ștergeți înregistrarea?"), windowTitle(), TMsgIcon::Confirmation,
                TMsgButtons::OKCancel) == TMsgResult::OK)
            stoc.Delete();
    });

    // Full sheets are marked: a red frame round the sheet mark and a blue
    // underline along the whole row.
    FStoc->OnDrawColumnCell = [this](QPainter& painter, const QRect& rect, int column, int row) {
        const int coala = FStoc->ColumnByFieldName(QStringLiteral("Coala"));
        if (coala < 0 || FStoc->DataModel()->index(row, coala).data(Qt::DisplayRole).toString().isEmpty())
            return;
        if (column == coala) {
            painter.setPen(QPen(QColor(255, 0, 0), 1));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
        painter.fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width(), 2), QColor(0, 0, 255));
    };

    RefaceSetariFormImplicit(*this);
    const TMemIniFile ini(PlanexaIni());
    // A first start shows the fillings beside a stock grid that keeps most of the room.
    const int latime = ini.ReadInteger(PanelSection, PanelKey, width() / 3);
    FSplitter->setSizes({latime, std::max(1, width() - latime)});

    TSqlQuery& umpluturi = FData.uqUmpluturi;
    umpluturi.SetFilter(QStringLiteral("Tip_Profil='") + MessageTable(21) + QLatin1Char('\''));
    umpluturi.SetFiltered(true);
    if (!umpluturi.Active())
        umpluturi.Open();
    umpluturi.SetIndexFieldNames(QStringLiteral("Cod_Mag"));
    FUmpluturi->SetDataSet(&umpluturi);
    RefaceSetariDbGridImplicit(*FUmpluturi);
    for (int c = 0; c < FUmpluturi->ColumnCount(); ++c) {
        const QString name = FUmpluturi->ColumnFieldName(c).toUpper();
        if (name != QStringLiteral("COD_MAG") && name != QStringLiteral("DENUMIRE"))
            FUmpluturi->setColumnHidden(c, true);
    }

    TSqlQuery& stoc = FData.uqStocGeam;
    if (!stoc.Active())
        stoc.Open();
    stoc.SetIndexFieldNames(OrdineStocXY);
    // A new row has its glass already: the user types its size, count and marks, in this order.
    FStoc->DefaultColumnOrder = {QStringLiteral("Cod"), QStringLiteral("Denumire"), QStringLiteral("X"),
        QStringLiteral("Y"), QStringLiteral("NrBuc"), QStringLiteral("Coala"), QStringLiteral("CodRest")};
    FStoc->FirstTypedField = QStringLiteral("X");
    FStoc->SetDataSet(&stoc);
    RefaceSetariDbGridImplicit(*FStoc);
    AscundeColoaneleDeSortare();
}

TFormEditStocGeam::~TFormEditStocGeam()
{
    try {
        SalveazaSetariFormImplicit(*this);
        SalveazaSetariDbGridImplicit(*FUmpluturi);
        SalveazaSetariDbGridImplicit(*FStoc);
        TMemIniFile ini(PlanexaIni());
        ini.WriteInteger(PanelSection, PanelKey, FSplitter->sizes().value(0));
        ini.UpdateFile();
    } catch (const std::exception&) {
        // The layout is not worth failing the close over.
    }
    FStoc->OnDrawColumnCell = nullptr;
    FUmpluturi->SetDataSet(nullptr);
    FStoc->SetDataSet(nullptr);
    TSqlQuery& umpluturi = FData.uqUmpluturi;
    umpluturi.SetFiltered(false);
    umpluturi.SetFilter(QString());
    umpluturi.Close();
    TSqlQuery& stoc = FData.uqStocGeam;
    stoc.SetFiltered(false);
    stoc.SetFilter(QString());
    stoc.Close();
}

void TFormEditStocGeam::AscundeColoaneleDeSortare()
{
    for (int c = 0; c < FStoc->ColumnCount(); ++c) {
        const QString name = FStoc->ColumnFieldName(c);
        if (name.compare(QStringLiteral("XplusY"), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("XoriY"), Qt::CaseInsensitive) == 0)
            FStoc->setColumnHidden(c, true);
    }
}

void TFormEditStocGeam::AdaugaRandPentruGeam()
{
    TSqlQuery& umpluturi = FData.uqUmpluturi;
    if (umpluturi.RecordCount() == 0 || !PosteazaEditarea())
        return;
    TSqlQuery& stoc = FData.uqStocGeam;
    const QString cod = umpluturi.FieldByName(QStringLiteral("COD_MAG")).AsString();
    const QString denumire = umpluturi.FieldByName(QStringLiteral("DENUMIRE")).AsString();
    stoc.Append();
    stoc.FieldByName(QStringLiteral("COD")).SetAsString(cod);
    stoc.FieldByName(QStringLiteral("DENUMIRE")).SetAsString(denumire);
    stoc.FieldByName(QStringLiteral("NrBuc")).SetAsInteger(1);
    FStoc->BeginTyping();
}

void TFormEditStocGeam::Nefiltrat()
{
    if (!PosteazaEditarea())
        return;
    FData.uqStocGeam.SetFiltered(false);
    FFiltru->setText(QStringLiteral("Nefiltrat"));
}

void TFormEditStocGeam::FiltruDupaCod()
{
    if (!PosteazaEditarea())
        return;
    TSqlQuery& stoc = FData.uqStocGeam;
    if (stoc.RecordCount() == 0)
        return;
    stoc.SetFilter(FiltruStocDupaCod(stoc.FieldByName(QStringLiteral("Cod")).AsString()));
    stoc.SetFiltered(true);
    FFiltru->setText(QStringLiteral("Filtru după Cod"));
}

void TFormEditStocGeam::SortareXY()
{
    if (!PosteazaEditarea())
        return;
    FData.uqStocGeam.SetIndexFieldNames(OrdineStocXY);
    FSortare->setText(QStringLiteral("Sortare X, Y"));
}

void TFormEditStocGeam::SortareCodRest()
{
    if (!PosteazaEditarea())
        return;
    FData.uqStocGeam.SetIndexFieldNames(OrdineStocCodRest);
    FSortare->setText(QStringLiteral("Sortare CodRest"));
}

bool TFormEditStocGeam::PosteazaEditarea()
{
    return PosteazaEditareaSauSpune(FData.uqStocGeam, FPrompt, windowTitle());
}

void TFormEditStocGeam::closeEvent(QCloseEvent* event)
{
    if (PosteazaEditarea())
        event->accept();
    else
        event->ignore();
}

void TFormEditStocGeam::done(int result)
{
    if (PosteazaEditarea())
        QDialog::done(result);
}

} // namespace vitralo
