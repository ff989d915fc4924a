#include "app/imports/ImportCommands.h"

#include "app/settings/SetariModel.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/imports/PlanexaImport.h"
#include "datamodel/messages/MessageTree.h"
#include "shared/product/DataFolders.h"

namespace vitralo {

void PreiaComenziExecute(TApplicationContext& context, const TSetariModel& setari, IMessageWindow& mesaje,
    const std::function<void()>& arataMesajele, const std::function<void()>& reincarcaListaComenzi,
    const TProgresPreluare& progres)
{
    TMessageTree& tree = mesaje.Tree();
    tree.Clear();
    TDateGeamSQL& sql = context.Sql();
    TPreluarePlanexa preluare(sql.ucVL, context.Prompt(), tree, DataDir5(),
        {setari.PreluareDoarGeamExistentInStoc, setari.ExcludeComenziFaraGeam},
        [&sql] { return sql.DataDePeServer(); });
    preluare.SetProgres(progres);
    preluare.PreiaComenzi(setari.CaiImport);
    if (sql.uqDimNeexec.Active())
        sql.uqDimNeexec.Refresh();
    if (reincarcaListaComenzi)
        reincarcaListaComenzi();
    if (arataMesajele)
        arataMesajele();
    tree.Clear();
}

} // namespace vitralo
