/*
 * Turns unbilled olive receipts into one document per supplier and carries them through a run in
 * two phases. The documents are built in memory, checked, then stored with the workstation's mark
 * in Note while their receipts stay unbilled. After printing, confirmation clears the mark and
 * sets Fatturata, whereas taking back deletes the documents or keeps those whose number can no
 * longer be released. The mark and the document's id decide which rows a later step may touch, so
 * memorizza must run before printing, confirming or taking back.
 */
#include "trade/AcquistoOliveFatturazione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "invoicing/CorsaStampa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"

#include <algorithm>
#include <map>

namespace AcquistoOliveFatturazione {

namespace {

const QString Tutti = QStringLiteral("TUTTI");

// The validity test comes first, so the season test is reached only with text that is a valid
// date.
bool dataNellaCampagna(const QString &testo, const ContestoParametri &parametri)
{
    return FUNZIONI::DataValida(testo) && FUNZIONI::DataInCampagna(testo, parametri);
}

// Cuts the stored text to its first ten characters, so a value with a time gives the same day as
// one without. Null gives an invalid date.
QDate giornoDi(const QVariant &v)
{
    if (v.isNull())
        return {};
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// An invoice is described by date and supplier only, since its stored number is 0 and would tell
// the user nothing.
QString descrizioneDocumento(const QString &tipo, qint32 numero, const QDate &data,
                             const QString &fornitore)
{
    return (tipo == AcquistoOlive::Autofattura
                ? QStringLiteral("autofattura n. %1 del %2").arg(numero).arg(Formato::data(data))
                : QStringLiteral("fattura del %1").arg(Formato::data(data))) +
           QStringLiteral(" di ") + fornitore;
}

} // namespace

// The first failing check decides the message. The two period dates are compared only once both
// are known to be valid, and a period of a single day passes.
QString Controllo(const Campi &c, const ContestoParametri &parametri)
{
    if (!dataNellaCampagna(c.dataDoc, parametri))
        return QStringLiteral("Data non Valida!");
    if (!Formato::leggiNumero(c.inizio))
        return QStringLiteral("Inserire inizio Numerazione!");
    if (!dataNellaCampagna(c.dal, parametri))
        return QStringLiteral("Data Iniziale non valida!");
    if (!dataNellaCampagna(c.al, parametri))
        return QStringLiteral("Data Finale non Valida!");
    if (Formato::leggiData(c.al) < Formato::leggiData(c.dal))
        return QStringLiteral("Data Iniziale Maggiore di quella Finale!");
    return {};
}

// Only the first word counts, so text this function has already completed, such as "12" followed
// by a name, gives code 12 again. Text that does not start with a number, or starts with 0, means
// all suppliers and is not an error: `trovato` stays true and `codice` empty.
EsitoFornitore controllaFornitore(db::Database &db, const QString &testo)
{
    EsitoFornitore e;
    e.testo = Tutti;
    const QString primo = FUNZIONI::EstraiCampo(testo.trimmed(), 1, QLatin1Char(' '));
    bool ok = false;
    const qint64 codice = primo.toLongLong(&ok);
    if (!ok || codice == 0)
        return e;
    const auto f = AcquistoOlive::leggiFornitore(db, codice);
    if (!f) {
        e.trovato = false;
        return e;
    }
    e.codice = codice;
    e.testo = QString::number(codice) + QLatin1Char(' ') + f->cognome + QLatin1Char(' ') + f->nome;
    return e;
}

// The result is dereferenced without a test, so this relies on the numbering having a proposal for
// self-invoices.
qint32 proponiInizio(db::Database &db)
{
    return *AcquistoOlive::numerazione.proponi(db, AcquistoOlive::Autofattura);
}

// Terminal 3 gives "*3". The terminal number keeps the runs of different workstations apart, so
// they need distinct numbers: eliminaInterrotte deletes whatever carries the mark it is given.
QString marca()
{
    return QStringLiteral("*") + GLOBALI::stato().NumeroTerminale;
}

// Walks the receipts in supplier order and keeps one open document, the last in the list, to which
// each accepted receipt is added. Nothing is written to the database, so the numbers given here
// are provisional until memorizza stores them.
Preparazione prepara(db::Database &db, const ContestoParametri &par, const QDate &dal,
                     const QDate &al, std::optional<qint64> fornitore, const QDate &dataDoc,
                     qint32 primo)
{
    Preparazione p;
    // A receipt whose Fatturata is NULL counts as unbilled, as one with 0 does. This condition and
    // its values serve both the supplier query and the receipt query, so placeholders and values
    // must stay in the same order.
    QString dove =
        QStringLiteral("Data >= ? AND Data < ? AND (Fatturata IS NULL OR Fatturata = 0)");
    // Dates are stored as ISO text, with or without a time: the day after the last one bounds
    // the range on the date index.
    QVariantList valori{dal.toString(Qt::ISODate), al.addDays(1).toString(Qt::ISODate)};
    if (fornitore) {
        dove += QStringLiteral(" AND CodFornitore = ?");
        valori << *fornitore;
    }
    // Sorting by supplier first is required, not cosmetic: the loop opens a new document when the
    // code changes, so scattered receipts of one supplier would give him several documents.
    const QString sql = QStringLiteral("SELECT rowid, CodFornitore, TipoOlive, Quantita, "
                                       "NRicevuta, Data FROM RicevuteAcquistoOlive WHERE %1 "
                                       "ORDER BY CodFornitore, TipoOlive, Data, NRicevuta")
                            .arg(dove);
    const QString descrA = QStringLiteral("OLIVE ") +
                           FUNZIONI::TestoNonNullo(par.valore(QStringLiteral("TipoOliveA")));
    const QString descrB = QStringLiteral("OLIVE ") +
                           FUNZIONI::TestoNonNullo(par.valore(QStringLiteral("TipoOliveB")));
    const double prezzoA = FUNZIONI::ValoreNumerico(par.valore(QStringLiteral("PrezzoOliveA")));
    const double prezzoB = FUNZIONI::ValoreNumerico(par.valore(QStringLiteral("PrezzoOliveB")));
    const double iva = FUNZIONI::ValoreNumerico(par.valore(QStringLiteral("Iva Olive")));
    // Advances only when a self-invoice is opened. With a first number of 10 and three suppliers
    // needing a self-invoice, an invoice and a self-invoice, the documents get 10, 0 and 11.
    qint32 prossimo = primo;
    // The suppliers of the receipts, read together before them (the first row of a code, as
    // leggiFornitore finds it); a code this read does not match is looked up alone.
    QHash<qint64, AcquistoOlive::Fornitore> fornitori;
    {
        auto sf = db.query(QStringLiteral("SELECT %1 FROM Fornitori WHERE Codice IN (SELECT "
                                          "CodFornitore FROM RicevuteAcquistoOlive WHERE %2) "
                                          "ORDER BY rowid")
                               .arg(AcquistoOlive::colonneFornitore(), dove),
                           valori);
        while (sf.next()) {
            AcquistoOlive::Fornitore f = AcquistoOlive::fornitoreLetto(sf);
            // Rows come in rowid order and a code already present is not replaced, so the lowest
            // rowid wins when a code is repeated.
            if (!fornitori.contains(f.codice))
                fornitori.insert(f.codice, std::move(f));
        }
    }
    std::optional<qint64> corrente;
    const AcquistoOlive::Fornitore *datiCorrente = nullptr;
    std::optional<AcquistoOlive::Fornitore> lettoAParte;
    auto st = db.query(sql, valori);
    while (st.next()) {
        // Counted before any exclusion, so the total includes the receipts listed in `escluse`.
        ++p.ricevuteLette;
        // Integers read as stored; a value of another type as the variant converts it.
        const auto intero = [&st](int colonna) {
            const std::optional<qint64> n = st.intero(colonna);
            return n ? *n : st.value(colonna).toLongLong();
        };
        const qint64 id = intero(0);
        const qint64 cod = intero(1);
        const std::optional<qint64> tipo = st.intero(2);
        // A null kind becomes -1 and is excluded below; plain conversion would turn it into 0 and
        // bill the receipt as kind A.
        const int tipoOlive = tipo                   ? static_cast<int>(*tipo)
                              : st.value(2).isNull() ? -1
                                                     : st.value(2).toInt();
        const double q = FUNZIONI::ValoreNumerico(st, 3);
        // Written only for a receipt left out.
        const auto ricevuta = [&st] {
            return QStringLiteral("Ricevuta n. %1 del %2")
                .arg(st.value(4).toLongLong())
                .arg(Formato::data(giornoDi(st.value(5))));
        };
        // The supplier is resolved once per code. A missing one is therefore added once to
        // `fornitoriAssenti`, while each of his receipts still gets its own line in `escluse`.
        if (!corrente || *corrente != cod) {
            corrente = cod;
            // A supplier's document is opened at his first receipt of kind A or B.
            const auto trovato = fornitori.constFind(cod);
            if (trovato != fornitori.constEnd()) {
                // The pointer stays valid because the hash is not changed after it has been
                // filled. The separate lookup is held in `lettoAParte`, which may be overwritten
                // later since the document takes its own copy of the supplier.
                datiCorrente = &trovato.value();
            } else {
                lettoAParte = AcquistoOlive::leggiFornitore(db, cod);
                datiCorrente = lettoAParte ? &*lettoAParte : nullptr;
            }
            if (!datiCorrente)
                p.fornitoriAssenti.push_back(cod);
        }
        if (!datiCorrente) {
            p.escluse << ricevuta() +
                             QStringLiteral(": il fornitore %1 non è in anagrafica.").arg(cod);
            continue;
        }
        if (tipoOlive != 0 && tipoOlive != 1) {
            p.escluse << ricevuta() + QStringLiteral(": tipo di olive non valido.");
            continue;
        }
        // The document is opened only after the exclusions, so a supplier whose receipts are all
        // left out gets no empty document and uses up no number.
        if (p.documenti.empty() || p.documenti.back().fornitore.codice != cod) {
            Documento d;
            d.fornitore = *datiCorrente;
            d.tipo = datiCorrente->emetteAutofattura() ? AcquistoOlive::Autofattura
                                                       : AcquistoOlive::Fattura;
            d.numero = d.tipo == AcquistoOlive::Autofattura ? prossimo++ : 0;
            d.data = dataDoc;
            d.descrizioneA = descrA;
            d.descrizioneB = descrB;
            d.prezzoA = prezzoA;
            d.prezzoB = prezzoB;
            d.iva = iva;
            p.documenti.push_back(d);
        }
        Documento &d = p.documenti.back();
        // Quantities are summed per kind: receipts of 300 and 200 of kind A and 150 of kind B give
        // 500 on row 1 and 150 on row 2. The flags, not the sums, tell whether a row exists, so a
        // kind with total 0 still has its row.
        if (tipoOlive == 0) {
            d.haA = true;
            d.quantitaA += q;
        } else {
            d.haB = true;
            d.quantitaB += q;
        }
        d.ricevute.push_back(id);
    }
    return p;
}

// Looks at the self-invoices only; a run of invoices alone passes at once. It writes nothing, and
// memorizza can still refuse if the series changes in between.
QString controllaNumeri(db::Database &db, const Preparazione &p)
{
    std::vector<const Documento *> auto_;
    for (const auto &d : p.documenti)
        if (d.tipo == AcquistoOlive::Autofattura)
            auto_.push_back(&d);
    if (auto_.empty())
        return {};
    // prepara gives all documents the same date, so the first one's date stands for the run.
    const QDate data = auto_.front()->data;
    // The numbers are consecutive, so the first and the count describe them: 10 with three
    // self-invoices covers 10 to 12.
    if (const QString fuori =
            Progressivi::controllaIntervallo(auto_.front()->numero, qint64(auto_.size()));
        !fuori.isEmpty())
        return fuori;
    const Progressivi::Serie s = AcquistoOlive::numerazione.serieAutofatture(db);
    // Only an earlier date is refused; the same day as the last document is allowed.
    if (auto u = Progressivi::ultimoDocumento(db, s, data); u && data < u->data)
        return QStringLiteral("La data di fatturazione non può essere anteriore al %1: "
                              "l'autofattura n. %2 (%3) è del %1.")
            .arg(Formato::data(u->data))
            .arg(u->numero)
            .arg(u->descrizione);
    // Every number is looked up, not just the first, because a free start can still run into a
    // number used further on.
    for (const Documento *d : auto_)
        if (auto chi = Progressivi::documentoConNumero(db, s, data, d->numero))
            return QStringLiteral("Il numero %1 è già usato dal documento del %2 (%3): indicare "
                                  "un altro inizio numerazione.")
                .arg(d->numero)
                .arg(Formato::data(chi->data), chi->descrizione);
    return {};
}

// Stores the invoices during the first pass and collects the self-invoices, which are then stored
// as one batch so that their numbers are settled together. The receipts are not touched here; they
// become billed in conferma or when annulla has to keep a document.
QString memorizza(db::Database &db, Preparazione &p, const QString &marca)
{
    db::Transaction tx(db);
    // The number comes as an argument because the one assigned at storing may differ from the one
    // prepared; it is copied back into the document so that printing and taking back use the
    // stored number.
    const auto scrivi = [&](Documento &d, qint32 numero) {
        std::vector<Stampa::RigaIVA> righe;
        if (d.haA)
            righe.push_back({d.quantitaA, d.prezzoA, d.iva});
        if (d.haB)
            righe.push_back({d.quantitaB, d.prezzoB, d.iva});
        const auto t = Stampa::CalcolaTotaliIVA(righe, false);
        // A kind without receipts is stored as NULL in its columns, which keeps it distinct from a
        // row whose quantity or price is 0.
        const auto se = [](bool c, const QVariant &v) {
            return c ? v : QVariant();
        };
        db.execute(QStringLiteral(
                       "INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, IDPRODUTTORE, "
                       "DESCRIZIONE, QUANTITA, PREZZOU, IVA, DESCRIZIONE2, QUANTITA2, PREZZOU2, "
                       "IVA2, TotImponibile, TotIVA, TotDoc, Note, FLAG_EXPORT) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                   {d.tipo, numero, d.data, d.fornitore.codice, se(d.haA, d.descrizioneA),
                    se(d.haA, d.quantitaA), se(d.haA, d.prezzoA),
                    se(d.haA, Formato::testoNumero(d.iva)), se(d.haB, d.descrizioneB),
                    se(d.haB, d.quantitaB), se(d.haB, d.prezzoB),
                    se(d.haB, Formato::testoNumero(d.iva)), t.totImponibile, t.totIva,
                    t.totDocumento, marca});
        // Must be read right after the INSERT, before another insert on this connection changes
        // it.
        d.id = db.lastInsertRowId();
        d.numero = numero;
    };
    std::vector<Documento *> auto_;
    std::vector<Progressivi::Documento> numerati;
    for (auto &d : p.documenti) {
        if (d.tipo == AcquistoOlive::Autofattura) {
            auto_.push_back(&d);
            numerati.push_back({d.data, d.numero, p.primoProposto, false});
            // The agreed gap lies before the first self-invoice only. The size is tested after the
            // push, so 1 means the first; the following ones may not skip numbers.
            numerati.back().vuotoAmmesso = numerati.size() == 1 && p.vuotoAmmesso;
        } else {
            scrivi(d, 0);
        }
    }
    if (!auto_.empty()) {
        // `numerati` and `auto_` are filled side by side, so index i of the batch leads to the
        // document to write.
        const auto esiti = Progressivi::memorizzaLotto(
            db, AcquistoOlive::numerazione.serieAutofatture(db), numerati,
            [&](std::size_t i, qint32 numero) { scrivi(*auto_[i], numero); });
        const QString rapporto = Progressivi::rapportoNonMemorizzati(esiti);
        // One refusal undoes the whole run, including the invoices already inserted above. The ids
        // are set back to 0 because those rows no longer exist, and conferma and annulla skip a
        // document with id 0.
        if (!rapporto.isEmpty()) {
            tx.rollback();
            for (auto &d : p.documenti)
                d.id = 0;
            return rapporto;
        }
    }
    tx.commit();
    return {};
}

// The two types swap the parties: on a self-invoice the mill is the sender and the supplier the
// recipient, on an invoice the reverse. Only the self-invoice shows a number.
DocumentoStampa documentoStampa(const Documento &d, const AcquistoOlive::Frantoio &m,
                                const QString &serie)
{
    DocumentoStampa doc;
    const auto &f = d.fornitore;
    const QString f1 =
        QString::number(f.codice) + QLatin1Char(' ') + f.cognome + QLatin1Char(' ') + f.nome;
    const QString f3 = f.cap + QLatin1Char(' ') + f.citta + QLatin1Char(' ') + f.prov;
    if (d.tipo == AcquistoOlive::Autofattura) {
        doc.impostaMittente(Stampa::MittenteFrantoio(m));
        doc.Destinatario_Riga1 = f1;
        doc.Destinatario_Riga2 = f.indirizzo;
        doc.Destinatario_Riga3 = f3;
        doc.Destinatario_Riga4 = f.cf;
        doc.Destinatario_Riga5 = f.piva;
        doc.NDOC = QString::number(d.numero);
    } else {
        doc.Mittente_Riga1 = f1;
        doc.Mittente_Riga2 = f.indirizzo;
        doc.Mittente_Riga3 = f3;
        doc.Mittente_Riga4 = f.cf;
        doc.Mittente_Riga5 = f.piva;
        doc.impostaDestinatario(Stampa::RigheFrantoio(m));
    }
    doc.DataDoc = Formato::data(d.data);
    doc.SERIEDOC = serie;
    // Kind A keeps row 1 and kind B row 2 even when the other is absent, so a document with kind B
    // alone leaves row 1 unfilled.
    if (d.haA) {
        doc.Quantita[1] = Formato::testoNumero(d.quantitaA);
        doc.DESCRIZIONE[1] = d.descrizioneA;
        doc.PrezzoU[1] = Formato::testoNumero(d.prezzoA);
        doc.Aliquota[1] = Formato::testoNumero(d.iva);
    }
    if (d.haB) {
        doc.Quantita[2] = Formato::testoNumero(d.quantitaB);
        doc.DESCRIZIONE[2] = d.descrizioneB;
        doc.PrezzoU[2] = Formato::testoNumero(d.prezzoB);
        doc.Aliquota[2] = Formato::testoNumero(d.iva);
    }
    return doc;
}

bool stampa(const Documento &d, const AcquistoOlive::Frantoio &frantoio, const QString &serie)
{
    DocumentoStampa doc = documentoStampa(d, frantoio, serie);
    const auto imp = Stampa::ImpostaStampa(AcquistoOlive::CodiceStampaAutofattura);
    if (d.tipo == AcquistoOlive::Autofattura)
        return Stampa::StampaAutofattura(doc, false, false, true, false, imp);
    return Stampa::StampaFattura(doc, false, true, false, imp);
}

namespace {

// Opens no transaction of its own: the callers hold one, so the deletion and the release of the
// number are committed together.
void eliminaDocumento(db::Database &db, qint64 id, const QString &tipo, qint32 numero,
                      const QDate &data)
{
    db.execute(QStringLiteral("DELETE FROM DocAcquistoOlive WHERE rowid = ?"), {id});
    if (tipo == AcquistoOlive::Autofattura)
        Progressivi::libera(db, AcquistoOlive::numerazione.serieAutofatture(db), data, numero);
}

} // namespace

// Works document by document: one that cannot be confirmed is deleted and reported without
// stopping the others.
QStringList conferma(db::Database &db, const Preparazione &p, const QString &marca)
{
    QStringList annullati;
    db::Transaction tx(db);
    for (const auto &d : p.documenti) {
        if (d.id == 0)
            continue;
        // The mark is read again because another workstation may have acted since the store. A
        // deleted row gives a null value, whose empty text differs from the mark, so it is skipped
        // too.
        const QVariant nota =
            db.scalar(QStringLiteral("SELECT Note FROM DocAcquistoOlive WHERE rowid = ?"), {d.id});
        if (nota.toString() != marca)
            continue; // gone or settled elsewhere
        // All receipts are checked before any is billed, since the totals cover them together: one
        // receipt billed elsewhere makes the whole document wrong.
        bool libere = true;
        for (qint64 r : d.ricevute) {
            const QVariant f = db.scalar(
                QStringLiteral("SELECT coalesce(Fatturata, 0) FROM RicevuteAcquistoOlive WHERE "
                               "rowid = ?"),
                {r});
            // The coalesce turns an empty flag into 0, so a null result can only mean that the
            // receipt itself is gone.
            if (f.isNull() || f.toBool()) {
                libere = false;
                break;
            }
        }
        if (!libere) {
            eliminaDocumento(db, d.id, d.tipo, d.numero, d.data);
            annullati << descrizioneDocumento(d.tipo, d.numero, d.data,
                                              d.fornitore.ragioneSociale());
            continue;
        }
        // Clearing the mark makes the document permanent: eliminaInterrotte would otherwise delete
        // it at the next opening.
        db.execute(QStringLiteral("UPDATE DocAcquistoOlive SET Note = '' WHERE rowid = ?"), {d.id});
        // The receipts are billed by the rowids read in prepara, so one entered meanwhile for the
        // same period stays unbilled for a later run.
        for (qint64 r : d.ricevute)
            db.execute(QStringLiteral("UPDATE RicevuteAcquistoOlive SET Fatturata = 1 WHERE "
                                      "rowid = ?"),
                       {r});
    }
    tx.commit();
    return annullati;
}

CorsaStampa::Ritiro annulla(db::Database &db, const Preparazione &p, const QString &marca)
{
    return annulla(db, p, marca, 0, p.documenti.size());
}

// Documents never stored, or no longer marked, are passed over, so calling this again on the same
// range does nothing more. An end beyond the list is cut to its size.
CorsaStampa::Ritiro annulla(db::Database &db, const Preparazione &p, const QString &marca,
                            std::size_t da, std::size_t a)
{
    // The write lock is held from the start, so no other workstation can issue a higher number
    // while it is decided which ones may go back.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    std::vector<const Documento *> numerati;
    std::vector<Progressivi::Documento> documenti;
    for (std::size_t i = da; i < std::min(a, p.documenti.size()); ++i) {
        const Documento &d = p.documenti[i];
        if (d.id == 0)
            continue;
        const QVariant nota =
            db.scalar(QStringLiteral("SELECT Note FROM DocAcquistoOlive WHERE rowid = ?"), {d.id});
        if (nota.toString() != marca)
            continue;
        if (d.tipo != AcquistoOlive::Autofattura) {
            // An invoice holds no number of the mill's series: it goes.
            eliminaDocumento(db, d.id, d.tipo, d.numero, d.data);
            continue;
        }
        // Both lists grow together, so the index handed to the deletion below finds the rowid of
        // the right document.
        numerati.push_back(&d);
        documenti.push_back({d.data, d.numero, true, true});
    }
    const CorsaStampa::Ritiro r = CorsaStampa::ritiraDocumenti(
        db, AcquistoOlive::numerazione.serieAutofatture(db), documenti, [&](std::size_t j) {
            db.execute(QStringLiteral("DELETE FROM DocAcquistoOlive WHERE rowid = ?"),
                       {numerati[j]->id});
        });
    // A self-invoice below a number issued meanwhile stays, as a document of the archive: its
    // receipts still unbilled are billed by it, so that no later run bills them again.
    for (qint32 numero : r.tenute)
        for (const Documento *d : numerati)
            if (d->numero == numero) {
                // Without the mark the kept document is out of reach of a later cleanup or
                // confirmation of this run.
                db.execute(QStringLiteral("UPDATE DocAcquistoOlive SET Note = '' WHERE rowid = ?"),
                           {d->id});
                for (qint64 ricevuta : d->ricevute)
                    db.execute(QStringLiteral("UPDATE RicevuteAcquistoOlive SET Fatturata = 1 "
                                              "WHERE rowid = ?"),
                               {ricevuta});
            }
    tx.commit();
    return r;
}

// Joins the print pass to the two possible ends of a run. The pass calls back with places in the
// list, which are the indexes of `p.documenti`, so the list must not be reordered between storing
// and printing.
bool stampaEConferma(db::Database &db, const Preparazione &p, const QString &marca,
                     const CorsaStampa::Avanzamento &osservatore, Messaggi &messaggi,
                     const std::function<bool(const Documento &)> &stampa)
{
    const CorsaStampa::FineRiservata fine = CorsaStampa::stampaRiservati(
        QStringLiteral("Documenti acquisto olive"), int(p.documenti.size()), osservatore,
        messaggi, QStringLiteral("Annullare la stampa dei documenti?"),
        [&](int i) { return stampa(p.documenti[std::size_t(i)]); },
        QStringLiteral("I documenti sono stati stampati correttamente?"),
        [&](int da, int a) { return annulla(db, p, marca, std::size_t(da), std::size_t(a)); });
    if (const QString testo = CorsaStampa::messaggioFineCorsa(
            QStringLiteral("Autofatture"), fine,
            QStringLiteral("archivio delle autofatture di acquisto olive"));
        !testo.isEmpty())
        messaggi.avviso(testo);
    if (!fine.confermata)
        return false;
    // The whole run is passed even after a partial print: documents already taken back are deleted
    // or have lost the mark, so conferma skips them and settles only the rest.
    const QStringList annullati = conferma(db, p, marca);
    if (!annullati.isEmpty())
        messaggi.avviso(QStringLiteral("Questi documenti sono stati eliminati perché una loro "
                                       "ricevuta è stata fatturata nel frattempo da un'altra "
                                       "postazione:\n") +
                        annullati.join(QLatin1Char('\n')));
    return true;
}

// The receipts need no change here: they are billed only when a document is confirmed or kept, so
// those of an interrupted run are still unbilled and the next run reads them again.
QStringList eliminaInterrotte(db::Database &db, const QString &marca)
{
    struct Resto
    {
        qint64 id;
        QString tipo;
        qint32 numero;
        QDate data;
        qint64 fornitore;
    };
    std::vector<Resto> resti;
    // The rows are gathered into `resti` first and the query is closed by its block, so no open
    // cursor runs over the table while its rows are deleted.
    db::Transaction tx(db);
    {
        auto st = db.query(QStringLiteral("SELECT rowid, TipoDoc, NDoc, DATADOC, IDPRODUTTORE FROM "
                                          "DocAcquistoOlive WHERE Note = ? ORDER BY rowid"),
                           {marca});
        while (st.next())
            resti.push_back({st.value(0).toLongLong(), FUNZIONI::TestoNonNullo(st.value(1)),
                             static_cast<qint32>(st.value(2).toLongLong()), giornoDi(st.value(3)),
                             st.value(4).toLongLong()});
    }
    QStringList eliminati;
    for (const auto &r : resti) {
        eliminaDocumento(db, r.id, r.tipo, r.numero, r.data);
        // A supplier no longer in the registry is named by his code, so the user still gets a line
        // for the deleted document.
        const auto f = AcquistoOlive::leggiFornitore(db, r.fornitore);
        eliminati << descrizioneDocumento(r.tipo, r.numero, r.data,
                                          f ? f->ragioneSociale() : QString::number(r.fornitore));
    }
    tx.commit();
    return eliminati;
}

} // namespace AcquistoOliveFatturazione
