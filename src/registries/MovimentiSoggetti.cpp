/*
 * Builds the lists, totals and print layouts behind the movement views of producers, pomace plants
 * and suppliers. The list functions only compose SQL text with its bound values in step. The total
 * functions run such a statement themselves and pick columns by name, so an alias changed in a
 * SELECT must also change in the matching total function. Filters flow the same way: Componi turns
 * dialog text into a FiltroVendite, and the Vendite functions turn that into conditions. The one
 * piece of shared state is the pointer to the current filter receiver, set and read at the end of
 * the file.
 */
#include "registries/MovimentiSoggetti.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"

#include <cmath>

namespace TotaliInteri {

// Rounding happens at each step, so the result depends on the rows one by one and not only on
// their sum: three rows of 0.4 give 0, although together they make 1.2. Start from 0 and feed the
// returned total back in for the next row.
double aggiungi(double totale, const QVariant &valore)
{
    const double v = valore.isNull() ? 0.0 : FUNZIONI::ValoreNumerico(valore);
    return Formato::arrotonda(totale + v, 0);
}

} // namespace TotaliInteri

namespace {

// Turns column widths into start positions: the first column starts at 2 and each next one at the
// previous start plus its width plus a gap of 2. Widths 4, 10, 15 give 2, 8, 20, 37. There is one
// position more than there are widths, the last marking where the final column ends. Headings and
// widths must therefore have the same count, which is not checked here.
LayoutTabulato layoutDa(const QStringList &intestazioni, const QList<int> &larghezze,
                        const QList<bool> &totalizza)
{
    LayoutTabulato l;
    l.NumeroColonne = int(intestazioni.size());
    l.Intestazione = intestazioni;
    int posizione = 2;
    l.Posizione << QString::number(posizione);
    for (int w : larghezze) {
        posizione += w + 2;
        l.Posizione << QString::number(posizione);
    }
    l.Totalizza = totalizza;
    return l;
}

} // namespace

