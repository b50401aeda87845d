/*
 * Describes the oil purchase archive to the generic document window. descrizioneOlio() fills a
 * Descrizione with the table, field names and captions, and with the functions that read
 * producers, work out totals, list, print and delete; the constructor hands it to
 * FrmArchivioDocAcquisto. The base window can then call back into these functions, passing the
 * database or the current row, and they keep no changing state between calls. The two Crea
 * functions differ only in the document kind they pass, so self-invoices and invoices share one
 * description.
 */
#include "trade/ui/FrmArchivioDocAcquistoOlio.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioArchivi.h"
#include "trade/ui/FrmStampaDocAcquistoOlio.h"

#include <array>

namespace {

const QString MascheraTotaliOlio = QStringLiteral("###,###,##0.00");

// Collects quantity, price and VAT of the three fixed rows, left as the row stores them. Row 1
// uses the bare field name and later rows add their number: campo(1, 0) reads PREZZOU, campo(1, 2)
// reads PREZZOU3.
std::array<AcquistoOlioArchivi::RigaDocumento, 3> righeOlioDi(const Scheda &s)
{
    static const QString campi[3] = {QStringLiteral("QUANTITA"), QStringLiteral("PREZZOU"),
                                     QStringLiteral("IVA")};
    const auto campo = [](int c, int r) {
        return r == 0 ? campi[c] : campi[c] + QString::number(r + 1);
    };
    std::array<AcquistoOlioArchivi::RigaDocumento, 3> r;
    for (int i = 0; i < 3; ++i)
        r[std::size_t(i)] = {s.valore(campo(0, i)), s.valore(campo(1, i)), s.valore(campo(2, i))};
    return r;
}

// The preview flag is ignored because this description leaves `anteprima` false. True means that
// the print window was opened, not that paper came out.
bool stampaOlio(FrmArchivioDocAcquisto &finestra, bool)
{
    const qint64 id = finestra.scheda().valore(QStringLiteral("ID")).toLongLong();
    if (id <= 0) {
        Messaggi::corrente().errore(QStringLiteral("ID non valido"));
        return false;
    }
    FrmStampaDocAcquistoOlio::Apri(&finestra, id);
    return true;
}

ElencoDocumenti::Apertura elencoOlio(db::Database &db, const QString &tipo)
{
    ElencoDocumenti::Apertura a;
    // Both kinds list as oil purchase documents, each positioning its own archive.
    a.tipo = 3;
    // The LEFT JOIN keeps documents whose producer is not in the registry, and COALESCE stops one
    // missing name part from turning the whole joined name into NULL.
    a.sql = QStringLiteral(
        "SELECT d.NDOC AS NDoc, d.DATADOC AS DataDoc, COALESCE(p.Cognome, '') || ' ' || "
        "COALESCE(p.Nome, '') AS Produttore, d.TotImponibile, d.TotIVA, d.TotDoc FROM "
        "DocAcquisto d LEFT JOIN Produttori p ON p.Codice = d.IDPRODUTTORE WHERE d.TIPODOC = ? "
        "ORDER BY d.DATADOC, d.NDOC");
    a.valori = {tipo};
    auto st = db.query(QStringLiteral("SELECT count(*), sum(TotImponibile), sum(TotIVA), "
                                      "sum(TotDoc) FROM DocAcquisto WHERE TIPODOC = ?"),
                       {tipo});
    // An aggregate without GROUP BY gives exactly one row, even with no documents. The count is
    // then 0 but the sums are NULL, hence the conversion through ValoreNumerico below.
    st.next();
    const auto somma = [&](int i) {
        return Formato::numero(FUNZIONI::ValoreNumerico(st.value(i)), MascheraTotaliOlio);
    };
    // One entry per column of the query, in its order: the caption falls under the number, the
    // count under the date, nothing under the producer, then the three sums.
    a.colonne = {{0, {}, QStringLiteral("Tot Doc :")},
                 {945, {}, st.value(0).toString()},
                 {3915, {}, {}},
                 {1844, MascheraTotaliOlio, somma(1)},
                 {1785, MascheraTotaliOlio, somma(2)},
                 {1695, MascheraTotaliOlio, somma(3)}};
    return a;
}

FrmArchivioDocAcquisto::Descrizione descrizioneOlio()
{
    FrmArchivioDocAcquisto::Descrizione d;
    d.merce = QStringLiteral("Olio");
    d.tabella = QStringLiteral("DocAcquisto");
    d.campoTipo = QStringLiteral("TIPODOC");
    d.campoNumero = QStringLiteral("NDOC");
    d.campoData = QStringLiteral("DATADOC");
    d.campoDataRicerca = QStringLiteral("DATADOC");
    d.campoDescrizione = QStringLiteral("TIPOOLIO");
    d.titoloDescrizione = QStringLiteral("Tipo Olio");
    d.esempioDescrizione = QStringLiteral("OLIO EXTRAVERGINE DI OLIVA BIO");
    d.testaStretta = true;
    d.ivaNumerica = true;
    d.totaliZeroSenzaDocumento = true;
    d.numeroMinimoFattura = 1;
    d.nomeEtichettaSoggetto = QStringLiteral("LblProduttore");
    d.parolaSoggetto = QStringLiteral("produttore");
    // Code 0 stands for no producer and is answered without a query.
    d.soggetto = [](db::Database &db, qint64 codice) -> std::optional<QString> {
        if (codice == 0)
            return std::nullopt;
        const auto p = AcquistoOlio::leggiProduttore(db, codice);
        if (!p)
            return std::nullopt;
        return p->ragioneSociale() + QLatin1Char('\n') + p->indirizzo + QLatin1Char('\n') + p->cap +
               QStringLiteral(" - ") + p->citta + QStringLiteral("\nC.F. : ") + p->cf +
               QStringLiteral("  P.iva : ") + p->piva;
    };
    d.guida = true;
    d.messaggioQuantitaLotto = AcquistoOlioArchivi::MessaggioQuantitaDocumento;
    d.carichiTolti = &AcquistoOlioArchivi::controllaQuantitaDocumento;
    d.documenti = &AcquistoOlioArchivi::documenti;
    d.totali = [](const Scheda &s) {
        return AcquistoOlioArchivi::totaliDocumento(righeOlioDi(s));
    };
    d.serieAutofatture = [](db::Database &db) {
        return AcquistoOlio::numerazione.serieAutofatture(db);
    };
    // The lot's references and the purchase's oil-out row follow a corrected number.
    d.numeroCorretto = [](db::Database &db, const Scheda &letta, qint32 vecchio, qint32 nuovo) {
        AcquistoOlioArchivi::numeroCorretto(
            db, AcquistoOlio::Autofattura, letta.valore(QStringLiteral("ID")).toLongLong(),
            letta.valore(QStringLiteral("IDMovimento")).toLongLong(), vecchio, nuovo);
    };
    // The delete is tried (and rolled back) before its question, then done after it.
    const auto eliminazione = [](AcquistoOlioArchivi::Esito (*via)(db::Database &, qint64)) {
        // Wraps either function in the same error handling. A database error is logged and shown,
        // a refusal shows its message if it has one, and both give false, so the caller has
        // nothing left to report.
        return [via](db::Database &db, qint64 rowid, const QString &modulo) {
            AcquistoOlioArchivi::Esito e;
            try {
                e = via(db, rowid);
            } catch (const db::DbError &err) {
                Messaggi::corrente().errore(
                    ErroriDatabase::Registra(err, modulo, QStringLiteral("cmdelimina_Click")));
                return false;
            }
            if (!e.ok && !e.messaggio.isEmpty())
                Messaggi::corrente().avviso(e.messaggio);
            return e.ok;
        };
    };
    d.eliminabile = eliminazione(&AcquistoOlioArchivi::provaEliminaDocumento);
    d.elimina = eliminazione(&AcquistoOlioArchivi::eliminaDocumento);
    d.stampa = &stampaOlio;
    d.elenco = &elencoOlio;
    return d;
}

} // namespace

FrmArchivioDocAcquistoOlio::FrmArchivioDocAcquistoOlio(const QString &tipo, QWidget *parent)
    : FrmArchivioDocAcquisto(descrizioneOlio(), tipo, parent)
{
    // A second name for the base window's label, not another widget.
    LblProduttore = LblSoggetto;
}

QWidget *FrmArchivioDocAcquistoOlio::CreaAutofatture(QWidget *principale, const QString &)
{
    return new FrmArchivioDocAcquistoOlio(AcquistoOlio::Autofattura, principale);
}

QWidget *FrmArchivioDocAcquistoOlio::CreaFatture(QWidget *principale, const QString &)
{
    return new FrmArchivioDocAcquistoOlio(AcquistoOlio::Fattura, principale);
}
