/*
 * Keeps the documents for oil bought from outside suppliers, each a header in DocAcquistoOlioTerzi
 * with rows in DocAcquistoOlioTerzi_Tab that name the tank loaded. A document starts empty or is
 * read from the archive, gains rows that are checked one at a time, and is then saved: checks
 * first, questions to the user next, and last a single transaction that writes header, rows and
 * number together. Self-invoices draw their numbers from the self-invoice series, while the other
 * kinds carry the supplier's number. Corrections and deletions first test whether the tanks can
 * give up the oil concerned. Printing works from the stored document.
 */
#include "trade/AcquistoOlioTerzi.h"

#include "foundation/Ambiente.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "invoicing/CorsaStampa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "printing/TestiDocumento.h"
#include "tanks/ElencoPosture.h"
#include "trade/ControlliAcquisto.h"
#include "trade/TipiOlio.h"

#include <map>

namespace AcquistoOlioTerzi {

namespace {

QString testoTerzi(const QVariant &v)
{
    return FUNZIONI::TestoNonNullo(v);
}

// The figures of one row bought from a third party; the VAT rate is the document's.
const ControlliAcquisto::Regole &regole()
{
    // Built once, on the first call. The shared checks in ControlliAcquisto take their wording
    // from here, so the messages speak of oil rows while the limits stay common.
    static const ControlliAcquisto::Regole r{.quantitaNonValida = MessaggioQuantita,
                                             .soggetto = QStringLiteral("Una riga"),
                                             .merce = QStringLiteral("olio"),
                                             .casellaQuantita = QStringLiteral("Quantità"),
                                             .prezzoNegativo = MessaggioPrezzo,
                                             .casellaPrezzo = QStringLiteral("Prezzo U.")};
    return r;
}

// Places this table in the self-invoice family. The proposal and the store both go through it, so
// they work on the same numbering.
const Progressivi::TabellaSerie &tabellaTerzi()
{
    return Progressivi::tabellaFamiglia(Progressivi::Famiglia::Autofattura, Tabella);
}

Progressivi::Serie serieTerzi(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::Autofattura, tabellaTerzi());
}

// A stored number as the print record holds it: decimal comma, no grouping.
QString testoCifra(double v)
{
    return Formato::testoNumero(v);
}

} // namespace

// These are the only kinds controlloSalva accepts, compared as exact text.
QStringList tipi()
{
    return {Fattura, Autofattura, DDT};
}

// controlloStampa refuses a document whose causale is not exactly one of these, and so does a
// save, which runs the same check.
QStringList causali()
{
    return {QStringLiteral("C0"), QStringLiteral("C3"), QStringLiteral("C5"), QStringLiteral("T5")};
}

qint32 proponi(db::Database &db)
{
    return Progressivi::proponi(db, Progressivi::Famiglia::Autofattura, tabellaTerzi());
}

// Keeps the proposed number twice, as text for the number box and in proposto. Saving compares the
// two to tell an untouched proposal from a number the user typed. The id is left unset, and an id
// of 0 is what marks a document as not stored yet.
Documento nuovo(db::Database &db, const QDate &dataLavoro, const QString &ivaOlio)
{
    Documento d;
    d.proposto = proponi(db);
    d.numero = QString::number(*d.proposto);
    d.data = Formato::data(dataLavoro);
    d.aliquota = ivaOlio;
    return d;
}

// The order is that of the IDs, unlike sqlElenco, which sorts by date and number.
std::vector<qint64> elenco(db::Database &db)
{
    std::vector<qint64> ids;
    auto st = db.query(QStringLiteral("SELECT ID FROM DocAcquistoOlioTerzi ORDER BY ID"));
    while (st.next())
        ids.push_back(st.value(0).toLongLong());
    return ids;
}

