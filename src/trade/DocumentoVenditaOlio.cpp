/*
 * Carries an oil sale from typed text to stored rows and a printed sheet. leggiRiga turns the row
 * boxes into a Riga, controllaRiga tests it against its tank, and a Bozza collects such rows;
 * controllo comes next, then chiediNumero, then salva, which turns the draft into a Documento and
 * has scrivi write it inside one transaction. Going back, leggi rebuilds the Documento, compila
 * fills the print record from it and stampa sends that out. A row with id 0 and immediata set is
 * oil still to be drawn, and the stock checks count those rows alone. Nothing is remembered
 * between calls except in the database and the values passed in.
 */
#include "trade/DocumentoVenditaOlio.h"

#include "foundation/Ambiente.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Limiti.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "foundation/numbering/Progressivi.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaFattureVendita.h"
#include "printing/StampaRicevute.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/ElencoPosture.h"
#include "trade/LottiOlio.h"
#include "trade/NumerazioneVenditaOlio.h"
#include "trade/TipiOlio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace DocumentoVenditaOlio {

namespace {

QString testoVendita(db::Statement &st, const char *campo)
{
    return FUNZIONI::TestoNonNullo(st.value(QString::fromLatin1(campo)));
}

// Gives nothing for text that is not a number, for NaN or infinity, and for a magnitude above
// 1e12. The cap also keeps a quantity well inside qint64, to which inSospeso later casts it.
std::optional<double> numeroFinito(const QString &testo)
{
    const auto n = Formato::leggiNumero(testo);
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 1e12)
        return std::nullopt;
    return n;
}

// The sign is tested before rounding, so -0.001 is refused rather than becoming 0. A rate of 0 is
// valid, which is why callers must tell it apart from the empty result. There is no upper bound
// here beyond that of numeroFinito.
std::optional<double> aliquotaVendita(const QString &testo)
{
    const auto a = numeroFinito(testo);
    if (!a || *a < 0)
        return std::nullopt;
    return Formato::arrotonda(*a, 2);
}

// A code that is not a whole number is answered false without a query, because ok is tested first.
bool clienteEsiste(db::Database &db, const QString &codice)
{
    bool ok = false;
    const qint64 c = codice.trimmed().toLongLong(&ok);
    return ok && db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE "
                                          "Codice = ?"),
                           {c})
                         .toLongLong() > 0;
}

QVariant testoOVuoto(const QString &t)
{
    return t;
}

// The bounds of every row not stored yet (a stored row is the archive's as it stands), then,
// for a new document, the stock of every tank its rows draw.
QString controllaRighe(db::Database &db, const std::vector<Riga> &righe, bool nuovo)
{
    for (const Riga &r : righe) {
        // Rows read by leggi carry their table ID, so a correction in the archive is not refused
        // over a row that was stored earlier with values outside the present bounds.
        if (r.id != 0)
            continue;
        const QString limiti = controllaLimiti(r).messaggio;
        if (!limiti.isEmpty())
            return limiti;
    }
    // The draws are summed by tank before the check, so rows that fit one by one can still fail
    // together: two rows of 60 kg from a tank holding 100 kg ask for 120.
    return nuovo ? ElencoPosture::ControllaScarichiPropri(db, prelievi(righe)) : QString();
}

} // namespace

// The match is exact, case included: "CE" gives its caption and "ce" gives an empty text.
// controllo relies on that empty text to refuse a code, so each entry added to the table also
// becomes an accepted code.
QString descrizioneCausale(const QString &codice)
{
    static const std::pair<const char *, const char *> causali[] = {
        {"CE", "CESSIONE A TERZI"}, {"PC", "CESSIONI INTERNE"},  {"CD", "CONTO DEPOSITO"},
        {"CV", "CONTO VENDITA"},    {"CL", "CONTO LAVORAZIONE"}, {"AL", "ALTRA UTILIZZAZIONE"}};
    for (const auto &[c, d] : causali)
        if (codice == QLatin1String(c))
            return QString::fromLatin1(d);
    return {};
}

QString codiceStampa(NumerazioneVenditaOlio::Tipo tipo)
{
    switch (tipo) {
    case NumerazioneVenditaOlio::Tipo::Fattura:
        return QStringLiteral("CAT0:FATTURA_VENDITA_OLIO");
    case NumerazioneVenditaOlio::Tipo::Ricevuta:
        return QStringLiteral("CAT0:RICEVUTA_VENDITA_OLIO");
    // Leaves the switch for the return below it, so the function ends with a code on every path.
    case NumerazioneVenditaOlio::Tipo::Corrispettivo:
        break;
    }
    return QStringLiteral("CAT0:CORRISPETTIVO_VENDITA_OLIO");
}

