#include "app/mainwindow/MeniuPrincipal.h"

namespace vitralo {

namespace {

TElementMeniu Actiune(const char* componenta, const char* actiune, const char* titlu, bool separator = false)
{
    return {QString::fromUtf8(componenta), QString::fromUtf8(actiune), QString::fromUtf8(titlu), separator};
}

TElementMeniu Element(const char* componenta, const char* titlu, bool separator = false, bool bifabil = false)
{
    return {QString::fromUtf8(componenta), QString(), QString::fromUtf8(titlu), separator, bifabil};
}

std::vector<TMeniu> Construieste()
{
    constexpr bool sep = true;
    return {
        {QStringLiteral("Actiuni1"), QStringLiteral("Actiuni"),
            {
                Actiune("ComandaNoua1", "ComandaNoua", "Comanda Noua"),
                Actiune("AdaugalaComandaselstata1", "ModificaComanda", "Modifica Comanda  Selectata"),
                Actiune("PreiaComenzidinPlanexa1", "PreiaComenzi", "Preia Comenzi din Planexa", sep),
                Actiune("PreiaComanda1", "PreiaComenziExterne", "Preia Comenzi Externe", sep),
                Element("ModificaDataComenzii1", "Modifica Data Comenzii", sep),
                Element("ModificadenumireaComenzii1", "Modifica Denumirea Comenzii"),
                Element("StergeComenzileselectate1", "Sterge Comenzile selectate"),
                Actiune("Optimizarex", "Optimizare", "Optimizare", sep),
            }},
        {QStringLiteral("Document1"), QStringLiteral("Document"),
            {
                Element("ListConsumpepozitie1", "Consum pe pozitie"),
                Element("Consumpetipuridetermopane1", "Consum pe tipuri de termopane"),
                Element("ListConsumpecomanda1", "Consum pe comanda"),
                Element("Consumpecomenzicumulate1", "Consum pe comenzi cumulate"),
                Element("ListEtichetetermopan1", "Etichete termopan"),
                Element("ListEtichetetermopan2", "Etichete termopan (2)"),
                Element("Etichetegeam1", "Etichete geam"),
                Element("Dimensiunitermopane1", "Dimensiuni termopane"),
                Element("Dimensiunidistantieri1", "Dimensiuni distantieri"),
                Element("Proformatermopan1", "Proforma termopan"),
                Element("Modificare1", "Modifica documentele"),
            }},
        {QStringLiteral("Optiuni1"), QStringLiteral("Optiuni"),
            {
                Element("EditareArticole1", "Editare Straturi"),
                Element("EditareTermopane1", "Editare Termopane"),
                Element("EditareStoc1", "Editare Stoc"),
                Element("EditareUtilizatori1", "Editare Utilizatori"),
                Element("Arhiveazabazadedate1", "Creaza o arhiva a datelor", sep),
                Element("Incarcadatedinarhiva1", "Incarca date dintr-o arhiva"),
                Element("Determinatimpoptim1", "Determina timp optim", sep),
                Element("Setari1", "Setari"),
            }},
        {QStringLiteral("Export1"), QStringLiteral("Export"),
            {
                Element("Exportaconsumulcomenziiselectate1", "Exporta consumul pe Pozitie"),
                Element("Exportaconsumulpetermopan1", "Exporta consumul insumat pe Termopane"),
                Element("Exportaconsumultotalalcomenziiselectate1", "Exporta consumul imsumat pe Comanda"),
                Element("Editareconsumuriexportate1", "Editare consumuri exportate", sep),
            }},
        {QStringLiteral("Info1"), QStringLiteral("Info"),
            {
                Element("Verificaactializari1", "Verifica actializari"),
                Element("Verificaautomatactualizarile1", "Verifica automat actualizarile", false, true),
            }},
    };
}

} // namespace

const std::vector<TMeniu>& MeniulPrincipal()
{
    static const std::vector<TMeniu> meniu = Construieste();
    return meniu;
}

const std::vector<QString>& ActiuniBaraComenzi()
{
    static const std::vector<QString> actiuni {QStringLiteral("ComandaNoua"), QStringLiteral("PreiaComenziExterne"),
        QStringLiteral("ModificaComanda"), QStringLiteral("PreiaComenzi"), QStringLiteral("Optimizare")};
    return actiuni;
}

std::array<bool, 5> MeniuriActive(TTabPrincipal tab)
{
    switch (tab) {
    case TTabPrincipal::ComNeexec:
        return {true, true, true, true, true};
    case TTabPrincipal::ComExec:
        return {false, true, true, true, true};
    case TTabPrincipal::Optimizari:
        return {false, false, true, false, true};
    }
    return {true, true, true, true, true};
}

} // namespace vitralo