// Gives the document in the form the window edits, with number, date and rate as text, so the
// result can be changed and passed back to salva. Nothing is returned when the ID is not stored.
// proposto is not filled, because a stored number is no proposal.
std::optional<Documento> leggi(db::Database &db, qint64 id)
{
    auto st = db.query(QStringLiteral("SELECT ID, TipoDoc, NDOC, Data, Ora, Causale, "
                                      "IDClienteEsterno, DestinazioneMerci, Annotazioni, Acidita, "
                                      "Aliq, IvaInclusa FROM DocAcquistoOlioTerzi WHERE ID = ? "
                                      "ORDER BY rowid LIMIT 1"),
                       {id});
    if (!st.next())
        return std::nullopt;
    Documento d;
    d.id = st.value(0).toLongLong();
    d.tipo = testoTerzi(st.value(1));
    // A missing number becomes empty text and not "0", so the checks see it as absent.
    d.numero = st.value(2).isNull() ? QString() : QString::number(st.value(2).toLongLong());
    d.data = Formato::data(ControlliAcquisto::giorno(st.value(3)));
    d.ora = st.value(4).toTime();
    d.causale = testoTerzi(st.value(5));
    d.fornitore = testoTerzi(st.value(6));
    d.destinazione = testoTerzi(st.value(7));
    d.annotazioni = testoTerzi(st.value(8));
    d.acidita = testoTerzi(st.value(9));
    // Written with a decimal comma, the form in which Formato::leggiNumero later reads the rate
    // back for totals and storage.
    d.aliquota = st.value(10).isNull() ? QString() : testoCifra(st.value(10).toDouble());
    d.ivaInclusa = st.value(11).toBool();
    // Rows come back by their own ID. memorizzaDocumento takes those IDs one by one in list order.
    auto r = db.query(QStringLiteral("SELECT IDPostura, TipoOlio, TipoOlive, Desc_TipoOlio, "
                                     "Desc_TipoOlive, Lotto, Qta, PrezzoU, Aliq FROM "
                                     "DocAcquistoOlioTerzi_Tab WHERE IDDoc = ? ORDER BY ID"),
                      {id});
    while (r.next()) {
        Riga g;
        g.idPostura = r.value(0).toInt();
        g.tipoOlio = r.value(1).toInt();
        g.tipoOlive = r.value(2).toInt();
        g.descTipoOlio = testoTerzi(r.value(3));
        g.descTipoOlive = testoTerzi(r.value(4));
        g.lotto = testoTerzi(r.value(5));
        g.qta = FUNZIONI::ValoreNumerico(r.value(6));
        g.prezzoU = FUNZIONI::ValoreNumerico(r.value(7));
        g.aliq = FUNZIONI::ValoreNumerico(r.value(8));
        d.righe.push_back(g);
    }
    return d;
}

// Nothing is returned both for an unknown tank and for a tank without an oil type, so a caller
// that must tell them apart has to check that the tank exists, as preparaRiga does.
std::optional<int> tipoOlioPostura(db::Database &db, qint32 idPostura)
{
    auto st = db.query(QStringLiteral("SELECT IDTipoOlio FROM Posture WHERE ID = ?"), {idPostura});
    if (!st.next() || st.value(0).isNull())
        return std::nullopt;
    return st.value(0).toInt();
}

std::optional<double> prezzoProposto(db::Database &db, int tipo, int tipoOlive)
{
    return TipiOlio::prezzoAcquisto(db, tipo, tipoOlive);
}

// Reports one problem at a time: the price is looked at only once the quantity has passed. Empty
// text means that both are within limits.
QString controllaLimiti(double qta, double prezzo)
{
    if (QString m = ControlliAcquisto::controllaQuantita(qta, regole()); !m.isEmpty())
        return m;
    return ControlliAcquisto::controllaPrezzo(prezzo, regole());
}

