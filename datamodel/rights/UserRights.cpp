#include "datamodel/rights/UserRights.h"

#include "platform/sqldataset/SqlQuery.h"

namespace vitralo {

QString ColoanaDrept(TDreptUtilizator drept)
{
    switch (drept) {
    case TDreptUtilizator::EditareDate:
        return QStringLiteral("EditareDate");
    case TDreptUtilizator::EditareUtilizatori:
        return QStringLiteral("EditareUtilizatori");
    case TDreptUtilizator::Optimizare:
        return QStringLiteral("Optimizare");
    }
    return {};
}

TRezultatDrept VerificaDrept(TSqlQuery& utilizatori, const QString& utilizator, TDreptUtilizator drept)
{
    if (utilizator.isEmpty())
        return TRezultatDrept::Permis;
    if (utilizatori.Active())
        utilizatori.Refresh();
    else
        utilizatori.Open();
    // Names are compared exactly, letter case included, as at login.
    for (utilizatori.First(); !utilizatori.Eof(); utilizatori.Next())
        if (utilizatori.FieldByName(QStringLiteral("UserName")).AsString() == utilizator)
            return utilizatori.FieldByName(ColoanaDrept(drept)).AsString().isEmpty() ? TRezultatDrept::Refuzat
                                                                                     : TRezultatDrept::Permis;
    return TRezultatDrept::UtilizatorSters;
}

QString MesajFaraDrept(TDreptUtilizator drept)
{
    switch (drept) {
    case TDreptUtilizator::EditareUtilizatori:
        return QStringLiteral("Nu aveți dreptul de a modifica lista de utilizatori");
    case TDreptUtilizator::Optimizare:
        return QStringLiteral("Nu aveți dreptul de a face optimizări");
    case TDreptUtilizator::EditareDate:
        break;
    }
    return QStringLiteral("Nu aveți dreptul de a modifica datele");
}

} // namespace vitralo
