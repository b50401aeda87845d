/*
 * Turns the season's lots into listings grouped by producer, in two steps. A preparing function
 * checks that there is something to list and returns a Preparazione, which holds either a refusal
 * text or the SQL, its bound values, the column layout and the title. stampa then shows the
 * refusal or hands the rest to Tabulato, together with the settings built by the matching
 * impostazioni function. Where a listing can read either the running totals or the lots
 * themselves, both queries must give the same columns under the same names, because one outer
 * query reads whichever was chosen.
 */
#include "statistics/TotaliMovimenti.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/GiacenzeLotti.h"

namespace TotaliMovimenti {

// The producers' groupings read the producers' running totals, one row each; while a lot holds
// a quantity those cannot hold they read every lot from IX_Movimenti_TotaliProduttori, which
// leads with the producer and holds every field they sum: the index is walked once in producer
// order, so the season's lots are neither sorted nor read from their wide rows. Each producer's
// name and address come from IX_Produttori_CodiceNomeIndirizzo alone, not from his wide registry
// row (at ten seasons, fifty thousand rows read one by one).

namespace {

// Start columns from the room widths: 2, then each previous start plus its width plus 2.
LayoutTabulato layoutDa(const QStringList &intestazioni, const QList<int> &larghezze,
                        const QList<bool> &totali)
{
    // There is one more position than there are columns: the last one is where a further column
    // would start, so it marks the right edge. Widths 4, 35, 30 and 21 give the positions 2, 8,
    // 45, 77 and 100.
    LayoutTabulato l;
    l.NumeroColonne = int(intestazioni.size());
    l.Intestazione = intestazioni;
    int posizione = 2;
    l.Posizione << QString::number(posizione);
    for (int larghezza : larghezze) {
        posizione += larghezza + 2;
        l.Posizione << QString::number(posizione);
    }
    l.Totalizza = totali;
    return l;
}

// The producer's name and address, empty for a code without a registry row.
const QString nomeProduttore = QStringLiteral(
    "CASE WHEN p.Codice IS NULL THEN '' ELSE COALESCE(p.Cognome, '') || ' ' ||"
    " COALESCE(p.Nome, '') END AS PRODUTTORE, COALESCE(p.Indirizzo, '') AS INDIRIZZO");

} // namespace

// Builds the listing of the producers' totals in two layers: an inner query gives one row per
// ClienteID, and an outer one adds name and address, works out the custody balance and sorts. The
// check for lots comes first, so a refused result carries the text alone, with no SQL and no
// layout.
Preparazione prepara(db::Database &db)
{
    Preparazione p;
    if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Movimenti WHERE ClienteID <> 0)"))
             .toBool()) {
        p.rifiuto = NessunMovimento;
        return p;
    }
    // Custody lots carry a custody note number, neither 0 nor empty.
    const QString custodia = QStringLiteral("COALESCE(NBollettaCDeposito, 0) NOT IN (0, '')");
    // The running totals hold a hundred times the kilograms, hence the divisions by 100. The CASE
    // on OlioLotti and SansaLotti gives null when no lot counts towards the figure, as a plain SUM
    // over nulls does in the other branch, while the remaining columns read 0 there through
    // COALESCE. Lotti <> 0 drops a producer whose row remains without lots, since grouping
    // Movimenti would give him no row. A change to a column in one branch needs the same change in
    // the other.
    const QString perProduttore =
        GiacenzeLotti::ProduttoriTenuti(db, QStringLiteral("Olive"))
            ? QStringLiteral(
                  "SELECT ClienteID, Olive / 100 AS TotOliveEntrate,"
                  " CASE WHEN OlioLotti <> 0 THEN Olio / 100 END AS \"Tot Olio Prodotto\","
                  " CASE WHEN SansaLotti <> 0 THEN Sansa / 100 END AS TotSansa,"
                  " Molenda / 100 AS \"Tot Molenda\", OlioRitirato / 100 AS \"Tot Olio Ritirato\","
                  " OlioAcquistato / 100 AS \"Tot Olio Acquistato\","
                  " CustodiaOlio / 100 AS \"Tot Olio in C/Deposito\","
                  " CustodiaRitirato / 100 AS \"Tot Olio Scaricato\""
                  " FROM GiacenzeLottiProduttori WHERE ClienteID <> 0 AND Lotti <> 0")
            : QStringLiteral(
                  "SELECT ClienteID,"
                  " COALESCE(SUM(\"Kg Olive\"), 0) AS TotOliveEntrate,"
                  " SUM(\"Kg Olio\") AS \"Tot Olio Prodotto\", SUM(Sansa) AS TotSansa,"
                  " COALESCE(SUM(Molenda), 0) AS \"Tot Molenda\","
                  " COALESCE(SUM(OlioRitirato), 0) AS \"Tot Olio Ritirato\","
                  " COALESCE(SUM(OlioAcquistato), 0) AS \"Tot Olio Acquistato\","
                  " COALESCE(SUM(CASE WHEN %1 THEN \"Kg Olio\" END), 0) AS"
                  " \"Tot Olio in C/Deposito\","
                  " COALESCE(SUM(CASE WHEN %1 THEN OlioRitirato END), 0) AS \"Tot Olio Scaricato\""
                  " FROM Movimenti WHERE ClienteID <> 0 GROUP BY ClienteID")
                  .arg(custodia);
    // Producers of the same name in the order of their codes.
    p.sql = QStringLiteral(
                "SELECT %1, t.TotOliveEntrate, t.\"Tot Olio Prodotto\", t.TotSansa,"
                " t.\"Tot Molenda\", t.\"Tot Olio Ritirato\", t.\"Tot Olio Acquistato\","
                " t.\"Tot Olio in C/Deposito\", t.\"Tot Olio Scaricato\","
                " t.\"Tot Olio in C/Deposito\" - t.\"Tot Olio Scaricato\" AS \"Tot Olio Giacenza\""
                " FROM (%2) t LEFT JOIN Produttori p ON p.Codice = t.ClienteID"
                " ORDER BY PRODUTTORE, t.ClienteID")
                .arg(nomeProduttore, perProduttore);
    // The headings start with an ID that the query does not select, so there are twelve headings
    // and widths but eleven flags, which follow the query's columns from the producer on. The
    // eight quantities from the olives to the unloaded custody oil are totalled; the custody
    // balance is not. That balance is custody oil less withdrawn custody oil: 500 and 120 give
    // 380.
    p.layout =
        layoutDa({QStringLiteral("ID"), QStringLiteral("Produttore"), QStringLiteral("Indirizzo"),
                  QStringLiteral("Olive Entrate"), QStringLiteral("Olio Prod."),
                  QStringLiteral("  Sansa"), QStringLiteral("Mol."), QStringLiteral("Olio Rit."),
                  QStringLiteral("Olio Acq. frant."), QStringLiteral("C/Deposito"),
                  QStringLiteral("Sc.da C/Dep."), QStringLiteral("Giacenza C/Dep.")},
                 {4, 35, 30, 13, 10, 9, 4, 9, 16, 10, 12, 15},
                 {false, false, true, true, true, true, true, true, true, true, false});
    p.titolo = QStringLiteral("TOTALE MOVIMENTI");
    return p;
}

