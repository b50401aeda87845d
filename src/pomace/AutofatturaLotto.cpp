/*
 * Issues the pomace sale document of a single lot, as the mill's numbered self-invoice or as the
 * producer's invoice, which takes no number here. emetti first settles everything that can stop it
 * or needs an answer: settings, lot, producer, rows and date. It then writes the document and
 * marks the lot in one transaction, after checking again that the lot is still to pay. Printing
 * follows the commit, so a failed print leaves a stored document that can be reprinted. Each
 * outcome is returned in Esito, and some also show a message.
 */
#include "pomace/AutofatturaLotto.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "invoicing/CompensoMolitura.h"
#include "invoicing/LettureFattura.h"

namespace AutofatturaLotto {

// Takes the same three arguments, in the same order, as emetti passes to its stampaFn.
bool stampa(DocumentoStampa &documento, CessioneSansa::Tipo tipo, bool prezziIvaInclusa)
{
    return CessioneSansa::stampa(documento, tipo, prezziIvaInclusa);
}

namespace {

using CessioneSansa::Tipo;

// "SI" issues, "RICHIESTA" asks, anything else does not.
enum class Quando { Mai, Sempre, Chiedi };

// Surrounding spaces are ignored but case is not: " SI " issues, "si" falls through to Mai.
Quando quando(const ContestoParametri &parametri, const char *campo)
{
    const QString v =
        FUNZIONI::TestoNonNullo(parametri.valore(QString::fromLatin1(campo))).trimmed();
    if (v == QLatin1String("SI"))
        return Quando::Sempre;
    if (v == QLatin1String("RICHIESTA"))
        return Quando::Chiedi;
    return Quando::Mai;
}

// The two dates are filled in by one call and take %2 and %3 together; the calls must stay in this
// order, since each fills the lowest markers left.
QString messaggioData(qint64 lotto, const QDate &data, const Progressivi::DocumentoNumerato &u)
{
    return QStringLiteral("L'autofattura cessione sansa del lotto %1 non è stata emessa: la data "
                          "di molitura %2 è anteriore al %3, data dell'autofattura n. %4 (%5). "
                          "Il lotto resta da pagare.")
        .arg(lotto)
        .arg(Formato::data(data), Formato::data(u.data))
        .arg(u.numero)
        .arg(u.descrizione);
}

// The lot's fields the document needs, and whether it is still to pay.
struct Lotto
{
    qint64 produttore = 0;
    QDate molitura;
    double sansa = 0, molenda = 0;
    QString sansaRitirata, pagamento;
    bool daPagare = false;
    bool sansaAddebitata = false; // its pomace is on its milling invoice or fiscal receipt
};

std::optional<Lotto> leggiLotto(db::Database &db, qint64 nMovimento)
{
    // The last two columns are SQL conditions owned by CessioneSansa and CompensoMolitura, read
    // below as 0 or not 0. The values are taken by position, so a column added in the middle
    // shifts the indexes.
    db::Statement st = db.query(
        QStringLiteral("SELECT ClienteID, \"Data Molitura\", Sansa, Molenda, \"Sansa Ritirata\", "
                       "Pagamento, ") +
            CessioneSansa::condizioneDaPagare() + QStringLiteral(", ") +
            CompensoMolitura::sansaAddebitata() +
            QStringLiteral(" FROM Movimenti WHERE NMovimento = ?"),
        {nMovimento});
    if (!st.next())
        return std::nullopt;
    Lotto l;
    l.produttore = st.value(0).toLongLong();
    l.molitura = st.value(1).toDate();
    l.sansa = FUNZIONI::ValoreNumerico(st.value(2));
    l.molenda = FUNZIONI::ValoreNumerico(st.value(3));
    l.sansaRitirata = FUNZIONI::TestoNonNullo(st.value(4)).trimmed();
    l.pagamento = FUNZIONI::TestoNonNullo(st.value(5)).trimmed();
    l.daPagare = st.value(6).toLongLong() != 0;
    l.sansaAddebitata = st.value(7).toLongLong() != 0;
    return l;
}

// Repeats the condition leggiLotto read, this time inside the transaction. A lot deleted meanwhile
// counts 0 and so is treated like one already paid.
bool ancoraDaPagare(db::Database &db, qint64 nMovimento)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE NMovimento = ? AND ") +
                         CessioneSansa::condizioneDaPagare(),
                     {nMovimento})
               .toLongLong() == 1;
}

// Runs in the same transaction as the write of the document, so lot and document change together.
// The sign is the self-invoice's number, or "SI" when the document has none.
void marca(db::Database &db, qint64 nMovimento, const QString &segno)
{
    db.execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = ? WHERE NMovimento = ?"),
               {segno, nMovimento});
}

} // namespace

