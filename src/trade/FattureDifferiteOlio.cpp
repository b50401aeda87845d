/*
 * Turns the uninvoiced oil transport documents of a period into one invoice per customer, stores
 * them, prints them and can undo them. One planning routine reads settings and documents and
 * builds the invoices in memory; prepara returns its result, and memorizza runs it again inside
 * its transaction, so both apply the same rules. controllo has to pass first, because the planning
 * code converts the request's text without reporting unreadable values. compila reads a stored
 * invoice back for printing, and annulla removes a run by its IDs and frees its documents for
 * another one.
 */
#include "trade/FattureDifferiteOlio.h"

#include "foundation/Ambiente.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "invoicing/FatturazioneMoliture.h"
#include "movements/StampaDDTScarico.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaFattura.h"
#include "trade/DocumentoVenditaOlio.h"
#include "trade/NumerazioneVenditaOlio.h"
#include "trade/TipiOlio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace FattureDifferiteOlio {

namespace {

QDate dataDifferite(const QString &testo)
{
    return Formato::leggiData(testo.trimmed());
}

// The parsed date is written back through Formato::data because DataInCampagna takes text; an
// unreadable date gives false before the season is asked about.
bool inCampagnaDifferite(const QString &testo)
{
    const QDate d = dataDifferite(testo);
    return d.isValid() && FUNZIONI::DataInCampagna(Formato::data(d));
}

// The settings a run reads once: rate, olive kind names, the sale prices of the six
// positions (nothing for a Null price) and the names of the oil categories.
struct ImpostazioniDifferite
{
    double aliquota = 0;
    QString oliveA, oliveB;
    // The first index is the olive kind (0 for A, 1 for B), the second the position 0 to 5. A
    // stored 0 is a price and lets the invoice through; only an empty optional stops it.
    std::optional<double> prezzi[2][6] = {};
    std::map<qint64, QString> categorie;
};

ImpostazioniDifferite leggiImpostazioniDifferite(db::Database &db)
{
    ImpostazioniDifferite imp;
    {
        auto st = db.query(QStringLiteral("SELECT \"Iva Olio\", TipoOliveA, TipoOliveB FROM"
                                          " Parametri ORDER BY rowid LIMIT 1"));
        if (st.next()) {
            imp.aliquota = Formato::leggiNumero(FUNZIONI::TestoNonNullo(st.value(0))).value_or(0);
            imp.oliveA = FUNZIONI::TestoNonNullo(st.value(1));
            imp.oliveB = FUNZIONI::TestoNonNullo(st.value(2));
        }
    }
    auto st = db.query(QStringLiteral("SELECT * FROM TipoOlio ORDER BY rowid LIMIT 1"));
    if (st.next())
        for (int t = 0; t < 6; ++t) {
            const QString n = QString::number(t);
            for (int k = 0; k < 2; ++k) {
                // Columns are named by kind and position: k = 1 and t = 3 reads BPrezzoV3.
                const QVariant v = st.value(
                    (k == 0 ? QStringLiteral("APrezzoV") : QStringLiteral("BPrezzoV")) + n);
                if (!v.isNull() && !v.toString().trimmed().isEmpty())
                    imp.prezzi[k][t] = v.toDouble();
            }
        }
    for (const auto &c : TipiOlio::offerti(db, GLOBALI::ModoSansificio()))
        imp.categorie[c.id] = c.descrizione;
    return imp;
}

// The filter of the documents a run takes; the customer is added by the marking.
const QString CondizioneDDTDifferite =
    QStringLiteral(" WHERE Data >= ? AND Data < ? AND COALESCE(Fatturato, 0) = 0"
                   " AND CausaleScarico = 'CE'");
// Both reads of the plan use this text, so the rows and the documents cited come from the same
// selection. It must stay below CondizioneDDTDifferite, since constants at namespace scope are
// initialised in the order they are written.
const QString FiltroDDTDifferite =
    QStringLiteral("FROM \"DDT Vendita Olio\"") + CondizioneDDTDifferite;

// Gives the two date placeholders as a half-open range: 1 to 30 November becomes Data >= 1
// November and Data < 1 December, so a last-day value with a time part still falls inside.
QVariantList intervalloDifferite(const Richiesta &r)
{
    return {dataDifferite(r.dal), dataDifferite(r.al).addDays(1)};
}

// Prices net of VAT, the totals every sale document stores.
DocumentoVenditaOlio::Totali totaliFatturaDifferite(const Fattura &f, double aliquota)
{
    std::vector<DocumentoVenditaOlio::Riga> righe;
    for (const Riga &x : f.righe) {
        DocumentoVenditaOlio::Riga r;
        r.qta = x.quantita;
        r.prezzoU = x.prezzo;
        righe.push_back(r);
    }
    // The false goes with the IvaInclusa = 0 that memorizza writes in the invoice head.
    return DocumentoVenditaOlio::calcolaTotali(righe, aliquota, false);
}

// Builds the whole plan and keeps the first error found. With controllaNumeri the numbers are also
// checked against those in use; memorizza turns this off for a proposed first number. An empty
// selection returns with no error, so fatture has to be tested as well as errore.
Piano leggiPianoDifferite(db::Database &db, const Richiesta &r, bool controllaNumeri)
{
    Piano p;
    const ImpostazioniDifferite imp = leggiImpostazioniDifferite(db);
    p.aliquota = imp.aliquota;
    // The first row of the run without an oil category or a sale price: nothing is stored or
    // printed at a price the office never set.
    QString mancanza;
    {
        // The quantities are added up by the query: two documents of one customer with the same
        // kind and oil type, say 30 and 45, become one row of 75. Sorting by customer first keeps
        // a customer's rows together, which the loop below relies on.
        auto st = db.query(
            QStringLiteral("SELECT IdClienteEsterno, CausaleScarico, TipoOlive, TipoOlio,"
                           " SUM(Quantita) ") +
                FiltroDDTDifferite +
                QStringLiteral(" GROUP BY IdClienteEsterno, CausaleScarico, TipoOlive, TipoOlio"
                               " ORDER BY CAST(IdClienteEsterno AS TEXT), CausaleScarico,"
                               " TipoOlive, TipoOlio"),
            intervalloDifferite(r));
        while (st.next()) {
            const QString cliente = FUNZIONI::TestoNonNullo(st.value(0));
            // A new invoice starts when the customer differs from the previous row's. The filter
            // fixes CausaleScarico to one value, so it cannot split a customer over two invoices.
            if (p.fatture.empty() || p.fatture.back().codiceCliente != cliente) {
                Fattura f;
                f.codiceCliente = cliente;
                f.causale = FUNZIONI::TestoNonNullo(st.value(1));
                p.fatture.push_back(f);
            }
            Riga x;
            x.tipoOlive = st.value(2).isNull() ? 0 : qint32(st.value(2).toLongLong());
            // Null and blank become -1; 0 could not mark a missing type because the price
            // positions start at 0.
            x.tipoOlio = st.value(3).isNull() || st.value(3).toString().trimmed().isEmpty()
                             ? -1
                             : qint32(st.value(3).toLongLong());
            x.quantita = st.value(4).toDouble();
            // A kind other than 0 takes the B name and prices, while the row keeps the value as
            // stored.
            const int tipo = x.tipoOlive == 0 ? 0 : 1;
            x.descOlive = tipo == 0 ? imp.oliveA : imp.oliveB;
            const auto categoria = imp.categorie.find(x.tipoOlio);
            const auto posizione = CategorieOlio::Posizione(x.tipoOlio);
            // Only the first gap is remembered. The row is still added, with price 0 if none was
            // found, so the plan lists every invoice, but errore then keeps it from being stored.
            if (categoria == imp.categorie.end()) {
                if (mancanza.isEmpty())
                    mancanza = MessaggioSenzaTipo.arg(cliente);
            } else {
                x.descOlio = categoria->second;
                // A category without one of the six positions has no price column, so it is
                // reported as a missing price.
                const auto prezzo =
                    posizione ? imp.prezzi[tipo][*posizione] : std::optional<double>();
                if (prezzo)
                    x.prezzo = *prezzo;
                else if (mancanza.isEmpty())
                    mancanza = MessaggioSenzaPrezzo.arg(x.descOlio, x.descOlive);
            }
            p.fatture.back().righe.push_back(x);
        }
    }
    {
        // The documents each invoice covers, to cite them by number and date.
        std::map<QString, std::vector<FatturaMolitura::RiferimentoDDT>> ddt;
        auto st = db.query(QStringLiteral("SELECT IdClienteEsterno, NDDT, Data ") +
                               FiltroDDTDifferite + QStringLiteral(" ORDER BY NDDT, Data"),
                           intervalloDifferite(r));
        while (st.next())
            ddt[FUNZIONI::TestoNonNullo(st.value(0))].push_back(
                {FUNZIONI::TestoNonNullo(st.value(1)), st.value(2).toDate()});
        // The key is the same TestoNonNullo text used for codiceCliente, so each invoice finds the
        // list of its own customer.
        for (Fattura &f : p.fatture)
            f.riferimenti = FatturaMolitura::riferimenti(ddt[f.codiceCliente]);
    }
    const qint64 primo = r.primoNumero.trimmed().toLongLong();
    // Numbers run on from the first: 10 with three invoices gives 10, 11 and 12. The minimum is
    // taken in 64 bits, before the cast to qint32, so a large first number does not wrap around.
    for (std::size_t i = 0; i < p.fatture.size(); ++i)
        p.fatture[i].numero =
            qint32(std::min<qint64>(primo + qint64(i), Progressivi::NumeroMassimo));
    // Returned before the checks, so that a run with nothing to invoice does not complain about
    // its number or date.
    if (p.fatture.empty())
        return p;
    // Checks go invoice by invoice in customer order. A missing type or price concerns the whole
    // run, so it is reported once the first customer code has been found, whichever customer it
    // belongs to.
    for (const Fattura &f : p.fatture) {
        bool ok = false;
        const qint64 codice = f.codiceCliente.trimmed().toLongLong(&ok);
        if (!ok || db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Clienti Esterni\""
                                            " WHERE Codice = ?"),
                             {codice})
                           .toLongLong() == 0) {
            p.errore = QStringLiteral("Il codice cliente \"%1\" dei DDT da fatturare non "
                                      "corrisponde a nessun cliente: correggere i DDT "
                                      "dall'archivio.")
                           .arg(f.codiceCliente);
            return p;
        }
        if (!mancanza.isEmpty()) {
            p.errore = mancanza;
            return p;
        }
        // The notes hold 7 x 29 = 203 characters. A longer list is refused rather than cut, so no
        // document goes uncited.
        if (f.riferimenti.size() > LunghezzaNote) {
            p.errore = QStringLiteral("La fattura del cliente %1 non può citare nelle note tutti "
                                      "i DDT che comprende: fatturare un periodo più breve.")
                           .arg(f.codiceCliente);
            return p;
        }
        if (f.righe.size() > std::size_t(RigheMassime)) {
            p.errore = QStringLiteral("La fattura del cliente %1 avrebbe %2 righe, più delle %3 "
                                      "che si possono stampare: fatturare un periodo più breve.")
                           .arg(f.codiceCliente)
                           .arg(f.righe.size())
                           .arg(RigheMassime);
            return p;
        }
    }
    const QDate data = dataDifferite(r.dataFattura);
    const Progressivi::Serie s = serie(db);
    // The full check also fills prossimo. The other branches test only that the numbers fit the
    // allowed range and that the date is not before the last document; numbers already taken are
    // left to memorizzaLotto.
    if (controllaNumeri) {
        p.errore = FatturazioneMoliture::controllaNumerazione(db, s, data, qint32(primo),
                                                              p.fatture.size(), &p.prossimo);
    } else if (const QString fuori =
                   Progressivi::controllaIntervallo(double(primo), qint64(p.fatture.size()));
               !fuori.isEmpty()) {
        p.errore = fuori;
    } else if (const QDate ultima = Progressivi::dataUltimoDocumento(db, s, data);
               ultima.isValid() && data < ultima) {
        p.errore = Progressivi::messaggioDataAnteriore(ultima);
    }
    return p;
}

} // namespace

