/*
 * Buys from a producer the oil that a milled lot holds in custody and prints the document for it.
 * Controllo checks the entered figures without writing; salva runs it again, puts its questions to
 * the user, then opens a transaction, reads the lot afresh and repeats the checks that depend on
 * its custody oil. The document, the lot's accounts and the oil-out row are written in that one
 * transaction, with one rounded quantity. stampa works from the stored document, so it comes after
 * salva: leggiDocumento reads it back, documentoStampa lays it out and the type picks the form.
 */
#include "trade/AcquistoOlio.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Limiti.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "milling/Molitura.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "printing/StampaRicevuteAcquisto.h"
#include "tanks/CategorieOlio.h"
#include "trade/ControlliAcquisto.h"
#include "trade/TipiOlio.h"

#include <QTime>

namespace AcquistoOlio {

namespace {

QString testoOlio(const QVariant &v)
{
    return FUNZIONI::TestoNonNullo(v);
}

// The figures of a purchase from a producer: the lot's custody oil bounds the quantity, a price
// of 0 is refused before these checks.
const ControlliAcquisto::Regole &regole()
{
    static const ControlliAcquisto::Regole r{.quantitaNonValida = MessaggioQuantita,
                                             .casellaPrezzo = QStringLiteral("Prezzo x Kg")};
    return r;
}

} // namespace

QString secondoTipo(const QString &autofatturaProduttore)
{
    return autofatturaProduttore == QLatin1String("SI") ? Autofattura : Fattura;
}

// Values are read by position, so a column added in the middle of the SELECT moves the indexes
// after it. qualitaOliveID stays a QVariant, so a NULL reaches the oil-out row as NULL.
std::optional<Lotto> leggiLotto(db::Database &db, qint64 nMovimento)
{
    auto st = db.query(QStringLiteral("SELECT NMovimento, ClienteID, \"Data Molitura\", TipoOlio, "
                                      "Acidita, CDEPOSITO, CPROPRIO, OlioAcquistato, \"Kg Olive\", "
                                      "QualitaOliveID, Stato FROM Movimenti WHERE NMovimento = ?"),
                       {nMovimento});
    if (!st.next())
        return std::nullopt;
    Lotto l;
    l.nMovimento = st.value(0).toLongLong();
    l.produttore = st.value(1).toLongLong();
    l.dataMolitura = ControlliAcquisto::giorno(st.value(2));
    l.tipoOlio = st.value(3);
    l.acidita = testoOlio(st.value(4));
    l.cDeposito = FUNZIONI::ValoreNumerico(st.value(5));
    l.cProprio = FUNZIONI::ValoreNumerico(st.value(6));
    l.olioAcquistato = FUNZIONI::ValoreNumerico(st.value(7));
    l.kgOlive = FUNZIONI::ValoreNumerico(st.value(8));
    l.qualitaOliveID = st.value(9);
    l.stato = testoOlio(st.value(10)).trimmed().toUpper();
    return l;
}

// Finds the tank that holds the lot's custody oil. The first positive ID wins, with
// IDPosturaScarico ahead of IDPostura: 4 and 7 give 4, while NULL or 0 and 7 give 7. Without a
// positive QuantitaBollettaCDeposito, or with neither ID set, it returns nothing, and salva then
// does not hold the purchase to a particular tank.
std::optional<qint64> posturaLotto(db::Database &db, qint64 nMovimento)
{
    auto st = db.query(QStringLiteral("SELECT IDPosturaScarico, IDPostura, "
                                      "QuantitaBollettaCDeposito FROM Movimenti "
                                      "WHERE NMovimento = ?"),
                       {nMovimento});
    if (!st.next() || !(FUNZIONI::ValoreNumerico(st.value(2)) > 0))
        return std::nullopt;
    for (int c = 0; c < 2; ++c)
        if (!st.value(c).isNull() && st.value(c).toLongLong() > 0)
            return st.value(c).toLongLong();
    return std::nullopt;
}

QString messaggioAltraPostura(qint64 postura)
{
    return QStringLiteral("L'olio acquistato resta nella postura %1 del lotto: per spostarlo in "
                          "un'altra postura registrare un trasferimento.")
        .arg(postura);
}

QList<VoceTipoOlio> tipiOlio(db::Database &db, bool sansificio)
{
    QList<VoceTipoOlio> voci;
    for (const auto &c : TipiOlio::offerti(db, sansificio))
        voci.append({c.descrizione, int(c.id)});
    return voci;
}

// Returns a position in voci, not a category: with categories 2, 5 and 9, the value 5 gives 1 and
// the value 4 gives -1. NULL and blank text are turned away before the conversion, so they cannot
// be taken for a category number.
int voceDi(const QList<VoceTipoOlio> &voci, const QVariant &categoria)
{
    if (categoria.isNull() || categoria.toString().trimmed().isEmpty())
        return -1;
    const int c = static_cast<int>(FUNZIONI::ValoreNumerico(categoria));
    for (int i = 0; i < voci.size(); ++i)
        if (voci[i].categoria == c)
            return i;
    return -1;
}

double valore(const QString &testo)
{
    return FUNZIONI::ValoreNumerico(QVariant(testo));
}

// Controllo and salva both take the quantity from here, so the figure checked is rounded like the
// figure stored. An empty result means the text gave no acceptable quantity, and both answer it
// with MessaggioQuantita.
std::optional<double> quantitaAcquisto(const QString &testo, double cDeposito)
{
    return Limiti::prelievo(valore(testo), cDeposito, Limiti::DecimaliOlio);
}

// Rounded before the cast, which alone would cut the fraction off: 99.7 kg gives 100, not 99.
qint32 kgPostura(double quantita)
{
    return static_cast<qint32>(Formato::arrotonda(quantita, 0));
}

Stampa::TotaliIVA totali(double quantita, double prezzo, double iva)
{
    return Stampa::CalcolaTotaliIVA({{quantita, prezzo, iva}}, false);
}

bool controllaPostura(db::Database &db, qint64 idPostura, int categoria, Messaggi &messaggi)
{
    Molitura::Dati d;
    d.tipoOlio = categoria;
    return Molitura::ControllaTipoOlioPostura(db, idPostura, d, messaggi);
}

QString messaggioImmediato(double cDeposito)
{
    return QStringLiteral("Nell'acquisto alla molitura il frantoio acquista tutto l'olio del lotto "
                          "(%1 kg): l'olio non acquistato resterebbe in C/Deposito senza postura. "
                          "Per acquistarne una parte, confermare la molitura in C/Deposito e "
                          "acquistare l'olio dal banco lotti.")
        .arg(Formato::testoNumero(cDeposito));
}

// Returns the first objection, price before VAT rate, or an empty text. An unreadable rate counts
// as 0 here, so Controllo tests that the rate can be read before it calls this.
QString controllaLimiti(const Acquisto &a)
{
    if (QString m = ControlliAcquisto::controllaPrezzo(valore(a.prezzo), regole()); !m.isEmpty())
        return m;
    return ControlliAcquisto::controllaAliquota(Formato::leggiNumero(a.iva).value_or(0), regole());
}

// An empty text means no objection; otherwise the first failed check answers. The order matters:
// the lot must exist before its custody oil and producer can be used, and the quantity must be
// readable before it is compared.
QString Controllo(db::Database &db, const Acquisto &a)
{
    if (a.tipo != Ricevuta && a.tipo != Autofattura && a.tipo != Fattura)
        return QStringLiteral("Scegliere il tipo di documento.");
    const auto lotto = leggiLotto(db, a.nMovimento);
    if (!lotto)
        return QStringLiteral("Il lotto non è più in archivio.");
    if (QString m = ControlliAcquisto::controllaQuantita(valore(a.quantita), regole());
        !m.isEmpty())
        return m;
    const auto q = quantitaAcquisto(a.quantita, lotto->cDeposito);
    if (!q)
        return MessaggioQuantita;
    // Both sides are rounded to two decimals, so binary residue does not decide: custody stored as
    // 99.9999999 and a purchase of 100 compare as equal here, while 100.01 against 100 is refused.
    if (Formato::arrotonda(*q, 2) > Formato::arrotonda(lotto->cDeposito, 2))
        return MessaggioSopraDeposito;
    if (a.immediato && Formato::arrotonda(*q, 2) != Formato::arrotonda(lotto->cDeposito, 2))
        return messaggioImmediato(lotto->cDeposito);
    if (!a.tipoOlio)
        return QStringLiteral("Scegliere il tipo di olio.");
    if (db.scalar(QStringLiteral("SELECT count(*) FROM Produttori WHERE Codice = ?"),
                  {lotto->produttore})
            .toInt() == 0)
        return QStringLiteral("Il produttore del lotto non è in anagrafica: inserirlo prima "
                              "dell'acquisto.");
    if (!ControlliAcquisto::numeroDocumento(a.numero))
        return QStringLiteral("Il numero del documento deve essere un numero intero maggiore "
                              "di 0, solo cifre.");
    if (!FUNZIONI::DataValida(a.data))
        return QStringLiteral("Data del documento non valida.");
    // A receipt carries no price or VAT, so it passes without these checks.
    if (a.tipo != Ricevuta) {
        if (!(valore(a.prezzo) > 0))
            return QStringLiteral("Specificare un prezzo per Kg maggiore di 0.");
        if (!Formato::leggiNumero(a.iva))
            return QStringLiteral("Aliquota IVA non valida.");
        return controllaLimiti(a);
    }
    return {};
}

// Works in two phases: first the checks and the questions that may stop the purchase, then one
// transaction for the writes. A result with ok false and an empty message means that the matter
// was already put to the user through messaggi. When the numbering stops the save, prossimo
// carries the number it gave back.
Esito salva(db::Database &db, const Acquisto &a, qint64 idPostura,
            const ContestoParametri &parametri, Messaggi &messaggi)
{
    Esito e;
    // Returns a copy of e, so a field such as prossimo has to be set before the call. Used inside
    // the transaction, it leaves before the commit.
    const auto rifiuta = [&e](const QString &m, Messaggi::Icona i = Messaggi::Icona::Informazione) {
        e.ok = false;
        e.messaggio = m;
        e.icona = i;
        return e;
    };
    const QString errore = Controllo(db, a);
    if (!errore.isEmpty())
        return rifiuta(errore);
    // The optional has a value here because Controllo refuses a number that cannot be read.
    const qint32 numeroScelto = *ControlliAcquisto::numeroDocumento(a.numero);
    const QDate data = Formato::leggiData(a.data);
    const double prezzo = a.tipo == Ricevuta ? 0 : valore(a.prezzo);
    const double iva = a.tipo == Ricevuta ? 0 : Formato::leggiNumero(a.iva).value_or(0);
    const qint64 produttore = leggiLotto(db, a.nMovimento)->produttore;

    if (a.tipo == Fattura) {
        // The producer's own invoice number already stored for him in its numbering year.
        if (!ControlliAcquisto::confermaNumeroLibero(
                db,
                QStringLiteral("SELECT DATADOC FROM DocAcquisto WHERE TIPODOC = ? AND NDOC = ? "
                               "AND IDPRODUTTORE = ?"),
                {Fattura, numeroScelto, produttore}, numeroScelto, data, QStringLiteral("soggetto"),
                messaggi))
            return rifiuta({});
    }
    if (!Campagna::confermaDataDocumento(data, parametri, messaggi))
        return rifiuta({});
    if (const auto inizio =
            numerazione.confermaNumero(db, a.tipo, data, numeroScelto, a.proposto, messaggi);
        !inizio.prosegui) {
        e.prossimo = inizio.prossimo;
        return rifiuta({});
    }

    // Opened after the last question, so that it does not stay open while a dialog waits for an
    // answer. During that wait the lot may have changed or gone, hence the second reading of it
    // and the repeated checks.
    db::Transaction tx(db);
    const auto lotto = leggiLotto(db, a.nMovimento);
    if (!lotto)
        return rifiuta(QStringLiteral("Il lotto non è più in archivio."),
                       Messaggi::Icona::Esclamazione);
    // The quantity rounded once, against the custody as it stands now: the document, the lot's
    // accounts and its oil-out row all keep this figure.
    const auto q = quantitaAcquisto(a.quantita, lotto->cDeposito);
    if (!q)
        return rifiuta(MessaggioQuantita, Messaggi::Icona::Esclamazione);
    const double olio = *q;
    if (Formato::arrotonda(olio, 2) > Formato::arrotonda(lotto->cDeposito, 2))
        return rifiuta(MessaggioSopraDeposito, Messaggi::Icona::Esclamazione);
    if (a.immediato && Formato::arrotonda(olio, 2) != Formato::arrotonda(lotto->cDeposito, 2))
        return rifiuta(messaggioImmediato(lotto->cDeposito), Messaggi::Icona::Esclamazione);
    // The custody oil bought changes account where it lies: no paper move between tanks.
    if (const auto propria = posturaLotto(db, a.nMovimento); propria && *propria != idPostura)
        return rifiuta(messaggioAltraPostura(*propria), Messaggi::Icona::Esclamazione);

    const QString ora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString tabella =
        a.tipo == Ricevuta ? QStringLiteral("RicevuteAcquistoOlio") : QStringLiteral("DocAcquisto");
    // Taken inside the transaction, from the table the document goes to. IDs are taken per table,
    // so a receipt and an invoice can share one, and an ID needs its document type beside it.
    const qint64 id = DatabaseUtil::GetNuovoID(tx, tabella, QStringLiteral("ID"));
    // The writer gets its number as an argument because memorizza settles it; the code after the
    // save therefore uses reg.numero and not numeroScelto. The ID, the time and the quantity are
    // fixed beforehand.
    const auto scrivi = [&](qint32 n) {
        if (a.tipo == Ricevuta) {
            db.execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, Ora, "
                                      "IDPRODUTTORE, TIPOOLIO, QUANTITA, ACIDITA, IDPostura, "
                                      "IDMovimento, Fatturata) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                       {id, n, data, ora, produttore, a.tipoOlioNome, olio,
                        a.acidita.trimmed().isEmpty() ? QVariant() : QVariant(valore(a.acidita)),
                        idPostura, a.nMovimento});
        } else {
            const auto t = totali(olio, prezzo, iva);
            db.execute(QStringLiteral("INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, Ora, "
                                      "IDPRODUTTORE, TIPOOLIO, QUANTITA, PREZZOU, IVA, "
                                      "TotImponibile, TotIVA, TotDoc, IDMovimento, IDPostura, "
                                      "Flag_Export, IMMEDIATA) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                       {id, a.tipo, n, data, ora, produttore, a.tipoOlioNome, olio, prezzo, iva,
                        t.totImponibile, t.totIva, t.totDocumento, a.nMovimento, idPostura,
                        a.immediato});
        }
    };
    const auto reg = numerazione.memorizza(db, a.tipo, data, numeroScelto, a.proposto, scrivi);
    if (!reg.memorizzato()) {
        e.prossimo = reg.prossimo;
        return rifiuta(reg.messaggio(), Messaggi::Icona::Esclamazione);
    }
    const qint32 numero = reg.numero;
    // Text can come with a successful save as well, so a caller has to look at messaggio even when
    // ok is true.
    e.messaggio = reg.messaggio();

    // The lot: custody to the mill's account, the purchase added to what was bought before.
    // What it held is kept, for a take-back of the document (a print that failed).
    e.lotto = ControlliAcquisto::leggiPrima(
        db, QStringLiteral("Movimenti"), QStringLiteral("NMovimento"), a.nMovimento,
        {QStringLiteral("NDocAcquisto"), QStringLiteral("NRicevutaAcquistoOlio"),
         QStringLiteral("DataAcquistoOlio"), QStringLiteral("acquisto olio"),
         QStringLiteral("OlioAcquistato"), QStringLiteral("OraAcquistoOlio"),
         QStringLiteral("CPROPRIO"), QStringLiteral("CDEPOSITO"), QStringLiteral("Stato")});
    // The oil moves between accounts and their sum stays the same: 120.5 in custody and 30 in the
    // mill's account, with a purchase of 100, become 20.5 and 130, and OlioAcquistato grows from 0
    // to 100. Rounding to two decimals also lets the later test deposito == 0 work, because a
    // leftover such as 0.00000001 becomes 0.
    const double deposito = Formato::arrotonda(lotto->cDeposito - olio, 2);
    const double proprio = Formato::arrotonda(lotto->cProprio + olio, 2);
    const double acquistato = Formato::arrotonda(lotto->olioAcquistato + olio, 2);
    // An invoice has the producer's own number, not one of the mill's, so the lot and the oil-out
    // row get 0 and the document is found through its ID.
    const qint32 numeroLotto = a.tipo == Fattura ? 0 : numero;
    // The values fill the placeholders in order, so a moved column needs its value moved as well.
    // NRicevutaAcquistoOlio changes for a receipt and keeps its old value for the other types.
    // Stato becomes SCARICATO when the custody oil is used up, and stays as it was after a partial
    // purchase.
    db.execute(
        QStringLiteral("UPDATE Movimenti SET NDocAcquisto = ?, "
                       "NRicevutaAcquistoOlio = CASE WHEN ? THEN ? ELSE NRicevutaAcquistoOlio END, "
                       "DataAcquistoOlio = ?, \"acquisto olio\" = 'FRANTOIO', OlioAcquistato = ?, "
                       "OraAcquistoOlio = ?, CPROPRIO = ?, CDEPOSITO = ?, "
                       "Stato = CASE WHEN ? THEN 'SCARICATO' ELSE Stato END "
                       "WHERE NMovimento = ?"),
        {numeroLotto, a.tipo == Ricevuta, QString::number(numero), data, acquistato, ora, proprio,
         deposito, deposito == 0, a.nMovimento});
    // The oil-out row, with its document's kind and own ID.
    db.execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Ora, Olio, "
                              "Olive, NDDT, DocumentoID, QualitaOliveID, RITIROIMMEDIATO, "
                              "TipoDocumento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {a.nMovimento, data, ora, olio, static_cast<qint64>(lotto->kgOlive), numeroLotto, id,
                lotto->qualitaOliveID, a.immediato, a.tipo});
    // Comes after the writes and before the commit, so the values it reads belong to this
    // transaction.
    ControlliAcquisto::leggiDopo(db, e.lotto);
    tx.commit();
    e.ok = true;
    e.numero = numero;
    e.id = id;
    e.tipo = a.tipo;
    e.data = data;
    return e;
}

