#include "app/reports/FereastraRapoarte.h"

#include "app/orders/FormCheckList.h"
#include "app/orders/FormReadValue.h"
#include "platform/report/preview/FormPreview.h"

#include <QPointer>

#include <memory>

namespace vitralo {

TAfisareRaport PrevizualizareInFereastra(QWidget* parent, const QString& dataRoot)
{
    auto fereastra = std::make_shared<QPointer<TFormPreview>>();
    return [fereastra, parent, dataRoot](TPreparedReport raport, const QString& fisierSablon) {
        if (!*fereastra)
            *fereastra = new TFormPreview(dataRoot, parent);
        TFormPreview* preview = *fereastra;
        preview->setWindowTitle(raport.name);
        preview->SetReport(std::move(raport), fisierSablon);
        preview->exec();
    };
}

TAlegeriRaport AlegeriCuDialoguri(QWidget* parent)
{
    TAlegeriRaport alegeri;
    alegeri.ReadValue = [parent](const QString& text, int tipValoare) {
        return TFormReadValue::ReadValue(text, tipValoare, parent).toInt();
    };
    alegeri.CheckList = [parent](const QStringList& values) -> std::optional<QStringList> {
        TFormCheckList lista(parent);
        for (const QString& value : values)
            lista.AddItem(value);
        lista.InsereazaTot();
        if (lista.exec() != QDialog::Accepted)
            return std::nullopt;
        QStringList ticked;
        for (int i = 0; i < lista.Count(); ++i)
            if (lista.Checked(i))
                ticked << values[i];
        return ticked;
    };
    return alegeri;
}

} // namespace vitralo