// Checks the typed values in a fixed order and stops at the first failure with its message. riga
// is filled only when every check has passed; the document is not changed, so adding the row is up
// to the caller.
EsitoRiga preparaRiga(db::Database &db, const Documento &d, const NuovaRiga &n)
{
    EsitoRiga e;
    const auto prezzo = Formato::leggiNumero(n.prezzo);
    if (!prezzo) {
        e.messaggio = MessaggioPrezzo;
        return e;
    }
    const auto qta = Formato::leggiNumero(n.quantita);
    // Written as not greater than 0 so that a value that is not a number would be refused too,
    // which a test for 0 or less would let through.
    if (!qta || !(*qta > 0)) {
        e.messaggio = MessaggioQuantita;
        return e;
    }
    e.messaggio = controllaLimiti(*qta, *prezzo);
    if (!e.messaggio.isEmpty())
        return e;
    // The row is not in the list yet, so a list that already holds RigheMassime is full.
    // controlloSalva tests a finished list and therefore uses a strict comparison.
    if (d.righe.size() >= std::size_t(RigheMassime)) {
        e.messaggio = MessaggioRighe;
        return e;
    }
    // The tank is typed as text: it must first read as a document number would, and then exist in
    // Posture.
    const auto postura = ControlliAcquisto::numeroDocumento(n.postura);
    if (!postura ||
        db.scalar(QStringLiteral("SELECT count(*) FROM Posture WHERE ID = ?"), {*postura})
                .toInt() == 0) {
        e.messaggio = MessaggioPostura;
        return e;
    }
    // The category must be among those offered now; a negative index means that it is not in that
    // list.
    if (!n.tipoOlio ||
        CategorieOlio::Indice(TipiOlio::offerti(db, GLOBALI::ModoSansificio()), *n.tipoOlio) < 0) {
        e.messaggio = MessaggioTipoOlio;
        return e;
    }
    // Only 0 and 1 are accepted as kinds of olives, and a choice not made is refused as well.
    if (!n.tipoOlive || *n.tipoOlive < 0 || *n.tipoOlive > 1) {
        e.messaggio = MessaggioTipoOlive;
        return e;
    }
    // A tank without an oil type takes any.
    auto st = db.query(QStringLiteral("SELECT IDTipoOlio FROM Posture WHERE ID = ?"), {*postura});
    if (st.next() && !st.value(0).isNull() && st.value(0).toInt() != *n.tipoOlio) {
        e.messaggio = MessaggioTipoPostura;
        return e;
    }
    Riga r;
    r.idPostura = *postura;
    r.tipoOlio = *n.tipoOlio;
    r.tipoOlive = *n.tipoOlive;
    r.descTipoOlio = n.descTipoOlio;
    r.descTipoOlive = n.descTipoOlive;
    r.lotto = n.lotto;
    r.qta = *qta;
    r.prezzoU = *prezzo;
    // A copy of the document's rate at the moment the row is made, 0 when it cannot be read.
    // Totals and print take the rate from the document, not from this copy.
    r.aliq = Formato::leggiNumero(d.aliquota).value_or(0);
    e.riga = r;
    return e;
}

// All rows share the document's rate, and a rate that cannot be read counts as 0. Quantities enter
// at 2 decimals and prices as they are; ivaInclusa is handed on to the VAT calculation. Rows
// beyond RigheMassime are left out.
Stampa::TotaliIVA totali(const Documento &d)
{
    const std::optional<double> aliquota = Formato::leggiNumero(d.aliquota).value_or(0);
    std::vector<Stampa::RigaIVA> righe;
    for (std::size_t i = 0; i < d.righe.size() && i < std::size_t(RigheMassime); ++i)
        righe.push_back({Formato::arrotonda(d.righe[i].qta, 2), d.righe[i].prezzoU, aliquota});
    return Stampa::CalcolaTotaliIVA(righe, d.ivaInclusa);
}

// Returns the first problem found, or empty text when the document may be printed. controlloSalva
// ends with the same check, so a rule added here also binds saving.
QString controlloStampa(db::Database &db, const Documento &d, const ContestoParametri &parametri)
{
    if (!ControlliAcquisto::numeroDocumento(d.numero))
        return QStringLiteral("Numero Fattura non valido!");
    if (!FUNZIONI::DataValida(d.data) || !FUNZIONI::DataInCampagna(d.data, parametri))
        return QStringLiteral("Data non valida!");
    const auto fornitore = leggiFornitore(db, d.fornitore);
    if (!fornitore) {
        // leggiFornitore gives nothing both for an unusable code and for an unknown supplier.
        // Reading the code again separates the two: no usable code means that no supplier was
        // chosen, otherwise the chosen one is not in the archive.
        if (!ControlliAcquisto::numeroDocumento(d.fornitore))
            return QStringLiteral("Selezionare destinatario fattura");
        return MessaggioFornitore;
    }
    // The document the supplier issues follows his setting: the mill self-invoices only a
    // supplier registered so (a document stored before keeps its kind).
    if (d.id == 0 && d.tipo == Autofattura && tipoPerFornitore(*fornitore) != Autofattura)
        return MessaggioNonAutofattura;
    if (!causali().contains(d.causale))
        return MessaggioCausale;
    if (!Formato::leggiNumero(d.aliquota))
        return QStringLiteral("Aliquota Non Valida!");
    return {};
}

