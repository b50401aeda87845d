/*
 * Carries an oil transport document from its draft to storage and print. nuova fills the draft,
 * and the helpers work out what its draws leave to take and what the tanks can still give.
 * chiediNumero must run before salva, which reads the consent it leaves in the draft; controllo
 * gives the first reason to refuse. salva takes the write lock, checks the tanks again and stores
 * header and draws together. For printing, compila reads the stored document back and fills the
 * print record.
 */
#include "trade/DDTVenditaOlio.h"

#include "foundation/Ambiente.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Limiti.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "foundation/numbering/Progressivi.h"
#include "printing/TestiDocumento.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/ElencoPosture.h"
#include "trade/CausaliOlio.h"
#include "trade/LottiOlio.h"
#include "trade/NumerazioneVenditaOlio.h"
#include "trade/TipiOlio.h"

#include <algorithm>
#include <cmath>

namespace DDTVenditaOlio {

namespace {

const QString Tabella_Prelievi = QStringLiteral("DDTVenditaOlioPosture");

QString testoCampo(db::Statement &st, const char *campo)
{
    return FUNZIONI::TestoNonNullo(st.value(QString::fromLatin1(campo)));
}

// A typed quantity in whole kilograms, half to even; nothing when it is no number.
std::optional<qint64> kgInteri(const QString &testo)
{
    // Blank counts as 0 and not as an error, so a caller that needs a quantity must test for blank
    // itself, as controllo does.
    if (testo.trimmed().isEmpty())
        return 0;
    const auto n = Formato::leggiNumero(testo);
    // The bound keeps the cast to qint64 in range and the whole numbers exact in a double.
    // Rounding goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 1e15)
        return std::nullopt;
    return qint64(Formato::arrotonda(*n, 0));
}

QDate dataDocumento(const QString &testo)
{
    // Text that does not match the format gives an invalid date, which controllo refuses and
    // chiediNumero skips.
    return QDate::fromString(testo.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

Progressivi::Serie serie(db::Database &db)
{
    // The question on gaps, the date check and the store all take the series from here, so that
    // they judge a number against the same documents.
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::DDT, Tabella);
}

std::array<QString, 2> tipiOlive(db::Database &db)
{
    auto st = db.query(
        QStringLiteral("SELECT TipoOliveA, TipoOliveB FROM Parametri ORDER BY rowid LIMIT 1"));
    if (!st.next())
        return {};
    // The position matters: a document's `TipoOlive` of 0 or 1 is used as the index into this
    // pair.
    return {testoCampo(st, "TipoOliveA"), testoCampo(st, "TipoOliveB")};
}

} // namespace

Bozza nuova(db::Database &db, const QDate &dataLavoro)
{
    Bozza b;
    // The proposed number is kept apart from the editable text: chiediNumero and salva compare the
    // two to tell a typed number from the proposed one.
    b.numeroProposto = CausaliOlio::GetNumeroDDT(db);
    b.numero = QString::number(b.numeroProposto);
    b.data = dataLavoro.toString(QStringLiteral("dd/MM/yyyy"));
    b.codiceCliente = QStringLiteral("1");
    b.causale = QStringLiteral("VENDITA");
    b.trasporto = QStringLiteral("DESTINATARIO");
    b.destinazione = QStringLiteral("IDEM");
    b.causaleScarico = QStringLiteral("CE");
    // Without a standard type the oil's type and description keep the draft's initial values.
    if (const auto tipo =
            TipiOlio::standard(db, TipiOlio::offerti(db, GLOBALI::ModoSansificio()))) {
        b.tipoOlio = qint32(*tipo);
        b.descrizione = CategorieOlio::Descrizione(db, *tipo);
    }
    b.tipoOlive = 0;
    return b;
}

qint64 totalePrelevato(const Bozza &b)
{
    qint64 t = 0;
    for (const Prelievo &p : b.prelievi)
        t += p.quantita;
    return t;
}

PrelieviInSospeso inSospeso(const Bozza &b)
{
    PrelieviInSospeso s;
    // Several draws from one tank add up: 100 and 50 kg from tank 3 become a single entry of 150.
    for (const Prelievo &p : b.prelievi)
        s[p.idPostura] += p.quantita;
    return s;
}

qint64 daPrelevare(const Bozza &b)
{
    // An unreadable quantity counts as 0 here. The result goes negative when the draws exceed the
    // quantity: "500" with draws of 200 and 350 gives -50.
    return kgInteri(b.quantita).value_or(0) - totalePrelevato(b);
}

qint32 proponiIDLotto(db::Database &db, const Bozza &b, qint32 idPostura)
{
    // The draft's draws are not in the database yet, so their lot numbers are handed to the rule;
    // otherwise a second draw from the same tank could be offered the first one's lot.
    std::vector<LottiOlio::RigaInSospeso> righe;
    for (const Prelievo &p : b.prelievi)
        righe.push_back({p.idPostura, p.idLottoProposto});
    // Read under the write lock as the rule asks; nothing is written, the lock goes at once.
    db::Transaction tx(db);
    // The result is only a proposal: salva asks for the lot again, since another workstation may
    // have used it in the meantime.
    const qint32 id =
        LottiOlio::nuovoIDLotto(tx, LottiOlio::Tabella::PrelieviDDT, idPostura, 0, righe);
    tx.rollback();
    return id;
}

QString controllaPostura(db::Database &db, const Bozza &b, qint32 idPostura)
{
    const QVariant tipo =
        db.scalar(QStringLiteral("SELECT IDTipoOlio FROM Posture WHERE ID = ?"), {idPostura});
    // A tank with no oil type set accepts any type; only a different type is refused.
    if (tipo.isNull() || tipo.toString().trimmed().isEmpty())
        return {};
    return tipo.toLongLong() == b.tipoOlio ? QString() : MessaggioTipoPostura;
}

QString controllaPrelievo(db::Database &db, const Bozza &b, qint32 idPostura, qint64 quantita)
{
    if (quantita <= 0)
        return QStringLiteral("Quantità da scaricare non valida");
    // The draft's earlier draws go along with the new quantity, so `quantita` must not be among
    // b.prelievi yet or it would be counted twice.
    return ElencoPosture::ControllaScaricoProprio(db, idPostura, double(quantita), inSospeso(b));
}

std::optional<qint64> giacenzaPosture(db::Database &db, const Bozza &b)
{
    std::vector<qint32> posture;
    {
        auto st =
            db.query(QStringLiteral("SELECT ID FROM Posture WHERE IDTipoOlio = ? ORDER BY ID"),
                     {b.tipoOlio});
        while (st.next())
            posture.push_back(qint32(st.value(0).toLongLong()));
    }
    // No tank for this oil type gives no value at all, which the caller can tell from tanks that
    // are empty and give 0.
    if (posture.empty())
        return std::nullopt;
    const auto tutte = ContenutoPostura::CalcolaTutte(db);
    qint64 giacenza = 0;
    // The mill's own oil only: the producers' custody oil in a tank is not for sale.
    for (qint32 id : posture)
        if (const auto it = tutte.find(id); it != tutte.end())
            giacenza += it->second.Contenuto() - ContenutoPostura::Custodia(db, id);
    // Only pending draws from tanks of this type are subtracted. A tank holding 1000 kg, 300 of
    // them in custody, with 200 already drawn in the draft leaves 500.
    const PrelieviInSospeso sospesi = inSospeso(b);
    for (const auto &[id, kg] : sospesi)
        if (std::find(posture.begin(), posture.end(), id) != posture.end())
            giacenza -= kg;
    return giacenza;
}

namespace {

// The draws by tank, for the check of the store.
std::map<qint32, double> prelieviPerPostura(const Bozza &b)
{
    // Draws are checked as one amount per tank: from a tank with 100 kg, draws of 60 and 50 would
    // each pass alone but fail together.
    std::map<qint32, double> p;
    for (const Prelievo &x : b.prelievi)
        p[x.idPostura] += double(x.quantita);
    return p;
}

} // namespace

qint64 litriInKg(const QString &litri)
{
    // Litres are rounded to two decimals first, then converted at 0.916 kg per litre and rounded
    // to whole kilograms: 100 litres are 91.6 kg and give 92.
    const double l = Formato::arrotonda(FUNZIONI::ValoreNumerico2(QVariant(litri)), 2);
    return qint64(Formato::arrotonda(l * 0.916, 0));
}

QString controllo(db::Database &db, const Bozza &b)
{
    // The checks stop at the first refusal, so their order decides which message the user sees.
    if (!NumerazioneVenditaOlio::numeroDigitato(b.numero))
        return QStringLiteral("N° DDT non valido!");
    const CausaliOlio::CausaleScarico *causale = CausaliOlio::causaleScarico(b.causaleScarico);
    if (!causale)
        return QStringLiteral("Causale specificata non valida, fare clic sul pulsante a fianco per "
                              "selezionare le causali possibili");
    // Addressee and destination are required only by reasons that have an addressee; for the
    // others salva stores "-1" and an empty destination.
    if (causale->destinatario) {
        bool ok = false;
        const qint64 codice = b.codiceCliente.trimmed().toLongLong(&ok);
        // The code must belong to a stored customer, not just be a number.
        if (!ok || db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Clienti Esterni\""
                                            " WHERE Codice = ?"),
                             {codice})
                           .toLongLong() == 0)
            return QStringLiteral("Selezionare destinatario DDT");
        if (b.destinazione.trimmed().isEmpty())
            return QStringLiteral("Inserire la destinazione merci");
    }
    // The quantity as the document keeps it and its tanks give it: whole kilograms. A quantity
    // that rounds to 0 is none.
    const auto kg = b.quantita.trimmed().isEmpty() ? std::nullopt : kgInteri(b.quantita);
    if (!kg || *kg <= 0)
        return QStringLiteral("Quantità da scaricare non valida");
    // A negative index means that the draft's type is not among those on offer in the current
    // mode.
    if (CategorieOlio::Indice(TipiOlio::offerti(db, GLOBALI::ModoSansificio()), b.tipoOlio) < 0)
        return MessaggioTipoOlio;
    if (const QString m = Limiti::controllaKg(double(*kg), QStringLiteral("Un documento"),
                                              QStringLiteral("olio"), CasellaQuantita);
        !m.isEmpty())
        return m;
    // Each draw is tested before they are summed by tank: 150 and -60 would add up to 90 and slip
    // past a stock of 100.
    for (const Prelievo &p : b.prelievi)
        if (p.quantita <= 0)
            return QStringLiteral("Quantità da scaricare non valida");
    if (const QString m = ElencoPosture::ControllaScarichiPropri(db, prelieviPerPostura(b));
        !m.isEmpty())
        return m;
    if (b.causale.trimmed().isEmpty())
        return QStringLiteral("Causale del trasporto non valida");
    if (b.trasporto.trimmed().isEmpty())
        return QStringLiteral("Inserire addetto al trasporto");
    const QDate data = dataDocumento(b.data);
    if (!data.isValid())
        return QStringLiteral("Data non valida!");
    // An invalid `ultima` sets no limit. Otherwise the document may bear the same day as the last
    // of its series but not an earlier one.
    const QDate ultima = Progressivi::dataUltimoDocumento(db, serie(db), data);
    if (ultima.isValid() && data < ultima)
        return Progressivi::messaggioDataAnteriore(ultima);
    return {};
}

