/*
 * Checks a supplier's record, lists the fields elsewhere that name a supplier, and gathers both
 * with the search statements in the description its window uses. A supplier can also be filled
 * from a producer: RicercaProduttore builds the statement that finds the producer, and
 * ImportaProduttore copies the chosen one into the supplier's record, which the caller still has
 * to save.
 */
#include "registries/Fornitori.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"

#include <cmath>

namespace Fornitori {

bool Controllo(const Scheda &s, QString &MsgErr)
{
    using Soggetti::Compilato;
    using Soggetti::Numerico;
    struct Test
    {
        bool passa;
        const char *messaggio;
    };
    // Every test is cheap, so they are all read first and the first failure reported.
    const Test prove[] = {
        {Compilato(s, QStringLiteral("Cognome")), "Ragione Sociale Non Valida!"},
        {Compilato(s, QStringLiteral("Indirizzo")), "Indirizzo Non Valido!"},
        {Compilato(s, QStringLiteral("Citta")), "Città Non Valida!"},
        {Compilato(s, QStringLiteral("Prov")), "Provincia Non Valida!"},
        {Numerico(s, QStringLiteral("Cap")), "Cap Non Valido!"},
        {Compilato(s, QStringLiteral("Destinazione Merci")),
         "Destinazione Merci Non Valida! Scrivere IDEM quando la merce va all'indirizzo del "
         "fornitore, altrimenti l'indirizzo di destinazione."},
        {Numerico(s, QStringLiteral("PIVA")) || Compilato(s, QStringLiteral("CF")),
         "Inserire P.Iva O CF!"},
    };
    for (const Test &t : prove) {
        if (!t.passa) {
            MsgErr = QString::fromUtf8(t.messaggio);
            return false;
        }
    }
    // Reached only when the tests above have passed; the accounting codes come before the ISTAT
    // code, so their message wins when both are wrong.
    if (!Soggetti::ControlloCodiciContabili(s, MsgErr))
        return false;
    return Soggetti::ControlloIstat(s, MsgErr);
}

std::vector<Riferimento> Riferimenti()
{
    using T = Riferimento::Tipo;
    // One entry stands for one column, so Movimenti and Posture appear twice. Go by the use and
    // not by the column's name: IDPRODUTTORE and IDClienteEsterno hold supplier codes in these two
    // purchase tables.
    std::vector<Riferimento> r = {
        {QStringLiteral("Movimenti"),
         QStringLiteral("CodVenditoreOlive"),
         T::Testo,
         QStringLiteral("Movimenti (venditore olive)"),
         {},
         {},
         {}},
        {QStringLiteral("Movimenti"),
         QStringLiteral("OliveAcquistate_CodiceFornitore"),
         T::Numero,
         QStringLiteral("Movimenti (olive acquistate)"),
         {},
         {},
         {}},
        {QStringLiteral("Movimenti_Carico"),
         QStringLiteral("OliveAcquistate_CodiceFornitore"),
         T::Numero,
         QStringLiteral("Movimenti di carico"),
         {},
         {},
         {}},
        {QStringLiteral("RicevuteAcquistoOlive"),
         QStringLiteral("CodFornitore"),
         T::Numero,
         QStringLiteral("Ricevute acquisto olive"),
         {},
         {},
         {}},
        {QStringLiteral("DocAcquistoOlive"),
         QStringLiteral("IDPRODUTTORE"),
         T::Numero,
         QStringLiteral("Documenti acquisto olive"),
         {},
         {},
         {}},
        {QStringLiteral("DocAcquistoOlioTerzi"),
         QStringLiteral("IDClienteEsterno"),
         T::Testo,
         QStringLiteral("Documenti acquisto olio da terzi"),
         {},
         {},
         {}},
        {QStringLiteral("Posture"),
         QStringLiteral("CodiceFornitoreAffittuario"),
         T::Testo,
         QStringLiteral("Posture (affittuario)"),
         {},
         {},
         {}},
        {QStringLiteral("Posture"),
         QStringLiteral("CodiceFornitoreDeposito"),
         T::Testo,
         QStringLiteral("Posture (deposito)"),
         {},
         {},
         {}},
    };
    for (Riferimento &d : Soggetti::RiferimentiDocVarie(QStringLiteral("F")))
        r.push_back(std::move(d));
    // 2 is Catasto::Fornitore, the kind of owner that tells a supplier's parcels from those of a
    // producer or customer with the same code.
    r.push_back(Soggetti::RiferimentoTerreni(2));
    return r;
}

const DescrizioneSoggetti &Descrizione()
{
    static const DescrizioneSoggetti d = [] {
        DescrizioneSoggetti x;
        x.tabella = Tabella;
        // A Null surname or name joins as empty text, as the list always showed it.
        const QString select = QStringLiteral(
            "SELECT IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'') AS RagioneSociale, * "
            "FROM Fornitori");
        x.ricerca.select = select;
        x.ricerca.perNumero =
            QStringLiteral(" WHERE Codice = ? OR CodiceSoggettoSIAN = ? ORDER BY Codice");
        // Matches the surname column alone, not the joined RagioneSociale; the first name only
        // settles the order.
        x.ricerca.perTesto =
            QStringLiteral(" WHERE Cognome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome");
        x.ricerca.tutti = QStringLiteral(" ORDER BY Codice");
        x.ordinamenti = {{0, select + QStringLiteral(" ORDER BY Codice")},
                         {1, select + QStringLiteral(" ORDER BY Cognome, Nome")}};
        x.controllo = &Controllo;
        x.messaggioDuplicato =
            QStringLiteral("Codice Fornitore esiste già in archivio. Modificare e riprovare");
        x.codiceSian = true;
        x.riferimenti = Riferimenti();
        return x;
    }();
    return d;
}

// Chooses among three searches: empty text lists every producer, a number looks for the code, and
// other text looks for the beginning of the surname and, with a second word, of the first name.
StatementoRicerca RicercaProduttore(const QString &testo)
{
    const QString select = QStringLiteral("SELECT * FROM Produttori");
    const QString ordine = QStringLiteral(" ORDER BY Cognome, Nome");
    if (testo.isEmpty())
        return {select + ordine, {}};
    if (const auto numero = Formato::leggiNumero(testo)) {
        // "007" is producer 7; a number that is no whole code finds nobody.
        const double n = *numero;
        // A fraction is bound as it is and not cut: 12.5 turned into 12 would find a producer
        // nobody asked for.
        const QVariant codice = n == std::floor(n) ? QVariant(qint64(n)) : QVariant(n);
        return {select + QStringLiteral(" WHERE Codice = ?") + ordine, {codice}};
    }
    const QStringList parole = testo.split(QLatin1Char(' '));
    StatementoRicerca st;
    st.sql = select + QStringLiteral(" WHERE Cognome") + QLatin1String(FUNZIONI::ClausolaLike);
    st.parametri << FUNZIONI::ModelloLike(parole.value(0), FUNZIONI::Corrispondenza::Inizio, false);
    // "Ros Ma" finds surnames beginning with Ros and first names beginning with Ma; "Ros" alone
    // leaves the first name free. value(1) gives an empty string when there is no second word. The
    // parameters must be added in the order of their conditions.
    if (!parole.value(1).isEmpty()) {
        st.sql += QStringLiteral(" AND Nome") + QLatin1String(FUNZIONI::ClausolaLike);
        st.parametri << FUNZIONI::ModelloLike(parole.value(1), FUNZIONI::Corrispondenza::Inizio,
                                              false);
    }
    st.sql += ordine;
    return st;
}

bool ImportaProduttore(db::Database &db, qint64 codice, Scheda &fornitore)
{
    auto q = db.query(QStringLiteral("SELECT Cognome, Nome, Indirizzo, Cap, Citta, Prov, ISTAT, "
                                     "Telefono, Fax, PIVA, CF FROM Produttori WHERE Codice = ?"),
                      {codice});
    // Nothing has been set yet, so an unknown code leaves the supplier's record untouched.
    if (!q.next())
        return false;
    // The column names serve as the supplier's field names, so a column added to the SELECT must
    // exist under that name in Fornitori. Codice is left out on purpose: it would replace the
    // supplier's own code. Values already in these fields are overwritten, also by empty ones.
    for (int i = 0; i < q.columnCount(); ++i)
        fornitore.imposta(q.columnName(i), FUNZIONI::TestoNonNullo(q.value(i)));
    fornitore.imposta(QStringLiteral("Destinazione Merci"), QStringLiteral("IDEM"));
    // Keeps the link to the producer as text, so producer 7 is noted as "7".
    fornitore.imposta(QStringLiteral("CodProdCollegato"), QString::number(codice));
    return true;
}

} // namespace Fornitori