// Gives each row the same document rate and leaves the VAT arithmetic to the print engine. The
// draft's totals, the stored ones and the printed ones must keep coming from that one calculation,
// or they could differ by a rounding.
Totali calcolaTotali(const std::vector<Riga> &righe, double aliquota, bool ivaInclusa)
{
    std::vector<Stampa::RigaIVA> r;
    r.reserve(righe.size());
    Totali t;
    for (const Riga &riga : righe) {
        r.push_back({Formato::arrotonda(riga.qta, 2), riga.prezzoU, aliquota});
        // The oil total adds the quantities as they are, without the 2-decimal rounding used for
        // the amounts: rows of 10 and 5 kg give 15.
        t.olio += riga.qta;
    }
    const Stampa::TotaliIVA calcolo = Stampa::CalcolaTotaliIVA(r, ivaInclusa);
    t.imponibile = calcolo.totImponibile;
    t.iva = calcolo.totIva;
    t.documento = calcolo.totDocumento;
    return t;
}

// A reference made only of spaces counts as none. The limit of 10 comes from the layout: compila
// writes the reference at row n + 2, and 10 + 2 is the last of the 12 printed rows.
int righeAmmesse(const QString &rifDDT)
{
    return rifDDT.trimmed().isEmpty() ? MassimoRighe : MassimoRigheConRiferimento;
}

QString controllaNumeroRighe(std::size_t righe, const QString &rifDDT)
{
    if (righe <= std::size_t(righeAmmesse(rifDDT)))
        return {};
    return rifDDT.trimmed().isEmpty() ? MessaggioTroppeRighe : MessaggioTroppeRigheRiferimento;
}

// Stops at the first failure and names the box to return to; riga is filled only when every check
// has passed. Bounds and stock are not looked at here, so a row that reads well must still go
// through controllaRiga.
LetturaRiga leggiRiga(db::Database &db, const RigaTesto &t, std::size_t righeGia,
                      const QString &rifDDT)
{
    using Campo = LetturaRiga::Campo;
    LetturaRiga l;
    const auto prezzo = numeroFinito(t.prezzo);
    // A price of 0 is accepted; only a negative or unreadable one is refused.
    if (!prezzo || *prezzo < 0) {
        l.campo = Campo::Prezzo;
        l.messaggio = MessaggioPrezzo;
        return l;
    }
    // A row draws whole kilograms from its tank: the quantity is taken to them once, here, so
    // that the row and its tank's draw hold the same oil; one that rounds to 0 is none.
    auto qta = numeroFinito(t.quantita);
    // With 12.6 typed the row holds 13 kg; with 0.4 it holds 0 and is refused just below. Testing
    // for zero before the rounding would let a row of 0 kg through.
    if (qta)
        qta = Formato::arrotonda(*qta, 0);
    if (!qta || *qta <= 0) {
        l.campo = Campo::Quantita;
        l.messaggio = MessaggioQuantita;
        return l;
    }
    bool ok = false;
    const qint64 postura = t.postura.trimmed().toLongLong(&ok);
    // The range is tested before the query and before the cast to qint32 further down, so a huge
    // number cannot wrap round to the identifier of some other tank.
    if (!ok || postura <= 0 || postura > std::numeric_limits<qint32>::max() ||
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Posture WHERE ID = ?"), {postura})
                .toLongLong() == 0) {
        l.campo = Campo::Postura;
        l.messaggio = MessaggioPostura;
        return l;
    }
    // The type must be among those offered in the current working mode, not merely exist; -1,
    // meaning none chosen, is refused here as well.
    if (CategorieOlio::Indice(TipiOlio::offerti(db, GLOBALI::ModoSansificio()), t.tipoOlio) < 0) {
        l.campo = Campo::TipoOlio;
        l.messaggio = MessaggioTipoOlio;
        return l;
    }
    // Counts the row being added: with 12 rows already in the draft and no reference, 13 is tested
    // and refused, while with a reference the eleventh row is already too many.
    const QString righe = controllaNumeroRighe(righeGia + 1, rifDDT);
    if (!righe.isEmpty()) {
        l.campo = Campo::Righe;
        l.messaggio = righe;
        return l;
    }
    Riga r;
    r.idPostura = qint32(postura);
    r.lotto = t.lotto.trimmed();
    r.qta = *qta;
    r.prezzoU = *prezzo;
    // Brings the -1 of an empty choice to 0, the value a row stores for it.
    r.tipoOlive = std::max(0, t.tipoOlive);
    r.tipoOlio = t.tipoOlio;
    r.descTipoOlive = t.descTipoOlive;
    r.descTipoOlio = t.descTipoOlio;
    // Together with the id left at 0, this makes the row count in prelievi and inSospeso once it
    // joins the draft. idLotto stays 0 until the caller sets a proposal.
    r.immediata = true;
    l.riga = r;
    return l;
}