Progressivi::Serie serie(db::Database &db)
{
    return NumerazioneVenditaOlio::serie(db, NumerazioneVenditaOlio::Tipo::Fattura);
}

// The caller has to keep this value and pass it back as numeroProposto: confermaInizio and
// memorizza compare it with the first number to tell a proposed one from a typed one.
qint32 proponiNumero(db::Database &db)
{
    return NumerazioneVenditaOlio::GetNumeroFattura(db);
}

// The order decides which message appears. The two dates are compared only once both are valid,
// and leggiNumero can be dereferenced at the end because unreadable text has already returned.
QString controllo(db::Database &, const Richiesta &r)
{
    if (!inCampagnaDifferite(r.dataFattura))
        return QStringLiteral("Data Fattura non Valida!");
    if (!Formato::leggiNumero(r.primoNumero))
        return QStringLiteral("Inserire inizio Numerazione fatturazione!");
    if (!inCampagnaDifferite(r.dal))
        return QStringLiteral("Data Iniziale non valida!");
    if (!inCampagnaDifferite(r.al))
        return QStringLiteral("Data Finale non Valida!");
    if (dataDifferite(r.al) < dataDifferite(r.dal))
        return QStringLiteral("Data Iniziale Maggiore di quella Finale!");
    // Text that reads as a number but not as a whole one is handed on as 0.5, so that
    // controllaIntervallo gives its own answer for a fractional number.
    bool intero = false;
    r.primoNumero.trimmed().toLongLong(&intero);
    if (!intero)
        return Progressivi::controllaIntervallo(0.5);
    return Progressivi::controllaIntervallo(*Formato::leggiNumero(r.primoNumero));
}