// Adds to the print checks what only a save needs: a known kind and between 1 and RigheMassime
// rows. The number is tested here first so that a save answers with its own message instead of the
// print's wording.
QString controlloSalva(db::Database &db, const Documento &d, const ContestoParametri &parametri)
{
    if (!tipi().contains(d.tipo))
        return QStringLiteral("Scegliere il tipo di documento.");
    if (d.righe.empty())
        return MessaggioVuoto;
    if (d.righe.size() > std::size_t(RigheMassime))
        return MessaggioRighe;
    if (!ControlliAcquisto::numeroDocumento(d.numero))
        return MessaggioNumero;
    return controlloStampa(db, d, parametri);
}

// Compares the two row lists tank by tank. If 100 kg stored in tank 3 become 60 kg in tank 3 and
// 40 kg in tank 5, tank 3 loses 40 and tank 5 gets -40, a gain. Rows that only change order cancel
// out to 0. An empty second list stands for a deletion, where each tank loses all that the
// document loaded. Callers take empty text as permission.
QString controlloGiacenze(db::Database &db, const std::vector<Riga> &prima,
                          const std::vector<Riga> &dopo)
{
    // Kilograms each tank loses: what the stored rows loaded there less what the new ones do.
    std::map<qint32, double> tolti;
    for (const Riga &r : prima)
        tolti[r.idPostura] += r.qta;
    for (const Riga &r : dopo)
        tolti[r.idPostura] -= r.qta;
    return ElencoPosture::ControllaCarichiTolti(db, tolti);
}

