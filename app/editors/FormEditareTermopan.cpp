#include "app/editors/FormEditareTermopan.h"

#include "app/editors/FormEditareUmpluturi.h"
#include "datamodel/catalogue/ImportPlanexa.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/numerics/FloatText.h"
#include "shared/controls/combo/KVDBComboBox.h"
#include "platform/dataset/DataSetModel.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace vitralo {

namespace {

const char* const NumeStraturi[] = {"DCB_Geam1", "DCB_Geam2", "DCB_Geam3", "DCB_Dist1", "DCB_Dist2"};
const char* const CampuriStraturi[] = {"CodGeam1", "CodGeam2", "CodGeam3", "CodDist1", "CodDist2"};

// A layer item reads as its code, two blanks and the filling's name when the
// code is a known filling; the item itself stays the code.
class TDelegatStrat : public QStyledItemDelegate {
public:
    TDelegatStrat(const QHash<QString, QString>& denumiri, QObject* parent)
        : QStyledItemDelegate(parent), FDenumiri(denumiri)
    {
    }
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString cod = value.toString();
        const auto found = FDenumiri.constFind(cod);
        return found == FDenumiri.cend() ? QStyledItemDelegate::displayText(value, locale)
                                         : cod + QStringLiteral("  ") + *found;
    }

private:
    const QHash<QString, QString>& FDenumiri;
};

} // namespace

TFormEditareTermopan::TFormEditareTermopan(TDateGeamSQL& data, IUserPrompt& prompt, QWidget* parent)
    : TFormEditareLista(data.uqTermopane,
          {QStringLiteral("FormEditareTermopan"), QStringLiteral("Editare Termopan"), QStringLiteral("dbgfTermopan"),
              QStringLiteral("Denumire"), QStringLiteral("Denumire"), QStringLiteral("Inchide"), false,
              [this, &data] {
                  struct Recalcul {
                      TFormEditareTermopan* form;
                      ~Recalcul() { form->CalculeazaGrosimea(); }
                  } recalcul {this};
                  ImportaTermopaneDinPlanexa(data);
              }},
          prompt, parent)
{
    auto* panel = new QGroupBox(QStringLiteral("Straturi"), this);
    panel->setObjectName(QStringLiteral("gbStraturi"));
    auto* form = new QFormLayout(panel);
    for (size_t i = 0; i < FStraturi.size(); ++i) {
        auto* combo = new TKVDBComboBox(panel);
        combo->setObjectName(QString::fromLatin1(NumeStraturi[i]));
        combo->setMaxVisibleItems(20);
        form->addRow(QString::fromLatin1(CampuriStraturi[i]), combo);
        FStraturi[i] = combo;
    }
    FGrosime = new QLineEdit(panel);
    FGrosime->setObjectName(QStringLiteral("E_GrosimeTip"));
    FGrosime->setReadOnly(true);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    FGrosime->setFont(bold);
    form->addRow(QStringLiteral("Grosime totala (mm)"), FGrosime);
    panel->setMaximumWidth(300);
    Body()->addWidget(panel);
    // From the grid the keyboard goes to the layers, and only then to "Inchide".
    QWidget::setTabOrder(FGrosime, CloseButton());

    IncarcaUmpluturi(data);
    for (size_t i = 0; i < FStraturi.size(); ++i) {
        FStraturi[i]->SetDataField(&Query(), QString::fromLatin1(CampuriStraturi[i]));
        connect(FStraturi[i], &QComboBox::currentTextChanged, this, [this] { CalculeazaGrosimea(); });
    }
    FObserverId = Query().AddDataObserver([this](TDataEvent) { CalculeazaGrosimea(); });

    // A type priced per square metre shows a blue bar along its price cell.
    Grid()->DBGrid()->OnDrawColumnCell = [this](QPainter& painter, const QRect& rect, int column, int row) {
        TDBGrid* grid = Grid()->DBGrid();
        if (grid->ColumnFieldName(column).compare(QStringLiteral("SwPretLaMP"), Qt::CaseInsensitive) != 0)
            return;
        const QVariant value = grid->DataModel()->index(row, column).data(Qt::DisplayRole);
        if (!value.toString().isEmpty())
            painter.fillRect(QRect(rect.right() - 4, rect.top(), 5, rect.height()), QColor(0, 0, 255));
    };
    Grid()->DBGrid()->installEventFilter(this);
    CalculeazaGrosimea();
}

TFormEditareTermopan::~TFormEditareTermopan()
{
    Query().RemoveDataObserver(FObserverId);
    for (TKVDBComboBox* combo : FStraturi)
        combo->SetDataField(nullptr, QString());
    Grid()->DBGrid()->OnDrawColumnCell = nullptr;
    Query().SetIndexFieldNames(QString());
}

void TFormEditareTermopan::IncarcaUmpluturi(TDateGeamSQL& data)
{
    TSqlQuery& umpluturi = data.uqUmpluturi;
    if (!umpluturi.Active())
        umpluturi.Open();
    const QString ordine = umpluturi.IndexFieldNames();
    umpluturi.SetIndexFieldNames(QStringLiteral("Cod_Mag"));
    QStringList geamuri, distantiere;
    for (umpluturi.First(); !umpluturi.Eof(); umpluturi.Next()) {
        const QString cod = umpluturi.FieldByName(QStringLiteral("Cod_Mag")).AsString();
        const QString tip = umpluturi.FieldByName(QStringLiteral("Tip_Profil")).AsString().toUpper();
        FDenumiri.insert(cod, umpluturi.FieldByName(QStringLiteral("Denumire")).AsString());
        if (tip == QStringLiteral("GEAM"))
            geamuri << cod;
        else if (tip == QStringLiteral("TIPDIST"))
            distantiere << cod;
    }
    FGrosimi = CitesteGrosimiUmpluturi(umpluturi);
    umpluturi.SetIndexFieldNames(ordine);
    for (size_t i = 0; i < FStraturi.size(); ++i) {
        const QStringList& coduri = i < 3 ? geamuri : distantiere;
        FStraturi[i]->addItems(coduri);
        FStraturi[i]->setItemDelegate(new TDelegatStrat(FDenumiri, FStraturi[i]));
    }
}

void TFormEditareTermopan::CalculeazaGrosimea()
{
    QStringList coduri;
    for (TKVDBComboBox* combo : FStraturi)
        coduri << combo->currentText();
    FGrosime->setText(FloatToStr(GrosimeTotala(FGrosimi, coduri)));
}

bool TFormEditareTermopan::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_N && key->modifiers() == Qt::ControlModifier &&
            TrateazaTastaDeCopiere(*this, key->key(), key->modifiers(), {QStringLiteral("Cod_Mag")}))
            return true;
    }
    return TFormEditareLista::eventFilter(watched, event);
}

} // namespace vitralo