Piano prepara(db::Database &db, const Richiesta &r)
{
    return leggiPianoDifferite(db, r, true);
}

// Has to run before memorizza: a question asked with the transaction open would hold the write
// lock until the user replied.
CorsaStampa::Inizio confermaInizio(db::Database &db, const Richiesta &r, qint32 numeroProposto,
                                   Messaggi &messaggi)
{
    const qint32 primo = qint32(r.primoNumero.trimmed().toLongLong());
    return CorsaStampa::confermaInizio(db, serie(db), dataDifferite(r.dataFattura), primo,
                                       primo == numeroProposto, messaggi);
}

// Works on a fresh plan, not on the one prepara returned. The early returns leave salvato false
// and the transaction uncommitted, with the reason in messaggio.
Esito memorizza(db::Database &db, const Richiesta &r, qint32 numeroProposto)
{
    Esito e;
    // Immediate takes the write lock at the start, so no other connection can write between the
    // reading of the plan and the inserts.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // Read again inside the transaction: what another workstation invoiced meanwhile is gone.
    const qint32 primo = qint32(r.primoNumero.trimmed().toLongLong());
    // A proposed number may move on to the next free one, so the check of numbers in use is
    // skipped for it; a typed number is checked and stops the run.
    const bool proposto = primo == numeroProposto;
    Piano p = leggiPianoDifferite(db, r, !proposto);
    if (p.fatture.empty()) {
        e.messaggio = MessaggioNessuno;
        return e;
    }
    if (!p.errore.isEmpty()) {
        e.messaggio = p.errore;
        e.prossimo = p.prossimo;
        return e;
    }
    const QDate data = dataDifferite(r.dataFattura);
    // Invoice IDs are consecutive from base: 100 with three invoices gives 100, 101 and 102. The
    // limit is tested before anything is written, as the IDs are cast to qint32 below.
    const qint64 base = DocumentoVenditaOlio::nuovoID(db);
    if (base + qint64(p.fatture.size()) > Progressivi::NumeroMassimo) {
        e.messaggio = QStringLiteral("Gli identificativi delle fatture sono esauriti: "
                                     "rivolgersi all'assistenza.");
        return e;
    }
    // Must keep the order of p.fatture, because the callback finds its invoice by index.
    std::vector<Progressivi::Documento> documenti;
    for (const Fattura &f : p.fatture) {
        Progressivi::Documento d;
        d.data = data;
        d.numero = f.numero;
        d.proposto = proposto;
        documenti.push_back(d);
    }
    db::Transaction &transazione = tx;
    const QString ora = Ambiente::adesso().time().toString(QStringLiteral("HH:mm:ss"));
    // The same bounds as the plan's reading, so that the UPDATE marks the documents whose
    // quantities were added up.
    const QVariantList filtro = intervalloDifferite(r);
    const auto esiti =
        Progressivi::memorizzaLotto(db, serie(db), documenti, [&](std::size_t i, qint32 numero) {
            // The number received may differ from the planned one, so it replaces it in the head
            // and in the rows.
            Fattura &f = p.fatture[i];
            f.numero = numero;
            const qint32 id = qint32(base + qint64(i));
            const DocumentoVenditaOlio::Totali t = totaliFatturaDifferite(f, p.aliquota);
            // The time of the store, as every sale document keeps it.
            db.execute(QStringLiteral("INSERT INTO FattureVenditaOlio (ID, NFattura, TipoDoc,"
                                      " IDClienteEsterno, Data, Ora, CausaleScarico, Aliq,"
                                      " TotImponibile, TotIVA, TotDoc, TotOlio, IvaInclusa,"
                                      " Annotazioni, NotaTesta, NotaRiga)"
                                      " VALUES (?, ?, 'Fattura', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?,"
                                      " ?, ?)"),
                       {id, numero, f.codiceCliente, data, ora, f.causale, p.aliquota, t.imponibile,
                        t.iva, t.documento, t.olio, f.riferimenti, r.notaTesta, r.notaRiga});
            // Names and prices are copied into the rows, so later changes to the settings do not
            // alter a stored invoice. 'NO' is what differita looks for; it also keeps these rows
            // out of the sales summed in Giacenze, where the transport documents already count.
            for (const Riga &x : f.righe)
                db.execute(
                    QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, NFattura,"
                                   " Data, Qta, PrezzoU, Aliq, TipoOlive, TipoOlio,"
                                   " Desc_TipoOlive, Desc_TipoOlio, Immediata)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'NO')"),
                    {DatabaseUtil::GetNuovoID(transazione, QStringLiteral("FattureVenditaOlio_Tab"),
                                              QStringLiteral("ID")),
                     id, numero, data, x.quantita, x.prezzo, p.aliquota, x.tipoOlive, x.tipoOlio,
                     x.descOlive, x.descOlio});
            // IDFattura is the link annulla follows to release the documents.
            db.execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET Fatturato = 1,"
                                      " IDFattura = ?") +
                           CondizioneDDTDifferite + QStringLiteral(" AND IdClienteEsterno IS ?"),
                       {id, filtro.at(0), filtro.at(1), f.codiceCliente});
            e.ids.push_back(id);
        });
    // One refused number cancels the whole run. The IDs gathered so far belong to rows that will
    // not be committed, so they are cleared.
    const QString rapporto = Progressivi::rapportoNonMemorizzati(esiti);
    if (!rapporto.isEmpty()) {
        e.ids.clear();
        e.messaggio = rapporto;
        for (const auto &x : esiti)
            if (!x.memorizzato() && x.prossimo > 0) {
                e.prossimo = x.prossimo;
                break;
            }
        return e;
    }
    // The run is stored even when numbers moved, for instance 10 to 12 stored as 11 to 13; the
    // user gets one line for each change.
    QStringList mossi;
    for (const auto &x : esiti)
        if (x.numero != x.numeroRichiesto)
            mossi << x.messaggio();
    e.avviso = mossi.join(QLatin1Char('\n'));
    tx.commit();
    e.salvato = true;
    return e;
}