// Quantity is tested before price, so a row that breaks both bounds reports the quantity. riga is
// left empty even on success: callers must judge by messaggio, not by riga.
LetturaRiga controllaLimiti(const Riga &r)
{
    using Campo = LetturaRiga::Campo;
    LetturaRiga l;
    l.messaggio = Limiti::controllaKg(r.qta, QStringLiteral("Una riga"), QStringLiteral("olio"),
                                      CasellaQuantita);
    if (!l.messaggio.isEmpty()) {
        l.campo = Campo::Quantita;
        return l;
    }
    l.messaggio = Limiti::controllaPrezzo(r.prezzoU, CasellaPrezzo);
    if (!l.messaggio.isEmpty())
        l.campo = Campo::Prezzo;
    return l;
}

// Adds up the kilograms by tank: 10 and 20 from tank 2 and 5 from tank 3 give 30 and 5. Stored
// rows are skipped because their oil is not a new draw, and deferred rows because they name no
// tank. The filter must stay the same as in inSospeso.
std::map<qint32, double> prelievi(const std::vector<Riga> &righe)
{
    std::map<qint32, double> p;
    for (const Riga &r : righe)
        if (r.immediata && r.id == 0)
            p[r.idPostura] += r.qta;
    return p;
}

std::optional<qint64> giacenzaPostura(db::Database &db, qint32 idPostura,
                                      const std::vector<Riga> &bozza)
{
    // Turns the exception into an empty result, so that a caller can tell a tank that cannot be
    // read from one whose stock is 0.
    try {
        return ElencoPosture::GiacenzaPropria(db, idPostura, inSospeso(bozza));
    } catch (const ErroreContenutoPostura &) {
        return std::nullopt;
    }
}

// The row must not be in bozza yet: its quantity is passed separately from the draft's draws, so a
// row already added would be counted twice. A stock refusal points to the quantity box, since a
// smaller quantity is what could pass.
LetturaRiga controllaRiga(db::Database &db, const Riga &r, const std::vector<Riga> &bozza)
{
    LetturaRiga l = controllaLimiti(r);
    if (!l.messaggio.isEmpty())
        return l;
    l.messaggio = ElencoPosture::ControllaScaricoProprio(db, r.idPostura, r.qta, inSospeso(bozza));
    if (!l.messaggio.isEmpty())
        l.campo = LetturaRiga::Campo::Quantita;
    return l;
}

// The result is a proposal and reserves nothing: scrivi draws the identifier again when the
// document is stored and may get a different one. The rows parameter hides the function inSospeso
// inside this body.
qint32 proponiIDLotto(db::Database &db, qint32 idPostura, qint32 idDocumento,
                      const std::vector<Riga> &inSospeso)
{
    std::vector<LottiOlio::RigaInSospeso> righe;
    // Draft rows are not in the table yet, so they are handed over with the identifiers already
    // proposed to them; otherwise the rule could not take them into account.
    for (const Riga &r : inSospeso)
        if (r.immediata && r.id == 0)
            righe.push_back({r.idPostura, r.idLotto});
    // Read under the write lock as the rule asks; nothing is written, the lock goes at once.
    db::Transaction tx(db);
    const qint32 id = LottiOlio::nuovoIDLotto(tx, LottiOlio::Tabella::RigheFattura, idPostura,
                                              idDocumento, righe);
    tx.rollback();
    return id;
}

Bozza nuova(db::Database &db, const QDate &dataLavoro, const ContestoParametri &parametri)
{
    Bozza b;
    b.tipoDoc = NumerazioneVenditaOlio::testo(NumerazioneVenditaOlio::Tipo::Fattura);
    // The number is kept twice, as a value and as editable text. Comparing the two later shows
    // whether the user typed a number of their own, so both must start equal.
    b.numeroProposto = NumerazioneVenditaOlio::GetNumeroFattura(db);
    b.numero = QString::number(b.numeroProposto);
    b.data = Formato::data(dataLavoro);
    b.codiceCliente = QStringLiteral("1");
    b.causale = QStringLiteral("VENDITA");
    b.trasporto = QStringLiteral("DESTINATARIO");
    b.causaleScarico = QStringLiteral("CE");
    b.aliquota = FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("Iva Olio")));
    b.ivaInclusa = false;
    return b;
}