Esito salva(db::Database &db, const Bozza &b)
{
    Esito e;
    // salva repeats only the stock check of controllo; number, date and reason are taken as
    // already accepted.
    const CausaliOlio::CausaleScarico *causale = CausaliOlio::causaleScarico(b.causaleScarico);
    const bool conCliente = causale && causale->destinatario;
    const bool confeziona = causale && causale->confezionamento;
    const QDate data = dataDocumento(b.data);
    const qint32 numero = NumerazioneVenditaOlio::numeroDigitato(b.numero).value_or(0);
    // The document carries the time it is stored, not the time its window opened.
    const QTime ora = Ambiente::adesso().time();

    // Every return before the commit leaves the transaction uncommitted, so header, draws and
    // number are stored together or not at all.
    db::Transaction tx(db);
    // Read again under the write lock: what another workstation drew meanwhile counts.
    e.messaggio = ElencoPosture::ControllaScarichiPropri(db, prelieviPerPostura(b));
    if (!e.messaggio.isEmpty())
        return e;
    // The ID goes above both tables, so that draws left under a higher ID cannot attach to the new
    // document: with 40 in the documents and 42 in the draws it is 43. On empty tables MAX gives
    // Null, read as 0, and the first ID is 1.
    const qint32 id = qint32(
        std::max(db.scalar(QStringLiteral("SELECT MAX(ID) FROM \"DDT Vendita Olio\"")).toLongLong(),
                 db.scalar(QStringLiteral("SELECT MAX(IDDDT) FROM DDTVenditaOlioPosture"))
                     .toLongLong()) +
        1);
    Progressivi::Documento numerato;
    numerato.data = data;
    numerato.numero = numero;
    // A number equal to the proposed one may move on if it was taken meanwhile; a different one
    // was typed by the user.
    numerato.proposto = numero == b.numeroProposto;
    numerato.stampato = false;
    // This carries the user's answer from chiediNumero: without it the store does not know that a
    // gap in the series was accepted.
    numerato.vuotoAmmesso = b.vuotoAmmesso;
    // The callback writes under `n`, the number the series grants, which may not be `numero`.
    // Header and draws are both written inside it, so they share the outcome of the registration.
    const auto esito = Progressivi::memorizza(db, serie(db), numerato, [&](qint32 n) {
        // The values follow the column list by position, `Fatturato` being the literal 0. A reason
        // without an addressee stores "-1" as customer, and one without packaging stores Null for
        // the receiving tank and its lot.
        db.execute(
            QStringLiteral(
                "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, Ora, IdClienteEsterno, "
                "CausaleScarico, Descrizione, TipoOlio, TipoOlive, Quantita, Causale, "
                "DestinazioneMerci, AMezzo, Vettore, Annotazioni, Fatturato, NFUSTI, ASPETTOBENI, "
                "IDPOSTURADEST, LOTTO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
            {id, n, data, ora.toString(QStringLiteral("HH:mm:ss")),
             conCliente ? b.codiceCliente.trimmed() : QStringLiteral("-1"), b.causaleScarico,
             b.descrizione, b.tipoOlio, b.tipoOlive, kgInteri(b.quantita).value_or(0), b.causale,
             conCliente ? b.destinazione : QString(), b.trasporto, b.vettore, b.annotazioni,
             b.colli, b.aspettoBeni,
             confeziona && b.posturaDestinazione ? QVariant(*b.posturaDestinazione) : QVariant(),
             confeziona ? QVariant(b.lottoConfezionato) : QVariant()});
        for (const Prelievo &p : b.prelievi) {
            // The rows already written belong to this document and count for the next.
            const qint32 idLotto =
                LottiOlio::nuovoIDLotto(tx, LottiOlio::Tabella::PrelieviDDT, p.idPostura, id, {});
            // A lot code still equal to the proposed one follows the ID assigned now: if 7 was
            // proposed and 8 is granted, the code of 8 is stored. A code the user changed is kept
            // as typed.
            const QString lotto = p.lotto == LottiOlio::codiceLotto(p.idLottoProposto)
                                      ? LottiOlio::codiceLotto(idLotto)
                                      : p.lotto;
            // The row's ID is asked for at each insert, inside the transaction, so it takes
            // account of the draws written just before.
            db.execute(QStringLiteral("INSERT INTO DDTVenditaOlioPosture (ID, IDDDT, IDPostura, "
                                      "Quantita, IDLotto, Lotto) VALUES (?, ?, ?, ?, ?, ?)"),
                       {DatabaseUtil::GetNuovoID(tx, Tabella_Prelievi, QStringLiteral("ID")), id,
                        p.idPostura, p.quantita, idLotto, lotto});
        }
    });
    // The assigned number and the message are copied before the outcome is tested, so the caller
    // gets the message whether or not the document was stored.
    e.numero = esito.numero;
    e.messaggio = esito.messaggio();
    if (!esito.memorizzato())
        return e;
    tx.commit();
    e.salvato = true;
    e.id = id;
    return e;
}

void compila(DocumentoStampa &doc, const StampaDDTScarico::Frantoio &frantoio,
             const QString &serieTesto, const Stampato &d, const Cliente &c)
{
    // The record is emptied first, so that nothing of a document printed before shows through in
    // fields not set here.
    doc = DocumentoStampa{};
    doc.impostaMittente(Stampa::RigheFrantoio(frantoio));
    // Without a customer the addressee lines stay blank, as for a document stored with "-1".
    if (c.trovato) {
        doc.Destinatario_Riga1 = d.codiceCliente + QLatin1Char(' ') + c.ragioneSociale;
        doc.Destinatario_Riga2 = c.indirizzo;
        doc.Destinatario_Riga3 =
            c.cap + QStringLiteral(" - ") + c.citta + QLatin1Char(' ') + c.prov;
        doc.Destinatario_Riga4 = c.cf;
        doc.Destinatario_Riga5 = c.piva;
    }
    doc.SERIEDOC = serieTesto;
    doc.DataDoc = d.data;
    doc.NDOC = d.numero;
    doc.DestinazioneMerci = d.destinazione;
    doc.Quantita[1] = d.quantita;
    doc.DESCRIZIONE[1] = QStringLiteral("OLIO ") + d.tipoOlio.left(18);
    // SeguitoSenzaRipetere gets the words already printed, so that a kind that itself begins with
    // them does not repeat them. The type and the kind are cut to 18 and 16 characters.
    if (!d.tipoOlive.isEmpty())
        doc.DESCRIZIONE[1] +=
            QStringLiteral(" DA OLIVE ") +
            Stampa::SeguitoSenzaRipetere(QStringLiteral("DA OLIVE"), d.tipoOlive).left(16);
    doc.UM[1] = QStringLiteral("K.G.");
    doc.CAUSALE = d.causale;
    doc.Trasporto = d.trasporto;
    doc.Vettore = d.vettore;
    doc.NColli = d.colli;
    doc.AspettoBeni = d.aspettoBeni;
    doc.Annotazioni = d.annotazioni;
}

bool compila(DocumentoStampa &doc, db::Database &db, qint32 id)
{
    auto st = db.query(QStringLiteral("SELECT * FROM \"DDT Vendita Olio\" WHERE ID = ?"), {id});
    // A document not found leaves an empty record as well as false, so that a reused record cannot
    // print the previous document.
    if (!st.next()) {
        doc = DocumentoStampa{};
        return false;
    }
    Stampato d;
    // Null number, date and quantity become empty texts; converted directly, a Null number would
    // print as 0.
    const QVariant n = st.value(QStringLiteral("NDDT"));
    d.numero = n.isNull() ? QString() : QString::number(n.toLongLong());
    const QVariant data = st.value(QStringLiteral("Data"));
    d.data = data.isNull() ? QString() : data.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    d.codiceCliente = testoCampo(st, "IdClienteEsterno");
    d.destinazione = testoCampo(st, "DestinazioneMerci");
    d.causale = testoCampo(st, "Causale");
    d.trasporto = testoCampo(st, "AMezzo");
    d.vettore = testoCampo(st, "Vettore");
    d.colli = testoCampo(st, "NFUSTI");
    d.aspettoBeni = testoCampo(st, "ASPETTOBENI");
    d.annotazioni = testoCampo(st, "Annotazioni");
    const QVariant q = st.value(QStringLiteral("Quantita"));
    d.quantita = q.isNull() ? QString() : Formato::testoNumero(q.toDouble());
    d.tipoOlio = testoCampo(st, "Descrizione");
    // A document stored without the type's name prints its category's.
    if (d.tipoOlio.trimmed().isEmpty())
        d.tipoOlio = CategorieOlio::Descrizione(db, st.value(QStringLiteral("TipoOlio")));
    const QVariant olive = st.value(QStringLiteral("TipoOlive"));
    if (!olive.isNull()) {
        const auto kinds = tipiOlive(db);
        const qint64 k = olive.toLongLong();
        // Only 0 and 1 index the pair of names; with any other stored value the olives are left
        // out of the description.
        if (k == 0 || k == 1)
            d.tipoOlive = kinds[std::size_t(k)];
    }
    Cliente c;
    bool ok = false;
    const qint64 codice = d.codiceCliente.trimmed().toLongLong(&ok);
    // "-1" marks a document without an addressee, so no customer is looked up. A code that is not
    // a number or no longer exists leaves the same blank block.
    if (ok && codice != -1) {
        auto cl = db.query(QStringLiteral("SELECT * FROM \"Clienti Esterni\" WHERE Codice = ?"),
                           {codice});
        if (cl.next()) {
            c.trovato = true;
            c.ragioneSociale = testoCampo(cl, "RagioneS");
            c.indirizzo = testoCampo(cl, "Indirizzo");
            c.cap = testoCampo(cl, "Cap");
            c.citta = testoCampo(cl, "Citta");
            c.prov = testoCampo(cl, "Prov");
            c.cf = testoCampo(cl, "CF");
            c.piva = testoCampo(cl, "PIVA");
        }
    }
    const QVariant serieValore = db.scalar(
        QStringLiteral("SELECT Serie_DDTVENDITAOLIO FROM Parametri ORDER BY rowid LIMIT 1"));
    compila(doc, InfoFrantoio::leggi(db), StampaDDTScarico::serie(serieValore), d, c);
    return true;
}

bool chiediNumero(db::Database &db, Bozza &b, Messaggi &messaggi)
{
    const qint32 numero = NumerazioneVenditaOlio::numeroDigitato(b.numero).value_or(0);
    const QDate data = dataDocumento(b.data);
    // The consent is cleared at each call, because one given for an earlier number must not hold
    // for the number typed now.
    b.vuotoAmmesso = false;
    // Nothing is asked for the proposed number, nor for an unreadable number or date; true is no
    // approval of these, since controllo is what refuses them.
    if (numero == 0 || numero == b.numeroProposto || !data.isValid())
        return true;
    const Progressivi::Vuoto v = Progressivi::chiediVuoto(db, serie(db), data, numero, messaggi);
    b.vuotoAmmesso = v == Progressivi::Vuoto::Ammesso;
    // Only a refusal stops the store. When there is no gap to ask about the result is true as
    // well, with `vuotoAmmesso` left false.
    return v != Progressivi::Vuoto::Rifiutato;
}

} // namespace DDTVenditaOlio