// Amounts, names and notes come from the stored invoice, while customer, mill and series are read
// as they are now. False only when the invoice does not exist; a missing customer just leaves the
// address lines unfilled.
bool compila(DocumentoStampa &doc, db::Database &db, qint32 id)
{
    doc = DocumentoStampa{};
    QString codice;
    double aliquota = 0;
    QString notaTesta, notaRiga;
    {
        auto st = db.query(QStringLiteral("SELECT NFattura, Data, IDClienteEsterno, Aliq,"
                                          " Annotazioni, NotaTesta, NotaRiga"
                                          " FROM FattureVenditaOlio WHERE ID = ?"),
                           {id});
        if (!st.next())
            return false;
        doc.NDOC = FUNZIONI::TestoNonNullo(st.value(0));
        doc.DataDoc = Formato::data(st.value(1).toDate());
        codice = FUNZIONI::TestoNonNullo(st.value(2));
        aliquota = st.value(3).toDouble();
        doc.Annotazioni = FUNZIONI::TestoNonNullo(st.value(4));
        notaTesta = FUNZIONI::TestoNonNullo(st.value(5));
        notaRiga = FUNZIONI::TestoNonNullo(st.value(6));
    }
    const StampaDDTScarico::Frantoio f = InfoFrantoio::leggi(db);
    doc.impostaMittente(Stampa::MittenteFrantoio(f));
    {
        auto cl = db.query(QStringLiteral("SELECT RagioneS, Indirizzo, Cap, Citta, Prov, CF, PIVA"
                                          " FROM \"Clienti Esterni\" WHERE Codice = ?"),
                           {codice.toLongLong()});
        if (cl.next()) {
            doc.Destinatario_Riga1 =
                codice + QLatin1Char(' ') + FUNZIONI::TestoNonNullo(cl.value(0));
            doc.Destinatario_Riga2 = FUNZIONI::TestoNonNullo(cl.value(1));
            doc.Destinatario_Riga3 = FUNZIONI::TestoNonNullo(cl.value(2)) + QLatin1Char(' ') +
                                     FUNZIONI::TestoNonNullo(cl.value(3)) + QLatin1Char(' ') +
                                     FUNZIONI::TestoNonNullo(cl.value(4));
            doc.Destinatario_Riga4 = FUNZIONI::TestoNonNullo(cl.value(5));
            doc.Destinatario_Riga5 = FUNZIONI::TestoNonNullo(cl.value(6));
        }
    }
    const QString serieTesto = FUNZIONI::TestoNonNullo(db.scalar(
        QStringLiteral("SELECT Serie_FATTUREVENDITAOLIO FROM Parametri ORDER BY rowid LIMIT 1")));
    // An empty series or "0" adds nothing to the number; a series "2" gives "/2".
    if (!serieTesto.isEmpty() && serieTesto != QLatin1String("0"))
        doc.SERIEDOC = QLatin1Char('/') + serieTesto;
    doc.Riga_Descrittiva = notaTesta;
    auto st = db.query(QStringLiteral("SELECT Qta, PrezzoU, Desc_TipoOlio FROM"
                                      " FattureVenditaOlio_Tab WHERE IDFattura = ? ORDER BY rowid"),
                       {id});
    // i grows before it is used, so rows fill the record from index 1. Rows beyond
    // RigheDocumentoStampa are not read.
    int i = 0;
    while (st.next() && i < RigheDocumentoStampa) {
        ++i;
        doc.Quantita[i] = Formato::testoNumero(st.value(0).toDouble());
        doc.DESCRIZIONE[i] = notaRiga.isEmpty()
                                 ? QStringLiteral("OLIO ") + FUNZIONI::TestoNonNullo(st.value(2))
                                 : notaRiga;
        doc.PrezzoU[i] = Formato::testoNumero(st.value(1).toDouble());
        doc.Aliquota[i] = Formato::testoNumero(aliquota);
    }
    return true;
}