// Same rows as prelievi, but in whole kilograms as the tank functions take them. Each row is
// rounded before it is added, so the sum agrees with rows that leggiRiga has already brought to
// whole kilograms.
PrelieviInSospeso inSospeso(const std::vector<Riga> &righe)
{
    PrelieviInSospeso s;
    for (const Riga &r : righe)
        if (r.immediata && r.id == 0)
            s[r.idPostura] += qint64(Formato::arrotonda(r.qta, 0));
    return s;
}

// Lets the window show totals while the rate is still being typed; an unreadable rate counts as 0
// here, whereas controllo refuses it.
Totali totaliBozza(const Bozza &b)
{
    return calcolaTotali(b.righe, aliquotaVendita(b.aliquota).value_or(0), b.ivaInclusa);
}

// Only reads, and runs outside the write transaction, so its answer about stock and dates can be
// out of date by the time of the save; salva therefore repeats the stock check, and the numbering
// step settles the number.
QString controllo(db::Database &db, const Bozza &b, bool nuovo, const ContestoParametri &parametri)
{
    const auto tipo = NumerazioneVenditaOlio::tipoDa(b.tipoDoc);
    // The empty text is refused separately, so the result does not depend on what tipoDa makes of
    // it.
    if (!tipo || b.tipoDoc.isEmpty())
        return MessaggioTipoNonValido;
    const auto numero = NumerazioneVenditaOlio::numeroDigitato(b.numero);
    if (!numero)
        return QStringLiteral("Numero Fattura non valido!");
    const QDate data = Formato::leggiData(b.data);
    // The date is read and then written out again, so the season check gets it in the standard
    // form however it was typed.
    if (!data.isValid() || !FUNZIONI::DataInCampagna(Formato::data(data), parametri))
        return QStringLiteral("Data non valida!");
    if (!clienteEsiste(db, b.codiceCliente))
        return QStringLiteral("Selezionare destinatario fattura");
    if (!aliquotaVendita(b.aliquota))
        return QStringLiteral("Aliquota Non Valida!");
    if (nuovo && b.causale.trimmed().isEmpty())
        return QStringLiteral("Inserire causale del trasporto");
    if (nuovo && b.trasporto.trimmed().isEmpty())
        return QStringLiteral("Inserire addetto al trasporto");
    if (descrizioneCausale(b.causaleScarico).isEmpty())
        return MessaggioCausale;
    const QString righe = controllaNumeroRighe(b.righe.size(), b.rifDDT);
    if (!righe.isEmpty())
        return righe;
    if (nuovo) {
        const QDate ultima =
            Progressivi::dataUltimoDocumento(db, NumerazioneVenditaOlio::serie(db, *tipo), data);
        // The same day is allowed: with a last document of 10 November, a new one of the 10th
        // passes and one of the 9th is refused. An invalid last date means there is nothing to
        // compare with.
        if (ultima.isValid() && data < ultima)
            return Progressivi::messaggioDataAnteriore(ultima);
    }
    return controllaRighe(db, b.righe, nuovo);
}

// Converts without reporting errors: an unreadable number or rate becomes 0, so controllo has to
// come first. The proposed number and the user's consent to a gap are not carried over, which is
// why salva still reads those from the draft.
Documento documento(const Bozza &b)
{
    Documento d;
    Testata &t = d.testata;
    t.tipoDoc = b.tipoDoc;
    t.numero = NumerazioneVenditaOlio::numeroDigitato(b.numero).value_or(0);
    t.data = Formato::leggiData(b.data);
    t.ora = b.ora;
    t.codiceCliente = b.codiceCliente.trimmed();
    t.causaleScarico = b.causaleScarico;
    t.causale = b.causale;
    t.trasporto = b.trasporto;
    t.vettore = b.vettore;
    t.destinazione = b.destinazione;
    t.annotazioni = b.annotazioni;
    t.rifDDT = b.rifDDT;
    t.aliquota = aliquotaVendita(b.aliquota).value_or(0);
    const auto tipo = NumerazioneVenditaOlio::tipoDa(b.tipoDoc);
    // A kind that requires VAT-included prices overrides the draft's own mark, so the stored mark
    // and the totals computed from it always suit the kind.
    t.ivaInclusa = b.ivaInclusa || (tipo && NumerazioneVenditaOlio::ivaInclusaObbligata(*tipo));
    d.righe = b.righe;
    return d;
}

