#include "app/orders/PanouComenziNoi.h"

#include "shared/controls/combo/KVComboBox.h"
#include "shared/controls/grid/ControlRoutines.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitralo {

namespace {

// A change handler off for a while; put back on every path.
class TDetasat {
public:
    explicit TDetasat(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
    ~TDetasat() { FFlag = FOld; }
    TDetasat(const TDetasat&) = delete;
    TDetasat& operator=(const TDetasat&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

TKVComboBox* Combo(QWidget* parent, const QString& name)
{
    auto* combo = new TKVComboBox(parent);
    combo->setObjectName(name);
    combo->setMaxVisibleItems(30);
    combo->setMinimumWidth(90);
    return combo;
}

QLineEdit* Descriere(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

TPanouComenziNoi::TPanouComenziNoi(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelComenziNoi"));
    lblFisier = new QLabel(this);
    lblFisier->setObjectName(QStringLiteral("lblFisier"));
    QFont bold = lblFisier->font();
    bold.setBold(true);
    lblFisier->setFont(bold);
    cbxDenTermopan = Combo(this, QStringLiteral("cbxDenTermopan"));
    cbxDenTermopan->setMinimumWidth(220);
    cbxCodGeam1 = Combo(this, QStringLiteral("cbxCodGeam1"));
    cbxCodGeam2 = Combo(this, QStringLiteral("cbxCodGeam2"));
    cbxCodGeam3 = Combo(this, QStringLiteral("cbxCodGeam3"));
    cbxCodDist1 = Combo(this, QStringLiteral("cbxCodDist1"));
    cbxCodDist2 = Combo(this, QStringLiteral("cbxCodDist2"));
    edtDenGeam1 = Descriere(this, QStringLiteral("edtDenGeam1"));
    edtDenGeam2 = Descriere(this, QStringLiteral("edtDenGeam2"));
    edtDenGeam3 = Descriere(this, QStringLiteral("edtDenGeam3"));
    edtDenDist1 = Descriere(this, QStringLiteral("edtDenDist1"));
    edtDenDist2 = Descriere(this, QStringLiteral("edtDenDist2"));
    FDenumiri = {edtDenGeam1, edtDenGeam2, edtDenGeam3, edtDenDist1, edtDenDist2};
    lblGrosime = new QLabel(QStringLiteral("Grosime:"), this);
    lblGrosime->setObjectName(QStringLiteral("lblGrosime"));
    btnInchide = new QPushButton(QStringLiteral("Inchide"), this);
    btnInchide->setObjectName(QStringLiteral("btnInchide"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lblFisier, 0, 0, 1, 2);
    layout->addWidget(cbxDenTermopan, 0, 2, 1, 2);
    layout->addWidget(lblGrosime, 0, 4);
    layout->addWidget(btnInchide, 0, 5, Qt::AlignRight);
    const char* etichete[] = {"Geam 1:", "Geam 2:", "Geam 3:", "Distantier 1:", "Distantier 2:"};
    const std::array<TKVComboBox*, 5> combouri = CombouriCoduri();
    for (size_t i = 0; i < combouri.size(); ++i) {
        const int row = 1 + static_cast<int>(i % 3);
        const int col = i < 3 ? 0 : 3;
        layout->addWidget(new QLabel(QString::fromUtf8(etichete[i]), this), row, col);
        layout->addWidget(combouri[i], row, col + 1);
        layout->addWidget(FDenumiri[i], row, col + 2);
        connect(combouri[i], &QComboBox::activated, this, [this, i] { CodChange(i); });
    }
    layout->setColumnStretch(2, 1);
    layout->setColumnStretch(5, 1);
    connect(cbxDenTermopan, &QComboBox::activated, this, [this] { cbxDenTermopanChange(); });
}

std::array<TKVComboBox*, 5> TPanouComenziNoi::CombouriCoduri() const
{
    return {cbxCodGeam1, cbxCodGeam2, cbxCodGeam3, cbxCodDist1, cbxCodDist2};
}

void TPanouComenziNoi::IncarcaListe(TListeGeamDist liste, std::vector<TTipTermopan> tipuri)
{
    FListe = std::move(liste);
    FTipuri = std::move(tipuri);
    const std::array<TKVComboBox*, 5> combouri = CombouriCoduri();
    for (size_t i = 0; i < combouri.size(); ++i) {
        QStringList coduri;
        for (const TGeamDist& element : i < 3 ? FListe.ListaGeam : FListe.ListaDist)
            coduri << element.Cod;
        combouri[i]->clear();
        combouri[i]->addItems(coduri);
        combouri[i]->setCurrentIndex(0);
        FDenumiri[i]->clear();
    }
    QStringList denumiri {QString()};
    for (const TTipTermopan& tip : FTipuri)
        denumiri << tip.Denumire;
    cbxDenTermopan->clear();
    cbxDenTermopan->addItems(denumiri);
    cbxDenTermopan->setCurrentIndex(0);
    CalculeazaGrosime();
}

void TPanouComenziNoi::SelecteazaCoduri(const std::array<int, 5>& indexuri)
{
    const std::array<TKVComboBox*, 5> combouri = CombouriCoduri();
    for (size_t i = 0; i < combouri.size(); ++i) {
        combouri[i]->setCurrentIndex(indexuri[i]);
        CodChange(i);
    }
}

const TGeamDist* TPanouComenziNoi::Element(size_t strat) const
{
    const ArrayOf_TGeamDist& lista = strat < 3 ? FListe.ListaGeam : FListe.ListaDist;
    const int index = CombouriCoduri()[strat]->currentIndex();
    return index >= 0 && static_cast<size_t>(index) < lista.size() ? &lista[static_cast<size_t>(index)] : nullptr;
}

double TPanouComenziNoi::CalculeazaGrosime()
{
    std::array<int, 5> indexes {};
    const std::array<TKVComboBox*, 5> combouri = CombouriCoduri();
    for (size_t i = 0; i < combouri.size(); ++i)
        indexes[i] = combouri[i]->currentIndex();
    const double grosime = GrosimeStraturi(FListe, indexes);
    lblGrosime->setText(TextGrosime(grosime));
    return grosime;
}

TCoduriStraturi TPanouComenziNoi::Coduri() const
{
    TCoduriStraturi coduri;
    const std::array<TKVComboBox*, 5> combouri = CombouriCoduri();
    for (size_t i = 0; i < combouri.size(); ++i)
        coduri[i] = combouri[i]->currentText();
    return coduri;
}

void TPanouComenziNoi::CautaTermopanDupaCoduri()
{
    if (FDenTermopanDetasat)
        return;
    SelectComboItemOrHint(*cbxDenTermopan, TermopanDupaCoduri(FTipuri, Coduri()), 0);
}

void TPanouComenziNoi::CodChange(size_t strat)
{
    CalculeazaGrosime();
    const TGeamDist* element = Element(strat);
    FDenumiri[strat]->setText(element ? element->Denumire : QString());
    CautaTermopanDupaCoduri();
}

void TPanouComenziNoi::cbxDenTermopanChange()
{
    if (FDenTermopanDetasat)
        return;
    TDetasat detasat(FDenTermopanDetasat);
    const TTipTermopan* tip = TermopanDupaDenumire(FTipuri, cbxDenTermopan->currentText());
    const std::array<TKVComboBox*, 5> combouri = CombouriCoduri();
    for (size_t i = 0; i < combouri.size(); ++i) {
        if (tip)
            SelectComboItemByText(*combouri[i], tip->Coduri[i]);
        else {
            combouri[i]->setCurrentIndex(0);
            CodChange(i);
        }
    }
}

TValoriPanou TPanouComenziNoi::Valori(qint64 idCom, const QString& fisier) const
{
    return {idCom, fisier, Coduri(), cbxDenTermopan->currentText(), lblGrosime->text()};
}

} // namespace vitralo