// An aggregate query gives a row even for an unknown id, with a count of 0, so righe > 0 is what
// excludes an invoice without rows. With three rows of which two are 'NO', 2 differs from 3 and
// the answer is false.
bool differita(db::Database &db, qint64 id)
{
    auto st = db.query(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN UPPER(COALESCE(Immediata, "
                                      "'')) = 'NO' THEN 1 ELSE 0 END) FROM "
                                      "FattureVenditaOlio_Tab WHERE IDFattura = ?"),
                       {id});
    if (!st.next())
        return false;
    const qint64 righe = st.value(0).toLongLong();
    return righe > 0 && st.value(1).toLongLong() == righe;
}

bool stampa(db::Database &db, qint32 id, const Stampa::ImpostazioniStampa &impostazioni)
{
    DocumentoStampa doc;
    return compila(doc, db, id) && Stampa::StampaFattura(doc, false, true, false, impostazioni);
}

// Takes the IDs memorizza returned. An ID with no invoice deletes nothing and releases no number.
void annulla(db::Database &db, const std::vector<qint32> &ids)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const Progressivi::Serie s = serie(db);
    for (const qint32 id : ids) {
        QVariant numero;
        QDate data;
        {
            // Number and date are read before the delete, because libera needs them afterwards.
            // The inner block ends the statement before the tables are changed.
            auto st = db.query(
                QStringLiteral("SELECT NFattura, Data FROM FattureVenditaOlio WHERE ID = ?"), {id});
            if (st.next()) {
                numero = st.value(0);
                data = st.value(1).toDate();
            }
        }
        db.execute(QStringLiteral("DELETE FROM FattureVenditaOlio_Tab WHERE IDFattura = ?"), {id});
        db.execute(QStringLiteral("DELETE FROM FattureVenditaOlio WHERE ID = ?"), {id});
        // Clearing Fatturato puts the documents back within reach of CondizioneDDTDifferite, so a
        // later run can take them.
        db.execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET Fatturato = 0, IDFattura = NULL"
                                  " WHERE IDFattura = ?"),
                   {id});
        if (!numero.isNull() && data.isValid())
            Progressivi::libera(db, s, data, qint32(numero.toLongLong()));
    }
    tx.commit();
}

} // namespace FattureDifferiteOlio
