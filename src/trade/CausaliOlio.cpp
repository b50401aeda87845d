/*
 * Two fixed tables of reasons, one for unloading and one for loading oil, and the proposal of a
 * transport document's number. The unload flags drive other code: DDTVenditaOlio looks a reason up
 * by its code, then decides from it whether an addressee is required and whether the receiving
 * tank and its lot are stored. The tables are built on first use and stay constant, while the
 * number is read from the database at each call.
 */
#include "trade/CausaliOlio.h"

#include "foundation/numbering/Progressivi.h"

namespace CausaliOlio {

const std::vector<CausaleScarico> &causaliScarico()
{
    // The four flags follow the struct's order: addressee, litres button, packaging, own stock.
    // "CE" reads true, true, false, true: it has an addressee and the litres button, asks no
    // receiving tank and lowers the own oil. A swapped flag still compiles, so check the positions
    // when adding a row.
    static const std::vector<CausaleScarico> causali = {
        {QStringLiteral("CE"), QStringLiteral("CE = Cessione a Terzi (Vendita)"),
         QStringLiteral("CESSIONE A TERZI"), true, true, false, true},
        {QStringLiteral("A"), QStringLiteral("A = Autoconsumo"), QStringLiteral("AUTOCONSUMO"),
         false, false, false, true},
        {QStringLiteral("L"), QStringLiteral("L = Confezionamento Olio Proprio"),
         QStringLiteral("CONFEZIONAMENTO OLIO PROPRIO"), false, true, true, false},
        {QStringLiteral("TL"), QStringLiteral("TL = Confezionamento Olio di terzi"),
         QStringLiteral("CONFEZIONAMENTO OLIO DI TERZI"), true, true, true, false},
        {QStringLiteral("T7T8"),
         QStringLiteral("T7T8 = Invio di olio sfuso a terzi per il confezionamento e carico "
                        "dell'olio confezionato"),
         QStringLiteral("CONFEZIONAMENTO OLIO PRESSO TERZI"), true, false, true, false},
        {QStringLiteral("T9"), QStringLiteral("T9 = Restituzione a terzi di Olio Conf."),
         QStringLiteral("RESTITUZIONE A TERZI DI OLIO CONFEZIONATO"), true, true, false, true},
        {QStringLiteral("S4"),
         QStringLiteral("S4 = Scarico di olio per trasferimento di prodotto verso altro "
                        "stabilimento o deposito della stessa impresa"),
         QStringLiteral("SCARICO DI OLIO PER TRASFERIMENTO DI PRODOTTO VERSO ALTRO STABILIMENTO"),
         true, false, false, false},
        {QStringLiteral("S5"),
         QStringLiteral("S5 = Scarico di olio per trasferimento di prodotto verso  stabilimento "
                        "o deposito di terzi"),
         QStringLiteral("SCARICO DI OLIO PER TRASFERIMENTO DI PRODOTTO VERSO STABILIMENTO O "
                        "DEPOSITO DI TERZI"),
         true, false, false, false},
        {QStringLiteral("S9"),
         QStringLiteral("S9 = Trasferimento Olio confezionato verso punti vendita aziendali"),
         QStringLiteral("TRASFERIMENTO OLIO CONFEZIONATO VERSO PUNTI VENDITA"), true, true, false,
         false},
    };
    return causali;
}

const CausaleScarico *causaleScarico(const QString &codice)
{
    // The pointer leads into the static table, so it stays valid and must not be deleted. The
    // comparison is exact: "ce" or "CE " gives nullptr, which DDTVenditaOlio::controllo turns into
    // a refusal.
    for (const CausaleScarico &c : causaliScarico())
        if (c.codice == codice)
            return &c;
    return nullptr;
}

const std::vector<CausaleCarico> &causaliCarico()
{
    static const std::vector<CausaleCarico> causali = {
        {QStringLiteral("C0"), QStringLiteral("C0 = Acquisto/Introduzione olio da ditta italiana")},
        {QStringLiteral("C3"),
         QStringLiteral("C3 = Carico di olio proveniente da lavorazione / deposito presso terzi")},
        {QStringLiteral("C5"), QStringLiteral("C5 = Carico di Olio proveniente da altro "
                                              "stabilimento/deposito della stessa impresa")},
        {QStringLiteral("T5"), QStringLiteral("T5 = Carico di Olio sfuso  in Conto Lavorazione")},
    };
    return causali;
}

qint32 GetNumeroDDT(db::Database &db)
{
    // The table name picks the series within the DDT family. This only proposes a number;
    // DDTVenditaOlio::salva registers it when the document is stored.
    return Progressivi::proponi(db, Progressivi::Famiglia::DDT,
                                Progressivi::tabellaFamiglia(Progressivi::Famiglia::DDT,
                                                             QStringLiteral("DDT Vendita Olio")));
}

} // namespace CausaliOlio
