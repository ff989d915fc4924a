#include "app/archive/ArchiveCommands.h"

#include "app/archive/FormProgress.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/archive/DataArchive.h"
#include "shared/product/DataFolders.h"

#include <QDir>

namespace vitralo {

namespace {

const QString FiltruArhiva = QStringLiteral("Arhiva Vitralo (*.VL5)|*.VL5");

// The SQLite file's name relative to the data root; empty for a server.
QString BazaRelativa(TApplicationContext& context)
{
    const QString live = QDir::fromNativeSeparators(context.Sql().CaleBazaSQLite());
    if (live.isEmpty())
        return {};
    return QDir(DataRoot5()).relativeFilePath(live);
}

QString Motiv(const std::exception& error) { return QString::fromStdString(error.what()); }

} // namespace

void Arhiveazabazadedate(TApplicationContext& context, QWidget* parent)
{
    const std::optional<QString> ales =
        context.Prompt().SaveFileName(QStringLiteral("Creaza o arhiva a datelor"), {}, {}, FiltruArhiva, {});
    if (!ales)
        return;
    const QString fisier = NumeArhivaVL5(*ales);
    TFormProgress progres(QStringLiteral("Arhiveaza"), parent);
    progres.show();
    try {
        TSurseArhiva surse {DataRoot5(), context.Sql().CaleBazaSQLite(), {}};
        if (!surse.BazaLive.isEmpty())
            surse.Snapshot = context.Sql().SnapshotBazaSQLite();
        CreeazaArhivaDate(fisier, surse, [&progres](int percent) { progres.AfiseazaProgres(percent); });
    } catch (const std::exception& error) {
        progres.hide();
        context.Prompt().Ask(QStringLiteral("Arhiva nu poate fi creata") + QStringLiteral("\r\n") + Motiv(error), {},
            TMsgIcon::Error, TMsgButtons::OK);
    }
}

bool Incarcadatedinarhiva(
    TApplicationContext& context, QWidget* parent, const std::function<void()>& elibereazaInstanta)
{
    if (context.Prompt().Ask(QStringLiteral("Actuala baza de date (stoc, comenzi, rapoarte, etc.) se va pierde. "
                                            "Continuati?"),
            {}, TMsgIcon::Warning, TMsgButtons::OKCancel) != TMsgResult::OK)
        return false;
    const std::optional<QString> fisier =
        context.Prompt().OpenFileName(QStringLiteral("Incarca date dintr-o arhiva"), {}, FiltruArhiva);
    if (!fisier)
        return false;
    const QString bazaRelativa = BazaRelativa(context);
    // Checked before anything is closed: a bad archive changes nothing.
    const QString motiv = VerificaArhivaDate(*fisier, bazaRelativa);
    if (!motiv.isEmpty()) {
        context.Prompt().Ask(motiv, {}, TMsgIcon::Error, TMsgButtons::OK);
        return false;
    }
    TFormProgress progres(QStringLiteral("Dezarhivare"), parent);
    progres.show();
    context.Sql().CloseAll();
    context.Sql().ucVL.Disconnect();
    try {
        RestaureazaArhivaDate(
            *fisier, DataRoot5(), bazaRelativa, [&progres](int percent) { progres.AfiseazaProgres(percent); });
    } catch (const std::exception& error) {
        progres.hide();
        context.Sql().ucVL.Connect();
        context.Prompt().Ask(QStringLiteral("Eroare la Dezarhivare!") + QStringLiteral("\r\n") + Motiv(error), {},
            TMsgIcon::Error, TMsgButtons::OK);
        return false;
    }
    progres.hide();
    context.Prompt().Ask(
        QStringLiteral("Programul va reporni cu noile date."), {}, TMsgIcon::Information, TMsgButtons::OK);
    if (elibereazaInstanta)
        elibereazaInstanta();
    context.Shell().RestartProgram();
    return true;
}

} // namespace vitralo