namespace {

// The document's write, in one transaction: `ammesso` holds the numbers the user agreed to leave
// without a document when a self-invoice's number is corrected, and `numerazione` receives the
// outcome of that correction.
Esito memorizzaDocumento(db::Database &db, const Documento &d, qint32 numeroScelto,
                         const QDate &data, bool autofattura,
                         const std::optional<Progressivi::VuotiSerie> &ammesso,
                         std::optional<Progressivi::Esito> &numerazione)
{
    Esito e;
    // The totals are stored in the header, where sqlElenco and totaliElenco read them, so they
    // must be computed again at each save.
    const auto t = totali(d);
    const double aliquota = Formato::leggiNumero(d.aliquota).value_or(0);
    // A new document carries the time it is stored, not the time its window opened.
    const QString ora = Ambiente::adesso().time().toString(QStringLiteral("HH:mm:ss"));

    // Opened before the stored version is read, so the comparison and the write see the same
    // state. The early returns below leave without reaching the commit.
    db::Transaction tx(db);
    qint64 id = d.id;
    std::optional<Documento> precedente;
    if (id != 0) {
        precedente = leggi(db, id);
        // The document may have been deleted while its window was open; writing it again under its
        // old ID would bring it back.
        if (!precedente) {
            e.messaggio = QStringLiteral("Il documento non è più in archivio: riaprire la "
                                         "finestra.");
            return e;
        }
        // Only a correction needs this test: a new document adds oil and takes none away.
        e.messaggio = controlloGiacenze(db, precedente->righe, d.righe);
        if (!e.messaggio.isEmpty())
            return e;
    } else {
        id = DatabaseUtil::GetNuovoID(tx, Tabella, QStringLiteral("ID"));
    }
    // Writes the header alone, with the number given by the caller, because the numbering code may
    // call it with the number it settles on. An update leaves Ora, ContoLavorazione and
    // Flag_Export as they were stored.
    const auto scrivi = [&](qint32 numero) {
        if (precedente)
            db.execute(QStringLiteral("UPDATE DocAcquistoOlioTerzi SET NDOC = ?, Data = ?, "
                                      "TipoDoc = ?, Causale = ?, IDClienteEsterno = ?, "
                                      "DestinazioneMerci = ?, Annotazioni = ?, Aliq = ?, "
                                      "Acidita = ?, IvaInclusa = ?, TotImponibile = ?, TotIVA = ?, "
                                      "TotDoc = ? WHERE ID = ?"),
                       {numero, data, d.tipo, d.causale, d.fornitore.trimmed(), d.destinazione,
                        d.annotazioni, aliquota, d.acidita, d.ivaInclusa, t.totImponibile, t.totIva,
                        t.totDocumento, id});
        else
            db.execute(QStringLiteral("INSERT INTO DocAcquistoOlioTerzi (ID, NDOC, Data, Ora, "
                                      "TipoDoc, Causale, IDClienteEsterno, DestinazioneMerci, "
                                      "Annotazioni, Aliq, Acidita, IvaInclusa, TotImponibile, "
                                      "TotIVA, TotDoc, ContoLavorazione, Flag_Export) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                       {id, numero, data, ora, d.tipo, d.causale, d.fornitore.trimmed(),
                        d.destinazione, d.annotazioni, aliquota, d.acidita, d.ivaInclusa,
                        t.totImponibile, t.totIva, t.totDocumento});
    };

    // Three ways to the number. A self-invoice that stays one goes through a correction; a new
    // one, or a document that becomes one, is entered in the series; every other kind stores the
    // typed number as it is. If a self-invoice 7 is turned into the supplier's invoice 31, number
    // 7 is released and 31 is written.
    qint32 numero = numeroScelto;
    const bool eraAutofattura = precedente && precedente->tipo == Autofattura;
    if (autofattura && eraAutofattura) {
        const Progressivi::Correzione c{
            Formato::leggiData(precedente->data),
            ControlliAcquisto::numeroDocumento(precedente->numero).value_or(0), data, numeroScelto,
            ammesso};
        // With number and date both unchanged the series is not touched, and only the other header
        // columns are rewritten.
        if (c.numero == c.numeroPrecedente && c.data == c.dataPrecedente) {
            scrivi(numero);
        } else {
            const auto reg = Progressivi::correggi(db, serieTerzi(db), c, scrivi);
            // Handed out before the result is tested, because salva needs the outcome of a refused
            // correction to ask the user. It stays empty on the other ways, where there is no
            // correction to ask about.
            numerazione = reg;
            if (!reg.memorizzato()) {
                e.messaggio = reg.messaggio();
                return e;
            }
            numero = reg.numero;
        }
    } else if (autofattura) {
        // The number counts as proposed only for a new document whose number box was left alone. A
        // stored document that becomes a self-invoice always counts as typed.
        const Progressivi::Documento doc{data, numeroScelto,
                                         !precedente && d.proposto == numeroScelto, false};
        const auto reg = Progressivi::memorizza(db, serieTerzi(db), doc, scrivi);
        if (!reg.memorizzato()) {
            e.messaggio = reg.messaggio();
            e.prossimo = reg.prossimo;
            return e;
        }
        numero = reg.numero;
        // May be filled although the document is stored, so callers must judge by salvato and not
        // by an empty message.
        e.messaggio = reg.messaggio();
    } else {
        // The release belongs to the same transaction as the rewritten header, so the number is
        // not given up unless the change of kind is stored.
        if (eraAutofattura)
            Progressivi::libera(db, serieTerzi(db), Formato::leggiData(precedente->data),
                                ControlliAcquisto::numeroDocumento(precedente->numero).value_or(0));
        scrivi(numero);
    }

    // Rows are replaced as a whole instead of being matched one to one, and for a new document
    // this deletes nothing. Row IDs therefore do not last from one save to the next, and nothing
    // should hold on to them.
    db.execute(QStringLiteral("DELETE FROM DocAcquistoOlioTerzi_Tab WHERE IDDoc = ?"), {id});
    for (const Riga &r : d.righe) {
        // Taken inside the loop, after the previous row has been inserted, so that each row gets
        // an ID of its own.
        const qint32 idRiga = DatabaseUtil::GetNuovoID(tx, TabellaRighe, QStringLiteral("ID"));
        db.execute(QStringLiteral("INSERT INTO DocAcquistoOlioTerzi_Tab (ID, IDDoc, IDPostura, "
                                  "TipoOlio, TipoOlive, Desc_TipoOlio, Desc_TipoOlive, Lotto, Qta, "
                                  "PrezzoU, Aliq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {idRiga, id, r.idPostura, r.tipoOlio, r.tipoOlive, r.descTipoOlio,
                    r.descTipoOlive, r.lotto, r.qta, r.prezzoU, r.aliq});
    }
    tx.commit();
    e.salvato = true;
    e.id = id;
    e.numero = numero;
    return e;
}

} // namespace

