/*
 * Checks an outside customer's record, lists the fields elsewhere that name a customer, and
 * gathers both with the search statements in the one description that Descrizione() hands out.
 * GeneraFornitore turns a customer record into a new supplier row: it draws the code and saves
 * through ArchivioSchede inside a single transaction, and gives a database error back as an
 * EsitoScheda instead of letting it through.
 */
#include "registries/ClientiEsterni.h"
#include "foundation/ErroriDatabase.h"

#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "registries/Fornitori.h"

namespace ClientiEsterni {

namespace {

// One test with the message shown when it fails; the test is a function, so it runs only when the
// loop in Controllo reaches it.
struct Test
{
    std::function<bool(const Scheda &)> passa;
    const char *messaggio;
};

} // namespace

bool Controllo(const Scheda &s, QString &MsgErr)
{
    using Soggetti::Compilato;
    using Soggetti::Numerico;
    // The order decides which message the user sees. Either tax field is enough: a customer with
    // CF filled and PIVA empty passes the second test.
    const Test prove[] = {
        {[](const Scheda &r) { return Compilato(r, QStringLiteral("RagioneS")); },
         "Ragione Sociale Non Valida!"},
        {[](const Scheda &r) {
             return Compilato(r, QStringLiteral("CF")) || Compilato(r, QStringLiteral("PIVA"));
         },
         "Inserire il codice fiscale e/o la partita iva"},
        {[](const Scheda &r) { return Compilato(r, QStringLiteral("Indirizzo")); },
         "Indirizzo Non Valido!"},
        {[](const Scheda &r) { return Compilato(r, QStringLiteral("Citta")); },
         "Città Non Valida!"},
        {[](const Scheda &r) { return Compilato(r, QStringLiteral("Prov")); },
         "Provincia Non Valida!"},
        {[](const Scheda &r) { return Numerico(r, QStringLiteral("Cap")); }, "Cap Non Valido!"},
    };
    for (const Test &t : prove) {
        if (!t.passa(s)) {
            MsgErr = QString::fromUtf8(t.messaggio);
            return false;
        }
    }
    // The checks shared with the suppliers come last, so they run only on a record whose own
    // fields have passed; they receive the same MsgErr.
    if (!Soggetti::ControlloCodiciContabili(s, MsgErr))
        return false;
    return Soggetti::ControlloIstat(s, MsgErr);
}

std::vector<Riferimento> Riferimenti()
{
    using T = Riferimento::Tipo;
    // IdSansificio counts as a customer's code only on rows with one of these two reasons; a row
    // with another reason and the same number does not hold the customer back.
    const QString sansa = QStringLiteral("CausaleScarico IN ('CE','AU')");
    // The first entry points at the customers' own table, where every code would find its own row:
    // the condition Codice = 0 narrows it to the mill, and without it no customer could be
    // deleted.
    std::vector<Riferimento> r = {
        // The mill's own row is found by this very check, so it is never deleted.
        {Tabella,
         QStringLiteral("Codice"),
         T::Numero,
         QStringLiteral("Frantoio"),
         {},
         QStringLiteral("Codice = 0"),
         QStringLiteral("Il codice 0 è il frantoio stesso: non può essere eliminato.")},
        {QStringLiteral("DDT Vendita Olio"),
         QStringLiteral("IdClienteEsterno"),
         T::Testo,
         QStringLiteral("DDT vendita olio"),
         {},
         {},
         {}},
        {QStringLiteral("FattureVenditaOlio"),
         QStringLiteral("IDClienteEsterno"),
         T::Testo,
         QStringLiteral("Fatture vendita olio"),
         {},
         {},
         {}},
        {QStringLiteral("DocVenditaOlive"),
         QStringLiteral("ClienteId"),
         T::Numero,
         QStringLiteral("Documenti vendita olive"),
         {},
         {},
         {}},
        {QStringLiteral("DDTScaricoAcqueReflue"),
         QStringLiteral("IdClienteEsterno"),
         T::Numero,
         QStringLiteral("DDT acque reflue"),
         {},
         {},
         {}},
        {QStringLiteral("DDTScaricoSansa"),
         QStringLiteral("IdSansificio"),
         T::Numero,
         QStringLiteral("DDT scarico sansa"),
         {},
         sansa,
         {}},
        {QStringLiteral("FatturaScaricoSansa"),
         QStringLiteral("IdSansificio"),
         T::Numero,
         QStringLiteral("Fatture scarico sansa"),
         {},
         sansa,
         {}},
        {QStringLiteral("MovScProduttori"),
         QStringLiteral("CodDestinatario"),
         T::Testo,
         QStringLiteral("Fatture vendita olio dei produttori"),
         {},
         {},
         {}},
        {QStringLiteral("P1_ScaricoOlio"),
         QStringLiteral("CodAcquirente"),
         T::Numero,
         QStringLiteral("Prospetti P1"),
         {},
         {},
         {}},
    };
    for (Riferimento &d : Soggetti::RiferimentiDocVarie(QStringLiteral("C")))
        r.push_back(std::move(d));
    // 3 is Catasto::ClienteEsterno. Parcels store the owner's kind beside its code, so the parcels
    // of supplier 5 do not count against customer 5.
    r.push_back(Soggetti::RiferimentoTerreni(3));
    return r;
}

const DescrizioneSoggetti &Descrizione()
{
    // Built at the first call and then shared by all callers, the list of references included.
    static const DescrizioneSoggetti d = [] {
        DescrizioneSoggetti x;
        x.tabella = Tabella;
        const QString select = QStringLiteral("SELECT * FROM \"Clienti Esterni\"");
        x.ricerca.select = select;
        // Two placeholders take the same number: 12 finds customer 12 and also a customer whose
        // SIAN code is 12. The tails start with a blank because they follow the select directly.
        x.ricerca.perNumero =
            QStringLiteral(" WHERE Codice = ? OR CodiceSoggettoSIAN = ? ORDER BY Codice");
        x.ricerca.perTesto = QStringLiteral(" WHERE RagioneS LIKE ? ESCAPE '\\' ORDER BY RagioneS");
        x.ricerca.tutti = QStringLiteral(" ORDER BY Codice");
        x.ordinamenti = {{0, select + QStringLiteral(" ORDER BY Codice")},
                         {1, select + QStringLiteral(" ORDER BY RagioneS")}};
        x.controllo = &Controllo;
        x.messaggioDuplicato =
            QStringLiteral("Codice produttore esiste già in archivio. Modificare e riprovare");
        x.codiceSian = true;
        x.riferimenti = Riferimenti();
        return x;
    }();
    return d;
}

EsitoScheda GeneraFornitore(db::Database &db, const Scheda &cliente)
{
    const ArchivioSchede archivio(Fornitori::Tabella);
    Scheda fornitore = archivio.nuova();
    try {
        db::Transaction tx(db);
        // The code is drawn in the transaction that writes the row, so the number and the supplier
        // that takes it stand or fall together.
        const qint32 codice =
            DatabaseUtil::GetNuovoID(tx, Fornitori::Tabella, QStringLiteral("Codice"));
        fornitore.imposta(QStringLiteral("Codice"), codice);
        fornitore.imposta(QStringLiteral("Cognome"), cliente.testo(QStringLiteral("RagioneS")));
        // Empty but not null, unlike QString().
        fornitore.imposta(QStringLiteral("Nome"), QString(""));
        fornitore.imposta(QStringLiteral("CodPassepartout"), QString::number(codice));
        fornitore.imposta(QStringLiteral("Autofattura"), QStringLiteral("NO"));
        // These names serve for reading the customer and for writing the supplier, so a field
        // added here must be called the same in both records.
        for (const char *campo :
             {"Indirizzo", "Citta", "Prov", "Cap", "PIVA", "CF", "Telefono", "Fax"}) {
            const QString nome = QString::fromLatin1(campo);
            fornitore.imposta(nome, cliente.testo(nome));
        }
        fornitore.imposta(QStringLiteral("Destinazione Merci"), QStringLiteral("IDEM"));

        ArchivioSchede::Opzioni opzioni;
        // Accepts any record: the customer may still be half filled in, and Fornitori::Controllo
        // would refuse it, for example, for an empty town.
        opzioni.controllo = [](const Scheda &, QString &) {
            return true;
        };
        EsitoScheda esito = archivio.salva(tx, fornitore, opzioni);
        // A refused save leaves the block without a commit, and its answer goes back to the caller
        // unchanged.
        if (esito.ok)
            tx.commit();
        return esito;
    } catch (const db::DbError &e) {
        EsitoScheda esito;
        esito.messaggio = ErroriDatabase::Registra(e, QStringLiteral("ClientiEsterni"),
                                                   QStringLiteral("GeneraFornitore"));
        esito.icona = Messaggi::Icona::Critico;
        return esito;
    }
}

QString MessaggioFornitoreGenerato(qint64 codice)
{
    return QStringLiteral("Forntiore %1 generato").arg(codice);
}

} // namespace ClientiEsterni