std::optional<Produttore> leggiProduttore(db::Database &db, qint64 codice)
{
    auto st = db.query(QStringLiteral("SELECT Codice, Cognome, Nome, Indirizzo, Cap, Citta, CF, "
                                      "PIVA, Autofattura, DataNascita FROM Produttori "
                                      "WHERE Codice = ?"),
                       {codice});
    if (!st.next())
        return std::nullopt;
    Produttore p;
    p.codice = st.value(0).toLongLong();
    p.cognome = testoOlio(st.value(1));
    p.nome = testoOlio(st.value(2));
    p.indirizzo = testoOlio(st.value(3));
    p.cap = testoOlio(st.value(4));
    p.citta = testoOlio(st.value(5));
    p.cf = testoOlio(st.value(6));
    p.piva = testoOlio(st.value(7));
    p.autofattura = testoOlio(st.value(8));
    p.dataNascita = ControlliAcquisto::giorno(st.value(9));
    return p;
}

// Both statements return ten columns in the same order, with NULL where a table has no such value,
// so one block reads either: receipts lack price and VAT, the other documents lack acidity. tipo
// chooses the table, while the type in the result comes from the row. If an ID occurs twice, the
// row with the lowest rowid is taken.
std::optional<Documento> leggiDocumento(db::Database &db, const QString &tipo, qint64 id)
{
    const bool ricevuta = tipo == Ricevuta;
    auto st = db.query(ricevuta ? QStringLiteral("SELECT ID, 'RICEVUTA', NRicevuta, Data, "
                                                 "IDPRODUTTORE, TIPOOLIO, QUANTITA, ACIDITA, NULL, "
                                                 "NULL FROM RicevuteAcquistoOlio WHERE ID = ? "
                                                 "ORDER BY rowid LIMIT 1")
                                : QStringLiteral("SELECT ID, TIPODOC, NDOC, DATADOC, IDPRODUTTORE, "
                                                 "TIPOOLIO, QUANTITA, NULL, PREZZOU, IVA FROM "
                                                 "DocAcquisto WHERE ID = ? ORDER BY rowid LIMIT 1"),
                       {id});
    if (!st.next())
        return std::nullopt;
    Documento d;
    d.id = st.value(0).toLongLong();
    d.tipo = testoOlio(st.value(1));
    d.numero = static_cast<qint32>(st.value(2).toLongLong());
    d.data = ControlliAcquisto::giorno(st.value(3));
    d.produttore = st.value(4).toLongLong();
    d.tipoOlio = testoOlio(st.value(5));
    d.quantita = FUNZIONI::ValoreNumerico(st.value(6));
    d.acidita = st.value(7);
    d.prezzo = st.value(8);
    d.iva = st.value(9);
    return d;
}