// The checks run in the order supplier, dates, lots, and the first that fails decides the text the
// user sees. The lots come last because their query needs the supplier's code and both dates as
// bound values.
Preparazione preparaFornitore(db::Database &db, const std::optional<Fornitore> &fornitore,
                              const QString &dal, const QString &al)
{
    Preparazione p;
    if (!fornitore) {
        p.rifiuto = SelezionareFornitore;
        return p;
    }
    // Both dates are parsed before anything is bound, so an empty or mistyped one ends in
    // DataNonValida and not in a query over a wrong period.
    const QDate inizio = Formato::leggiData(dal);
    const QDate fine = Formato::leggiData(al);
    if (!inizio.isValid() || !fine.isValid()) {
        p.rifiuto = DataNonValida;
        return p;
    }
    // The seller is stored on the lot as the text of his code; the intake date is the day he
    // sold the olives, and a stored date may carry a time.
    p.parametri = {QString::number(fornitore->codice), FUNZIONI::DataSQL(inizio),
                   FUNZIONI::DataSQL(fine.addDays(1))};
    // The clause serves both the check and the listing, so its three placeholders must stay in the
    // order of p.parametri: seller, first day, day after the last. For 01/11 to 30/11 the upper
    // bound is 1 December, excluded, so a lot stored on 30 November at 18:00 still counts. A start
    // after the end matches no lot and ends in NessunMovimento.
    const QString lotti = QStringLiteral("FROM Movimenti WHERE CodVenditoreOlive = ?"
                                         " AND \"Data Entrata\" >= ? AND \"Data Entrata\" < ?");
    if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 %1)").arg(lotti), p.parametri)
             .toBool()) {
        p.rifiuto = NessunMovimento;
        return p;
    }
    // The sum is made by ClienteID before the registry is joined, and the left join keeps a code
    // without a registry row, with empty name and address. Mill lots have ClienteID 0 and are not
    // filtered out here, unlike in prepara.
    p.sql = QStringLiteral("SELECT %1, t.TotOliveEntrate FROM (SELECT ClienteID,"
                           " SUM(\"Kg Olive\") AS TotOliveEntrate %2 GROUP BY ClienteID) t"
                           " LEFT JOIN Produttori p ON p.Codice = t.ClienteID ORDER BY PRODUTTORE")
                .arg(nomeProduttore, lotti);
    p.layout = layoutDa({QStringLiteral("ID"), QStringLiteral("Produttore"),
                         QStringLiteral("Indirizzo"), QStringLiteral("Tot Olive Vendute(KG)")},
                        {4, 35, 30, 21}, {false, false, true});
    // The title repeats the dates as typed, not as parsed.
    p.titolo = QStringLiteral("MOVIMENTI FORNITORE ") + fornitore->cognome.toUpper() +
               QLatin1Char(' ') + fornitore->nome.toUpper() + QStringLiteral(" DALLA DATA ") + dal +
               QStringLiteral(" ALLA DATA ") + al;
    return p;
}