// Row and transport tables are searched as well as the headers, so that rows left behind by a
// header no longer there do not attach themselves to a new document. With maxima of 40, 42 and
// none the result is 43; with three empty tables it is 1. The write transaction has to last until
// the header is inserted, or two callers could get the same value.
qint32 nuovoID(db::Database &db)
{
    db.requireWriteTransaction(QStringLiteral("DocumentoVenditaOlio::nuovoID"));
    qint64 massimo = 0;
    for (const char *sql : {"SELECT MAX(ID) FROM FattureVenditaOlio",
                            "SELECT MAX(IDFattura) FROM FattureVenditaOlio_Tab",
                            "SELECT MAX(IDFattura) FROM \"DDT Vendita Olio\""})
        massimo = std::max(massimo, db.scalar(QString::fromLatin1(sql)).toLongLong());
    // Tested while still in 64 bits: adding 1 to the largest qint32 would not fit the return type.
    if (massimo >= std::numeric_limits<qint32>::max())
        throw std::runtime_error("sale document identifiers exhausted");
    return qint32(massimo + 1);
}

// Inserts every row as new, whatever its id, and works the totals out again from the rows instead
// of taking them from the caller. The number comes from the parameter, not from testata.numero,
// because the numbering step may have moved it on.
void scrivi(db::Transaction &tx, const Documento &d, qint32 id, qint32 numero)
{
    db::Database &db = tx.database();
    db.requireWriteTransaction(QStringLiteral("DocumentoVenditaOlio::scrivi"));
    const Testata &t = d.testata;
    const Totali tot = calcolaTotali(d.righe, t.aliquota, t.ivaInclusa);
    db.execute(
        QStringLiteral("INSERT INTO FattureVenditaOlio (ID, TipoDoc, NFattura, Data, Ora, "
                       "IDClienteEsterno, CausaleScarico, Causale, AMezzo, Vettore, "
                       "DestinazioneMerci, Annotazioni, RifDDT, IvaInclusa, Aliq, TotImponibile, "
                       "TotIVA, TotDoc, TotOlio, FLAG_EXPORT) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {id, t.tipoDoc, numero, t.data,
         t.ora.isValid() ? QVariant(t.ora.toString(QStringLiteral("HH:mm:ss"))) : QVariant(),
         t.codiceCliente, t.causaleScarico, testoOVuoto(t.causale), testoOVuoto(t.trasporto),
         testoOVuoto(t.vettore), testoOVuoto(t.destinazione), testoOVuoto(t.annotazioni),
         testoOVuoto(t.rifDDT), t.ivaInclusa ? 1 : 0, t.aliquota, tot.imponibile, tot.iva,
         tot.documento, tot.olio});
    for (const Riga &r : d.righe) {
        // Left unset for a deferred row, so its tank, lot identifier and lot code are stored as
        // NULL.
        QVariant postura, idLotto, lotto;
        if (r.immediata) {
            // The rows already written belong to this document and count for the next.
            const qint32 nuovo =
                LottiOlio::nuovoIDLotto(tx, LottiOlio::Tabella::RigheFattura, r.idPostura, id, {});
            postura = r.idPostura;
            idLotto = nuovo;
            // r.idLotto is the identifier proposed in the draft. If 7 was proposed and 8 is drawn,
            // a row still bearing the code of 7 takes the code of 8, while a code the user typed
            // stays. Comparing with the new identifier instead would keep outdated proposals as if
            // they had been typed.
            lotto = r.lotto.isEmpty() || r.lotto == LottiOlio::codiceLotto(r.idLotto)
                        ? LottiOlio::codiceLotto(nuovo)
                        : r.lotto;
        }
        db.execute(
            QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, NFattura, "
                           "Data, IDPostura, IDLotto, Lotto, Qta, PrezzoU, Aliq, "
                           "TipoOlive, TipoOlio, Desc_TipoOlive, Desc_TipoOlio, "
                           "Immediata) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {DatabaseUtil::GetNuovoID(tx, TabellaRighe, QStringLiteral("ID")), id, numero, t.data,
             postura, idLotto, lotto, r.qta, r.prezzoU, t.aliquota, r.tipoOlive, r.tipoOlio,
             r.descTipoOlive, r.descTipoOlio,
             r.immediata ? QStringLiteral("SI") : QStringLiteral("NO")});
    }
}

