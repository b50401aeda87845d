/*
 * Adapts the common purchase-document window to olives, which here means filling in one
 * description and handing it to the base class. The description carries table and field names, a
 * few texts and a set of callbacks for the supplier text, totals, numbering, deletion, printing
 * and the list. The two factories at the end differ only in the document type they pass, and that
 * type later decides which list and which print layout are used. Totals are worked out from the
 * values the row holds at that moment, while printing reads the document again from the database
 * by its key.
 */
#include "trade/ui/FrmArchivioDocAcquistoOlive.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "trade/AcquistoOliveArchivi.h"

namespace {

const QString MascheraTotaliOlive = QStringLiteral("###,###,##0.00");

// The document as its row reads now, for the totals.
AcquistoOlive::Documento documentoOliveDi(const Scheda &s)
{
    static const QString campi[3] = {QStringLiteral("QUANTITA"), QStringLiteral("PREZZOU"),
                                     QStringLiteral("IVA")};
    // The first row's fields have the bare name and the later ones a number starting at 2: for
    // QUANTITA, r = 0, 1, 2 gives QUANTITA, QUANTITA2, QUANTITA3.
    const auto campo = [](int c, int r) {
        return r == 0 ? campi[c] : campi[c] + QString::number(r + 1);
    };
    // Only the three rows are filled in; the header keeps its default values, so the result is no
    // substitute for a document read from the database.
    AcquistoOlive::Documento d;
    for (int r = 0; r < 3; ++r) {
        d.righe[r].quantita = s.valore(campo(0, r));
        d.righe[r].prezzo = s.valore(campo(1, r));
        d.righe[r].iva = FUNZIONI::TestoNonNullo(s.valore(campo(2, r)));
    }
    return d;
}

// Returns false without printing when no document is stored under the window's current key;
// otherwise the result is that of the print call.
bool stampaOlive(FrmArchivioDocAcquisto &finestra, bool anteprima)
{
    db::Database &db = ArchivioAperto::corrente().database();
    const auto d = AcquistoOlive::leggiDocumento(db, finestra.chiaveCorrente().toLongLong());
    if (!d)
        return false;
    // A supplier that can't be found doesn't stop the print: an empty one takes its place.
    DocumentoStampa doc = AcquistoOlive::documentoStampa(
        *d, AcquistoOlive::leggiFornitore(db, d->fornitore).value_or(AcquistoOlive::Fornitore{}),
        InfoFrantoio::leggi(db), AcquistoOlive::serieDocumento(ContestoParametri::corrente()),
        true);
    // The window's mode picks the layout, not the type stored in the document. In both branches
    // the preview flag is set after the settings are obtained, so the caller's choice prevails.
    if (finestra.autofatture()) {
        auto imp = Stampa::ImpostaStampa(AcquistoOlive::CodiceStampaAutofattura);
        imp.ModoAnteprima = anteprima;
        return Stampa::StampaAutofattura(doc, false, false, true, false, imp);
    }
    auto imp = Stampa::ImpostaStampa(AcquistoOlive::CodiceStampaFattura);
    imp.ModoAnteprima = anteprima;
    return Stampa::StampaFattura(doc, false, true, false, imp);
}

// Any type other than the self-invoice one gets the invoice list, which carries no totals.
ElencoDocumenti::Apertura elencoOlive(db::Database &db, const QString &tipo)
{
    ElencoDocumenti::Apertura a;
    a.tipo = 4;
    if (tipo == AcquistoOlive::Autofattura) {
        // The left join keeps documents whose supplier no longer exists. COALESCE is needed
        // because joining text to NULL gives NULL, which would blank the whole name when just one
        // half is missing.
        a.sql = QStringLiteral(
            "SELECT d.NDoc, d.DATADOC AS DataDoc, COALESCE(f.Cognome, '') || ' ' || "
            "COALESCE(f.Nome, '') AS Fornitore, d.TotImponibile, d.TotIVA, d.TotDoc FROM "
            "DocAcquistoOlive d LEFT JOIN Fornitori f ON f.Codice = d.IDPRODUTTORE WHERE "
            "d.TipoDoc = 'AUTOFATTURA' ORDER BY d.DATADOC, d.NDoc");
        // An aggregate without GROUP BY yields one row even when no document matches, with count 0
        // and NULL sums. Its WHERE condition must stay the same as the list's, or the totals would
        // not match the rows.
        auto st = db.query(QStringLiteral("SELECT count(*), sum(TotImponibile), sum(TotIVA), "
                                          "sum(TotDoc) FROM DocAcquistoOlive WHERE TipoDoc = "
                                          "'AUTOFATTURA'"));
        st.next();
        const auto somma = [&](int i) {
            return Formato::numero(FUNZIONI::ValoreNumerico(st.value(i)), MascheraTotaliOlive);
        };
        // The entries follow the order of the six selected columns, so a change to the SELECT
        // needs the same change here. The count sits beside its label, in the date column.
        a.colonne = {{0, {}, QStringLiteral("Tot Doc :")},
                     {945, {}, st.value(0).toString()},
                     {3915, {}, {}},
                     {1844, MascheraTotaliOlive, somma(1)},
                     {1785, MascheraTotaliOlive, somma(2)},
                     {1695, MascheraTotaliOlive, somma(3)}};
    } else {
        a.sql = QStringLiteral(
            "SELECT d.NDoc, d.DATADOC AS DataDoc, COALESCE(f.Cognome, '') || ' ' || "
            "COALESCE(f.Nome, '') AS Produttore FROM DocAcquistoOlive d LEFT JOIN Fornitori f ON "
            "f.Codice = d.IDPRODUTTORE WHERE d.TipoDoc = 'FATTURA' ORDER BY d.DATADOC, d.NDoc");
        a.colonne = {{}, {945, {}, {}}, {6915, {}, {}}};
    }
    return a;
}

// The callbacks capture nothing and receive the database or the row at each call, so they stay
// valid after this local description is gone.
FrmArchivioDocAcquisto::Descrizione descrizioneOlive()
{
    FrmArchivioDocAcquisto::Descrizione d;
    d.merce = QStringLiteral("Olive");
    d.tabella = QStringLiteral("DocAcquistoOlive");
    d.campoTipo = QStringLiteral("TipoDoc");
    d.campoNumero = QStringLiteral("NDoc");
    d.campoData = QStringLiteral("DATADOC");
    d.campoDataRicerca = QStringLiteral("DataDoc");
    d.campoDescrizione = QStringLiteral("DESCRIZIONE");
    d.titoloDescrizione = QStringLiteral("Descrizione");
    d.esempioDescrizione = QStringLiteral("OLIVE BIOLOGICHE DA OLIO EXTRA");
    d.totaliDaOgniValore = true;
    // An invoice keeps the supplier's number, 0 when he gave none.
    d.numeroMinimoFattura = 0;
    d.nomeEtichettaSoggetto = QStringLiteral("LblFornitore");
    d.parolaSoggetto = QStringLiteral("fornitore");
    d.soggetto = [](db::Database &db, qint64 codice) -> std::optional<QString> {
        const auto f = AcquistoOlive::leggiFornitore(db, codice);
        if (!f)
            return std::nullopt;
        // Gives four lines: name, address, postcode with town and province, tax codes. The
        // separators are fixed, so an empty postcode still leaves " - " before the town.
        return f->cognome + QLatin1Char(' ') + f->nome + QLatin1Char('\n') + f->indirizzo +
               QLatin1Char('\n') + f->cap + QStringLiteral(" - ") + f->citta + QLatin1Char(' ') +
               f->prov + QStringLiteral("\nC.F. : ") + f->cf + QStringLiteral("  P.iva : ") +
               f->piva;
    };
    d.anteprima = true;
    d.documenti = &AcquistoOliveArchivi::documenti;
    d.totali = [](const Scheda &s) {
        return AcquistoOlive::totali(documentoOliveDi(s));
    };
    d.serieAutofatture = [](db::Database &db) {
        return AcquistoOlive::numerazione.serieAutofatture(db);
    };
    // The third argument is not needed for olives, and true is returned once the deletion call
    // comes back.
    d.elimina = [](db::Database &db, qint64 rowid, const QString &) {
        AcquistoOliveArchivi::eliminaDocumento(db, rowid);
        return true;
    };
    d.stampa = &stampaOlive;
    d.elenco = &elencoOlive;
    return d;
}

} // namespace

// LblFornitore is a second name for the label the base class already holds, so it can be set only
// after the base constructor has run.
FrmArchivioDocAcquistoOlive::FrmArchivioDocAcquistoOlive(const QString &tipo, QWidget *parent)
    : FrmArchivioDocAcquisto(descrizioneOlive(), tipo, parent)
{
    LblFornitore = LblSoggetto;
}

QWidget *FrmArchivioDocAcquistoOlive::CreaAutofatture(QWidget *principale, const QString &)
{
    return new FrmArchivioDocAcquistoOlive(AcquistoOlive::Autofattura, principale);
}

QWidget *FrmArchivioDocAcquistoOlive::CreaFatture(QWidget *principale, const QString &)
{
    return new FrmArchivioDocAcquistoOlive(AcquistoOlive::Fattura, principale);
}