// Runs checks, then questions, then the write. When salvato is false and the message is empty, the
// user declined a question and the window has nothing more to show; prossimo may then carry a
// number to propose.
Esito salva(db::Database &db, const Documento &d, const ContestoParametri &parametri,
            Messaggi &messaggi)
{
    Esito e;
    e.messaggio = controlloSalva(db, d, parametri);
    if (!e.messaggio.isEmpty())
        return e;
    // Can be dereferenced without a test because controlloSalva has already refused a number that
    // does not read.
    const qint32 numeroScelto = *ControlliAcquisto::numeroDocumento(d.numero);
    const QDate data = Formato::leggiData(d.data);
    const bool autofattura = d.tipo == Autofattura;

    // These numbers belong to the supplier, so the same number from two suppliers is no clash. The
    // condition on ID keeps a corrected document from matching itself; a new one passes 0.
    if (!autofattura) {
        // The supplier's number already stored for him, in this kind and numbering year.
        if (!ControlliAcquisto::confermaNumeroLibero(
                db,
                QStringLiteral("SELECT Data FROM DocAcquistoOlioTerzi WHERE TipoDoc = ? AND "
                               "NDOC = ? AND IDClienteEsterno = ? AND ID <> ?"),
                {d.tipo, numeroScelto, d.fornitore.trimmed(), d.id}, numeroScelto, data,
                QStringLiteral("soggetto"), messaggi))
            return e;
    }
    if (!Campagna::confermaDataDocumento(data, parametri, messaggi))
        return e;
    if (autofattura) {
        // A new self-invoice, or a document that becomes one, takes a new number of the series:
        // a typed one that leaves a hole is asked about first.
        const auto salvato = d.id != 0 ? leggi(db, d.id) : std::nullopt;
        // A self-invoice that stays one is skipped here because its correction asks its own
        // question further down. This reading only decides whether to ask; memorizzaDocumento
        // reads the document again inside its transaction.
        if (!salvato || salvato->tipo != Autofattura) {
            const CorsaStampa::Inizio inizio =
                CorsaStampa::confermaInizio(db, serieTerzi(db), data, numeroScelto,
                                            !salvato && d.proposto == numeroScelto, messaggi);
            if (!inizio.prosegui) {
                e.prossimo = inizio.prossimo;
                return e;
            }
        }
    }

    // Filled anew at each try, so what is returned is the outcome of the last one.
    Esito fatto;
    // A corrected number that would leave numbers without a document is asked about between two
    // tries, outside the write transaction.
    const auto n = Progressivi::correggiChiedendo(
        messaggi, [&](const std::optional<Progressivi::VuotiSerie> &ammesso) {
            // Starts empty for each try and is set only when the store went through a correction
            // of the number.
            std::optional<Progressivi::Esito> numerazione;
            fatto =
                memorizzaDocumento(db, d, numeroScelto, data, autofattura, ammesso, numerazione);
            return numerazione;
        });
    // The user has just turned down the gap in the numbering, so the refusal text of the last try
    // would only repeat what he answered.
    if (n && n->rinuncia)
        fatto.messaggio.clear();
    return fatto;
}

// Tells in advance what would stop a deletion, with nothing written. A document no longer stored
// gives empty text, just like one that may be deleted; elimina then reports it as not deleted.
QString controlloElimina(db::Database &db, qint64 id)
{
    const auto d = leggi(db, id);
    return d ? controlloGiacenze(db, d->righe, {}) : QString();
}