// The kind is tested before the transaction opens, so an unknown one never takes the write lock.
// Every return before the commit leaves the document unstored, with the reason in messaggio.
Esito salva(db::Database &db, const Bozza &b)
{
    Esito e;
    Documento d = documento(b);
    // A new document carries the time it is stored, not the time its window opened.
    d.testata.ora = Ambiente::adesso().time();
    const auto tipo = NumerazioneVenditaOlio::tipoDa(d.testata.tipoDoc);
    if (!tipo) {
        e.messaggio = MessaggioTipoNonValido;
        return e;
    }
    db::Transaction tx(db);
    // Read again under the write lock: what another workstation drew meanwhile counts.
    e.messaggio = ElencoPosture::ControllaScarichiPropri(db, prelievi(d.righe));
    if (!e.messaggio.isEmpty())
        return e;
    // Drawn under the same lock as the insert that uses it, so no other writer can take the
    // identifier in between.
    const qint32 id = nuovoID(db);
    Progressivi::Documento numerato;
    numerato.data = d.testata.data;
    numerato.numero = d.testata.numero;
    // A typed number equal to the proposal is treated as the proposal, so it may move on if it has
    // been taken meanwhile instead of being refused.
    numerato.proposto = d.testata.numero == b.numeroProposto;
    numerato.stampato = false;
    numerato.vuotoAmmesso = b.vuotoAmmesso;
    // The numbering step settles the number and passes it to the callback, which writes the
    // document with that number. Registration and insert thus share this transaction and stand or
    // fall together.
    const auto esito = Progressivi::memorizza(db, NumerazioneVenditaOlio::serie(db, *tipo),
                                              numerato, [&](qint32 n) { scrivi(tx, d, id, n); });
    // Set even when nothing is stored; callers must look at salvato, not at the number, to know
    // the outcome.
    e.numero = esito.numero;
    e.messaggio = esito.messaggio();
    if (!esito.memorizzato())
        return e;
    tx.commit();
    e.salvato = true;
    e.id = id;
    return e;
}

// Rows come back in the order of their ID. That ID is kept in each Riga, which is what makes the
// limit and stock checks treat the row as already stored.
std::optional<Documento> leggi(db::Database &db, qint64 id)
{
    auto st = db.query(QStringLiteral("SELECT * FROM FattureVenditaOlio WHERE ID = ?"), {id});
    if (!st.next())
        return std::nullopt;
    Documento d;
    Testata &t = d.testata;
    t.id = qint32(id);
    t.tipoDoc = testoVendita(st, "TipoDoc");
    t.numero = qint32(st.value(QStringLiteral("NFattura")).toLongLong());
    t.data = st.value(QStringLiteral("Data")).toDate();
    // Takes the last 8 characters, so a value with a date in front still reads: "2000-01-01
    // 09:15:00" gives 09:15:00. Text that does not fit the pattern gives an invalid time, which
    // scrivi stores as NULL.
    t.ora = QTime::fromString(testoVendita(st, "Ora").right(8), QStringLiteral("HH:mm:ss"));
    t.codiceCliente = testoVendita(st, "IDClienteEsterno");
    t.causaleScarico = testoVendita(st, "CausaleScarico");
    t.causale = testoVendita(st, "Causale");
    t.trasporto = testoVendita(st, "AMezzo");
    t.vettore = testoVendita(st, "Vettore");
    t.destinazione = testoVendita(st, "DestinazioneMerci");
    t.annotazioni = testoVendita(st, "Annotazioni");
    t.rifDDT = testoVendita(st, "RifDDT");
    t.ivaInclusa = st.value(QStringLiteral("IvaInclusa")).toLongLong() != 0;
    t.aliquota = st.value(QStringLiteral("Aliq")).toDouble();
    t.esportato = st.value(QStringLiteral("FLAG_EXPORT")).toLongLong() != 0;
    auto r = db.query(QStringLiteral("SELECT * FROM FattureVenditaOlio_Tab WHERE IDFattura = ? "
                                     "ORDER BY ID"),
                      {id});
    while (r.next()) {
        Riga riga;
        riga.id = r.value(QStringLiteral("ID")).toLongLong();
        riga.idPostura = qint32(r.value(QStringLiteral("IDPostura")).toLongLong());
        riga.idLotto = qint32(r.value(QStringLiteral("IDLotto")).toLongLong());
        riga.lotto = testoVendita(r, "Lotto");
        riga.qta = r.value(QStringLiteral("Qta")).toDouble();
        riga.prezzoU = r.value(QStringLiteral("PrezzoU")).toDouble();
        riga.tipoOlive = qint32(r.value(QStringLiteral("TipoOlive")).toLongLong());
        riga.tipoOlio = qint32(r.value(QStringLiteral("TipoOlio")).toLongLong());
        riga.descTipoOlive = testoVendita(r, "Desc_TipoOlive");
        riga.descTipoOlio = testoVendita(r, "Desc_TipoOlio");
        // Only "NO", in either case, marks a deferred row; an empty or different value counts as
        // drawn from a tank.
        riga.immediata =
            testoVendita(r, "Immediata").compare(QStringLiteral("NO"), Qt::CaseInsensitive) != 0;
        d.righe.push_back(riga);
    }
    return d;
}

