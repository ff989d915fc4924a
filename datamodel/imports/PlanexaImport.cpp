#include "datamodel/imports/PlanexaImport.h"

#include "datamodel/messages/MessageFormat.h"
#include "datamodel/messages/MessageTree.h"
#include "datamodel/sql/BoundValues.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/numerics/DateTimeText.h"
#include "platform/sqldataset/SqlConnection.h"
#include "platform/ui/UserPrompt.h"
#include "shared/data/DataSetUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstring>
#include <optional>

namespace vitralo {

namespace {

const QString StemComenzi = QStringLiteral("ComGeamOpti");
const QString StemPanouri = QStringLiteral("DimGeamOpti");

// The optional columns of the orders and panes files that come as they are.
const QStringList CampuriOptionaleComanda = {
    QStringLiteral("CodUnicOferta"), QStringLiteral("CodUnicComanda"), QStringLiteral("CodCicluProd")};
const QStringList CampuriOptionalePanou = {
    QStringLiteral("ObsOchi"), QStringLiteral("NrUmplutura"), QStringLiteral("CodUnicElement_Fereastra")};

// One row of a file, read once: its values by field name (any letter case).
struct TRand {
    QHash<QString, QVariant> Valori;
    bool Sters = false;
    QVariant operator[](const QString& name) const { return Valori.value(name.toLower()); }
    bool Are(const QString& name) const { return Valori.contains(name.toLower()); }
    QString Text(const QString& name) const
    {
        // Empty, never null: an empty code is stored as an empty text.
        const QVariant v = (*this)[name];
        const QString text = v.isValid() && !v.isNull() ? v.toString() : QString();
        return text.isNull() ? QStringLiteral("") : text;
    }
    // A truth value as the shop's files hold it: a Boolean, or any non-empty text.
    bool Adevarat(const QString& name) const
    {
        const QVariant v = (*this)[name];
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        return !Text(name).isEmpty();
    }
};

std::vector<TRand> Randuri(TMemDataSet& dataSet)
{
    std::vector<TRand> randuri;
    dataSet.First();
    while (!dataSet.Eof()) {
        TRand rand;
        for (int i = 0; i < dataSet.FieldCount(); ++i)
            rand.Valori.insert(dataSet.Fields(i).FieldName().toLower(), dataSet.Fields(i).Value());
        randuri.push_back(std::move(rand));
        dataSet.Next();
    }
    return randuri;
}

QString TextulErorii(const QFile& file) { return file.errorString(); }

} // namespace

TPreluarePlanexa::TPreluarePlanexa(TSqlConnection& connection, IUserPrompt& prompt, TMessageTree& tree, QString dataDir,
    TOptiuniPreluare optiuni, std::function<TDateTime()> acum)
    : FConnection(connection),
      FPrompt(prompt),
      FTree(tree),
      FDataDir(std::move(dataDir)),
      FOptiuni(optiuni),
      FAcum(std::move(acum))
{
}

QString TPreluarePlanexa::FisierExport(const QString& cale, const QString& stem, int j)
{
    return cale + stem + (j > 0 ? QString::number(j) : QString()) + QStringLiteral(".cds");
}

bool TPreluarePlanexa::VerificaCaleExport(const QString& cale, const QString& stem, TMessageNode& nod)
{
    const QFileInfo folder(cale);
    if (!folder.isDir()) {
        FTree.AddChild(nod, QStringLiteral("Nu este gasit!"));
        FTree.AddChild(nod, QString::fromLocal8Bit(std::strerror(ENOENT)));
        return false;
    }
    const QDir dir(cale);
    if (!dir.exists(QStringLiteral("ExportVitralo.sgn"))) {
        FTree.AddChild(nod, QStringLiteral("Nu este o cale de export din Planexa!"));
        return false;
    }
    if (dir.entryList({stem + QStringLiteral("*.*")}, QDir::Files).isEmpty()) {
        FTree.AddChild(nod, QStringLiteral("Nu exista date pentru import!"));
        return false;
    }
    return true;
}

bool TPreluarePlanexa::CopiazaFisierImport(const QString& stem, int j, const QString& cale, TMessageNode& nod)
{
    const QString tinta = FDataDir + stem + QStringLiteral(".cds");
    if (QFile::exists(tinta)) {
        QFile::remove(tinta);
        if (QFile::exists(tinta)) {
            QThread::msleep(100);
            if (QFile::exists(tinta)) {
                FTree.AddChild(nod, FormatMessage(QStringLiteral("Nu poate fi sters fisierul: %s!"), {tinta}));
                return false;
            }
        }
    }
    return QFile::copy(FisierExport(cale, stem, j), tinta);
}

bool TPreluarePlanexa::StergeFisierImport(const QString& stem, int j, const QString& cale, TMessageNode& nod)
{
    QFile sursa(FisierExport(cale, stem, j));
    if (!sursa.exists() || sursa.remove())
        return true;
    FTree.AddChild(nod, FormatMessage(QStringLiteral("\"%s\" nu poate fi sters!"), {sursa.fileName()}));
    FTree.AddChild(nod, TextulErorii(sursa));
    return false;
}

QString TPreluarePlanexa::CodGeamDinStoc(const QString& cod)
{
    if (!FOptiuni.DoarGeamExistentInStoc || cod.isEmpty())
        return cod;
    const QString gol = QStringLiteral("");
    const bool inStoc =
        FConnection.ExecScalar(QStringLiteral("SELECT COUNT(*) FROM StocGeam WHERE Cod = ?"), {cod}).toInt() > 0;
    return inStoc ? cod : gol;
}

QStringList TPreluarePlanexa::PreiaComenziDinCds(TMemDataSet& comenzi, TMemDataSet& panouri)
{
    std::vector<TRand> randuriComenzi = Randuri(comenzi);
    std::vector<TRand> randuriPanouri = Randuri(panouri);
    QStringList nume;
    QStringList excluse;
    TSqlTransaction transaction(FConnection);
    for (TRand& comanda : randuriComenzi) {
        if (comanda.Sters)
            continue;
        const QString fisier = comanda.Text(QStringLiteral("Fisier"));
        QString numeComanda = fisier;
        if (comanda.Are(QStringLiteral("CodUnicComanda")) &&
            comanda[QStringLiteral("CodUnicComanda")].toLongLong() >= 1)
            numeComanda =
                QStringLiteral("[") + comanda.Text(QStringLiteral("CodUnicComanda")) + QStringLiteral("] ") + fisier;
        numeComanda = numeComanda.left(200);

        QSqlQuery preluata =
            FConnection.Execute(QStringLiteral("SELECT Data FROM ComPreluate WHERE Fisier = ?"), {numeComanda});
        if (preluata.next()) {
            const QString data =
                FormatDateTime(QStringLiteral("c"), QDateTimeToDateTime(preluata.value(0).toDateTime()));
            preluata.finish();
            const QString intrebare = QStringLiteral("Comanda \"") + numeComanda +
                QStringLiteral("\" a fost preluata in ") + data + QStringLiteral("\r\n\r\nO preluati din nou?");
            if (FPrompt.Ask(intrebare, {}, TMsgIcon::Warning, TMsgButtons::YesNo) != TMsgResult::Yes) {
                comanda.Sters = true;
                continue;
            }
        }

        // The panes first, so that an order left without glass is never
        // written, nor any pane of it.
        std::vector<QVariantList> linii;
        bool faraGeam = true;
        for (TRand& panou : randuriPanouri) {
            if (panou.Sters || panou.Text(QStringLiteral("Fisier")) != fisier)
                continue;
            panou.Sters = true;
            QString coduri[3];
            for (int k = 0; k < 3; ++k)
                coduri[k] = CodGeamDinStoc(panou.Text(QStringLiteral("CodGeam") + QString::number(k + 1)));
            if (FOptiuni.DoarGeamExistentInStoc && coduri[0].isEmpty() && coduri[1].isEmpty() && coduri[2].isEmpty()) {
                excluse << QStringList {panou.Text(QStringLiteral("Fisier")), panou.Text(QStringLiteral("Descriere")),
                    panou.Text(QStringLiteral("CodGeam1")), panou.Text(QStringLiteral("CodGeam2")),
                    panou.Text(QStringLiteral("CodGeam3"))}
                               .join(QStringLiteral(", "));
                continue;
            }
            QVariantList valori {numeComanda, panou[QStringLiteral("Descriere")], panou[QStringLiteral("X")],
                panou[QStringLiteral("Y")], panou[QStringLiteral("NrBuc")]};
            for (const QString& cod : coduri) {
                valori << cod << (cod.isEmpty() ? QVariant() : QVariant(0));
                if (!cod.isEmpty())
                    faraGeam = false;
            }
            valori << panou[QStringLiteral("CodDist1")] << panou[QStringLiteral("CodDist2")]
                   << panou[QStringLiteral("DenTermopan")];
            for (const char* marca : {"FormaNereg", "Sprosuri", "InCercevea"})
                valori << (panou.Adevarat(QString::fromLatin1(marca)) ? QStringLiteral("X") : QStringLiteral(""));
            for (const QString& camp : CampuriOptionalePanou)
                valori << panou[camp];
            linii.push_back(std::move(valori));
        }
        for (TRand& alta : randuriComenzi)
            if (alta.Text(QStringLiteral("Fisier")) == fisier)
                alta.Sters = true;
        if (FOptiuni.ExcludeComenziFaraGeam && faraGeam)
            continue;

        QVariantList antet {comanda[QStringLiteral("Vanzator")], comanda[QStringLiteral("CodClient")],
            comanda[QStringLiteral("Nume")], comanda[QStringLiteral("NrOferta")], numeComanda,
            DateTimeToQDateTime(FAcum()), comanda[QStringLiteral("DataLivrare")]};
        for (const QString& camp : CampuriOptionaleComanda)
            antet << comanda[camp];
        const QString insertHeader =
            QStringLiteral("INSERT INTO ComNeexec (Vanzator, CodClient, Nume, NrOferta, "
                           "Fisier, DataCreare, DataLivrare, %1) VALUES (%2)")
                .arg(CampuriOptionaleComanda.join(QStringLiteral(", ")), SemneParametri(antet.size()));
        const qint64 id = FConnection.InsertReturningKey(insertHeader, antet, QStringLiteral("ID")).toLongLong();
        for (QVariantList& valori : linii) {
            valori.prepend(id);
            FConnection.ExecSQL(
                QStringLiteral("INSERT INTO DimNeexec (IDCom, Fisier, Descriere, X, Y, NrBuc, "
                               "CodGeam1, Taiat1, CodGeam2, Taiat2, CodGeam3, Taiat3, CodDist1, "
                               "CodDist2, DenTermopan, FormaNereg, Sprosuri, InCercevea, %1) "
                               "VALUES (%2)")
                    .arg(CampuriOptionalePanou.join(QStringLiteral(", ")), SemneParametri(valori.size())),
                valori);
        }
        nume << numeComanda;
        FConnection.ExecSQL(QStringLiteral("INSERT INTO ComPreluate (ID, Fisier, Data) VALUES (?, ?, ?)"),
            {id, numeComanda, DateTimeToQDateTime(FAcum())});
    }
    transaction.Commit();
    if (!excluse.isEmpty()) {
        if (FExcluse == nullptr)
            FExcluse = &FTree.AddTop(QStringLiteral("Excluse"));
        for (const QString& linie : excluse)
            FTree.AddChild(*FExcluse, linie);
    }
    return nume;
}

void TPreluarePlanexa::PreiaComenzi(const QStringList& caiImport)
{
    bool oCale = false;
    const QString copieComenzi = FDataDir + StemComenzi + QStringLiteral(".cds");
    const QString copiePanouri = FDataDir + StemPanouri + QStringLiteral(".cds");
    for (const QString& linie : caiImport) {
        const QString cale = linie.trimmed();
        if (cale.isEmpty())
            continue;
        oCale = true;
        TMessageNode& nod = FTree.AddTop(cale);
        if (!VerificaCaleExport(cale, StemPanouri, nod))
            continue;
        for (int j = 0; j <= 100; ++j) {
            if (!CopiazaFisierImport(StemPanouri, j, cale, nod) || !CopiazaFisierImport(StemComenzi, j, cale, nod))
                continue;
            FExcluse = nullptr;
            try {
                TMemDataSet comenzi(StemComenzi);
                TMemDataSet panouri(StemPanouri);
                comenzi.LoadFromFile(copieComenzi);
                panouri.LoadFromFile(copiePanouri);
                const QStringList nume = PreiaComenziDinCds(comenzi, panouri);
                StergeFisierImport(StemPanouri, j, cale, nod) && StergeFisierImport(StemComenzi, j, cale, nod);
                QFile::remove(copieComenzi);
                QFile::remove(copiePanouri);
                FTree.AddChild(nod, QStringLiteral("Au fost importate: ") + nume.join(QStringLiteral(", ")));
            } catch (const std::exception& error) {
                // Nothing of the pair stayed in the database and its files stay
                // in the export folder; the copies are kept for the shop to see.
                const QString esuat = FDataDir + QStringLiteral("ImportEsuat/");
                QDir().mkpath(esuat);
                for (const QString& stem : {StemComenzi, StemPanouri}) {
                    const QString pastrat = FisierExport(esuat, stem, j);
                    QFile::remove(pastrat);
                    QFile::rename(FDataDir + stem + QStringLiteral(".cds"), pastrat);
                }
                FTree.AddChild(nod,
                    QStringLiteral("Importul fisierelor %1 a esuat: %2. Fisierele au ramas in dosarul de export; "
                                   "copiile sunt in %3")
                        .arg(QFileInfo(FisierExport(cale, StemPanouri, j)).fileName(),
                            QString::fromStdString(error.what()), esuat));
            }
        }
    }
    if (!oCale)
        FTree.AddTop(QStringLiteral("Nu este definita nici o cale de import!"));
}

} // namespace vitralo
