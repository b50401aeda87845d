/*
 * Turns a choice of period, province, producers and layout into the printed listing of the lots in
 * Movimenti. controllaEStampa has controllo check the choice, then stampa reads the highest
 * producer code and builds the columns, the query and the title from the same Scelta. Without
 * producer totals one query goes to Tabulato::CreaTabulato; with them the lots are read in
 * producer order, composed table by table and written to the print file in blocks before the job
 * is sent. The column lists and the field lists are written separately and must stay in step,
 * because a field finds its column by position alone.
 */
#include "registers/ElencoMovimenti.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/ElencoLotti.h"
#include "printing/CampiElenco.h"
#include "printing/Uscita.h"
#include "registers/NumeroPesata.h"

#include <QHash>
#include <utility>

namespace ElencoMovimenti {

namespace {

// A stored date, which may carry a time, as the day it names.
QString movGiorno(const QString &campo)
{
    // arg replaces only the %1 marker; %d, %m and %Y carry no digit, so they reach the engine
    // intact. A NULL date gives NULL.
    return QStringLiteral("strftime('%d/%m/%Y', %1)").arg(campo);
}

// Each part has its own COALESCE because || with a NULL makes the whole text NULL. Code 12 with no
// names gives "12" and two spaces, and a lot without a producer gives just the two spaces.
const QString MovProduttore = QStringLiteral(
    "COALESCE(p.Codice, '') || ' ' || COALESCE(p.Cognome, '') || ' ' || COALESCE(p.Nome, '')");
// The seller of bought olives: empty unless both names are there, as the list always showed.
const QString MovFornitore = QStringLiteral("f.Cognome || ' ' || f.Nome");
// Suppliers are joined on the numeric value of the text code; blank or missing joins nothing.
const QString MovDa =
    QStringLiteral(" FROM Movimenti LEFT JOIN Produttori p ON Movimenti.ClienteID = p.Codice"
                   " LEFT JOIN Fornitori f"
                   " ON CAST(NULLIF(TRIM(Movimenti.CodVenditoreOlive), '') AS INTEGER) = f.Codice");

// A code field's number: its value when the text is a number, nothing otherwise.
std::optional<double> movNumero(const QString &testo)
{
    return Formato::leggiNumero(testo);
}

// One printed column. Its place in the list returned by movColonne decides which query field lands
// in it.
struct MovColonna
{
    QString titolo;
    int larghezza; // 0: the heading's length
    // Copied by layout into Totalizza, shifted by one place to match the field's number.
    bool totale;
};

// The order here must follow the fields of movCampi for the same layout: the first column, the ID,
// has no field behind it, and field 0 prints in the second. Adding, removing or moving a column
// means doing the same to the field, or all the later figures shift under the wrong headings.
QList<MovColonna> movColonne(const Scelta &s)
{
    // Only the heading depends on sansificio; movCampi selects "Kg Olive" in both cases. The
    // "Esano" and "KW" headings likewise share the one field Consumo.
    const QString olive = s.sansificio ? QStringLiteral("Kg Sansa") : QStringLiteral("Kg Olive");
    const MovColonna id{QStringLiteral(" ID"), 4, false};
    const MovColonna produttore{QStringLiteral("         Produttore"), 30, false};
    const MovColonna nascita{QStringLiteral("Data Nascita"), 0, false};
    const MovColonna fornitore{QStringLiteral("     Fornitore"), 20, false};
    switch (s.tracciato) {
    case Tracciato::Standard:
        // Twenty-one columns for the twenty fields that movCampi selects for this layout, the ID
        // making the difference.
        return {id,
                produttore,
                nascita,
                fornitore,
                {QStringLiteral("N.Pes"), 5, false},
                {QStringLiteral("Data Entr."), 10, false},
                {olive, 8, true},
                {QStringLiteral("Data Moli."), 10, false},
                {QStringLiteral("Kg Olio"), 7, true},
                {QStringLiteral("Resa"), 5, false},
                {s.sansificio ? QStringLiteral("Esano") : QStringLiteral("   KW"), 8, true},
                {QStringLiteral("Mol."), 4, true},
                {QStringLiteral("C/Depos."), 8, true},
                {QStringLiteral("Data Scar."), 10, false},
                {QStringLiteral("N.DDT"), 7, false},
                {QStringLiteral("KG Scar."), 8, true},
                {QStringLiteral("Olio Acquist."), 0, true},
                {QStringLiteral("Sansa PR"), 0, true},
                {QStringLiteral("Sansa RP"), 0, false},
                {QStringLiteral("N. DDT RP"), 0, false},
                {QStringLiteral("MF"), 0, false}};
    case Tracciato::Ridotta:
        return {id,
                produttore,
                nascita,
                fornitore,
                {QStringLiteral("Data Entr."), 10, false},
                {olive, 8, true},
                {QStringLiteral("Data Moli."), 10, false},
                {QStringLiteral("Kg Olio"), 7, true},
                {QStringLiteral("C/Depos."), 8, true},
                {QStringLiteral("Data Scar."), 10, false},
                {QStringLiteral("N.DDT"), 7, false},
                {QStringLiteral("KG Scar."), 8, true},
                {QStringLiteral("Sansa PR"), 0, true}};
    case Tracciato::Tracciabilita:
        // The weighings come before the producer here, unlike the other layouts, so the shared
        // columns stand one place further right. "N.Prog." is the lot's NMovimento, which is also
        // the second sort key of this layout.
        return {id,
                {QStringLiteral("N. PESATE"), 15, false},
                produttore,
                nascita,
                fornitore,
                {QStringLiteral("Data Entr."), 10, false},
                {olive, 8, true},
                {QStringLiteral("U.P.O."), 8, false},
                {QStringLiteral("N.Prog."), 7, false},
                {QStringLiteral("Data Moli."), 10, false},
                {QStringLiteral("Ora Moli."), 9, false},
                {QStringLiteral("Temper."), 7, false},
                {QStringLiteral("Bio"), 3, false},
                {QStringLiteral("E.F."), 4, false},
                {QStringLiteral("P.S.F."), 6, false},
                {QStringLiteral("Olio Prod"), 10, true},
                {QStringLiteral("Olio C/Dep."), 12, true},
                {QStringLiteral("Postura"), 10, false}};
    }
    return {};
}

// The layout's fields, "SELECT" included, without the tables they come from.
QString movCampi(Tracciato t)
{
    const QString entrata = movGiorno(QStringLiteral("Movimenti.\"Data Entrata\""));
    const QString molitura = movGiorno(QStringLiteral("Movimenti.\"Data Molitura\""));
    const QString scarico = movGiorno(QStringLiteral("Movimenti.\"Data Scarico\""));
    const QString nascita = movGiorno(QStringLiteral("p.DataNascita"));
    const QString pesata = NumeroPesata::testo(QStringLiteral("Movimenti"));
    switch (t) {
    case Tracciato::Standard:
        return QStringLiteral("SELECT %1 AS Produttore, %2 AS DataNascita, %3 AS Fornitore,"
                              " %4 AS \"Numero Pesata\", %5 AS \"Data Entrata\","
                              " Movimenti.\"Kg Olive\", %6 AS \"Data Molitura\","
                              " Movimenti.\"Kg Olio\", Movimenti.resa, Movimenti.Consumo,"
                              " Movimenti.Molenda, Movimenti.CDEPOSITO, %7 AS \"Data Scarico\","
                              " Movimenti.NDDTSCARICO AS NDDTSC, Movimenti.OlioRitirato,"
                              " Movimenti.OlioAcquistato, Movimenti.Sansa AS SansaProdotta,"
                              " Movimenti.\"Sansa Ritirata\" AS SansaRP,"
                              " Movimenti.NDDTRITIROSANSA, Movimenti.MolituraFreddo")
            .arg(MovProduttore, nascita, MovFornitore, pesata, entrata, molitura, scarico);
    case Tracciato::Ridotta:
        return QStringLiteral("SELECT %1 AS Produttore, %2 AS DataNascita, %3 AS Fornitore,"
                              " %4 AS \"Data Entrata\", Movimenti.\"Kg Olive\","
                              " %5 AS \"Data Molitura\", Movimenti.\"Kg Olio\","
                              " Movimenti.CDEPOSITO, %6 AS \"Data Scarico\","
                              " Movimenti.NDDTSCARICO AS NDDTSC, Movimenti.OlioRitirato,"
                              " Movimenti.Sansa AS SansaProdotta")
            .arg(MovProduttore, nascita, MovFornitore, entrata, molitura, scarico);
    case Tracciato::Tracciabilita:
        // AltrePesate needs its COALESCE: a lot with no other weighings would otherwise lose its
        // own number too, since joining a NULL empties the whole text.
        return QStringLiteral("SELECT %1 || ' ' || COALESCE(Movimenti.AltrePesate, '') AS Pesate,"
                              " %2 AS Produttore, %3 AS DataNascita, %4 AS Fornitore,"
                              " %5 AS \"Data Entrata\", Movimenti.\"Kg Olive\", c.UPO,"
                              " Movimenti.NMovimento, %6 AS \"Data Molitura\","
                              " Movimenti.OraMolitura, Movimenti.Temperatura, Movimenti.BIO,"
                              " Movimenti.MolituraFreddo, Movimenti.PSF, Movimenti.\"Kg Olio\","
                              " Movimenti.CDEPOSITO, Movimenti.IDPostura")
            .arg(pesata, MovProduttore, nascita, MovFornitore, entrata, molitura);
    }
    return {};
}

QString movTabelle(Tracciato t)
{
    // Catasto is joined just for this layout, whose fields include c.UPO. As a left join it keeps
    // the lots that have no matching land.
    if (t == Tracciato::Tracciabilita)
        return MovDa + QStringLiteral(" LEFT JOIN Catasto c ON Movimenti.IDTerreno = c.ID");
    return MovDa;
}

// Gives the sort keys without "ORDER BY", so that interrogazionePerProduttore can put the
// producer's keys in front of them.
QString movOrdine(const Scelta &s)
{
    // The traceability register has a fixed order, by milling day and then lot number; the chosen
    // s.ordine is not looked at.
    if (s.tracciato == Tracciato::Tracciabilita)
        return QStringLiteral("Movimenti.\"Data Molitura\", Movimenti.NMovimento");
    // The names must be spelled exactly as in ordinamenti(), since the comparison below is on the
    // whole text. A name found here but not there could not be picked from that list, and one
    // missing here would sort by lot number without any message.
    const std::pair<const char *, QString> chiavi[] = {
        {"Produttore", QStringLiteral("p.Cognome, p.Nome")},
        {"Numero Pesata", NumeroPesata::ordine(QStringLiteral("Movimenti"))},
        {"Data Entrata", QStringLiteral("Movimenti.\"Data Entrata\"")},
        {"Kg Olive", QStringLiteral("Movimenti.\"Kg Olive\"")},
        {"Data Molitura", QStringLiteral("Movimenti.\"Data Molitura\"")},
        {"Kg Olio", QStringLiteral("Movimenti.\"Kg Olio\"")},
        {"Resa", ElencoLotti::resaNumerica()},
        {"Sansa", QStringLiteral("Movimenti.Sansa")},
        {"Molenda", QStringLiteral("Movimenti.Molenda")},
        {"CDeposito", QStringLiteral("Movimenti.CDEPOSITO")},
    };
    // Lots of equal key keep the order of their numbers, so a print is the same every time.
    for (const auto &[nome, chiave] : chiavi)
        if (s.ordine == QLatin1String(nome))
            return chiave + QStringLiteral(", Movimenti.NMovimento");
    return QStringLiteral("Movimenti.NMovimento");
}

// The producer range, when either code field holds a number: from the first (0 without one) to
// the last as a whole number (the highest code without one).
std::optional<std::pair<qint64, qint64>> movIntervallo(const Scelta &s, qint64 codiceMassimo)
{
    // A field without a number leaves its own side open. With a highest code of 300, a first code
    // of 10 alone gives 10 to 300, and a last code of 50 alone gives 0 to 50; with neither there
    // is no range at all.
    const std::optional<double> da = movNumero(s.codiceDa);
    const std::optional<double> a = movNumero(s.codiceA);
    if (!da && !a)
        return std::nullopt;
    // The two ends are made whole differently: the cast cuts the first code's decimals, so 10.7
    // starts from 10, while the last code is rounded. Both ends belong to the range, and a first
    // code above the last selects nothing.
    return std::pair{qint64(da.value_or(0)), a ? qint64(Formato::arrotonda(*a, 0)) : codiceMassimo};
}

} // namespace

// The texts are the keys that movOrdine compares with Scelta::ordine, so changing one here calls
// for the same change there.
const QStringList &ordinamenti()
{
    static const QStringList o{QStringLiteral("Produttore"),    QStringLiteral("Numero Pesata"),
                               QStringLiteral("Data Entrata"),  QStringLiteral("Kg Olive"),
                               QStringLiteral("Data Molitura"), QStringLiteral("Kg Olio"),
                               QStringLiteral("Resa"),          QStringLiteral("Sansa"),
                               QStringLiteral("Molenda"),       QStringLiteral("CDeposito")};
    return o;
}

// The listing of a single day: equal ends are enough, because movCondizioni carries the period
// through to the end of the last day. The sansificio selects by day of entry, the others by day of
// milling.
Scelta sceltaGiornaliera(const QString &giorno, bool sansificio)
{
    Scelta s;
    s.dal = giorno;
    s.al = giorno;
    s.data = sansificio ? DataRiferimento::Entrata : DataRiferimento::Molitura;
    // controllo accepts "*" by name; as it is not a number, it sets no producer range.
    s.codiceDa = QStringLiteral("*");
    s.ordine = QStringLiteral("Numero Pesata");
    s.sansificio = sansificio;
    return s;
}

// Returns the message to show, or an empty text when the choice can be printed. The dates must
// pass here before a query is built, because movCondizioni reads them without checking them again.
QString controllo(const Scelta &s, const ContestoParametri &parametri)
{
    // The tests run left to right and stop at the first failure, so DataInCampagna is asked only
    // about dates that are already valid.
    if (!FUNZIONI::DataValida(s.dal) || !FUNZIONI::DataValida(s.al) ||
        !FUNZIONI::DataInCampagna(s.dal, parametri) || !FUNZIONI::DataInCampagna(s.al, parametri))
        return QStringLiteral("Data Errata!");
    // The start goes first and the end second: the call has to hold when the end is the same day
    // or later, so swapping the arguments would refuse the good periods.
    if (!FUNZIONI::DataMaggioreUguale(s.dal, s.al))
        return QStringLiteral("Data Iniziale Maggiore Di Quella Finale!");
    // An empty first code, as the window opens, is the first producer like "*".
    const QString da = s.codiceDa.trimmed();
    if (!da.isEmpty() && da != QLatin1String("*") && !movNumero(da))
        return QStringLiteral("Codice Produttore Non Valido!");
    return QString();
}

namespace {

// The selection pieces after the fields: the period, the province, the producer range, organic
// and cold milling for the standard layout.
void movCondizioni(Interrogazione &q, const Scelta &s, qint64 codiceMassimo)
{
    // This first condition is there for every choice, so each later piece can simply begin with
    // AND. The placeholders are positional: the values must be appended in the order in which
    // their question marks enter the text.
    q.sql += QStringLiteral(" WHERE Movimenti.NMovimento > 0");
    // A lot whose chosen date is NULL fails both comparisons and stays out, so listing by milling
    // day leaves out lots that have no milling date.
    const QString data = s.data == DataRiferimento::Molitura
                             ? QStringLiteral("Movimenti.\"Data Molitura\"")
                             : QStringLiteral("Movimenti.\"Data Entrata\"");
    q.sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(data);
    // The upper bound is the day after the last one, excluded, because stored dates may carry a
    // time. For a one-day listing a lot marked 18:30 of that day is kept, where "up to the day
    // itself" would lose it.
    q.parametri << FUNZIONI::DataSQL(Formato::leggiData(s.dal))
                << FUNZIONI::DataSQL(Formato::leggiData(s.al).addDays(1));
    // A lot without a province matches no pattern, "*" included.
    q.sql += QStringLiteral(" AND Movimenti.Prov") + QString::fromLatin1(FUNZIONI::ClausolaLike);
    q.parametri << FUNZIONI::ModelloLike(s.provincia, FUNZIONI::Corrispondenza::Esatta);
    if (const auto intervallo = movIntervallo(s, codiceMassimo)) {
        // The test is on the joined producer's code, so setting a range also drops the lots whose
        // producer is missing; without a range interrogazione keeps them.
        q.sql += QStringLiteral(" AND p.Codice BETWEEN ? AND ?");
        q.parametri << intervallo->first << intervallo->second;
    }
    if (s.soloBio)
        q.sql += QStringLiteral(" AND Movimenti.TipoOlive = 1");
    // The choice has no effect on the other layouts. A NULL flag counts as not cold, and any value
    // other than zero as cold.
    if (s.soloFreddo && s.tracciato == Tracciato::Standard)
        q.sql += QStringLiteral(" AND COALESCE(Movimenti.MolituraFreddo, 0) <> 0");
}

} // namespace

// One flat listing of the selected lots; codiceMassimo closes a producer range that has no last
// code.
Interrogazione interrogazione(const Scelta &s, qint64 codiceMassimo)
{
    Interrogazione q;
    q.sql = movCampi(s.tracciato) + movTabelle(s.tracciato);
    movCondizioni(q, s, codiceMassimo);
    q.sql += QStringLiteral(" ORDER BY ") + movOrdine(s);
    return q;
}

// The same selection as interrogazione, with each producer's lots kept together so that the reader
// can start a new table when the code changes.
Interrogazione interrogazionePerProduttore(const Scelta &s, qint64 codiceMassimo)
{
    Interrogazione q;
    // The code is added after the layout's own fields, so their numbers, and with them the printed
    // columns, do not move.
    q.sql = movCampi(s.tracciato) + QStringLiteral(", p.Codice AS CodiceProduttore") +
            movTabelle(s.tracciato);
    movCondizioni(q, s, codiceMassimo);
    // A lot whose producer is missing belongs to no producer's table.
    q.sql += QStringLiteral(" AND p.Codice IS NOT NULL");
    // The producers in the order of their list, each one's lots in the listing's order.
    q.sql += QStringLiteral(" ORDER BY p.Cognome, p.Nome, p.Codice, ") + movOrdine(s);
    return q;
}

LayoutTabulato layout(const Scelta &s)
{
    const QList<MovColonna> colonne = movColonne(s);
    LayoutTabulato l;
    l.NumeroColonne = int(colonne.size());
    // Each position is the previous one plus the column's width and two spaces. The ID starts at
    // 2, the producer at 2 + 2 + 4 = 8, the next column at 8 + 2 + 30 = 40; "Data Nascita" has
    // width 0, so its 12 letters count and the one after starts at 54. The list ends with the
    // right edge, one entry more than the columns.
    int posizione = 2;
    l.Posizione << QString::number(posizione);
    for (const MovColonna &c : colonne) {
        l.Intestazione << c.titolo;
        posizione += 2 + (c.larghezza ? c.larghezza : int(c.titolo.size()));
        l.Posizione << QString::number(posizione);
    }
    // Query field i prints in column i + 1.
    for (int i = 0; i <= l.NumeroColonne; ++i) {
        // In the standard layout field 5, the olives' weight, takes its flag from column 6. The
        // loop runs past the last field, hence the bounds test, which gives false for the last two
        // entries.
        l.Totalizza << (i + 1 < colonne.size() && colonne[i + 1].totale);
        l.Totale << 0;
    }
    return l;
}

// The dates appear as typed. The same text heads the print and names the listing in the read error
// message.
QString titolo(const Scelta &s)
{
    return (s.tracciato == Tracciato::Tracciabilita ? QStringLiteral("Registro di Tracciabilita'")
                                                    : QStringLiteral("Movimenti")) +
           QStringLiteral(" dalla data ") + s.dal + QStringLiteral(" alla data ") + s.al;
}

// With no producers MAX gives NULL, which is read as 0.
qint64 codiceMassimo(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT MAX(Codice) FROM Produttori")).toLongLong();
}

// Gives nothing both for a text that is not a number and for a code that no producer has. Decimals
// are cut before the search, and the name found comes with a leading space.
std::optional<QString> nomeProduttore(db::Database &db, const QString &codice)
{
    const std::optional<double> n = movNumero(codice);
    if (!n)
        return std::nullopt;
    db::Statement st = db.query(QStringLiteral("SELECT COALESCE(Cognome, ''), COALESCE(Nome, '')"
                                               " FROM Produttori WHERE Codice = ? LIMIT 1"),
                                {qint64(*n)});
    if (!st.next())
        return std::nullopt;
    return QLatin1Char(' ') + st.value(0).toString() + QLatin1Char(' ') + st.value(1).toString();
}

// The pieces are meant to follow select directly, so each begins with a space and carries its own
// ORDER BY. The doubled backslash is a single one in the SQL, the escape character for the LIKE
// patterns; perDueParole takes the surname's pattern first, then the name's.
StatementiRicerca ricercaProduttori()
{
    StatementiRicerca s;
    s.select = QStringLiteral("SELECT Codice, Cognome, Nome FROM Produttori");
    s.perNumero = QStringLiteral(" WHERE Codice = ? ORDER BY Cognome, Nome");
    s.perTesto = QStringLiteral(" WHERE Cognome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome");
    s.perDueParole = QStringLiteral(" WHERE Cognome LIKE ? ESCAPE '\\' AND Nome LIKE ? ESCAPE"
                                    " '\\' ORDER BY Cognome, Nome");
    s.tutti = QStringLiteral(" ORDER BY Cognome, Nome");
    s.jolly = true;
    return s;
}

// Lists the producers of the range whether or not they have lots in the period, in the same order
// as the tables of interrogazionePerProduttore.
QList<qint64> produttori(db::Database &db, const Scelta &s, qint64 codiceMassimo)
{
    QString sql = QStringLiteral("SELECT Codice FROM Produttori");
    QVariantList parametri;
    if (const auto intervallo = movIntervallo(s, codiceMassimo)) {
        sql += QStringLiteral(" WHERE Codice BETWEEN ? AND ?");
        parametri << intervallo->first << intervallo->second;
    }
    sql += QStringLiteral(" ORDER BY Cognome, Nome, Codice");
    QList<qint64> codici;
    db::Statement st = db.query(sql, parametri);
    while (st.next())
        codici << st.value(0).toLongLong();
    return codici;
}

Stampa::ImpostazioniStampa impostazioni(const Stampa::ImpostazioniStampa &base,
                                        const QString &stampanteProgramma, bool anteprima)
{
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(CodiceStampa, base, stampanteProgramma);
    // Set after ImpostaStampa so that the argument decides between preview and printer, whatever
    // base held.
    imp.ModoAnteprima = anteprima;
    return imp;
}

// True only when the print went out; a stop asked through avanzamento and a failed read or write
// both give false.
bool stampa(db::Database &db, const Scelta &s, const Stampa::ImpostazioniStampa &impostazioni,
            const Avanzamento &avanzamento)
{
    LayoutTabulato l = layout(s);
    const qint64 massimo = codiceMassimo(db);
    // A single table for all the lots, in the chosen order. avanzamento is not called on this
    // path.
    if (!s.totaliProduttore) {
        const Interrogazione q = interrogazione(s, massimo);
        return Tabulato::CreaTabulato(db.path(), q.sql, l, titolo(s), true, 0, true, true, true,
                                      impostazioni, q.parametri);
    }
    // The title has to be in the print file before any producer's table, and a failure here ends
    // the job before the lots are read.
    if (!Stampa::ScriviFileStampa({Stampa::Condensato, titolo(s)}, impostazioni))
        return false;
    // The producers of the range, for the progress: a producer without lots costs no query.
    const QList<qint64> codici = produttori(db, s, massimo);
    QHash<qint64, int> posto;
    posto.reserve(codici.size());
    // Filled from the end because insert replaces an earlier entry: if a code stood at places 3
    // and 7, 3 would be written last and remain, so progress follows the first place.
    for (int i = int(codici.size()) - 1; i >= 0; --i)
        posto.insert(codici[i], i);
    int fatti = 0;
    // Reports the producers of the list up to `fino` (excluded) as done; false when stopped.
    const auto avanza = [&](int fino) {
        // The count goes up only after the callback has agreed. With five producers and lots just
        // for the second and the fourth, the calls report 1 and 2, then 3 and 4, and the final one
        // 5. A place already passed reports nothing.
        for (; fatti < fino; ++fatti)
            if (avanzamento && !avanzamento(fatti + 1, int(codici.size())))
                return false;
        return true;
    };

    // The lines wait in memory and go to the print file a block at a time.
    constexpr qsizetype Blocco = 20000;
    QStringList daScrivere;
    bool scritto = true;
    const auto scrivi = [&] {
        // Nothing waiting counts as written. The lines are dropped even after a failure, since
        // false makes stampa give up.
        scritto = daScrivere.isEmpty() || Stampa::ScriviFileStampa(daScrivere, impostazioni, true);
        daScrivere.clear();
        return scritto;
    };

    // One read of the selected lots in producer order, split into one table per producer.
    const Interrogazione q = interrogazionePerProduttore(s, massimo);
    // An empty, unreadable, zero or negative setting becomes 0 or less here and falls back to 50
    // lines.
    const int perPagina = impostazioni.RighePerPagina.trimmed().toInt();
    const Tabulato::EsitoGruppi esito = Tabulato::ComponiPerGruppi(
        db, q.sql, l, true, s.saltoPagina, perPagina > 0 ? perPagina : 50,
        Tabulato::RigaFrantoio(db), q.parametri,
        [&](const QVariant &chiave, const QStringList &righe, const LayoutTabulato &) {
            // A code that is not in the list gives -1: its table is still printed, but the
            // progress does not move.
            const int indice = posto.value(chiave.toLongLong(), -1);
            if (indice >= 0 && !avanza(indice + 1))
                return false;
            daScrivere += righe;
            // The size is tested after a whole table is added, so a table is not split between
            // writes: 19,990 waiting lines and a table of 60 go out together as 20,050. Returning
            // false stops the reading.
            return daScrivere.size() < Blocco || scrivi();
        });
    switch (esito.stato) {
    case Tabulato::EsitoGruppi::Stato::Errore:
        Messaggi::corrente().errore(Elenchi::MessaggioLetturaFallita(titolo(s), esito.errore));
        return false;
    case Tabulato::EsitoGruppi::Stato::Interrotto:
        // No message here, unlike a failed read: this is how a false from the function above ends.
        return false;
    case Tabulato::EsitoGruppi::Stato::Composto:
        break;
    }
    // First the producers after the last one with lots are reported, then the remaining lines are
    // written. A stop or a failure at this point still keeps the job from being sent.
    if (!avanza(int(codici.size())) || !scrivi())
        return false;
    return Stampa::InviaStampa(impostazioni);
}

// False covers both a refused choice and a print that did not go out.
bool controllaEStampa(db::Database &db, const Scelta &s, const ContestoParametri &parametri,
                      const Stampa::ImpostazioniStampa &impostazioni,
                      const Avanzamento &avanzamento, const std::function<void()> &avvio)
{
    const QString rifiuto = controllo(s, parametri);
    if (!rifiuto.isEmpty()) {
        Messaggi::corrente().informazione(rifiuto);
        return false;
    }
    // Called once the choice is accepted and before any reading, so a refusal never triggers it;
    // it may be left empty.
    if (avvio)
        avvio();
    const bool inviata = stampa(db, s, impostazioni, avanzamento);
    // The confirmation is for the printer alone; a preview ends without a message.
    if (inviata && !impostazioni.ModoAnteprima)
        Messaggi::corrente().informazione(
            QStringLiteral("Stampa movimenti effettuata correttamente"));
    return inviata;
}

} // namespace ElencoMovimenti