namespace MovimentiProduttore {

// With filter 1 active, clicking label 1 gives -1 (no filter), while clicking label 0 gives 0.
int Commuta(int filtroAttuale, int valoreEtichetta)
{
    return filtroAttuale == valoreEtichetta ? -1 : valoreEtichetta;
}

// Conditions are appended as text while their values go to the parameter list, so each placeholder
// must be added in the same order as its value. The ordering clause has to come last.
StatementoRicerca Molite(qint64 codProduttore, const Filtro &filtro)
{
    StatementoRicerca s;
    // A lot whose Stato is NULL is left out too, because in SQL a comparison with NULL is not
    // true. CalcolaTotaliMolite reads the quantities by the aliases given here.
    s.sql = QStringLiteral(
        "SELECT \"Data Molitura\", \"Kg Olive\" AS \"Olive Molite\", \"Kg Olio\" AS \"Olio "
        "Prodotto\","
        " Molenda AS \"Olio Ceduto\", OlioRitirato AS \"Olio Ritirato\","
        " Sansa AS \"Sansa Prodotta\", \"Sansa Ritirata\" AS \"Sansa Rit\", TipoOlive, TipoOlio"
        " FROM Movimenti WHERE Stato <> 'CARICATO' AND ClienteID = ?");
    s.parametri << codProduttore;
    // The test is >= 0 and not > 0 because 0 is a real olive kind; only negative values mean no
    // filter.
    if (filtro.tipoOlive >= 0) {
        s.sql += QStringLiteral(" AND TipoOlive = ?");
        s.parametri << filtro.tipoOlive;
    }
    if (filtro.tipoOlio >= 0) {
        s.sql += QStringLiteral(" AND TipoOlio = ?");
        s.parametri << filtro.tipoOlio;
    }
    if (filtro.ordinato)
        s.sql +=
            QStringLiteral(" ORDER BY Movimenti.\"Data Molitura\", Movimenti.\"Numero Pesata\"");
    return s;
}

std::optional<qint64> FornitoreCollegato(db::Database &db, qint64 codProduttore)
{
    // The code is bound as text, the form in which the link is compared. Ordering by rowid keeps
    // the choice stable when several suppliers point to the same producer.
    db::Statement s = db.query(QStringLiteral("SELECT Codice FROM Fornitori"
                                              " WHERE CodProdCollegato = ? ORDER BY rowid LIMIT 1"),
                               {QString::number(codProduttore)});
    // Only the first match is considered: if its Codice is NULL the answer is nothing, even when a
    // later supplier is linked as well.
    if (!s.next() || s.value(0).isNull())
        return std::nullopt;
    return qint64(FUNZIONI::ValoreNumerico(s.value(0)));
}

// The LEFT JOIN keeps lots whose buyer has no row among the producers. Each part of the buyer's
// name goes through IFNULL because joining text with a NULL would make the whole column NULL. The
// supplier code is bound as text, the buyer code as a number.
StatementoRicerca Vendite(std::optional<qint64> codFornitore, const FiltroVendite &filtro)
{
    StatementoRicerca s;
    s.sql = QStringLiteral(
        "SELECT IFNULL(Produttori.Codice, '') || ' ' || IFNULL(Produttori.Cognome, '') || ' ' ||"
        " IFNULL(Produttori.Nome, '') AS Produttore, Produttori.Indirizzo,"
        " Movimenti.\"Numero Pesata\", Movimenti.\"Data Entrata\", Movimenti.\"Kg Olive\","
        " Movimenti.\"Data Molitura\", Movimenti.\"Kg Olio\", Movimenti.Resa, Movimenti.Sansa"
        " FROM Movimenti LEFT JOIN Produttori ON Movimenti.ClienteID = Produttori.Codice"
        " WHERE Movimenti.CodVenditoreOlive = ?");
    // No linked supplier: the code -1, which no lot carries.
    s.parametri << QString::number(codFornitore.value_or(-1));
    if (filtro.acquirente) {
        s.sql += QStringLiteral(" AND Movimenti.ClienteID = ?");
        s.parametri << *filtro.acquirente;
    }
    // One valid date alone adds no condition; the period applies only when both ends are known.
    if (filtro.dal.isValid() && filtro.al.isValid()) {
        // A milling date may carry a time: the last day is taken whole.
        s.sql += QStringLiteral(" AND Movimenti.\"Data Molitura\" >= ?"
                                " AND Movimenti.\"Data Molitura\" < ?");
        // The upper bound is the day after the last one, excluded: a period ending on 30 November
        // is asked as before 1 December, which still takes in a milling at 18:00 on the 30th.
        s.parametri << FUNZIONI::DataSQL(filtro.dal) << FUNZIONI::DataSQL(filtro.al.addDays(1));
    }
    s.sql += QStringLiteral(" ORDER BY Movimenti.\"Data Entrata\", Movimenti.\"Numero Pesata\"");
    return s;
}

// Runs the list's own statement again, so the totals follow whatever filter it was built with. The
// yield comes from the final totals, not from the rows' Resa: 153 kg of oil from 1000 kg of olives
// gives 15.3. The check on both totals also prevents a division by zero.
TotaliVendite CalcolaTotaliVendite(db::Database &db, const StatementoRicerca &vendite)
{
    TotaliVendite t;
    db::Statement s = db.query(vendite.sql, vendite.parametri);
    while (s.next()) {
        ++t.righe;
        t.olio = TotaliInteri::aggiungi(t.olio, s.value(QStringLiteral("Kg Olio")));
        t.olive = TotaliInteri::aggiungi(t.olive, s.value(QStringLiteral("Kg Olive")));
        t.sansa = TotaliInteri::aggiungi(t.sansa, s.value(QStringLiteral("Sansa")));
    }
    if (t.olio > 0 && t.olive > 0)
        t.resa = Formato::arrotonda(t.olio * 100 / t.olive, 2);
    return t;
}

// Works only on a statement that carries the aliases of Molite, such as "Olio Prodotto"; the
// Vendite statements name their columns differently.
TotaliMolite CalcolaTotaliMolite(db::Database &db, const StatementoRicerca &molite)
{
    TotaliMolite t;
    db::Statement s = db.query(molite.sql, molite.parametri);
    while (s.next()) {
        t.olio = TotaliInteri::aggiungi(t.olio, s.value(QStringLiteral("Olio Prodotto")));
        t.olive = TotaliInteri::aggiungi(t.olive, s.value(QStringLiteral("Olive Molite")));
        t.sansa = TotaliInteri::aggiungi(t.sansa, s.value(QStringLiteral("Sansa Prodotta")));
        t.ceduto = TotaliInteri::aggiungi(t.ceduto, s.value(QStringLiteral("Olio Ceduto")));
        t.ritirato = TotaliInteri::aggiungi(t.ritirato, s.value(QStringLiteral("Olio Ritirato")));
    }
    return t;
}

// The total flags line up with the headings counted from the one after ID: the first flag belongs
// to "Data Molit", and the five true ones to the columns from "Ol.Molite" to "Sansa Prod". Adding
// or moving a column means changing headings, widths and flags together.
LayoutTabulato Layout()
{
    return layoutDa({QStringLiteral("ID"), QStringLiteral("Data Molit"),
                     QStringLiteral("Ol.Molite"), QStringLiteral("Ol.Prod"),
                     QStringLiteral("Ol.Ceduto"), QStringLiteral("Ol.Rit"),
                     QStringLiteral("Sansa Prod"), QStringLiteral("SR"),
                     QStringLiteral("Tipo Olive"), QStringLiteral("Tipo Olio")},
                    {4, 10, 9, 9, 9, 8, 10, 2, 10, 9},
                    {false, true, true, true, true, true, false, false, false});
}

QString Titolo(const QString &produttore)
{
    return QStringLiteral("MOVIMENTI PRODUTTORE ") + produttore +
           QStringLiteral(" - TIPO OLIVE: 0 CONV., 1 BIOL. - TIPO OLIO: 0 LAMP., 1 VERG.,"
                          " 2 EXTRAVERG., 3 IN ATTESA CLASSIF.");
}

// Starts from a copy of the current settings and replaces three of them before passing them on
// with the print code, so the other settings keep their current values in what is handed over.
Stampa::ImpostazioniStampa Impostazioni(bool anteprima)
{
    Stampa::ImpostazioniStampa proprie = Stampa::ImpostazioniCorrenti();
    proprie.DimensioneFont = QStringLiteral("8,60");
    proprie.OrientamentoStampa = QStringLiteral("V");
    proprie.RighePerPagina = QStringLiteral("50");
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(QStringLiteral("CAT1:MOVIMENTI_PRODUTTORE"), proprie);
    // Set on the returned settings, after the call, so that the caller's choice between preview
    // and print is the one that counts.
    imp.ModoAnteprima = anteprima;
    return imp;
}

} // namespace MovimentiProduttore

