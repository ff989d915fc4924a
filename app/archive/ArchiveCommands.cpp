#include "app/archive/ArchiveCommands.h"

#include "app/archive/FormProgress.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/archive/DataArchive.h"
#include "datamodel/archive/SchimbDosare.h"
#include "shared/product/DataFolders.h"

#include <QDir>
#include <QFileInfo>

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

void SpuneEroare(TApplicationContext& context, const std::exception& error)
{
    context.Prompt().Ask(QStringLiteral("Eroare la Dezarhivare!") + QStringLiteral("\r\n") + Motiv(error), {},
        TMsgIcon::Error, TMsgButtons::OK);
}

// After a restore that changed nothing. False, the user told, when the data
// cannot be opened again and the program must end.
bool Reconecteaza(TApplicationContext& context)
{
    try {
        context.Sql().ucVL.Connect();
        return true;
    } catch (const std::exception& error) {
        context.Prompt().Ask(QStringLiteral("Baza de date nu a putut fi deschisă din nou. Programul se va închide.") +
                QStringLiteral("\r\n") + Motiv(error),
            {}, TMsgIcon::Error, TMsgButtons::OK);
        return false;
    }
}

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
            surse.Snapshot = context.Sql().SnapshotBazaSQLite(DataRoot5());
        CreeazaArhivaDate(fisier, surse, [&progres](int percent) { progres.AfiseazaProgres(percent); });
    } catch (const std::exception& error) {
        progres.hide();
        context.Prompt().Ask(QStringLiteral("Arhiva nu poate fi creata") + QStringLiteral("\r\n") + Motiv(error), {},
            TMsgIcon::Error, TMsgButtons::OK);
        return;
    }
    progres.hide();
    // The copy is only worth something when the user can find it again.
    context.Prompt().Ask(QStringLiteral("Datele au fost arhivate in:\r\n") +
            QDir::toNativeSeparators(QFileInfo(fisier).absoluteFilePath()),
        QStringLiteral("Arhiveaza"), TMsgIcon::Information, TMsgButtons::OK);
}

bool Incarcadatedinarhiva(TApplicationContext& context, QWidget* parent,
    const std::function<void()>& elibereazaInstanta, const TDiscArhiva& disc)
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
    TFormProgress progres(QStringLiteral("Dezarhivare"), parent);
    progres.show();
    // Checked before anything is closed: a bad archive changes nothing. The
    // check reads the whole archive, so the bar shows it too.
    const QString motiv = VerificaArhivaDate(
        *fisier, bazaRelativa, disc, [&progres](int percent) { progres.AfiseazaProgres(percent); });
    if (!motiv.isEmpty()) {
        progres.hide();
        context.Prompt().Ask(motiv, {}, TMsgIcon::Error, TMsgButtons::OK);
        return false;
    }
    progres.AfiseazaProgres(0);
    context.Sql().CloseAll();
    context.Sql().ucVL.Disconnect();
    try {
        RestaureazaArhivaDate(
            *fisier, DataRoot5(), bazaRelativa, [&progres](int percent) { progres.AfiseazaProgres(percent); }, disc);
    } catch (const ERestaurareNeterminata& error) {
        // The old data waits, whole, beside the data folders: opening the
        // database now would start on an empty one. The next start puts it back.
        progres.hide();
        SpuneEroare(context, error);
        return true;
    } catch (const std::exception& error) {
        progres.hide();
        SpuneEroare(context, error);
        return !Reconecteaza(context);
    }
    progres.hide();
    context.Prompt().Ask(
        QStringLiteral("Programul va reporni cu noile date."), {}, TMsgIcon::Information, TMsgButtons::OK);
    if (elibereazaInstanta)
        elibereazaInstanta();
    context.Shell().RestartProgram();
    return true;
}

bool RecupereazaRestaurareLaPornire(const QString& dataRoot, IUserPrompt& prompt)
{
    try {
        RecupereazaRestaurareIntrerupta(dataRoot);
        return true;
    } catch (const std::exception& error) {
        prompt.Ask(QStringLiteral("O restaurare din arhivă a fost întreruptă și nu a putut fi anulată.") +
                QStringLiteral("\r\n") + Motiv(error) + QStringLiteral("\r\n") +
                QStringLiteral("Programul se va închide fără să modifice datele."),
            {}, TMsgIcon::Error, TMsgButtons::OK);
        return false;
    }
}

} // namespace vitralo