// Repeats the tank check inside its own transaction, because the tanks may have changed since
// controlloElimina was asked. A document already gone gives eliminato false with no message, while
// a refusal by the tanks always brings one.
EsitoEliminazione elimina(db::Database &db, qint64 id)
{
    EsitoEliminazione e;
    db::Transaction tx(db);
    const auto d = leggi(db, id);
    if (!d)
        return e;
    e.messaggio = controlloGiacenze(db, d->righe, {});
    if (!e.messaggio.isEmpty())
        return e;
    db.execute(QStringLiteral("DELETE FROM DocAcquistoOlioTerzi_Tab WHERE IDDoc = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM DocAcquistoOlioTerzi WHERE ID = ?"), {id});
    // Only a self-invoice holds a number of the mill's series. For the other kinds, or when the
    // stored number does not read, there is nothing to release.
    if (d->tipo == Autofattura) {
        if (const auto n = ControlliAcquisto::numeroDocumento(d->numero))
            Progressivi::libera(db, serieTerzi(db), Formato::leggiData(d->data), *n);
    }
    tx.commit();
    e.eliminato = true;
    return e;
}

// Accepts the code as the text kept in a document. Nothing is returned when it does not read as a
// number or when no supplier has it.
std::optional<Fornitore> leggiFornitore(db::Database &db, const QString &codice)
{
    const auto n = ControlliAcquisto::numeroDocumento(codice);
    if (!n)
        return std::nullopt;
    auto st = db.query(QStringLiteral("SELECT Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, "
                                      "CF, PIVA, Autofattura FROM Fornitori WHERE Codice = ?"),
                       {*n});
    if (!st.next())
        return std::nullopt;
    Fornitore f;
    f.codice = QString::number(st.value(0).toLongLong());
    f.ragioneSociale = testoTerzi(st.value(1)) + QLatin1Char(' ') + testoTerzi(st.value(2));
    f.indirizzo = testoTerzi(st.value(3));
    f.cap = testoTerzi(st.value(4));
    f.citta = testoTerzi(st.value(5));
    f.prov = testoTerzi(st.value(6));
    f.cf = testoTerzi(st.value(7));
    f.piva = testoTerzi(st.value(8));
    f.autofattura = testoTerzi(st.value(9));
    return f;
}

// Only the exact text "SI" selects the self-invoice; an empty mark or "si" in small letters gives
// an invoice.
QString tipoPerFornitore(const Fornitore &fornitore)
{
    return fornitore.autofattura == QLatin1String("SI") ? Autofattura : Fattura;
}

// The caller joins select with one of the three endings and binds the single value where there is
// one.
StatementiRicerca ricercaFornitori()
{
    StatementiRicerca s;
    // In SQL, joining text with a null gives null, so without IFNULL a supplier lacking one of the
    // two names would show no name at all.
    s.select = QStringLiteral("SELECT Codice, IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'') AS "
                              "RagioneS FROM Fornitori");
    s.perNumero = QStringLiteral(" WHERE Codice = ? ORDER BY Cognome, Nome");
    // Searches Cognome alone, although the list shows both names. The caller supplies the pattern
    // with its wildcards; a typed % or _ must be preceded by a backslash to be matched as itself.
    s.perTesto = QStringLiteral(" WHERE Cognome LIKE ? ESCAPE '\\' ORDER BY Cognome, Nome");
    s.tutti = QStringLiteral(" ORDER BY Cognome, Nome");
    return s;
}