// Works only on the values it is given, without touching the database, so the same document and
// data give the same record.
void compila(DocumentoStampa &doc, const Documento &d, const DatiStampa &dati, Descrizioni modo,
             int *postureMancanti)
{
    // Starts from an empty record, so that rows and texts of a document printed before cannot
    // remain on a shorter one.
    doc = DocumentoStampa{};
    const Testata &t = d.testata;
    const StampaDDTScarico::Frantoio &f = dati.frantoio;
    doc.impostaMittente(Stampa::RigheFrantoio(f));
    const Cliente &c = dati.cliente;
    doc.Destinatario_Riga1 = t.codiceCliente + QLatin1Char(' ') + c.ragioneSociale;
    doc.Destinatario_Riga2 = c.indirizzo;
    doc.Destinatario_Riga3 = c.cap + QStringLiteral(" - ") + c.citta + QLatin1Char(' ') + c.prov;
    doc.Destinatario_Riga4 = c.cf;
    doc.Destinatario_Riga5 = c.piva;
    // The entry leaves out a series that reads as zero, the archive only an empty one.
    if (modo == Descrizioni::Entrata)
        doc.SERIEDOC = StampaDDTScarico::serie(dati.serie);
    else if (!dati.serie.isEmpty())
        doc.SERIEDOC = QStringLiteral("/") + dati.serie;
    doc.DataDoc = Formato::data(t.data);
    doc.NDOC = QString::number(t.numero);
    doc.CAUSALE = t.causale;
    doc.Trasporto = t.trasporto;
    doc.Annotazioni = t.annotazioni;
    doc.Vettore = t.vettore;
    doc.DestinazioneMerci = t.destinazione;
    const QString aliquota = Formato::testoNumero(t.aliquota);
    int mancanti = 0;
    int n = 0;
    for (const Riga &r : d.righe) {
        if (n == MassimoRighe)
            break;
        // Raised before use because the record's rows are filled from 1 to 12, with index 0 left
        // alone.
        ++n;
        doc.Quantita[n] = Formato::testoNumero(r.qta);
        QString descrizione;
        if (modo == Descrizioni::Entrata && !dati.modello.trimmed().isEmpty()) {
            descrizione = dati.modello;
            descrizione.replace(QLatin1Char('$'), r.descTipoOlive);
            descrizione.replace(QLatin1Char('%'), r.descTipoOlio);
        } else {
            // Without a row text of its own the row names what was sold: the oil's category.
            descrizione = QStringLiteral("OLIO ") + r.descTipoOlio;
        }
        const auto postura = dati.postureMF.find(r.idPostura);
        // Counts rows, not tanks: two rows naming the same missing tank add 2. The row is still
        // printed, only without the cold-extraction wording.
        if (postura == dati.postureMF.end())
            ++mancanti;
        else if (postura->second)
            descrizione += QStringLiteral(" Estratto a Freddo ");
        if (modo == Descrizioni::Entrata)
            descrizione += QStringLiteral(" LOTTO ") + r.lotto;
        doc.DESCRIZIONE[n] = descrizione;
        doc.PrezzoU[n] = Formato::testoNumero(r.prezzoU);
        doc.Aliquota[n] = aliquota;
    }
    // Leaves one blank row between the goods and the reference: 3 rows put it on row 5 and 10 rows
    // on row 12. With 11 or 12 rows there is no room and it is not printed.
    if (!t.rifDDT.isEmpty() && n + 2 <= MassimoRighe)
        doc.DESCRIZIONE[n + 2] = t.rifDDT;
    if (postureMancanti)
        *postureMancanti = mancanti;
}

