/*
 * Prints the registry listings and refreshes the season totals stored in the registry rows. Invia
 * drives a run: it settles the registry name, rewrites the totals when they are asked for, then
 * hands the statement from Query and the columns from Layout to Tabulato. Query and Layout
 * describe the same fields separately, so a change to one has to be matched in the other.
 * Statements are put together from fixed texts after registroValido has passed the registry name,
 * and a name outside the list ends in std::invalid_argument.
 */
#include "registries/StampaAnagrafica.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/GiacenzeLotti.h"

#include <stdexcept>

namespace StampaAnagrafica {

namespace {

// The spelling in capitals is the one Normalizza returns, so the code below compares registries
// with a plain ==.
const QString kProduttori = QStringLiteral("PRODUTTORI");
const QString kClienti = QStringLiteral("CLIENTI ESTERNI");
const QString kFornitori = QStringLiteral("FORNITORI");
const QString kSansifici = QStringLiteral("SANSIFICI");
const QString kVettori = QStringLiteral("VETTORI");

// Stops an unlisted name before it can reach a statement: Normalizza answers it with an empty
// text, which is turned into an exception here. Callers go on with the returned text, not with
// their own argument, because the comparisons with the constants above mind the case.
QString registroValido(const QString &registro)
{
    const QString r = Normalizza(registro);
    if (r.isEmpty())
        throw std::invalid_argument("registro sconosciuto: " + registro.toStdString());
    return r;
}

// The table of a registry, quoted for a statement.
QString tabella(const QString &r)
{
    if (r == kProduttori)
        return QStringLiteral("Produttori");
    if (r == kClienti)
        return QStringLiteral("\"Clienti Esterni\"");
    if (r == kFornitori)
        return QStringLiteral("Fornitori");
    if (r == kSansifici)
        return QStringLiteral("Sansifici");
    // Any name not matched above ends here too, so the argument has to come from registroValido.
    return QStringLiteral("Vettori");
}

// One column of a listing: its heading and its width in characters, without the gap that Layout
// adds between columns.
struct Colonna
{
    const char *intestazione;
    int spazio;
};

} // namespace

// Normalizza accepts exactly these names. A registry added here also needs its own branch in
// tabella, or it would be read from Vettori, and its fields in Query and Layout.
QStringList Registri()
{
    return {kProduttori, kClienti, kFornitori, kSansifici, kVettori};
}

QString Normalizza(const QString &registro)
{
    // Only the case is levelled: "vettori" is found, while a name with a blank before or after it
    // is not.
    const QString r = registro.toUpper();
    return Registri().contains(r) ? r : QString();
}

// The entries double as keys: Query looks the chosen one up in this list and compares it letter by
// letter, so a wording changed here has to be changed there as well.
QStringList VociOrdine(const QString &registro)
{
    QStringList voci = {QStringLiteral("Codice"), QStringLiteral("Ragione Sociale"),
                        QStringLiteral("Citta")};
    // Suppliers have a production province too, and it is listed for them, but only producers can
    // be ordered by it.
    if (registroValido(registro) == kProduttori)
        voci << QStringLiteral("Provincia di produzione");
    return voci;
}

QString Descrizione(const QString &registro)
{
    return QStringLiteral("Stampa Anagrafica ") + registro.toLower() +
           QStringLiteral(" ordinata per :");
}

bool HaTotali(const QString &registro)
{
    // An unknown name becomes empty and gives false, without the exception the other functions
    // throw for it.
    const QString r = Normalizza(registro);
    return r == kProduttori || r == kFornitori || r == kClienti;
}

// The name goes in as it is given; Invia passes the normalized one, so its titles are in capitals.
QString Titolo(const QString &registro)
{
    return QStringLiteral("ANAGRAFICA ") + registro;
}

// Builds the headings, the starting position of each column and the marks of the fields to total.
// The first column, "ID", has no field in Query's statement, so the column at index k shows field
// k - 1.
LayoutTabulato Layout(const QString &registro, bool conTotali)
{
    const QString r = registroValido(registro);
    // The total columns stand last in each table, so a listing without totals is made by counting
    // fewer columns.
    static const Colonna produttori[] = {{"ID", 4},
                                         {"Codice", 6},
                                         {"Cognome", 24},
                                         {"Nome", 20},
                                         {"Indirizzo", 24},
                                         {"Citta'", 20},
                                         {"PV", 2},
                                         {"Cap", 5},
                                         {"Codice Fiscale", 16},
                                         {"Partita IVA", 11},
                                         {"A", 1},
                                         {"PV PROD", 7},
                                         {"Tot Olive Mol", 13},
                                         {"Tot Olio Prod", 13}};
    static const Colonna fornitori[] = {{"ID", 4},
                                        {"Codice", 6},
                                        {"Cognome", 24},
                                        {"Nome", 20},
                                        {"Indirizzo", 24},
                                        {"Citta'", 20},
                                        {"PV", 2},
                                        {"Cap", 5},
                                        {"Codice Fiscale", 16},
                                        {"Partita IVA", 11},
                                        {"PV PROD", 7},
                                        {"TOT. OLIVE VENDUTE (KG)", 23},
                                        {"TOT. OLIO (KG)", 14},
                                        {"TOT. SANSA (KG)", 15}};
    static const Colonna altri[] = {{"ID", 4},
                                    {"Codice", 6},
                                    {"Ragione Sociale", 40},
                                    {"Indirizzo", 24},
                                    {"Citta'", 20},
                                    {"PV", 2},
                                    {"Cap", 5},
                                    {"Codice Fiscale", 16},
                                    {"Partita IVA", 11},
                                    {"TOT. OLIO ACQUISTATO (KG)", 25}};
    // The defaults serve pomace plants, carriers and customers without totals: the nine columns
    // before the oil total.
    const Colonna *colonne = altri;
    int numero = 9;
    QList<int> totalizzati;
    const bool totali = conTotali && HaTotali(r);
    if (r == kProduttori) {
        colonne = produttori;
        numero = totali ? 14 : 12;
        // These are positions among Query's fields, counted from 0 without the "ID" column: for
        // producers Codice is 0, TotOliveMolite 11 and TotOlioProdotto 12. A field put before them
        // in Query shifts these numbers.
        totalizzati = {11, 12};
    } else if (r == kFornitori) {
        colonne = fornitori;
        numero = totali ? 14 : 11;
        totalizzati = {10, 11, 12};
    } else if (totali) {
        numero = 10;
        totalizzati = {8};
    }

    LayoutTabulato l;
    l.NumeroColonne = numero;
    // Each column starts two characters after the end of the one before: widths 4, 6 and 40 give
    // the positions 2, 8, 16 and 58. The list ends with one position more than there are columns,
    // the end of the last one.
    int inizio = 2;
    l.Posizione << QString::number(inizio);
    for (int k = 0; k < numero; ++k) {
        l.Intestazione << QString::fromLatin1(colonne[k].intestazione);
        inizio += colonne[k].spazio + 2;
        l.Posizione << QString::number(inizio);
    }
    // Totalizza and Totale get one entry for each field from 0 up to the last one totalled, so
    // that they can be read by field number; the sums start from zero.
    if (totali) {
        for (int campo = 0; campo <= totalizzati.last(); ++campo) {
            l.Totalizza << totalizzati.contains(campo);
            l.Totale << 0.0;
        }
    }
    return l;
}

// Both arguments are checked against the fixed lists before any text is joined, so the order that
// ends up in the statement is one of the column names written here. "Ragione Sociale" gives
// "Cognome, Nome, Codice" for producers and "RagioneS, Codice" for carriers.
QString Query(const QString &registro, const QString &voceOrdine)
{
    const QString r = registroValido(registro);
    if (!VociOrdine(r).contains(voceOrdine))
        throw std::invalid_argument("ordine sconosciuto: " + voceOrdine.toStdString());
    // Producers and suppliers keep surname and name in two fields, the other registries a single
    // RagioneS.
    const bool perCognome = r == kProduttori || r == kFornitori;
    QString ordine;
    if (voceOrdine == QLatin1String("Ragione Sociale"))
        ordine = perCognome ? QStringLiteral("Cognome, Nome") : QStringLiteral("RagioneS");
    else if (voceOrdine == QLatin1String("Provincia di produzione"))
        ordine = QStringLiteral("ProvProduzione");
    else
        ordine = voceOrdine; // "Codice", "Citta"
    // Rows alike in the chosen order follow their code, so a listing always comes out the same.
    if (voceOrdine != QLatin1String("Codice"))
        ordine += QStringLiteral(", Codice");

    // The order of these fields is what Layout's headings and total positions rely on. The total
    // fields are selected even when the listing is made without totals; it is then Layout that
    // leaves their columns out.
    QString campi;
    if (r == kProduttori)
        campi = QStringLiteral("Codice, Cognome, Nome, Indirizzo, Citta, Prov, Cap, CF, PIVA, "
                               "Autofattura AS auto, ProvProduzione AS ProvProd, TotOliveMolite, "
                               "TotOlioProdotto");
    else if (r == kFornitori)
        campi = QStringLiteral("Codice, Cognome, Nome, Indirizzo, Citta, Prov, Cap, CF, PIVA, "
                               "ProvProduzione AS ProvProd, TotOliveVendute, TotOlioOttenuto, "
                               "TotSansaProdotta");
    else if (r == kClienti)
        campi = QStringLiteral(
            "Codice, RagioneS, Indirizzo, Citta, Prov, Cap, CF, PIVA, TotOlioAcquistato");
    else
        campi = QStringLiteral("Codice, RagioneS, Indirizzo, Citta, Prov, Cap, CF, PIVA");
    // Code 0 is the mill itself: never listed.
    return QStringLiteral("SELECT ") + campi + QStringLiteral(" FROM ") + tabella(r) +
           QStringLiteral(" WHERE Codice <> 0 ORDER BY ") + ordine;
}

// Chooses between two sources for the producers and builds the statement without running it. The
// choice depends on the state of the database at this moment, so the statement should be run in
// the same transaction it was asked for in, as AggiornaTotali does.
QString IstruzioneTotali(db::Database &db, const QString &registro)
{
    const QString r = registroValido(registro);
    QString tabella;
    QString colonne;
    QString valori;
    // Every row, code 0 included; a sum with nothing to add is 0; fractions are dropped.
    if (r == kProduttori && GiacenzeLotti::ProduttoriTenuti(db, QStringLiteral("OlioLavorato"))) {
        // The producers' running figures hold each one's olives and oil past loading in whole
        // hundredths: every row is compared with them from the two narrow indexes, and only
        // the rows found different are written, so that no lot is read. The whole kilograms of
        // an exact sum in hundredths are what the lots' sum gives with its fraction dropped.
        const QString somma =
            QStringLiteral("(SELECT CAST(TOTAL(g.%1) AS INTEGER) / 100 FROM "
                           "GiacenzeLottiProduttori g WHERE g.ClienteID = p.Codice)");
        // The division is between integers and drops the hundredths: 12345 becomes 123. TOTAL
        // gives 0 where a producer has no figures, and IS NOT treats NULL as a value, so a total
        // never filled in counts as different from 0 and is written.
        return QStringLiteral(
                   "UPDATE Produttori SET (TotOliveMolite, TotOlioProdotto) = (c.olive, c.olio) "
                   "FROM (SELECT riga, olive, olio FROM (SELECT p.rowid AS riga, p.TotOliveMolite "
                   "AS prima, p.TotOlioProdotto AS primo, %1 AS olive, %2 AS olio FROM "
                   "Produttori p) WHERE (prima, primo) IS NOT (olive, olio)) AS c "
                   "WHERE Produttori.rowid = c.riga")
            .arg(somma.arg(QStringLiteral("OliveLavorate")),
                 somma.arg(QStringLiteral("OlioLavorato")));
    }
    if (r == kProduttori) {
        tabella = QStringLiteral("Produttori");
        colonne = QStringLiteral("TotOliveMolite, TotOlioProdotto");
        // The fraction is dropped after the sum, not lot by lot: 10.6 and 10.6 give 21, not 20.
        // Lots still in the state 'CARICATO' are left out.
        valori = QStringLiteral("SELECT CAST(IFNULL(SUM(m.\"Kg Olive\"), 0) AS INTEGER), "
                                "CAST(IFNULL(SUM(m.\"Kg Olio\"), 0) AS INTEGER) FROM Movimenti m "
                                "WHERE m.Stato <> 'CARICATO' AND m.ClienteID = Produttori.Codice");
    } else if (r == kFornitori) {
        tabella = QStringLiteral("Fornitori");
        colonne = QStringLiteral("TotOliveVendute, TotOlioOttenuto, TotSansaProdotta");
        // The supplier's code is turned into text for the comparison with CodVenditoreOlive.
        // Unlike the producers' sums, these take lots in any state.
        valori = QStringLiteral("SELECT CAST(IFNULL(SUM(m.\"Kg Olive\"), 0) AS INTEGER), "
                                "CAST(IFNULL(SUM(m.\"Kg Olio\"), 0) AS INTEGER), "
                                "CAST(IFNULL(SUM(m.Sansa), 0) AS INTEGER) FROM Movimenti m "
                                "WHERE m.CodVenditoreOlive = CAST(Fornitori.Codice AS TEXT)");
    } else if (r == kClienti) {
        // The two steps show in the result: 10.7 on transport documents and 5.5 on invoices give
        // 10 + 5.5 = 15.5, stored as 15, where a single sum of 16.2 would give 16.
        tabella = QStringLiteral("\"Clienti Esterni\"");
        colonne = QStringLiteral("TotOlioAcquistato");
        // The transport documents' sum is stored without its fraction, then the invoices' sum
        // is added to it.
        valori = QStringLiteral(
            "SELECT CAST(CAST(IFNULL((SELECT SUM(d.Quantita) FROM \"DDT Vendita Olio\" d "
            "WHERE d.IdClienteEsterno = CAST(\"Clienti Esterni\".Codice AS TEXT)), 0) AS INTEGER) "
            "+ IFNULL((SELECT SUM(f.TotOlio) FROM FattureVenditaOlio f "
            "WHERE f.IDClienteEsterno = CAST(\"Clienti Esterni\".Codice AS TEXT)), 0) "
            "AS INTEGER)");
    } else {
        // Pomace plants and carriers have no totals; AggiornaTotali returns before asking for
        // their statement.
        return QString();
    }
    // Only the rows whose totals change are written: a refresh after a day's lots rewrites the
    // few registry rows those lots touch, not the whole registry with its journal.
    return QStringLiteral("UPDATE %1 SET (%2) = (%3) WHERE (%2) IS NOT (%3)")
        .arg(tabella, colonne, valori);
}

void AggiornaTotali(db::Database &db, const QString &registro)
{
    const QString r = registroValido(registro);
    // Leaving before the transaction is opened spares these registries a write lock.
    if (!HaTotali(r))
        return;
    // The figures are looked at inside the transaction, so that the statement reads what the
    // refresh writes from.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    db.execute(IstruzioneTotali(db, r));
    tx.commit();
}

// Settings are laid down in layers: the current ones, this listing's own defaults, what
// ImpostaStampa applies for CodiceStampa, and last the values that must hold whatever the earlier
// layers say.
Stampa::ImpostazioniStampa Impostazioni(bool anteprima)
{
    Stampa::ImpostazioniStampa base = Stampa::ImpostazioniCorrenti();
    base.DimensioneFont = QStringLiteral("6,50");
    // The orientation the page prints larger on: a page of the job's rows, each with its rule,
    // is a tall text, larger on a portrait sheet than on a landscape one.
    base.OrientamentoStampa = QString();
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(
        QLatin1String(CodiceStampa), base, Stampa::ImpostazioniCorrenti().StampanteCorrente);
    // Set after ImpostaStampa, so the caller's choice between preview and print is the one that
    // counts.
    imp.ModoAnteprima = anteprima;
    // Each page of the listing (its heading, the job's rows with the rule under each) is one
    // sheet, fitted to it.
    imp.PaginaPerFoglio = true;
    return imp;
}

// Only a database error during the refresh is turned into a message; an unknown registry or order
// leaves as std::invalid_argument.
bool Invia(db::Database &db, const QString &registro, const QString &voceOrdine, bool conTotali,
           const Stampa::ImpostazioniStampa &impostazioni)
{
    const QString r = registroValido(registro);
    // Worked out once and used for the refresh, the layout and the listing, so that the three
    // agree when totals are asked of a registry that has none.
    const bool totali = conTotali && HaTotali(r);
    if (totali) {
        try {
            // The refresh has to be committed before the listing starts, because Tabulato is given
            // the path of the database and not this connection.
            AggiornaTotali(db, r);
        } catch (const db::DbError &e) {
            Messaggi::corrente().errore(
                QStringLiteral("Impossibile aggiornare i totali: ") +
                ErroriDatabase::Registra(e, QStringLiteral("StampaAnagrafica"),
                                         QStringLiteral("AggiornaTotali")) +
                QStringLiteral(" I totali sono rimasti quelli di prima e la stampa non è stata "
                               "eseguita."));
            // Stopping here keeps a listing with outdated totals from being printed as if they
            // were fresh.
            return false;
        }
    }
    LayoutTabulato layout = Layout(r, totali);
    return Tabulato::CreaTabulato(db.path(), Query(r, voceOrdine), layout, Titolo(r), totali, 0,
                                  true, true, true, impostazioni);
}

} // namespace StampaAnagrafica
