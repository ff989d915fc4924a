#include "app/editors/FormEditareUtilizatori.h"

#include "app/editors/EditorRules.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

namespace vitralo {

namespace {

// A password is typed behind asterisks; the cell itself shows only the stored
// digest, drawn as the grid draws every other cell.
class TDelegatParola : public QStyledItemDelegate {
public:
    TDelegatParola(QAbstractItemDelegate& desen, QObject* parent) : QStyledItemDelegate(parent), FDesen(desen) { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FDesen.paint(painter, option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setEchoMode(QLineEdit::Password);
        return editor;
    }

private:
    QAbstractItemDelegate& FDesen;
};

} // namespace

TFormEditareUtilizatori::TFormEditareUtilizatori(TDateGeamSQL& data, IUserPrompt& prompt, QWidget* parent)
    : TFormEditareLista(data.uqUtilizatori,
          {QStringLiteral("FormEditareUtilizatori"), QStringLiteral("Editare Utilizatori"),
              QStringLiteral("dbgfUtilizatori"), QStringLiteral("UserName"), QStringLiteral("UserName"),
              QStringLiteral("OK"), true, {}},
          prompt, parent),
      FData(data)
{
    TSqlQuery& users = Query();
    // The stored digest is what the row held before the user typed into it.
    users.BeforeEdit = [this](TDataSet& ds) { FParolaStocata = ds.FieldByName(QStringLiteral("Password")).Value(); };
    users.BeforeInsert = [this](TDataSet&) { FParolaStocata = QVariant(); };
    users.BeforePost = [this](TDataSet& ds) { UtilizatoriBeforePost(ds); };

    TDBGrid* grid = Grid()->DBGrid();
    const int parola = grid->ColumnByFieldName(QStringLiteral("Password"));
    if (parola >= 0)
        grid->setItemDelegateForColumn(parola, new TDelegatParola(*grid->itemDelegate(), grid));
}

TFormEditareUtilizatori::~TFormEditareUtilizatori()
{
    Query().BeforePost = nullptr;
    Query().BeforeEdit = nullptr;
    Query().BeforeInsert = nullptr;
}

void TFormEditareUtilizatori::UtilizatoriBeforePost(TDataSet& users)
{
    const int stocati = FData.ucVL.ExecScalar(QStringLiteral("SELECT COUNT(*) FROM Utilizatori")).toInt();
    const int cuAcesta = stocati + (users.State() == dsInsert ? 1 : 0);
    PregatesteRandUtilizator(users.FieldByName(QStringLiteral("Password")), FParolaStocata,
        users.FieldByName(QStringLiteral("EditareUtilizatori")), cuAcesta);
}

} // namespace vitralo