// Builds one query shape for both splits. The flag tipi picks the lots, the two conditions, the
// matching columns of the running totals, the headings and the title, so a further split would
// have to supply all of these.
Preparazione preparaOlio(db::Database &db, Suddivisione suddivisione, const QString &nomeA,
                         const QString &nomeB)
{
    Preparazione p;
    const bool tipi = suddivisione == Suddivisione::TipoOlive;
    // An empty text means no filter, so the mill's lots stay in. The running totals' branch
    // repeats the same choice with its own condition on ClienteID, and the two must agree.
    const QString lotti = tipi ? QStringLiteral(" WHERE ClienteID <> 0") : QString();
    if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Movimenti%1)").arg(lotti))
             .toBool()) {
        p.rifiuto = NessunMovimento;
        return p;
    }
    const QString primo =
        tipi ? QStringLiteral("TipoOlive = 0") : QStringLiteral("OliveAcquistate = 0");
    const QString secondo =
        tipi ? QStringLiteral("TipoOlive = 1") : QStringLiteral("OliveAcquistate <> 0");
    // The running totals' columns of the two groups.
    const QString tenutoPrimo = tipi ? QStringLiteral("Tipo0") : QStringLiteral("Proprie");
    // These are endings of column names: Olive%1 with Tipo0 becomes OliveTipo0, and with Proprie
    // it becomes OliveProprie.
    const QString tenutoSecondo = tipi ? QStringLiteral("Tipo1") : QStringLiteral("Comprate");
    // The aliases OliveTipo1 and OliveTipo2 mean the first and second group, not the value of
    // TipoOlive: for the kinds, OliveTipo1 carries the lots with TipoOlive 0. TotOlive stays null
    // when no lot has an olive weight, in both branches, while the other quantities read 0. The
    // total is summed on its own and not from the two parts, so it can exceed them: parts of 300
    // and 200 beside an unmarked lot of 50 give 550.
    const QString perProduttore =
        GiacenzeLotti::ProduttoriTenuti(db, QStringLiteral("Olive"))
            ? QStringLiteral("SELECT ClienteID, Olive%1 / 100 AS OliveTipo1, Olio%1 / 100 AS"
                             " OlioTipo1, Olive%2 / 100 AS OliveTipo2, Olio%2 / 100 AS OlioTipo2,"
                             " CASE WHEN OliveLotti <> 0 THEN Olive / 100 END AS TotOlive,"
                             " Olio / 100 AS TotOlio FROM GiacenzeLottiProduttori WHERE"
                             " Lotti <> 0%3")
                  .arg(tenutoPrimo, tenutoSecondo,
                       tipi ? QStringLiteral(" AND ClienteID <> 0") : QString())
            : QStringLiteral("SELECT ClienteID,"
                             " COALESCE(SUM(CASE WHEN %1 THEN \"Kg Olive\" END), 0) AS OliveTipo1,"
                             " COALESCE(SUM(CASE WHEN %1 THEN \"Kg Olio\" END), 0) AS OlioTipo1,"
                             " COALESCE(SUM(CASE WHEN %2 THEN \"Kg Olive\" END), 0) AS OliveTipo2,"
                             " COALESCE(SUM(CASE WHEN %2 THEN \"Kg Olio\" END), 0) AS OlioTipo2,"
                             " SUM(\"Kg Olive\") AS TotOlive, COALESCE(SUM(\"Kg Olio\"), 0) AS"
                             " TotOlio FROM Movimenti%3 GROUP BY ClienteID")
                  .arg(primo, secondo, lotti);
    // The code as second sort key gives producers of the same name a fixed order.
    p.sql = QStringLiteral(
                "SELECT %1, t.OliveTipo1, t.OlioTipo1, t.OliveTipo2, t.OlioTipo2, t.TotOlive,"
                " t.TotOlio FROM (%2) t LEFT JOIN Produttori p ON p.Codice = t.ClienteID"
                " ORDER BY PRODUTTORE, t.ClienteID")
                .arg(nomeProduttore, perProduttore);
    QStringList intestazioni{QStringLiteral("ID"), QStringLiteral("Produttore"),
                             QStringLiteral("Indirizzo")};
    if (tipi) {
        const auto nome = [](const QString &n) {
            return n.isEmpty() ? QStringLiteral("0") : n.left(13);
        };
        intestazioni << QStringLiteral("Olive ") + nome(nomeA)
                     << QStringLiteral("Olio ") + nome(nomeA)
                     << QStringLiteral("Olive ") + nome(nomeB)
                     << QStringLiteral("Olio ") + nome(nomeB);
        p.titolo = QStringLiteral("RIEPILOGO OLIO PER TIPO OLIVE (KG)");
    } else {
        intestazioni << QStringLiteral("Olive  Proprie") << QStringLiteral("Olio da Olive Proprie")
                     << QStringLiteral("Olive Acquistate")
                     << QStringLiteral("Olio da Olive Acquistate");
        p.titolo = QStringLiteral("RIEPILOGO OLIO DA OLIVE PROPRIE/ACQUISTATE (KG)");
    }
    intestazioni << QStringLiteral("Tot. Olive") << QStringLiteral("Tot. Olio");
    // The first three columns have fixed widths; the others are as wide as their headings, because
    // the kinds' names vary. "Olive  Proprie" has 14 characters, so that column starts at 77 and
    // the next at 93.
    QList<int> larghezze{4, 35, 30};
    for (qsizetype i = 3; i < intestazioni.size(); ++i)
        larghezze << int(intestazioni.at(i).size());
    p.layout = layoutDa(intestazioni, larghezze,
                        {false, false, true, true, true, true, true, true, false, false});
    return p;
}