// For a receipt and an Autofattura the mill is the sender and the producer the recipient; for an
// invoice the two change places. The single line of goods goes into index 1 of the arrays.
DocumentoStampa documentoStampa(const Documento &d, const Produttore &p, const Frantoio &m,
                                const QString &provincia)
{
    DocumentoStampa doc;
    const QString codiceNome =
        QString::number(p.codice) + QLatin1Char(' ') + p.ragioneSociale().trimmed();
    const QString riga3 = p.cap + QStringLiteral(" - ") + p.citta + QLatin1Char(' ') + provincia;
    const bool senzaPiva = p.piva.trimmed().isEmpty() || p.piva.trimmed() == QLatin1String("0");
    doc.NDOC = QString::number(d.numero);
    doc.DataDoc = Formato::data(d.data);
    doc.Quantita[1] = Formato::testoNumero(d.quantita);
    doc.DESCRIZIONE[1] = d.tipoOlio;
    // The receipt gets acidity in place of price and rate, so it returns before those are set.
    if (d.tipo == Ricevuta) {
        doc.Mittente_Riga1 = m.ragioneSociale + QStringLiteral(" - P.IVA ") + m.piva;
        doc.Destinatario_Riga1 =
            codiceNome + QStringLiteral("     ") + Formato::data(p.dataNascita);
        doc.Destinatario_Riga2 = p.indirizzo;
        doc.Destinatario_Riga3 = riga3;
        doc.Destinatario_Riga4 = p.cf;
        doc.Destinatario_Riga5 = p.piva;
        doc.Gradi_Acidita = ControlliAcquisto::testoStampa(d.acidita);
        return doc;
    }
    doc.PrezzoU[1] = ControlliAcquisto::testoStampa(d.prezzo);
    doc.Aliquota[1] = ControlliAcquisto::testoStampa(d.iva);
    if (d.tipo == Autofattura) {
        doc.impostaMittente(Stampa::MittenteFrantoio(m));
        doc.Destinatario_Riga1 = codiceNome;
        doc.Destinatario_Riga2 = p.indirizzo;
        doc.Destinatario_Riga3 = riga3;
        // The fiscal code after "Codice Fiscale: "; the VAT number only when he has none.
        doc.Destinatario_Riga4 = p.cf.trimmed().isEmpty() ? p.piva : p.cf;
        doc.Destinatario_Riga5 = p.piva;
        return doc;
    }
    doc.Mittente_Riga1 = codiceNome;
    doc.Mittente_Riga2 = p.indirizzo;
    doc.Mittente_Riga3 = riga3;
    // A blank VAT number prints as "0" in the fourth line, and the fifth then falls back to the
    // fiscal code. With a real number, both lines carry it.
    doc.Mittente_Riga4 = p.piva.trimmed().isEmpty() ? QStringLiteral("0") : p.piva;
    doc.Mittente_Riga5 = senzaPiva ? p.cf : p.piva;
    doc.impostaDestinatario(Stampa::RigheFrantoio(m, true));
    return doc;
}

// Returns false without printing when the document is not found; otherwise the result is that of
// the print call. A stored type other than Ricevuta and Autofattura goes out on the invoice form.
// A producer missing from the archive does not stop the print: an empty one takes his place.
bool stampa(db::Database &db, const QString &tipo, qint64 id, const QString &provincia)
{
    const auto d = leggiDocumento(db, tipo, id);
    if (!d)
        return false;
    DocumentoStampa doc =
        documentoStampa(*d, leggiProduttore(db, d->produttore).value_or(Produttore{}),
                        InfoFrantoio::leggi(db), provincia);
    if (d->tipo == Ricevuta)
        return Stampa::StampaRicevutaAcquistoOlio(doc, false,
                                                  Stampa::ImpostaStampa(CodiceStampaRicevuta));
    if (d->tipo == Autofattura)
        return Stampa::StampaAutofattura(doc, false, false, true, false,
                                         Stampa::ImpostaStampa(CodiceStampaAutofattura));
    return Stampa::StampaFattura(doc, false, true, false,
                                 Stampa::ImpostaStampa(CodiceStampaFattura));
}

} // namespace AcquistoOlio
