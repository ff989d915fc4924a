#include "app/reports/ModulRapoarte.h"

#include "app/startup/ApplicationContext.h"

namespace vitralo {

TModulRapoarte::TModulRapoarte(TApplicationContext& context, QString folderRapoarte, QString dataRoot,
    TAfisareRaport afisare, TAlegeriRaport alegeri, IMessageWindow& mesaje)
    : Tabele(context.OptiGeamBazaCurenta()),
      DateListGeamOpti(Tabele),
      Raportare(DateList, DateListGeamOpti, context.Prompt(), std::move(folderRapoarte), std::move(dataRoot),
          std::move(afisare)),
      Alegeri(std::move(alegeri)),
      Mesaje(mesaje),
      SetariExport([] {
          TSetariModel model(TCaiSetari::Program());
          model.Citeste();
          return TSetariExportConsum {model.ExportConsum, QStringLiteral("FoxPro")};
      })
{
    DateList.frxConsumDS.DataSet = &context.Cds().cdsConsum;
}

} // namespace vitralo