namespace MovimentiSansificio {

// Splits at the first tab only, so further tabs stay in the name. Without a tab the whole text is
// taken as the code and the name is left empty.
std::optional<Apertura> LeggiArgomento(const QString &argomento)
{
    const qsizetype tab = argomento.indexOf(QLatin1Char('\t'));
    const QString codice = tab < 0 ? argomento : argomento.left(tab);
    // Zero, negative numbers, fractions such as 12.5 and values above 2147483647, the largest
    // signed 32-bit integer, are refused before the conversion to an integer, which would
    // otherwise silently drop decimals.
    const auto n = Formato::leggiNumero(codice);
    if (!n || *n <= 0 || *n != std::trunc(*n) || *n > 2147483647.0)
        return std::nullopt;
    return Apertura{qint64(*n), tab < 0 ? QString() : argomento.mid(tab + 1)};
}

StatementoRicerca Documenti(qint64 codice)
{
    return {
        QStringLiteral("SELECT NDDT, Data, Descrizione, Quantita, CausaleScarico, Fatturato"
                       " FROM DDTScaricoSansa WHERE IdSansificio = ? AND CausaleScarico = 'CS'"),
        {codice}};
}

// Rounds the running total after each row through TotaliInteri, unlike the supplier totals further
// down, which drop the decimals of each value.
Totali CalcolaTotali(db::Database &db, const StatementoRicerca &documenti)
{
    Totali t;
    db::Statement s = db.query(documenti.sql, documenti.parametri);
    while (s.next()) {
        ++t.righe;
        t.quantita = TotaliInteri::aggiungi(t.quantita, s.value(QStringLiteral("Quantita")));
    }
    return t;
}

// The fourth flag, the only true one, falls on "QUANTITA KG" when counted from the heading after
// ID.
LayoutTabulato Layout()
{
    return layoutDa({QStringLiteral("ID"), QStringLiteral("NDDT"), QStringLiteral("DATA"),
                     QStringLiteral("DESCRIZIONE"), QStringLiteral("QUANTITA KG"),
                     QStringLiteral("CAUSALE")},
                    {4, 10, 15, 40, 13, 8}, {false, false, false, true, false, false});
}

QString Titolo(const QString &sansificio)
{
    return QStringLiteral("MOVIMENTI ") + sansificio;
}

} // namespace MovimentiSansificio

