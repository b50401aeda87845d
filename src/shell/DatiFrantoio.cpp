/*
 * Loads the mill's company data, checks it and saves it to three tables as one unit. Salva runs
 * Controllo first, then the producer, customer and company-row writers, in that order, inside a
 * single transaction. A writer that meets a refusal throws Rifiuto, which leaves the transaction
 * scope before the commit and becomes the answer Salva returns.
 */
#include "shell/DatiFrantoio.h"

#include "foundation/FUNZIONI.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "registries/ClientiEsterni.h"
#include "registries/Comuni.h"
#include "registries/Produttori.h"

#include <utility>

namespace DatiFrantoio {

namespace {

// Names the table for the Scheda that checks the values; the SQL texts in scriviInfo spell the
// table name themselves, so a rename must reach both.
const QString TabellaInfo = QStringLiteral("InfoFrantoio");

// The text fields of the row, as the table names them, beside the value they hold.
std::vector<std::pair<QString, QString Dati::*>> campiTesto()
{
    // The member pointers let scriviInfo check and write these fields in one loop. A new text
    // column needs an entry here and its own line in Leggi, which copies field by field.
    return {
        {QStringLiteral("Codice"), &Dati::Codice},
        {QStringLiteral("RagioneSociale"), &Dati::RagioneSociale},
        {QStringLiteral("Indirizzo"), &Dati::Indirizzo},
        {QStringLiteral("Sede"), &Dati::Sede},
        {QStringLiteral("Prov"), &Dati::Prov},
        {QStringLiteral("Cap"), &Dati::Cap},
        {QStringLiteral("PIVA"), &Dati::PIVA},
        {QStringLiteral("CF"), &Dati::CF},
        {QStringLiteral("CCIAA"), &Dati::CCIAA},
        {QStringLiteral("Registroimprese"), &Dati::Registroimprese},
        {QStringLiteral("id_deposito"), &Dati::id_deposito},
        {QStringLiteral("telefono"), &Dati::telefono},
        {QStringLiteral("fax"), &Dati::fax},
        {QStringLiteral("CertBio"), &Dati::CertBio},
        {QStringLiteral("EnteCertBio"), &Dati::EnteCertBio},
    };
}

// Kept out of campiTesto because Dati::CFCuaa is a bool and that list holds pointers to QString
// members only.
const QString CampoCFCuaa = QStringLiteral("CFCuaa");

// Carries a refused outcome from a writer up to Salva. It does not derive from std::exception, so
// only a handler naming this type, or a catch-all, stops it.
struct Rifiuto
{
    EsitoScheda esito;
};

// ArchivioSchede::salva reports a refusal by its return value. Turning it into an exception keeps
// Salva from going on to the next writer and the commit.
void controllaScrittura(const EsitoScheda &esito)
{
    if (!esito.ok)
        throw Rifiuto{esito};
}

// The mill as the producer of code 0: added when missing, its mill fields written every time.
void scriviProduttore(db::Database &db, const Dati &d)
{
    const ArchivioSchede archivio = Produttori::Archivio();
    // Starting from the stored record is what preserves the producer fields not set below; a blank
    // record is used only when code 0 is not there yet.
    Scheda p = archivio.leggi(db, 0).value_or(archivio.nuova());
    p.imposta(QStringLiteral("Codice"), 0);
    p.imposta(QStringLiteral("Cognome"), d.RagioneSociale);
    p.imposta(QStringLiteral("Indirizzo"), d.Indirizzo);
    // The town is stored as typed; only the lookup below trims it.
    p.imposta(QStringLiteral("Citta"), d.Sede);
    // The town's code from the towns' table; a town the table does not hold leaves it empty,
    // which the mill's own row may be.
    const auto comune = Comuni::PerNome(db, d.Sede.trimmed());
    p.imposta(QStringLiteral("ISTAT"), comune ? QVariant(comune->ISTAT) : QVariant());
    p.imposta(QStringLiteral("Prov"), d.Prov);
    p.imposta(QStringLiteral("Cap"), d.Cap);
    p.imposta(QStringLiteral("PIVA"), d.PIVA);
    p.imposta(QStringLiteral("CF"), d.CF);
    p.imposta(QStringLiteral("Telefono"), d.telefono);
    p.imposta(QStringLiteral("Fax"), d.fax);
    p.imposta(QStringLiteral("ProvProduzione"), d.Prov);
    // These fixed texts are set on an existing record too, so a different value stored there is
    // replaced at each save.
    p.imposta(QStringLiteral("DestinazioneMerci"), QStringLiteral("IDEM"));
    p.imposta(QStringLiteral("MOLITURA"), QStringLiteral("CONTINUO"));
    p.imposta(QStringLiteral("Pagamento"), QStringLiteral("X"));
    p.imposta(QStringLiteral("Autofattura"), QStringLiteral("X"));
    p.imposta(QStringLiteral("Linea"), QStringLiteral("NESSUNA"));
    ArchivioSchede::Opzioni opzioni;
    opzioni.messaggioDuplicato = Produttori::MessaggioDuplicato();
    controllaScrittura(archivio.salva(db, p, opzioni));
}

// The mill as the outside customer of code 0: written once; later changes of the company data
// do not reach it.
void scriviCliente(db::Database &db, const Dati &d)
{
    const ArchivioSchede archivio(ClientiEsterni::Tabella);
    // The test comes before any field is set, so an existing customer is not touched at all.
    if (archivio.leggi(db, 0))
        return;
    Scheda c = archivio.nuova();
    c.imposta(QStringLiteral("Codice"), 0);
    c.imposta(QStringLiteral("RagioneS"), d.RagioneSociale);
    c.imposta(QStringLiteral("Indirizzo"), d.Indirizzo);
    c.imposta(QStringLiteral("Citta"), d.Sede);
    c.imposta(QStringLiteral("Prov"), d.Prov);
    c.imposta(QStringLiteral("Cap"), d.Cap);
    c.imposta(QStringLiteral("PIVA"), d.PIVA);
    c.imposta(QStringLiteral("CF"), d.CF);
    c.imposta(QStringLiteral("Telefono"), d.telefono);
    c.imposta(QStringLiteral("Fax"), d.fax);
    // This column name contains a blank, unlike the producer's DestinazioneMerci.
    c.imposta(QStringLiteral("Destinazione Merci"), QStringLiteral("IDEM"));
    controllaScrittura(archivio.salva(db, c, {}));
}

// The company row: its one row updated, or added on an archive that has none (the values
// typed would otherwise be lost without a word).
void scriviInfo(db::Database &db, const Dati &d)
{
    // This Scheda is never saved: it only gives ErroreValore something to check and hands back the
    // values to bind.
    Scheda info = Scheda::nuova(TabellaInfo, QStringLiteral("Codice"));
    QStringList assegnazioni, nomi, segnaposto;
    QVariantList valori;
    for (const auto &[campo, membro] : campiTesto()) {
        info.imposta(campo, d.*membro);
        // The first field at fault ends the save. The producer and customer have already been
        // written by then, but only inside the transaction that Salva has not committed.
        const QString errore = ErroreValore(info, campo);
        if (!errore.isEmpty()) {
            EsitoScheda e;
            e.messaggio = errore;
            e.icona = Messaggi::Icona::Esclamazione;
            e.campo = campo;
            throw Rifiuto{e};
        }
        nomi << db::Database::quoteIdentifier(campo);
        valori << info.valore(campo);
    }
    // Added to both lists together, because names and values are matched by position: 15 text
    // fields plus this one make 16 of each.
    nomi << CampoCFCuaa;
    valori << d.CFCuaa;
    for (const QString &n : std::as_const(nomi)) {
        assegnazioni << n + QStringLiteral(" = ?");
        segnaposto << QStringLiteral("?");
    }
    // The row is found by rowid, not by Codice, since Codice is itself one of the fields being
    // written and may have changed.
    const QVariant riga = db.scalar(QStringLiteral("SELECT rowid FROM InfoFrantoio LIMIT 1"));
    if (riga.isNull()) {
        db.execute(QStringLiteral("INSERT INTO InfoFrantoio (") + nomi.join(QStringLiteral(", ")) +
                       QStringLiteral(") VALUES (") + segnaposto.join(QStringLiteral(", ")) +
                       QStringLiteral(")"),
                   valori);
    } else {
        // The rowid must come last, as the 17th value, because its placeholder follows the 16
        // assignments.
        valori << riga;
        db.execute(QStringLiteral("UPDATE InfoFrantoio SET ") +
                       assegnazioni.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
                   valori);
    }
}

} // namespace

// A field left out here would come back empty and, if the data were then saved, would be written
// empty over the stored value.
Dati Leggi(db::Database &db)
{
    const InfoFrantoio::Dati f = InfoFrantoio::leggi(db);
    Dati d;
    d.Codice = f.codice;
    d.RagioneSociale = f.ragioneSociale;
    d.Indirizzo = f.indirizzo;
    d.Sede = f.sede;
    d.Prov = f.prov;
    d.Cap = f.cap;
    d.PIVA = f.piva;
    d.CF = f.cf;
    d.CCIAA = f.cciaa;
    d.Registroimprese = f.registroImprese;
    d.id_deposito = f.idDeposito;
    d.CFCuaa = f.cfCuaa;
    d.telefono = f.telefono;
    d.fax = f.fax;
    d.CertBio = f.certBio;
    d.EnteCertBio = f.enteCertBio;
    return d;
}

bool Controllo(const Dati &dati, QString &MsgErr)
{
    // The order of this table decides which message appears when several fields are blank: with
    // both Cap and PIVA missing, the CAP message is given.
    const std::pair<const QString *, const char *> richiesti[] = {
        {&dati.RagioneSociale, "Inserire La Ragione Sociale del Frantoio!"},
        {&dati.Indirizzo, "Inserire l'indirizzo del Frantoio!"},
        {&dati.Sede, "Inserire la Locaità (Città,Paese) del Frantoio!"},
        {&dati.Cap, "Inserire il CAP!"},
        {&dati.Prov, "Inserire la Provincia!"},
        {&dati.PIVA, "Inserire la Partita I.V.A. del Frantoio!"},
    };
    for (const auto &[valore, messaggio] : richiesti) {
        if (!FUNZIONI::CampoValido(*valore, 0)) {
            MsgErr = QString::fromUtf8(messaggio);
            return false;
        }
    }
    return true;
}

// An empty number gives no notice here, although Controllo refuses it at the save.
QString AvvisoPartitaIva(const QString &partitaIva)
{
    if (partitaIva.isEmpty() || FUNZIONI::PartitaIvaValida(partitaIva))
        return {};
    return QStringLiteral("Partita IVA non corretta !");
}

EsitoScheda Salva(db::Database &db, const Dati &dati)
{
    EsitoScheda esito;
    // Returns before the transaction is opened, with the message Controllo put straight into the
    // answer.
    if (!Controllo(dati, esito.messaggio))
        return esito;
    try {
        db::Transaction tx(db);
        scriviProduttore(db, dati);
        scriviCliente(db, dati);
        scriviInfo(db, dati);
        // Leaving the block before this point, by either exception, abandons the writes of all
        // three helpers.
        tx.commit();
    } catch (const Rifiuto &r) {
        return r.esito;
    } catch (const db::DbError &e) {
        esito.messaggio = e.message().isEmpty() ? QString::fromUtf8(e.what()) : e.message();
        esito.icona = Messaggi::Icona::Critico;
        return esito;
    }
    esito.ok = true;
    // Zero is the code under which the mill is kept as producer and customer.
    esito.chiave = 0;
    return esito;
}

} // namespace DatiFrantoio
