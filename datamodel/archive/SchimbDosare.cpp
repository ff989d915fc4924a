#include "datamodel/archive/SchimbDosare.h"

#include "datamodel/sql/DateGeamSQL.h"
#include "shared/utils/FileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace vitralo {

namespace {

const QString PrefixNou = QStringLiteral(".restaurare-");
const QString PrefixVechi = QStringLiteral(".inainte-de-restaurare-");

QString In(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

bool Exista(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// A name in the folder that nothing holds yet.
QString NumeLiber(const QString& folder, const QString& name)
{
    QString path = In(folder, name);
    for (int i = 1; Exista(path); ++i)
        path = In(folder, name + QLatin1Char('.') + QString::number(i));
    return path;
}

// Deletes a leftover without ever following a link out of the data root;
// what cannot be deleted now is tried again at the next start.
void StergeRamasita(const QString& path)
{
    const QFileInfo info(path);
    try {
        if (info.isDir() && !info.isSymLink())
            ClearFolderTree(path, true);
        else
            DeleteFileOrRaise(path);
    } catch (const std::exception&) {
        // Harmless: nothing of the live data is in it.
    }
}

QStringList Intrari(const QString& root, const QString& pattern)
{
    return QDir(root).entryList(
        {pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TDosareRestaurare TDosareRestaurare::Noi(const QString& root)
{
    const QString mark = QUuid::createUuid().toString(QUuid::Id128).left(12);
    return {root, In(root, PrefixNou + mark), In(root, PrefixVechi + mark)};
}

TDosareRestaurare TDosareRestaurare::DinVechi(const QString& root, const QString& vechi)
{
    const QString name = QFileInfo(vechi).fileName();
    return {root, In(root, PrefixNou + name.mid(PrefixVechi.size())), In(root, name)};
}

ERestaurareNeterminata::ERestaurareNeterminata(const QString& vechi)
    : Exception(QStringLiteral("Datele anterioare nu au putut fi puse la loc. Ele se află neatinse în dosarul %1 "
                               "și vor fi puse la loc la următoarea pornire a programului.")
                    .arg(QDir::toNativeSeparators(vechi))),
      FVechi(vechi)
{
}

bool AnuleazaSchimbul(const TDosareRestaurare& dosare, const QStringList& nume, const TDiscArhiva& disc)
{
    for (auto it = nume.crbegin(); it != nume.crend(); ++it) {
        const QString pusDeoparte = In(dosare.Vechi, *it);
        const QString live = In(dosare.Root, *it);
        if (!Exista(pusDeoparte))
            continue; // this folder was never moved: the live one is the old one
        if (Exista(live)) {
            // The restored folder goes where it may be deleted.
            if (!QDir().mkpath(dosare.Nou) || !disc.Redenumeste(live, NumeLiber(dosare.Nou, *it)))
                return false;
        }
        if (!disc.Redenumeste(pusDeoparte, live))
            return false;
    }
    // Every old folder is back: what is left in either folder may go.
    StergeRamasita(dosare.Vechi);
    StergeRamasita(dosare.Nou);
    return true;
}

void SchimbaDosarele(const TDosareRestaurare& dosare, const QStringList& nume, const TDiscArhiva& disc)
{
    // Each name present on both sides, so that an undo can tell a swapped
    // folder (present in Vechi) from one not yet touched.
    for (const QString& name : nume)
        for (const QString& folder : {dosare.Root, dosare.Nou})
            if (!QDir().mkpath(In(folder, name)))
                throw Exception(QStringLiteral("Dosarul %1 nu a putut fi creat.").arg(In(folder, name)));
    if (!QDir().mkdir(dosare.Vechi))
        throw Exception(QStringLiteral("Dosarul %1 nu a putut fi creat.").arg(dosare.Vechi));

    const auto esec = [&](const QString& motiv) {
        if (!AnuleazaSchimbul(dosare, nume, disc))
            throw ERestaurareNeterminata(dosare.Vechi);
        throw Exception(motiv + QStringLiteral(" Datele actuale au rămas neschimbate."));
    };
    for (const QString& name : nume) {
        if (!disc.Redenumeste(In(dosare.Root, name), In(dosare.Vechi, name)))
            esec(QStringLiteral("Dosarul %1 nu a putut fi mutat.").arg(name));
        if (!disc.Redenumeste(In(dosare.Nou, name), In(dosare.Root, name)))
            esec(QStringLiteral("Dosarul %1 nu a putut fi înlocuit.").arg(name));
    }
    // The swap is complete once the old folders move where they may be
    // deleted: from then on a start never undoes it.
    if (!disc.Redenumeste(dosare.Vechi, NumeLiber(dosare.Nou, QStringLiteral("vechi"))))
        esec(QStringLiteral("Restaurarea nu a putut fi încheiată."));
    StergeRamasita(dosare.Nou);
}

void RecupereazaRestaurareIntrerupta(const QString& root, const QStringList& nume, const TDiscArhiva& disc)
{
    for (const QString& vechi : Intrari(root, PrefixVechi + QLatin1Char('*'))) {
        const TDosareRestaurare dosare = TDosareRestaurare::DinVechi(root, vechi);
        if (!QFileInfo(dosare.Vechi).isDir() || QFileInfo(dosare.Vechi).isSymLink())
            continue;
        if (!AnuleazaSchimbul(dosare, nume, disc))
            throw ERestaurareNeterminata(dosare.Vechi);
    }
    for (const QString& pattern : {PrefixNou + QLatin1Char('*'), PrefixCopieBazaSQLite + QLatin1Char('*')})
        for (const QString& name : Intrari(root, pattern))
            StergeRamasita(In(root, name));
}

} // namespace vitralo