namespace MovimentiFornitore {

namespace {
// The legend's conditions, on the lots of both lists.
void filtriLegenda(StatementoRicerca &s, const Filtro &filtro)
{
    // The statement passed in must already have its WHERE clause and must not yet have its ORDER
    // BY, since the conditions are appended at the end with a leading AND. The columns carry the
    // table name because the sold-olives list also joins Produttori.
    if (filtro.tipoOlive >= 0) {
        s.sql += QStringLiteral(" AND Movimenti.TipoOlive = ?");
        s.parametri << filtro.tipoOlive;
    }
    if (filtro.tipoOlio >= 0) {
        s.sql += QStringLiteral(" AND Movimenti.TipoOlio = ?");
        s.parametri << filtro.tipoOlio;
    }
}

// Truncates toward zero: 12.9 counts as 12, where TotaliInteri::aggiungi would add it as 13 to a
// whole total.
double intero(const QVariant &v)
{
    return v.isNull() ? 0.0 : std::trunc(FUNZIONI::ValoreNumerico(v));
}
} // namespace

// Nothing is returned when no supplier has this code; NULL text fields go through TestoNonNullo so
// that the titles can join them directly.
std::optional<Fornitore> Leggi(db::Database &db, qint64 codice)
{
    db::Statement st = db.query(QStringLiteral("SELECT Codice, Cognome, Nome, PIVA, CF, "
                                               "CodProdCollegato FROM Fornitori WHERE Codice = ?"),
                                {codice});
    if (!st.next())
        return std::nullopt;
    Fornitore f;
    f.codice = st.value(0).toLongLong();
    f.cognome = FUNZIONI::TestoNonNullo(st.value(1));
    f.nome = FUNZIONI::TestoNonNullo(st.value(2));
    f.piva = FUNZIONI::TestoNonNullo(st.value(3));
    f.cf = FUNZIONI::TestoNonNullo(st.value(4));
    // The link is stored as text, so it is trimmed and parsed. When it does not read as a number
    // the producer stays unset, and Molite then finds no lots.
    if (const auto n = Formato::leggiNumero(FUNZIONI::TestoNonNullo(st.value(5)).trimmed()))
        f.produttoreCollegato = qint64(*n);
    return f;
}

QString Titolo(const Fornitore &f)
{
    return QStringLiteral("Movimenti del fornitore : ") + f.cognome + QLatin1Char(' ') + f.nome;
}

QString Descrizione(const Fornitore &f)
{
    return f.cognome + QLatin1Char(' ') + f.nome + QStringLiteral(" - PIVA ") + f.piva +
           QStringLiteral(" - CF ") + f.cf;
}

// Conditions are added in a fixed sequence (supplier, buyer, dates, legend), and the values are
// bound in that same sequence. It selects the columns of MovimentiProduttore::Vendite plus
// IDPostura.
StatementoRicerca Vendite(qint64 codice, const Filtro &filtro)
{
    StatementoRicerca s;
    s.sql = QStringLiteral(
        "SELECT IFNULL(Produttori.Codice, '') || ' ' || IFNULL(Produttori.Cognome, '') || ' ' ||"
        " IFNULL(Produttori.Nome, '') AS Produttore, Produttori.Indirizzo,"
        " Movimenti.\"Numero Pesata\", Movimenti.\"Data Entrata\", Movimenti.\"Kg Olive\","
        " Movimenti.\"Data Molitura\", Movimenti.\"Kg Olio\", Movimenti.Resa, Movimenti.Sansa,"
        " Movimenti.IDPostura"
        " FROM Movimenti LEFT JOIN Produttori ON Movimenti.ClienteID = Produttori.Codice"
        " WHERE Movimenti.CodVenditoreOlive = ?");
    s.parametri << QString::number(codice);
    if (filtro.ricerca.acquirente) {
        s.sql += QStringLiteral(" AND Movimenti.ClienteID = ?");
        s.parametri << *filtro.ricerca.acquirente;
    }
    if (filtro.ricerca.dal.isValid() && filtro.ricerca.al.isValid()) {
        // A milling date may carry a time: the last day is taken whole.
        s.sql += QStringLiteral(" AND Movimenti.\"Data Molitura\" >= ?"
                                " AND Movimenti.\"Data Molitura\" < ?");
        s.parametri << FUNZIONI::DataSQL(filtro.ricerca.dal)
                    << FUNZIONI::DataSQL(filtro.ricerca.al.addDays(1));
    }
    filtriLegenda(s, filtro);
    s.sql += QStringLiteral(" ORDER BY Movimenti.\"Data Entrata\", Movimenti.\"Numero Pesata\"");
    return s;
}

// Only the legend filters are applied here; the buyer and dates in filtro.ricerca are ignored. The
// lots are found by ClienteID, the producer they were milled for, and not by the seller's code.
StatementoRicerca Molite(std::optional<qint64> produttore, const Filtro &filtro)
{
    StatementoRicerca s;
    s.sql = QStringLiteral(
        "SELECT Movimenti.\"Numero Pesata\", Movimenti.\"Data Entrata\", Movimenti.\"Kg Olive\","
        " Movimenti.\"Data Molitura\", Movimenti.\"Kg Olio\", Movimenti.Resa, Movimenti.Sansa,"
        " Movimenti.CPROPRIO AS CProprio, Movimenti.CDEPOSITO AS CDeposito, Movimenti.IDPostura"
        " FROM Movimenti WHERE Movimenti.ClienteID = ?");
    // No linked producer: -1, which no lot carries.
    s.parametri << produttore.value_or(-1);
    filtriLegenda(s, filtro);
    s.sql += QStringLiteral(" ORDER BY Movimenti.\"Data Molitura\", Movimenti.\"Numero Pesata\"");
    return s;
}

// Serves both supplier lists. The yield is computed from the truncated totals: 30 kg of oil from
// 199 kg of olives gives 15.08.
Totali CalcolaTotali(db::Database &db, const StatementoRicerca &lista)
{
    Totali t;
    db::Statement s = db.query(lista.sql, lista.parametri);
    // Only the Molite list has these two columns. They are looked up once before the loop, and a
    // negative index makes the loop skip them, so for the sold olives both totals stay 0.
    const int proprio = s.columnIndex(QStringLiteral("CProprio"));
    const int deposito = s.columnIndex(QStringLiteral("CDeposito"));
    while (s.next()) {
        ++t.righe;
        t.olive += intero(s.value(QStringLiteral("Kg Olive")));
        t.olio += intero(s.value(QStringLiteral("Kg Olio")));
        t.sansa += intero(s.value(QStringLiteral("Sansa")));
        if (proprio >= 0)
            t.proprio += intero(s.value(proprio));
        if (deposito >= 0)
            t.deposito += intero(s.value(deposito));
    }
    // Oil without olives (a lot typed in part) gives no yield rather than a division by zero.
    if (t.olio > 0 && t.olive > 0)
        t.resa = Formato::arrotonda(t.olio * 100 / t.olive, 2);
    return t;
}

// Yield and weighing number are not summed: the true flags, counted from the heading after ID,
// fall on "KG OLIVE", "OLIO PR." and "SANSA PR.".
LayoutTabulato LayoutVendite()
{
    return layoutDa({QStringLiteral("ID"), QStringLiteral("PRODUTTORE"),
                     QStringLiteral("INDIRIZZO"), QStringLiteral("N.PESATA"),
                     QStringLiteral("DATA ENTR"), QStringLiteral("KG OLIVE"),
                     QStringLiteral("DATA MOLIT"), QStringLiteral("OLIO PR."),
                     QStringLiteral("RESA"), QStringLiteral("SANSA PR.")},
                    {4, 30, 15, 8, 10, 8, 10, 8, 4, 9},
                    {false, false, false, false, true, false, true, false, true, false});
}

// As in the sold-olives layout the flags start after ID; here "C/PROPRIO" and "C/DEPOSITO" are
// summed as well.
LayoutTabulato LayoutMolite()
{
    return layoutDa({QStringLiteral("ID"), QStringLiteral("N.PESATA"), QStringLiteral("DATA ENTR"),
                     QStringLiteral("KG OLIVE"), QStringLiteral("DATA MOLIT"),
                     QStringLiteral("OLIO PR."), QStringLiteral("RESA"),
                     QStringLiteral("SANSA PR."), QStringLiteral("C/PROPRIO"),
                     QStringLiteral("C/DEPOSITO")},
                    {4, 8, 10, 8, 10, 8, 5, 9, 9, 10},
                    {false, false, true, false, true, false, true, true, true, false});
}

QString TitoloVendite(const QString &descrizione)
{
    return QStringLiteral("MOVIMENTI DI VENDITA DEL FORNITORE :") + descrizione;
}

QString TitoloMolite(const QString &descrizione)
{
    return QStringLiteral("MOVIMENTI DI MOLITURA DEL FORNITORE :") + descrizione;
}

} // namespace MovimentiFornitore