// Fills the print record from its arguments alone, with no database access. In a self-invoice the
// mill stands as sender and the supplier as addressee; in the other kinds the two change places.
DocumentoStampa documentoStampa(const Documento &d, const Frantoio &frantoio,
                                const Fornitore &fornitore)
{
    DocumentoStampa doc;
    Stampa::InizializzaDocumento(doc);
    const QStringList mulino{frantoio.ragioneSociale, frantoio.indirizzo,
                             frantoio.cap + QLatin1Char(' ') + frantoio.sede + QLatin1Char(' ') +
                                 frantoio.prov};
    const QStringList venditore{d.fornitore.trimmed() + QLatin1Char(' ') + fornitore.ragioneSociale,
                                fornitore.indirizzo,
                                fornitore.cap + QStringLiteral(" - ") + fornitore.citta +
                                    QLatin1Char(' ') + fornitore.prov};
    const bool autofattura = d.tipo == Autofattura;
    // The sender shows its VAT number first, the addressee its fiscal code.
    const QStringList &mittente = autofattura ? mulino : venditore;
    const QStringList &destinatario = autofattura ? venditore : mulino;
    for (int i = 0; i < 3; ++i) {
        doc.mittente(i + 1) = mittente[i];
        doc.destinatario(i + 1) = destinatario[i];
    }
    doc.Mittente_Riga4 = autofattura ? frantoio.piva : fornitore.piva;
    doc.Mittente_Riga5 = autofattura ? frantoio.cf : fornitore.cf;
    doc.Destinatario_Riga4 = autofattura ? fornitore.cf : frantoio.cf;
    doc.Destinatario_Riga5 = autofattura ? fornitore.piva : frantoio.piva;
    doc.DataDoc = d.data;
    doc.NDOC = d.numero;
    doc.Annotazioni = d.annotazioni;
    doc.DestinazioneMerci = d.destinazione;
    // Fills no more rows than the print record has room for. Its row arrays also count from 1,
    // hence i + 1.
    for (std::size_t i = 0; i < d.righe.size() && i < std::size_t(RigheDocumentoStampa); ++i) {
        const Riga &r = d.righe[i];
        doc.Quantita[i + 1] = testoCifra(r.qta);
        doc.DESCRIZIONE[i + 1] =
            QStringLiteral("OLIO ") + r.descTipoOlio + QStringLiteral(" DA OLIVE ") +
            Stampa::SeguitoSenzaRipetere(QStringLiteral("DA OLIVE"), r.descTipoOlive);
        doc.PrezzoU[i + 1] = testoCifra(r.prezzoU);
        doc.Aliquota[i + 1] = d.aliquota;
    }
    return doc;
}

// Reads the document again by its ID, so changes not yet saved do not appear on paper. A supplier
// no longer in the archive does not stop the print: his own fields are left empty. False is
// returned when the document is not stored.
bool stampa(db::Database &db, qint64 id, bool anteprima)
{
    const auto d = leggi(db, id);
    if (!d)
        return false;
    DocumentoStampa doc = documentoStampa(*d, InfoFrantoio::leggi(db),
                                          leggiFornitore(db, d->fornitore).value_or(Fornitore{}));
    auto imp = Stampa::ImpostaStampa(CodiceStampa);
    imp.ModoAnteprima = anteprima;
    // Only the self-invoice has its own layout; the invoice and the DDT both go through
    // StampaFattura.
    if (d->tipo == Autofattura)
        return Stampa::StampaAutofattura(doc, false, d->ivaInclusa, true, false, imp);
    return Stampa::StampaFattura(doc, false, true, d->ivaInclusa, imp);
}

// The supplier code is cast to an integer to match Fornitori.Codice. The inner join lists a
// document only while its supplier is in Fornitori.
QString sqlElenco()
{
    return QStringLiteral(
        "SELECT d.NDOC AS NDOC, d.Data AS Data, IFNULL(f.Cognome,'') || ' ' || IFNULL(f.Nome,'') "
        "AS RagioneS, d.TotImponibile AS TotImponibile, d.TotIVA AS TotIVA, d.TotDoc AS TotDoc, "
        "d.ID AS ID FROM DocAcquistoOlioTerzi d JOIN Fornitori f ON f.Codice = "
        "CAST(d.IDClienteEsterno AS INTEGER) ORDER BY d.Data, d.NDOC");
}

// Adds up the totals stored in the headers of the whole table, without going through Fornitori.
TotaliElenco totaliElenco(db::Database &db)
{
    TotaliElenco t;
    auto st = db.query(QStringLiteral("SELECT count(*), SUM(TotImponibile), SUM(TotIVA), "
                                      "SUM(TotDoc) FROM DocAcquistoOlioTerzi"));
    if (st.next()) {
        t.documenti = st.value(0).toLongLong();
        t.imponibile = st.value(1).toDouble();
        t.iva = st.value(2).toDouble();
        t.totale = st.value(3).toDouble();
    }
    return t;
}

} // namespace AcquistoOlioTerzi