namespace {

// Works on a copy of the current print settings, so the font, orientation and rows set here do not
// alter the program's own state. ImpostaStampa receives them with the listing's code and the
// current printer. The preview flag is set last, on the result, so the caller's choice holds
// whatever ImpostaStampa returned.
Stampa::ImpostazioniStampa impostazioniDi(const QString &codice, const QString &orientamento,
                                          bool anteprima)
{
    Stampa::ImpostazioniStampa base = Stampa::ImpostazioniCorrenti();
    base.DimensioneFont = QStringLiteral("8,60");
    base.OrientamentoStampa = orientamento;
    base.RighePerPagina = QStringLiteral("50");
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(codice, base, Stampa::ImpostazioniCorrenti().StampanteCorrente);
    imp.ModoAnteprima = anteprima;
    return imp;
}

} // namespace

Stampa::ImpostazioniStampa impostazioni(bool anteprima)
{
    return impostazioniDi(QStringLiteral("CAT1:SITUAZIONE_C/DEPOSITO"), QStringLiteral("O"),
                          anteprima);
}

// The split must be the one given to preparaOlio, since each split has its own settings code.
Stampa::ImpostazioniStampa impostazioniOlio(Suddivisione suddivisione, bool anteprima)
{
    return impostazioniDi(suddivisione == Suddivisione::TipoOlive
                              ? QStringLiteral("CAT1:RIEPILOGO_OLIO_TIPO_OLIVE")
                              : QStringLiteral("CAT1:RIEPILOGO_OLIO_OLIVE_ACQUISTATE_PROPRIE"),
                          QStringLiteral("O"), anteprima);
}