namespace FiltroFornitori {

namespace {
// A plain pointer that owns nothing: the receiver's lifetime belongs to whoever registered it.
// There is a single slot, null until one is set.
Ricevitore *g_ricevitore = nullptr;
}

// Joins the first six characters of the formatted working date (day, month and separators) to the
// first four of the season: 15/11/2023 in season "2022/2023" opens with 15/11/2022 to 15/11/2023.
Date DateIniziali(const QDate &dataLavoro, const QString &campagna)
{
    const QString lavoro = Formato::data(dataLavoro);
    return {lavoro.left(6) + campagna.left(4), lavoro};
}

MovimentiProduttore::FiltroVendite Componi(const QString &codice, const QString &dal,
                                           const QString &al)
{
    MovimentiProduttore::FiltroVendite f;
    // With "*" the buyer stays unset and Vendite adds no condition. Text that does not read as a
    // number becomes code 0, so it narrows the list to buyer 0 instead of showing every buyer.
    if (codice != QLatin1String("*"))
        f.acquirente = qint64(Formato::leggiNumero(codice).value_or(0));
    const QDate da = Formato::leggiData(dal);
    const QDate a = Formato::leggiData(al);
    // The dates are copied together or not at all, so a filter made here never holds just one end
    // of the period.
    if (da.isValid() && a.isValid()) {
        f.dal = da;
        f.al = a;
    }
    return f;
}

// Replaces the previous receiver without notifying it. As only the address is kept, a receiver
// must be cleared with a null pointer, or replaced, before it is destroyed.
void impostaRicevitore(Ricevitore *ricevitore)
{
    g_ricevitore = ricevitore;
}

// May be null, so callers must check the result before handing over a filter.
Ricevitore *ricevitore()
{
    return g_ricevitore;
}

} // namespace FiltroFornitori