Esito emetti(db::Database &db, qint64 nMovimento, const ContestoParametri &parametri,
             Messaggi &messaggi, const FunzioneStampa &stampaFn)
{
    // Returns that do not set risultato, such as a setting that is off or a refused question, hand
    // back its default value.
    Esito esito;
    const Quando autofattura = quando(parametri, "ACS_dopo_ModelloF");
    const Quando fattura = quando(parametri, "FCS_dopo_ModelloF");
    // Tested before any query: with both settings off the lot is not even read.
    if (autofattura == Quando::Mai && fattura == Quando::Mai)
        return esito;

    const auto lotto = leggiLotto(db, nMovimento);
    if (!lotto) {
        esito.risultato = Risultato::LottoNonTrovato;
        messaggi.avviso(QStringLiteral("Il lotto %1 non è in archivio: l'autofattura cessione "
                                       "sansa non è stata emessa.")
                            .arg(nMovimento));
        return esito;
    }
    // Ends without a message, unlike a missing lot or producer.
    if (!lotto->daPagare) {
        esito.risultato = Risultato::GiaPagato;
        return esito;
    }
    const auto produttore = LettureFattura::produttore(db, lotto->produttore);
    if (!produttore) {
        esito.risultato = Risultato::LottoNonTrovato;
        messaggi.avviso(QStringLiteral("Il produttore %1 del lotto %2 non è in archivio: "
                                       "l'autofattura cessione sansa non è stata emessa.")
                            .arg(lotto->produttore)
                            .arg(nMovimento));
        return esito;
    }

    const Tipo tipo = CessioneSansa::tipo(produttore->autofattura, produttore->piva, false,
                                          CessioneSansa::Corsa::Lotto);
    // The producer decides the type, and the type decides which setting counts. If only
    // self-invoices are set to "SI", a producer of type Fattura ends here with nothing written. A
    // type that is neither of the two never issues.
    const Quando regola = tipo == Tipo::Autofattura ? autofattura
                          : tipo == Tipo::Fattura   ? fattura
                                                    : Quando::Mai;
    if (regola == Quando::Mai)
        return esito;
    // Asked only now, so the operator is not questioned about a lot that is already paid or whose
    // producer is missing.
    if (regola == Quando::Chiedi &&
        !messaggi.domanda(tipo == Tipo::Autofattura
                              ? QStringLiteral("Stampare l'autofattura cessione sansa?")
                              : QStringLiteral("Stampare la fattura x terzi cessione sansa?"),
                          QStringLiteral("Torchivar"), Messaggi::Icona::Informazione))
        return esito;
    esito.tipo = tipo;

    // The rows at their fixed places: pomace left at the mill, oil paid as fee, the reference.
    using FUNZIONI::ValoreNumerico;
    const double prezzoSansa =
        ValoreNumerico(parametri.valore(QStringLiteral("PrezzoFatturazioneSansa")));
    const double prezzoMolenda = ValoreNumerico(parametri.valore(QStringLiteral("Prezzo Molenda")));
    CessioneSansa::Documento doc;
    doc.tipo = tipo;
    // The document bears the milling date, not today's. The series check and the date confirmation
    // below both work on it.
    doc.data = lotto->molitura;
    doc.produttore = lotto->produttore;
    // One lot's pomace, one document: pomace its milling invoice or fiscal receipt charged is
    // not paid here.
    const bool pagaSansa =
        prezzoSansa != 0 && lotto->sansaRitirata == QLatin1String("NO") && !lotto->sansaAddebitata;
    // The pomace rate depends on the type, reduced for a self-invoice and normal for the
    // producer's invoice, while the oil row uses one rate for both. A row that does not apply
    // stays empty in its place, so the oil remains second even without pomace.
    if (pagaSansa)
        doc.righe[0] = {
            true, lotto->sansa, CessioneSansa::DescrizioneSansa, prezzoSansa,
            LettureFattura::aliquota(parametri, tipo == Tipo::Autofattura
                                                    ? QStringLiteral("Iva sansa ridotta")
                                                    : QStringLiteral("Iva sansa normale"))};
    if (prezzoMolenda != 0 && lotto->pagamento == QLatin1String("NATURA"))
        doc.righe[1] = {true, lotto->molenda, CessioneSansa::DescrizioneMolenda, prezzoMolenda,
                        LettureFattura::aliquota(parametri, QStringLiteral("IVA Olio"))};
    // Tested before the reference row is filled, since that row alone does not make a document.
    if (!doc.righe[0].prezzata && !doc.righe[1].prezzata) {
        esito.risultato = Risultato::SenzaRighe;
        return esito;
    }
    doc.righe[2].descrizione = CessioneSansa::rigaCampagna(
        FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("CampagnaOlearia"))));
    const bool ivaInclusa = CessioneSansa::prezziIvaInclusa(tipo, parametri);
    // Needs the priced rows in place. The same ivaInclusa goes to the print function later, so
    // stored totals and printout treat the prices alike.
    CessioneSansa::aggiornaTotali(doc, ivaInclusa);

    // Stays empty for the producer's invoice; from here on its presence separates the numbered
    // path from the unnumbered one.
    std::optional<Progressivi::Serie> serie;
    if (tipo == Tipo::Autofattura) {
        serie = CessioneSansa::serie(db);
        // An equal date passes: after a self-invoice of 10 November, a lot milled on the 10th can
        // be issued and one milled on the 9th cannot. Checking here spares a pointless
        // transaction, but memorizza can still refuse the date later.
        if (auto u = Progressivi::ultimoDocumento(db, *serie, doc.data); u && doc.data < u->data) {
            esito.risultato = Risultato::DataAnteriore;
            messaggi.avviso(messaggioData(nMovimento, doc.data, *u));
            return esito;
        }
        // Only a proposal, made outside the transaction; the number that counts is the one
        // memorizza hands back.
        doc.numero = CessioneSansa::proponiNumero(db);
    }
    // Comes before the transaction, so the write lock is not held while the operator answers.
    if (!Campagna::confermaDataDocumento(doc.data, parametri, messaggi))
        return esito;

    // Declared outside the try block because its message is shown after the commit.
    Progressivi::Esito registrato;
    try {
        // The write lock is taken before the second check, so no other workstation can pay the lot
        // between that check and the writes. Whether the pomace was charged elsewhere matters only
        // if this document pays for it; a document for oil alone goes ahead.
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        // Paid meanwhile on another workstation: nothing to do.
        if (!ancoraDaPagare(db, nMovimento) ||
            (pagaSansa && CompensoMolitura::sansaGiaAddebitata(db, {nMovimento}))) {
            tx.rollback();
            esito.risultato = Risultato::GiaPagato;
            return esito;
        }
        if (serie) {
            // The callback copies the final number into doc before writing. If 12 was proposed and
            // 13 is assigned, the stored document, the lot's mark and the printout all carry 13.
            registrato = Progressivi::memorizza(db, *serie, {doc.data, doc.numero, true, false},
                                                [&](qint32 n) {
                                                    doc.numero = n;
                                                    CessioneSansa::scrivi(db, doc);
                                                    marca(db, nMovimento, QString::number(n));
                                                });
            // A refusal by the series is a result, not an exception, so it is rolled back here. A
            // date refusal keeps its own outcome; the other refusals become ErroreScrittura.
            if (!registrato.memorizzato()) {
                tx.rollback();
                esito.risultato = registrato.stato == Progressivi::Esito::Stato::DataAnteriore
                                      ? Risultato::DataAnteriore
                                      : Risultato::ErroreScrittura;
                messaggi.avviso(registrato.messaggio());
                return esito;
            }
        } else {
            // The producer's invoice keeps no number of the mill's; the lot is paid all the same.
            CessioneSansa::scrivi(db, doc);
            marca(db, nMovimento, QStringLiteral("SI"));
        }
        tx.commit();
    } catch (const db::DbError &e) {
        // Reached by errors of the queries and of the commit itself. The transaction object is
        // already destroyed here, so the message does not hold the database.
        esito.risultato = Risultato::ErroreScrittura;
        messaggi.errore(
            QStringLiteral("Il documento di cessione sansa del lotto %1 non è stato salvato e il "
                           "lotto resta da pagare.\n")
                .arg(nMovimento) +
            ErroriDatabase::Registra(e, QStringLiteral("AutofatturaLotto"),
                                     QStringLiteral("emetti")));
        return esito;
    }
    // A number stored successfully can still come with a message for the operator; the unnumbered
    // path has none to show.
    if (!registrato.messaggio().isEmpty() && serie)
        messaggi.informazione(registrato.messaggio());
    // Set before printing: from here the document exists and the lot is marked, whatever the
    // printer does. A failed print shows only in stampata.
    esito.risultato = Risultato::Emessa;
    esito.numero = doc.numero;

    // Built after the commit, when doc holds the final number, with the mill's data read at this
    // moment and the producer read at the start.
    DocumentoStampa documento =
        CessioneSansa::documentoStampa(doc, InfoFrantoio::leggi(db), *produttore);
    esito.stampata = stampaFn(documento, tipo, ivaInclusa);
    if (!esito.stampata)
        messaggi.avviso(QStringLiteral("Il documento di cessione sansa del lotto %1 (%2) è "
                                       "salvato in archivio, ma la stampa non è riuscita: "
                                       "ristamparlo dall'archivio.")
                            .arg(nMovimento)
                            .arg(tipo == Tipo::Autofattura
                                     ? QStringLiteral("autofattura n. %1").arg(doc.numero)
                                     : QStringLiteral("fattura del produttore")));
    return esito;
}

} // namespace AutofatturaLotto
