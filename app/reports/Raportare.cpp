#include "app/reports/Raportare.h"

#include "app/reports/DateList.h"
#include "app/reports/FunctiiRaport.h"
#include "app/reports/ReportNames.h"
#include "optimisation/reportobject/SheetImage.h"
#include "optimisation/results/OptiGeamTabele.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/ui/UserPrompt.h"

#include <QFileInfo>

#include <utility>
#include <vector>

namespace vitralo {

namespace {

// The order and filter of a dataset, put back when the report is done.
class TStareTabel {
public:
    explicit TStareTabel(TDataSet& dataSet)
        : FDataSet(&dataSet),
          FIndex(dataSet.IndexFieldNames()),
          FFilter(dataSet.Filter()),
          FFiltered(dataSet.Filtered())
    {
    }
    TStareTabel(TStareTabel&& other) noexcept
        : FDataSet(std::exchange(other.FDataSet, nullptr)),
          FIndex(other.FIndex),
          FFilter(other.FFilter),
          FFiltered(other.FFiltered)
    {
    }
    TStareTabel(const TStareTabel&) = delete;
    TStareTabel& operator=(const TStareTabel&) = delete;
    TStareTabel& operator=(TStareTabel&&) = delete;
    ~TStareTabel()
    {
        if (!FDataSet)
            return;
        try {
            if (FDataSet->IndexFieldNames() != FIndex)
                FDataSet->SetIndexFieldNames(FIndex);
            if (FDataSet->Filter() != FFilter || FDataSet->Filtered() != FFiltered) {
                FDataSet->SetFilter(FFilter);
                FDataSet->SetFiltered(FFiltered);
            }
        } catch (...) {
        }
    }

private:
    TDataSet* FDataSet;
    QString FIndex;
    QString FFilter;
    bool FFiltered;
};

} // namespace

TRaportare::TRaportare(TDateList& dateList, TDateListGeamOpti& dateListGeamOpti, IUserPrompt& prompt,
    QString folderRapoarte, QString dataRoot, TAfisareRaport afisare)
    : FDateList(dateList),
      FDateListGeamOpti(dateListGeamOpti),
      FPrompt(prompt),
      FFolderRapoarte(std::move(folderRapoarte)),
      FDataRoot(std::move(dataRoot)),
      FAfisare(std::move(afisare))
{
}

TRaportare::~TRaportare() = default;

bool TRaportare::SelecteazaRaport(const QString& fileName)
{
    FReport.reset();
    FFunctii.reset();
    FFisierSablon.clear();
    const QString fisier = FisierSablonRaport(FFolderRapoarte, fileName);
    if (!QFileInfo(fisier).isFile())
        return false;
    auto report = std::make_unique<TReport>();
    report->LoadFromFile(fisier);
    for (TReportDataSet* set : FDateList.ReportDataSets())
        report->RegisterDataSet(set->UserName, set->DataSet);
    for (TReportDataSet* set : FDateListGeamOpti.ReportDataSets())
        report->RegisterDataSet(set->UserName, set->DataSet);
    TOptiGeamTabele& tabele = FDateListGeamOpti.Tabele();
    RegisterVitraloSheet(*report, tabele.Baza(), [&tabele] {
        TSetariDesen setari;
        setari.swAfiseazaCoord = tabele.swAfiseazaCoord;
        setari.swAfiseazaDim = tabele.swAfiseazaDim;
        setari.FFontDim = {tabele.Fonturi.FontDim.Name, tabele.Fonturi.FontDim.Size};
        setari.FFontDesc = {tabele.Fonturi.FontDesc.Name, tabele.Fonturi.FontDesc.Size};
        setari.FFontDimRotit90 = tabele.Fonturi.FontDimRotit90;
        return setari;
    });
    auto functii = std::make_unique<TFunctions>(&FDateList, &FDateListGeamOpti, FPrompt, FDataRoot);
    RegisterReportFunctions(*report, *functii);
    FReport = std::move(report);
    FFunctii = std::move(functii);
    FFisierSablon = fisier;
    return true;
}

TPreparedReport TRaportare::GenereazaRaport(bool /*ptImprimanta*/)
{
    if (!FReport)
        throw EReportError(QStringLiteral("Nu este incarcat niciun sablon de raport."));
    FReport->ClearParameters();
    for (auto it = FVariabileFR.cbegin(); it != FVariabileFR.cend(); ++it)
        FReport->SetParameter(it.key(), it.value());
    std::vector<TStareTabel> stari;
    for (TReportDataSet* set : FDateList.ReportDataSets())
        if (set->DataSet)
            stari.emplace_back(*set->DataSet);
    TPreparedReport prepared = FReport->Prepare();
    prepared.name = NumeRaport(FFisierSablon);
    return prepared;
}

bool TRaportare::PrevizualizeazaRaport(const QString& nume, const QStringList& parametrii, const QString& subiect)
{
    FVariabileFR.clear();
    FVariabileFR = VariabileRaport(parametrii);
    if (!SelecteazaRaport(nume)) {
        FPrompt.Ask(QStringLiteral("Nu se gaseste raportul\r\n") + FisierSablonRaport(FFolderRapoarte, nume), QString(),
            TMsgIcon::Error, TMsgButtons::OK);
        return false;
    }
    TPreparedReport prepared = GenereazaRaport(false);
    prepared.subject = subiect;
    if (FAfisare)
        FAfisare(std::move(prepared), FFisierSablon);
    return true;
}

TProceduraPrevizualizare TRaportare::ProceduraPrevizualizare()
{
    return [this](const QString& nume, const QStringList& parametrii) { PrevizualizeazaRaport(nume, parametrii); };
}

} // namespace vitralo
