#include "datamodel/orders/PaneView.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetError.h"

#include <array>
#include <vector>

namespace vitralo {

namespace {

QString Strat(const char* prefix, int k) { return QString::fromLatin1(prefix) + QString::number(k); }

// The fields of a pane line, found once per pass.
struct TCampuriLinie {
    explicit TCampuriLinie(const TDataSet& linie)
        : NrBuc(&linie.FieldByName(QStringLiteral("NrBuc"))),
          X(&linie.FieldByName(QStringLiteral("X"))),
          Y(&linie.FieldByName(QStringLiteral("Y")))
    {
        for (int k = 1; k <= 3; ++k) {
            const size_t i = static_cast<size_t>(k - 1);
            Cod[i] = &linie.FieldByName(Strat("CodGeam", k));
            Taiat[i] = &linie.FieldByName(Strat("Taiat", k));
            DeTaiat[i] = &linie.FieldByName(Strat("DeTaiat", k));
        }
    }
    TField* NrBuc;
    TField* X;
    TField* Y;
    std::array<TField*, 3> Cod {}, Taiat {}, DeTaiat {};
};

bool DimensiuniValide(const TCampuriLinie& linie)
{
    return linie.NrBuc->AsInteger() > 0 && linie.X->AsInteger() > 0 && linie.Y->AsInteger() > 0;
}

// Whether layer i of visible row `row` has a glass code and counts that break
// DeTaiat = NrBuc - Taiat (a Null Taiat included), read without moving.
bool StratDeReparat(const TDataSet& geamuri, const TCampuriLinie& campuri, int row, size_t i)
{
    if (geamuri.RecordValue(row, campuri.Cod[i]->Index()).toString().isEmpty())
        return false;
    const QVariant taiat = geamuri.RecordValue(row, campuri.Taiat[i]->Index());
    const QVariant deTaiat = geamuri.RecordValue(row, campuri.DeTaiat[i]->Index());
    const int nrBuc = geamuri.RecordValue(row, campuri.NrBuc->Index()).toInt();
    return taiat.isNull() || deTaiat.isNull() || deTaiat.toInt() != nrBuc - taiat.toInt();
}

bool LinieDeReparat(const TDataSet& geamuri, const TCampuriLinie& campuri, int row)
{
    for (size_t i = 0; i < 3; ++i)
        if (StratDeReparat(geamuri, campuri, row, i))
            return true;
    return false;
}

// Sets the counts of the current line right and posts it.
void ReparaLinia(TDataSet& geamuri, const TCampuriLinie& campuri)
{
    const int row = geamuri.CurrentRow();
    const int nrBuc = campuri.NrBuc->AsInteger();
    geamuri.Edit();
    for (size_t i = 0; i < 3; ++i) {
        if (!StratDeReparat(geamuri, campuri, row, i))
            continue;
        const int taiat = campuri.Taiat[i]->AsInteger();
        if (campuri.Taiat[i]->IsNull())
            campuri.Taiat[i]->SetAsInteger(0);
        campuri.DeTaiat[i]->SetAsInteger(nrBuc - taiat);
    }
    geamuri.Post();
}

// The post handlers off for a while; put back on every path.
class THandlereOprite {
public:
    explicit THandlereOprite(TDataSet& dataSet)
        : FDataSet(dataSet), FBefore(std::move(dataSet.BeforePost)), FAfter(std::move(dataSet.AfterPost))
    {
        dataSet.BeforePost = nullptr;
        dataSet.AfterPost = nullptr;
    }
    ~THandlereOprite()
    {
        FDataSet.BeforePost = std::move(FBefore);
        FDataSet.AfterPost = std::move(FAfter);
    }
    THandlereOprite(const THandlereOprite&) = delete;
    THandlereOprite& operator=(const THandlereOprite&) = delete;

private:
    TDataSet& FDataSet;
    TDataSetNotifyEvent FBefore;
    TDataSetNotifyEvent FAfter;
};

// Every suspension of the view's controls is lifted at the end, whoever left it.
class TControaleReluate {
public:
    explicit TControaleReluate(TDataSet& dataSet) : FDataSet(dataSet) { FDataSet.DisableControls(); }
    ~TControaleReluate()
    {
        while (FDataSet.ControlsDisabled())
            FDataSet.EnableControls();
    }
    TControaleReluate(const TControaleReluate&) = delete;
    TControaleReluate& operator=(const TControaleReluate&) = delete;

private:
    TDataSet& FDataSet;
};

class TIndicator {
public:
    explicit TIndicator(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TIndicator() { FFlag = false; }
    TIndicator(const TIndicator&) = delete;
    TIndicator& operator=(const TIndicator&) = delete;

private:
    bool& FFlag;
};

} // namespace

QString TextNrGeamuri(int nrGeamuri) { return QStringLiteral("Nr. Geamuri = %1").arg(nrGeamuri); }

QString MesajLiniiNeactualizate(int count)
{
    return QStringLiteral("%1 înregistrări nu au putut fi actualizate (posibil deteriorate). Verificați comanda.")
        .arg(count);
}

int NumaraGeamuri(const TDataSet& geamuri)
{
    std::array<int, 3> campuri {};
    for (int k = 1; k <= 3; ++k)
        campuri[static_cast<size_t>(k - 1)] = geamuri.FieldByName(Strat("DeTaiat", k)).Index();
    int total = 0;
    const int count = geamuri.RecordCount();
    for (int row = 0; row < count; ++row)
        for (int camp : campuri)
            total += geamuri.RecordValue(row, camp).toInt();
    return total;
}

TGeamuriComenzi::TGeamuriComenzi(TDataSet& geamuri) : FGeamuri(geamuri)
{
    FGeamuri.AfterInsert = [this](TDataSet& d) { AfterInsert(d); };
    FGeamuri.BeforePost = [this](TDataSet& d) { BeforePost(d); };
    FGeamuri.AfterPost = [this](TDataSet& d) { AfterPost(d); };
    // A line read again (its edit refused as changed elsewhere) counts as stored now.
    FGeamuri.AfterRefresh = [this](TDataSet&) { CalculeazaNrGeamuri(); };
}

TGeamuriComenzi::~TGeamuriComenzi()
{
    FGeamuri.AfterInsert = nullptr;
    FGeamuri.BeforePost = nullptr;
    FGeamuri.AfterPost = nullptr;
    FGeamuri.AfterRefresh = nullptr;
}

void TGeamuriComenzi::CalculeazaNrGeamuri()
{
    if (FDisable_CalculeazaNrGeamuri || !FGeamuri.Active())
        return;
    if (AfisareNrGeamuri)
        AfisareNrGeamuri(TextNrGeamuri(NumaraGeamuri(FGeamuri)));
}

int TGeamuriComenzi::AfiseazaComenzile(const QString& filtru)
{
    TControaleReluate controale(FGeamuri);
    const QString filtruVizibil = filtru.isEmpty() ? QStringLiteral("1=0") : filtru;
    if (SeteazaFiltru) {
        SeteazaFiltru(filtruVizibil);
    } else {
        // The filter text first, then the switch: the view is built once.
        FGeamuri.SetFilter(filtruVizibil);
        FGeamuri.SetFiltered(true);
    }
    if (filtru.isEmpty()) {
        if (AfisareNrGeamuri)
            AfisareNrGeamuri(TextNrGeamuri(0));
        return 0;
    }
    int esuate = 0;
    {
        THandlereOprite handlere(FGeamuri);
        {
            TIndicator repara(FDisable_CalculeazaNrGeamuri);
            esuate = ReparaContoare();
        }
        CalculeazaNrGeamuri();
    }
    FGeamuri.First();
    return esuate;
}

int TGeamuriComenzi::ReparaContoare()
{
    const TCampuriLinie campuri(FGeamuri);
    // The lines are marked first: a written line may move when the view is
    // sorted by a count.
    std::vector<TBookmark> deReparat;
    const int count = FGeamuri.RecordCount();
    for (int row = 0; row < count; ++row)
        if (LinieDeReparat(FGeamuri, campuri, row)) {
            FGeamuri.SetRecNo(row + 1);
            deReparat.push_back(FGeamuri.GetBookmark());
        }
    int esuate = 0;
    for (TBookmark linie : deReparat) {
        // A line changed on another workstation since it was read is read
        // again by the refused post: repaired from what is stored then, or
        // left alone when gone or right already.
        for (int incercare = 0; incercare < 2; ++incercare) {
            if (!FGeamuri.BookmarkValid(linie))
                break;
            FGeamuri.GotoBookmark(linie);
            if (!LinieDeReparat(FGeamuri, campuri, FGeamuri.CurrentRow()))
                break;
            try {
                ReparaLinia(FGeamuri, campuri);
                break;
            } catch (const ERecordChanged&) {
                if (incercare == 1)
                    ++esuate;
            } catch (const EDatabaseError&) {
                FGeamuri.Cancel();
                ++esuate;
                break;
            }
        }
    }
    return esuate;
}

void TGeamuriComenzi::AfterInsert(TDataSet& geamuri)
{
    const std::optional<TValoriPanou> panou = Panou ? Panou() : std::nullopt;
    if (!panou) {
        geamuri.Cancel();
        return;
    }
    FAppend = true;
    geamuri.FieldByName(QStringLiteral("IDCom")).SetAsLargeInt(panou->IDCom);
    geamuri.FieldByName(QStringLiteral("Fisier")).SetAsString(panou->Fisier);
    for (size_t i = 0; i < CampuriCoduri.size(); ++i)
        geamuri.FieldByName(CampuriCoduri[i]).SetAsString(panou->Coduri[i]);
    geamuri.FieldByName(QStringLiteral("DenTermopan"))
        .SetAsString(DenTermopanNou(panou->DenTermopan, panou->Grosime, panou->Coduri));
}

void TGeamuriComenzi::BeforePost(TDataSet& geamuri)
{
    const TCampuriLinie campuri(geamuri);
    if (!DimensiuniValide(campuri))
        return;
    const int nrBuc = campuri.NrBuc->AsInteger();
    for (size_t i = 0; i < 3; ++i) {
        if (campuri.Cod[i]->AsString().isEmpty())
            continue;
        // A line new from the panel starts with nothing cut on the layers it
        // has glass for; written with the line, so it takes one statement.
        if (FAppend && (campuri.Taiat[i]->IsNull() || campuri.Taiat[i]->AsInteger() != 0))
            campuri.Taiat[i]->SetAsInteger(0);
        const int corect = nrBuc - campuri.Taiat[i]->AsInteger();
        if (campuri.DeTaiat[i]->IsNull() || campuri.DeTaiat[i]->AsInteger() != corect)
            campuri.DeTaiat[i]->SetAsInteger(corect);
    }
    if (NumeroteazaUnitatile)
        NumeroteazaUnitatile(geamuri);
}

void TGeamuriComenzi::AfterPost(TDataSet& geamuri)
{
    FAppend = false;
    if (!DimensiuniValide(TCampuriLinie(geamuri)))
        geamuri.Delete();
    CalculeazaNrGeamuri();
}

} // namespace vitralo