// Gathers what the other compila needs, then hands over to it. For a missing document the record
// is emptied too, so a caller that ignores the result does not print the previous one.
bool compila(DocumentoStampa &doc, db::Database &db, qint64 id, Descrizioni modo,
             int *postureMancanti)
{
    const auto d = leggi(db, id);
    if (!d) {
        doc = DocumentoStampa{};
        return false;
    }
    DatiStampa dati;
    dati.frantoio = InfoFrantoio::leggi(db);
    bool ok = false;
    const qint64 codice = d->testata.codiceCliente.trimmed().toLongLong(&ok);
    // Without a numeric code or a matching customer, cliente keeps its empty fields and trovato
    // stays false; the document still prints, with the code alone as recipient.
    if (ok) {
        auto cl = db.query(QStringLiteral("SELECT * FROM \"Clienti Esterni\" WHERE Codice = ?"),
                           {codice});
        if (cl.next()) {
            Cliente &c = dati.cliente;
            c.trovato = true;
            c.ragioneSociale = testoVendita(cl, "RagioneS");
            c.indirizzo = testoVendita(cl, "Indirizzo");
            c.cap = testoVendita(cl, "Cap");
            c.citta = testoVendita(cl, "Citta");
            c.prov = testoVendita(cl, "Prov");
            c.cf = testoVendita(cl, "CF");
            c.piva = testoVendita(cl, "PIVA");
        }
    }
    auto par = db.query(QStringLiteral("SELECT Serie_FATTUREVENDITAOLIO, "
                                       "DescrizioneRigaDoc_VenditaOlio FROM Parametri "
                                       "ORDER BY rowid LIMIT 1"));
    if (par.next()) {
        dati.serie = FUNZIONI::TestoNonNullo(par.value(0));
        dati.modello = FUNZIONI::TestoNonNullo(par.value(1));
    }
    // Works on a copy: the category name filled in below serves this print only and is not written
    // back to the stored row.
    Documento letto = *d;
    // A row stored without the type's name prints its category's.
    for (Riga &r : letto.righe)
        if (r.descTipoOlio.trimmed().isEmpty())
            r.descTipoOlio = CategorieOlio::Descrizione(db, r.tipoOlio);
    for (const Riga &r : d->righe) {
        auto p = db.query(QStringLiteral("SELECT MF FROM Posture WHERE ID = ?"), {r.idPostura});
        // A tank that is not found gets no entry, and that absence is what the other compila
        // counts as missing; storing false instead would hide it.
        if (p.next())
            dati.postureMF[r.idPostura] = p.value(0).toLongLong() != 0;
    }
    compila(doc, letto, dati, modo, postureMancanti);
    return true;
}

// The kind chooses both the print settings, through codiceStampa, and the routine. motivo may be
// null and is written only for an unknown kind, so a caller should clear it beforehand.
bool stampa(DocumentoStampa &doc, const Testata &t, bool anteprima, QString *motivo)
{
    const auto tipo = NumerazioneVenditaOlio::tipoDa(t.tipoDoc);
    if (!tipo || t.tipoDoc.isEmpty()) {
        if (motivo)
            *motivo = MessaggioTipoNonValido;
        return false;
    }
    Stampa::ImpostazioniStampa impostazioni = Stampa::ImpostaStampa(codiceStampa(*tipo));
    impostazioni.ModoAnteprima = anteprima;
    switch (*tipo) {
    case NumerazioneVenditaOlio::Tipo::Fattura:
        return Stampa::StampaFatturaAccompagnatoria(doc, false, t.ivaInclusa, false, impostazioni);
    case NumerazioneVenditaOlio::Tipo::Ricevuta:
        return Stampa::StampaRicevutaVenditaOlio(doc, false, true, impostazioni);
    case NumerazioneVenditaOlio::Tipo::Corrispettivo:
        break;
    }
    return Stampa::StampaCorrispettivo(doc, false, true, impostazioni);
}

// Belongs between controllo and salva, since it records in the draft the consent that salva passes
// on to the numbering step.
bool chiediNumero(db::Database &db, Bozza &b, Messaggi &messaggi)
{
    const Documento d = documento(b);
    const auto tipo = NumerazioneVenditaOlio::tipoDa(d.testata.tipoDoc);
    // Cleared first, so that a consent given for one number does not carry over to another typed
    // later.
    b.vuotoAmmesso = false;
    // Returns true without asking when there is no question to put: with 15 proposed, 15 typed
    // goes straight on. An unknown kind, an unreadable number or an invalid date also passes, as
    // refusing those is the task of controllo.
    if (!tipo || d.testata.numero == 0 || d.testata.numero == b.numeroProposto ||
        !d.testata.data.isValid())
        return true;
    const Progressivi::Vuoto v = Progressivi::chiediVuoto(
        db, NumerazioneVenditaOlio::serie(db, *tipo), d.testata.data, d.testata.numero, messaggi);
    b.vuotoAmmesso = v == Progressivi::Vuoto::Ammesso;
    // Only an explicit refusal stops the save; an answer that no gap arises goes on with
    // vuotoAmmesso still false.
    return v != Progressivi::Vuoto::Rifiutato;
}

} // namespace DocumentoVenditaOlio
