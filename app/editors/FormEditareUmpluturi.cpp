#include "app/editors/FormEditareUmpluturi.h"

#include "app/editors/EditorRules.h"
#include "datamodel/catalogue/ImportPlanexa.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/ui/UserPrompt.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/data/DataSetUtils.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <exception>

namespace vitralo {

bool TrateazaTastaDeCopiere(
    TFormEditareLista& editor, int key, Qt::KeyboardModifiers modifiers, const QStringList& golitLaCopiere)
{
    TSqlQuery& query = editor.Query();
    if (!query.Active() || query.RecordCount() == 0)
        return false;
    try {
        if (key == Qt::Key_N && modifiers == Qt::ControlModifier) {
            if (!editor.PosteazaEditarea())
                return true;
            DuplicaRandulCurent(query, golitLaCopiere);
            return true;
        }
        if (key == Qt::Key_F12 && modifiers == Qt::NoModifier) {
            TDBGrid* grid = editor.Grid()->DBGrid();
            const QString field = grid->ColumnFieldName(grid->currentIndex().column());
            if (field.isEmpty() || !editor.PosteazaEditarea())
                return true;
            CopiazaInRandulUrmator(query, field, PostWithKeyViolationText);
            return true;
        }
    } catch (const std::exception& error) {
        if (query.State() == dsEdit || query.State() == dsInsert)
            query.Cancel();
        editor.Prompt().Ask(QString::fromUtf8(error.what()), editor.windowTitle(), TMsgIcon::Error, TMsgButtons::OK);
        return true;
    }
    return false;
}

TFormEditareUmpluturi::TFormEditareUmpluturi(TDateGeamSQL& data, IUserPrompt& prompt, QWidget* parent)
    : TFormEditareLista(data.uqUmpluturi,
          {QStringLiteral("FormEditareUmpluturi"), QStringLiteral("Editare Straturi"), QStringLiteral("dbgfStraturi"),
              QStringLiteral("Cod_Mag"), QStringLiteral("Cod_Mag"), QStringLiteral("OK"), true,
              [&data] { ImportaUmpluturiDinPlanexa(data); },
              {QStringLiteral("Cod_Mag"), QStringLiteral("Denumire"), QStringLiteral("Tip_Profil"),
                  QStringLiteral("Grosime"), QStringLiteral("UM"), QStringLiteral("Consum"), QStringLiteral("Pret")},
              // Beside the formulas the typed columns need the room of a wide window.
              {1100, 540}},
          prompt, parent)
{
    FFunctii = new QPlainTextEdit(this);
    FFunctii->setObjectName(QStringLiteral("memoFunctii"));
    FFunctii->setReadOnly(true);
    FFunctii->setMaximumWidth(260);
    Body()->addWidget(FFunctii);
    FObserverId = Query().AddDataObserver([this](TDataEvent) { ArataFunctii(); });
    ArataFunctii();
    Grid()->DBGrid()->installEventFilter(this);
}

TFormEditareUmpluturi::~TFormEditareUmpluturi()
{
    Query().RemoveDataObserver(FObserverId);
    Grid()->Close();
}

void TFormEditareUmpluturi::ArataFunctii()
{
    TSqlQuery& query = Query();
    const bool are = query.Active() && query.RecordCount() > 0 && query.FindField(QStringLiteral("Functii"));
    const QString text = are ? query.FieldByName(QStringLiteral("Functii")).AsString() : QString();
    if (FFunctii->toPlainText() != text)
        FFunctii->setPlainText(text);
}

bool TFormEditareUmpluturi::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (TrateazaTastaDeCopiere(*this, key->key(), key->modifiers(), {}))
            return true;
    }
    return TFormEditareLista::eventFilter(watched, event);
}

} // namespace vitralo