// Portrait suits this listing, which has four columns and ends at position 100, while the
// producers' totals run to 193.
Stampa::ImpostazioniStampa impostazioniFornitore(bool anteprima)
{
    return impostazioniDi(QStringLiteral("CAT1:MOVIMENTI_FORNITORE"), QStringLiteral("V"),
                          anteprima);
}

// The select carries no ORDER BY because one of the other pieces is to follow it, and each of them
// brings its own. perTesto takes one bound pattern, perDueParole two, surname first. ESCAPE makes
// the backslash the mark for a % or _ meant literally.
StatementiRicerca ricercaFornitori()
{
    StatementiRicerca s;
    s.select = QStringLiteral("SELECT Codice, Cognome, Nome FROM Fornitori");
    s.perNumero = QStringLiteral(" WHERE Codice = ? ORDER BY Cognome, Nome");
    s.perTesto = QStringLiteral(" WHERE Cognome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome");
    s.perDueParole = QStringLiteral(" WHERE Cognome LIKE ? ESCAPE '\\' AND Nome LIKE ? ESCAPE"
                                    " '\\' ORDER BY Cognome, Nome");
    s.tutti = QStringLiteral(" ORDER BY Cognome, Nome");
    // Typed "*" and "?" stay wildcards, as the search always read them.
    s.jolly = true;
    return s;
}

// The refusal is tested first because a refused Preparazione has neither SQL nor layout to print.
// Callers can therefore pass the result of a preparing function straight in, without looking at
// it.
bool stampa(db::Database &db, const Preparazione &p, const Stampa::ImpostazioniStampa &imp)
{
    if (!p.rifiuto.isEmpty()) {
        Messaggi::corrente().avviso(p.rifiuto);
        return false;
    }
    // The copy leaves p as it was prepared. Tabulato gets the archive's path and not the open
    // connection, so the SQL and its bound values are all it has to rebuild the rows.
    LayoutTabulato layout = p.layout;
    return Tabulato::CreaTabulato(db.path(), p.sql, layout, p.titolo, true, 0, true, true, true,
                                  imp, p.parametri);
}

} // namespace TotaliMovimenti
