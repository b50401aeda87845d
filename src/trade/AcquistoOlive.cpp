/*
 * Records the purchase of one intake lot's olives, with or without a document, and turns stored
 * documents back into print records. Controllo judges the window's raw text and salva the parsed
 * figures; both end in controllaValori, so they share the same limits. salva settles the number
 * with the user first, then opens a transaction that reads the lot again, inserts the document and
 * marks the lot and its first weighing. The rowid it returns in idDocumento, together with the
 * kind, is what stampa takes to read the row and its supplier and build the page. The functions
 * keep no changing state between calls: what links them is the database.
 */
#include "trade/AcquistoOlive.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "printing/StampaRicevuteAcquisto.h"
#include "trade/ControlliAcquisto.h"

namespace AcquistoOlive {

namespace {

QString testo(const QVariant &v)
{
    return FUNZIONI::TestoNonNullo(v);
}

// The figures of an olive purchase: kilograms within the cap, a price of 0 allowed.
const ControlliAcquisto::Regole &regole()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for every caller.
    static const ControlliAcquisto::Regole r{
        .quantitaNonValida =
            QStringLiteral("Quantita Olive acquistate non valida: deve essere maggiore di 0."),
        .soggetto = QStringLiteral("Un acquisto"),
        .merce = QStringLiteral("olive"),
        .casellaQuantita = QStringLiteral("Quantità"),
        .prezzoNegativo =
            QStringLiteral("Prezzo Unitario Olive non valido: non può essere negativo."),
        .casellaPrezzo = QStringLiteral("Prezzo al Kg")};
    return r;
}

// Reads a quantity or price cell that may hold a number or text. Null gives no value, which totali
// keeps apart from a stored 0.
std::optional<double> numeroRiga(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    // Cells already numeric are converted directly; only the others go through the text parser, so
    // a stored number never depends on how numbers are written as text.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
        v.typeId() == QMetaType::Int)
        return v.toDouble();
    return Formato::leggiNumero(v.toString());
}

} // namespace

QString Fornitore::provinciaProposta() const
{
    // value(0) on an empty list gives an empty string, so a default-built Fornitore falls back to
    // prov as well. The trimmed copy serves only the test: a cell of blanks counts as missing,
    // while a filled one is returned exactly as stored.
    const QString p = provinceProduzione.value(0).trimmed();
    return p.isEmpty() ? prov : provinceProduzione.value(0);
}

StatementiRicerca ricercaTerreni()
{
    // The three endings begin with a blank and continue the WHERE of select, so the supplier's
    // code is bound first and the typed text second. tutti has no "?" of its own and takes the
    // supplier's code alone.
    StatementiRicerca s;
    s.select = QStringLiteral("SELECT Comune, Prov, Localita, Foglio, Particella, Alias, ID FROM "
                              "Catasto WHERE TipoProprietario = 2 AND IDProprietario = ?");
    // An alias may be made of digits: what is typed is looked for as its beginning all the same.
    s.perNumero = QStringLiteral(" AND Alias LIKE CAST(? AS TEXT) || '%' ORDER BY Alias, Comune");
    // Unlike perNumero, no '%' is added here: the bound text must bring its own to match as a
    // beginning. A typed % or _ counts as a plain character only when a backslash precedes it in
    // that text.
    s.perTesto = QStringLiteral(" AND Alias LIKE ? ESCAPE '\\' ORDER BY Alias, Comune");
    s.tutti = QStringLiteral(" ORDER BY Alias, Comune");
    return s;
}

QString descrizioneTerreno(const QVariant &comune, const QVariant &localita)
{
    // The separator is added whatever the parts hold, so an empty localita leaves "Bitonto - ".
    return FUNZIONI::TestoNonNullo(comune) + QStringLiteral(" - ") +
           FUNZIONI::TestoNonNullo(localita);
}

const QString &colonneFornitore()
{
    // fornitoreLetto picks these columns by position. A column added or moved here needs the same
    // change there, or the fields after it are filled from the wrong cells.
    static const QString colonne =
        QStringLiteral("Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, CF, PIVA, Autofattura, "
                       "ProvProduzione, ProvProduzione1, ProvProduzione2, ProvProduzione3, "
                       "ProvProduzione4");
    return colonne;
}

Fornitore fornitoreLetto(const db::Statement &st)
{
    Fornitore f;
    f.codice = st.value(0).toLongLong();
    f.cognome = testo(st.value(1));
    f.nome = testo(st.value(2));
    f.indirizzo = testo(st.value(3));
    f.cap = testo(st.value(4));
    f.citta = testo(st.value(5));
    f.prov = testo(st.value(6));
    f.cf = testo(st.value(7));
    f.piva = testo(st.value(8));
    f.autofattura = testo(st.value(9));
    // Positions 10 to 14 are the five production provinces. Empty ones are added too, so the list
    // has five entries and entry 0 is still ProvProduzione, as provinciaProposta expects.
    for (int i = 10; i < 15; ++i)
        f.provinceProduzione << testo(st.value(i));
    return f;
}

std::optional<Fornitore> leggiFornitore(db::Database &db, qint64 codice)
{
    auto st = db.query(
        QStringLiteral("SELECT %1 FROM Fornitori WHERE Codice = ?").arg(colonneFornitore()),
        {codice});
    if (!st.next())
        return std::nullopt;
    return fornitoreLetto(st);
}

QString tipoPerScelta(const Fornitore &fornitore, bool doppioClic)
{
    // The supplier's own flag comes before the way it was chosen: a double click on a
    // self-invoicing supplier still gives a self-invoice.
    if (fornitore.emetteAutofattura())
        return Autofattura;
    return doppioClic ? Fattura : Ricevuta;
}

std::optional<qint64> codiceFornitore(const QString &casella)
{
    // Trimming first keeps a leading blank from producing an empty first field. The whole first
    // word must be a number: "12 Rossi Mario" gives 12, while "12a Rossi" and an empty box give no
    // code.
    const QString primo = FUNZIONI::EstraiCampo(casella.trimmed(), 1, QLatin1Char(' '));
    bool ok = false;
    const qint64 n = primo.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString Controllo(const Campi &c, const ContestoParametri &parametri)
{
    if (!codiceFornitore(c.fornitore))
        return QStringLiteral("Selezionare il venditore delle olive");
    if (c.tipo.trimmed().isEmpty())
        return QStringLiteral("Tipo di documento da emettere : FATTURA o AUTOFATTURA?");
    // The order matters: the campaign test runs only on text that has already passed as a date.
    if (!FUNZIONI::DataValida(c.data) || !FUNZIONI::DataInCampagna(c.data, parametri))
        return QStringLiteral("Data Documento non valida");
    const auto kg = Formato::leggiNumero(c.kg);
    if (!kg)
        return QStringLiteral("Quantita Olive acquistate non valida");
    // Price and rate must read as numbers even for a receipt, although controllaValori then looks
    // only at its kilograms.
    const auto prezzo = Formato::leggiNumero(c.prezzo);
    if (!prezzo)
        return QStringLiteral("Prezzo Unitario Olive non valido");
    const auto iva = Formato::leggiNumero(c.iva);
    if (!iva)
        return QStringLiteral("Aliquota non valida");
    return controllaValori(c.tipo.trimmed(), *kg, *prezzo, *iva);
}

QString controllaValori(const QString &tipo, double kg, double prezzo, double iva)
{
    // A receipt carries no price.
    if (tipo == Ricevuta)
        return ControlliAcquisto::controllaQuantita(kg, regole());
    return ControlliAcquisto::controllaValori(kg, prezzo, iva, regole());
}

Stampa::TotaliIVA totali(double kg, double prezzo, double iva)
{
    return Stampa::CalcolaTotaliIVA({{kg, prezzo, iva}}, false);
}

Esito salva(db::Database &db, const Acquisto &a, const ContestoParametri &parametri,
            Messaggi &messaggi)
{
    Esito e;
    // Works on the outer e, so a prossimo set just before the call goes out with the refusal. An
    // empty message is used where the user has already answered a question and there is nothing
    // more to tell.
    const auto rifiuta = [&e](const QString &m, Messaggi::Icona i = Messaggi::Icona::Informazione) {
        e.ok = false;
        e.messaggio = m;
        e.icona = i;
        return e;
    };
    const auto fornitore = leggiFornitore(db, a.fornitore);
    if (!fornitore)
        return rifiuta(MessaggioFornitoreAssente, Messaggi::Icona::Esclamazione);
    // Controllo only asks that some kind be given; here it must equal one of the three names
    // exactly, without trimming. Further down, whatever is not a receipt is written to
    // DocAcquistoOlive, so an unknown kind has to stop here.
    if (a.documento && a.tipo != Ricevuta && a.tipo != Fattura && a.tipo != Autofattura)
        return rifiuta(QStringLiteral("Tipo di documento da emettere : FATTURA o AUTOFATTURA?"));
    // Before a number is taken: a document of no olives or of a negative amount is never issued.
    if (a.documento) {
        const QString valori = controllaValori(a.tipo, a.kg, a.prezzo, a.iva);
        if (!valori.isEmpty())
            return rifiuta(valori);
    }

    qint32 numero = 0;
    if (a.documento) {
        if (a.tipo == Fattura) {
            // The number was given by the supplier, so a duplicate is looked for among that
            // supplier's invoices only: two suppliers may both have an invoice 15.
            const auto n = ControlliAcquisto::numeroDocumento(a.numero);
            if (!n)
                return rifiuta(QStringLiteral("Il numero della fattura del fornitore deve essere "
                                              "un numero intero maggiore di 0, solo cifre."));
            numero = *n;
            // The same supplier's invoice number already stored in its numbering year.
            if (!ControlliAcquisto::confermaNumeroLibero(
                    db,
                    QStringLiteral("SELECT DATADOC FROM DocAcquistoOlive WHERE TipoDoc = ? AND "
                                   "NDoc = ? AND IDPRODUTTORE = ?"),
                    {Fattura, numero, a.fornitore}, numero, a.data, QStringLiteral("fornitore"),
                    messaggi))
                return rifiuta({});
        } else {
            // Only the form of the number is checked here. Whether it is free and follows its
            // series is left to numerazione, which also receives the number proposed.
            const auto n = ControlliAcquisto::numeroDocumento(a.numero);
            if (!n)
                return rifiuta(QStringLiteral("Il numero del documento deve essere un numero "
                                              "intero maggiore di 0, solo cifre."));
            numero = *n;
        }
        if (!Campagna::confermaDataDocumento(a.data, parametri, messaggi))
            return rifiuta({});
        // This is the last question before the transaction, so the user is never waited for while
        // it is open. The answer does not reserve the number: memorizza settles it again below.
        if (const auto inizio =
                numerazione.confermaNumero(db, a.tipo, a.data, numero, a.proposto, messaggi);
            !inizio.prosegui) {
            e.prossimo = inizio.prossimo;
            return rifiuta({});
        }
    }

    // From here the lot is read, checked and written in the same transaction. A refusal below
    // returns before the commit, which leaves the document, its number and the lot's marks
    // unstored together.
    db::Transaction tx(db);
    QString stato;
    bool acquistate = false;
    int tipoOlive = 0;
    bool tipoVuoto = true;
    {
        // The inner block ends the life of this read statement before the writes begin.
        auto st = db.query(QStringLiteral("SELECT Stato, OliveAcquistate, TipoOlive FROM "
                                          "Movimenti WHERE NMovimento = ?"),
                           {a.nMovimento});
        if (!st.next())
            return rifiuta(QStringLiteral("Il lotto non è più in archivio."),
                           Messaggi::Icona::Esclamazione);
        stato = testo(st.value(0)).trimmed().toUpper();
        acquistate = st.value(1).toBool();
        // toInt turns a null or empty cell into 0, which is also the value for type A. This flag
        // keeps the two cases apart.
        tipoVuoto = st.value(2).isNull() || st.value(2).toString().isEmpty();
        tipoOlive = st.value(2).toInt();
    }
    if (stato != QLatin1String("CARICATO"))
        return rifiuta(MessaggioMolito, Messaggi::Icona::Esclamazione);
    if (acquistate)
        return rifiuta(MessaggioAcquistate, Messaggi::Icona::Esclamazione);
    // min() over no rows still returns one row holding null, so a lot without weighings shows up
    // as a null value. The lowest rowid stands for the first weighing.
    const QVariant pesata =
        db.scalar(QStringLiteral("SELECT min(rowid) FROM Movimenti_Carico WHERE NMovimento = ?"),
                  {a.nMovimento});
    if (pesata.isNull())
        return rifiuta(MessaggioSenzaPesata, Messaggi::Icona::Critico);

    // A stored 0 is type A; a stored 1 gives B, and so does an empty cell, whose tipoOlive is 0
    // but whose tipoVuoto is true.
    const bool tipoA = !tipoVuoto && tipoOlive == 0;
    if (a.documento) {
        const auto t = totali(a.kg, a.prezzo, a.iva);
        // Only a receipt stores this text, which names the olive type from the parameters; the
        // other kinds store the fixed DescrizioneDocumento.
        const QString descrizione = QStringLiteral("OLIVE ") +
                                    testo(parametri.valore(tipoA ? QStringLiteral("TipoOliveA")
                                                                 : QStringLiteral("TipoOliveB")));
        // Handed to memorizza, which calls it with the number it has settled on. The insert must
        // use n and not the outer numero, because the two can differ. A receipt stores kilograms
        // without amounts and starts as not invoiced; the other kinds store price, rate and the
        // totals worked out above.
        const auto scrivi = [&](qint32 n) {
            if (a.tipo == Ricevuta)
                db.execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlive (NRicevuta, Data, "
                                          "CodFornitore, Quantita, TipoOlive, Descrizione, "
                                          "Fatturata) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                           {n, a.data, a.fornitore, a.kg, tipoA ? 0 : 1, descrizione});
            else
                db.execute(QStringLiteral(
                               "INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, "
                               "IDPRODUTTORE, DESCRIZIONE, QUANTITA, PREZZOU, IVA, TotImponibile, "
                               "TotIVA, TotDoc, Note, NMovimento, FLAG_EXPORT) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, 0)"),
                           {a.tipo, n, a.data, a.fornitore, DescrizioneDocumento, a.kg, a.prezzo,
                            Formato::testoNumero(a.iva), t.totImponibile, t.totIva, t.totDocumento,
                            a.nMovimento});
            // Read straight after the insert, before another insert on this connection can replace
            // the value.
            e.idDocumento = db.lastInsertRowId();
        };
        // Number and document are stored in one step. When that fails, the series' next number
        // goes back to the caller for the number's box, and the return leaves the transaction
        // uncommitted.
        const auto reg = numerazione.memorizza(db, a.tipo, a.data, numero, a.proposto, scrivi);
        if (!reg.memorizzato()) {
            e.prossimo = reg.prossimo;
            return rifiuta(reg.messaggio(), Messaggi::Icona::Esclamazione);
        }
        // From here on the registered number counts, not the typed one: the lot, the weighing and
        // the result all take it. The message may carry a notice even though the purchase
        // succeeds.
        numero = reg.numero;
        e.messaggio = reg.messaggio();
    }

    // The lot and its first weighing record the purchase; the document's kind, number and
    // date only when a document was stored.
    const QVariant tipoDoc = a.documento ? QVariant(a.tipo) : QVariant();
    // Without a document these stay null, so the updates below clear whatever kind, number and
    // date the lot and the weighing held.
    const QVariant numeroDoc = a.documento ? QVariant(numero) : QVariant();
    const QVariant dataDoc = a.documento ? QVariant(a.data) : QVariant();
    // What the lot and its weighing held, for a take-back of the document (a print that
    // failed).
    const QStringList acquisto{
        QStringLiteral("OliveAcquistate"), QStringLiteral("OliveAcquistate_TipoDoc"),
        QStringLiteral("OliveAcquistate_NumeroDoc"), QStringLiteral("OliveAcquistate_DataDoc"),
        QStringLiteral("OliveAcquistate_CodiceFornitore")};
    // Must run before the two updates, and leggiDopo after them, or the before and after values
    // would be the same. The columns listed are exactly those the updates set; a column added to
    // an UPDATE belongs here too, otherwise a take-back would not know its old value.
    e.lotto = ControlliAcquisto::leggiPrima(
        db, QStringLiteral("Movimenti"), QStringLiteral("NMovimento"), a.nMovimento,
        QStringList{QStringLiteral("NDocAcquistoOlive"), QStringLiteral("IDTerreno"),
                    QStringLiteral("Prov"), QStringLiteral("CodVenditoreOlive")} +
            acquisto);
    e.pesata = ControlliAcquisto::leggiPrima(db, QStringLiteral("Movimenti_Carico"),
                                             QStringLiteral("rowid"), pesata, acquisto);
    // Document number and supplier are written twice: as text in NDocAcquistoOlive and
    // CodVenditoreOlive, as numbers in the OliveAcquistate columns. venduto searches the text
    // form, so the two have to change together.
    db.execute(QStringLiteral("UPDATE Movimenti SET NDocAcquistoOlive = ?, IDTerreno = ?, "
                              "Prov = ?, CodVenditoreOlive = ?, OliveAcquistate = 1, "
                              "OliveAcquistate_TipoDoc = ?, OliveAcquistate_NumeroDoc = ?, "
                              "OliveAcquistate_DataDoc = ?, OliveAcquistate_CodiceFornitore = ? "
                              "WHERE NMovimento = ?"),
               {a.documento ? QVariant(QString::number(numero)) : QVariant(), a.terreno,
                a.provincia, QString::number(a.fornitore), tipoDoc, numeroDoc, dataDoc, a.fornitore,
                a.nMovimento});
    // Found by rowid, so the lot's further weighings are left as they are.
    db.execute(QStringLiteral("UPDATE Movimenti_Carico SET OliveAcquistate = 1, "
                              "OliveAcquistate_TipoDoc = ?, OliveAcquistate_NumeroDoc = ?, "
                              "OliveAcquistate_DataDoc = ?, OliveAcquistate_CodiceFornitore = ? "
                              "WHERE rowid = ?"),
               {tipoDoc, numeroDoc, dataDoc, a.fornitore, pesata});
    ControlliAcquisto::leggiDopo(db, e.lotto);
    ControlliAcquisto::leggiDopo(db, e.pesata);
    tx.commit();
    // ok turns true only after the commit, so a caller that sees it can rely on the rows being
    // stored.
    e.ok = true;
    e.numero = numero;
    e.tipo = a.documento ? a.tipo : QString();
    e.data = a.data;
    e.fornitore = a.fornitore;
    e.nMovimento = a.nMovimento;
    return e;
}

QString serieDocumento(const ContestoParametri &parametri)
{
    const QString s = testo(parametri.valore(QStringLiteral("Serie_AUTOACQUISTOOLIVE"))).trimmed();
    if (s.isEmpty())
        return {};
    // Only a value that reads as zero is dropped; anything else is printed as written. "0" gives
    // nothing, "2" gives "/2", and "A", which is not a number, gives "/A".
    const auto n = Formato::leggiNumero(s);
    if (n && *n == 0)
        return {};
    return QStringLiteral("/") + s;
}

std::optional<Documento> leggiDocumento(db::Database &db, qint64 id)
{
    auto st = db.query(QStringLiteral("SELECT rowid, TipoDoc, NDoc, DATADOC, IDPRODUTTORE, "
                                      "DESCRIZIONE, QUANTITA, PREZZOU, IVA, DESCRIZIONE2, "
                                      "QUANTITA2, PREZZOU2, IVA2, DESCRIZIONE3, QUANTITA3, "
                                      "PREZZOU3, IVA3, TotImponibile, TotIVA, TotDoc, Note, "
                                      "NMovimento FROM DocAcquistoOlive WHERE rowid = ?"),
                       {id});
    if (!st.next())
        return std::nullopt;
    Documento d;
    d.id = st.value(0).toLongLong();
    d.tipo = testo(st.value(1));
    d.numero = static_cast<qint32>(st.value(2).toLongLong());
    d.data = ControlliAcquisto::giorno(st.value(3));
    d.fornitore = st.value(4).toLongLong();
    // Each row takes four consecutive columns starting at 5 + r * 4: row 0 reads 5 to 8, row 1
    // reads 9 to 12, row 2 reads 13 to 16. The totals therefore begin at 17, and a column added
    // before them shifts every position after it.
    for (int r = 0; r < 3; ++r) {
        d.righe[r].descrizione = testo(st.value(5 + r * 4));
        // Quantity and price stay as raw cells, so that totali can tell an empty one from 0 and
        // the print can format what was stored.
        d.righe[r].quantita = st.value(6 + r * 4);
        d.righe[r].prezzo = st.value(7 + r * 4);
        d.righe[r].iva = testo(st.value(8 + r * 4));
    }
    d.totImponibile = st.value(17);
    d.totIva = st.value(18);
    d.totDoc = st.value(19);
    d.note = testo(st.value(20));
    d.nMovimento = st.value(21).toLongLong();
    return d;
}

Stampa::TotaliIVA totali(const Documento &d)
{
    std::vector<Stampa::RigaIVA> righe;
    for (const auto &r : d.righe) {
        const auto q = numeroRiga(r.quantita);
        const auto p = numeroRiga(r.prezzo);
        Stampa::RigaIVA riga;
        // A row counts only when both figures can be read: 100 kg with an empty price enters as 0
        // at 0 and adds nothing to the totals.
        riga.quantita = q && p ? *q : 0;
        riga.prezzoU = q && p ? *p : 0;
        // An empty rate is not parsed, so the row keeps the default aliquota instead of a figure
        // made up for it.
        if (!r.iva.trimmed().isEmpty())
            riga.aliquota = Formato::leggiNumero(r.iva);
        righe.push_back(riga);
    }
    return Stampa::CalcolaTotaliIVA(righe, false);
}

// The kind decides who is the sender: on a supplier's invoice the supplier sends and the mill
// receives, on the other kinds it is the reverse. ristampa changes the details within each layout,
// not this direction.
DocumentoStampa documentoStampa(const Documento &d, const Fornitore &f, const Frantoio &m,
                                const QString &serie, bool ristampa)
{
    DocumentoStampa doc;
    // For supplier 12 the archives' print begins "12 Rossi Mario", the purchase's own print "Rossi
    // Mario".
    const QString fornitore1 = ristampa ? QString::number(f.codice) + QLatin1Char(' ') + f.cognome +
                                              QLatin1Char(' ') + f.nome
                                        : f.ragioneSociale();
    const QString fornitore3 = f.cap + QStringLiteral(" - ") + f.citta + QLatin1Char(' ') + f.prov;
    if (d.tipo == Fattura) {
        doc.Mittente_Riga1 = fornitore1;
        doc.Mittente_Riga2 = f.indirizzo;
        doc.Mittente_Riga3 = fornitore3;
        doc.Mittente_Riga4 = ristampa ? f.piva : f.cf;
        doc.Mittente_Riga5 = ristampa ? f.cf : f.piva;
        doc.impostaDestinatario(Stampa::RigheFrantoio(m, true));
        doc.SERIEDOC = ristampa ? serie : QString();
        // The && is evaluated before the choice, so the number is left out only when both
        // conditions hold; a first print would show "0".
        doc.NDOC = ristampa && d.numero == 0 ? QString() : QString::number(d.numero);
    } else {
        doc.impostaMittente(Stampa::MittenteFrantoio(m));
        doc.Destinatario_Riga1 = fornitore1;
        doc.Destinatario_Riga2 = f.indirizzo;
        doc.Destinatario_Riga3 = fornitore3;
        doc.Destinatario_Riga4 = f.cf;
        doc.Destinatario_Riga5 = f.piva;
        doc.SERIEDOC = serie;
        doc.NDOC = QString::number(d.numero);
    }
    doc.DataDoc = Formato::data(d.data);
    const int righe = ristampa ? 3 : 1;
    int riga = 1;
    for (int r = 0; r < righe; ++r) {
        const auto &rd = d.righe[r];
        const double q = FUNZIONI::ValoreNumerico(rd.quantita);
        // Rows 2 and 3 print only with a quantity; each keeps its own place.
        if (r > 0 && q == 0)
            continue;
        // The print record counts its rows from 1, righe from 0. Row 1 is filled even with a
        // quantity of 0, since the skip above starts from the second row.
        riga = r + 1;
        doc.Quantita[riga] = ControlliAcquisto::testoStampa(rd.quantita);
        doc.DESCRIZIONE[riga] = rd.descrizione;
        doc.PrezzoU[riga] = ControlliAcquisto::testoStampa(rd.prezzo);
        doc.Aliquota[riga] = rd.iva;
        if (ristampa)
            doc.UM[riga] = QStringLiteral("K.G.");
    }
    return doc;
}

std::optional<RicevutaLetta> leggiRicevuta(db::Database &db, qint64 id)
{
    auto st = db.query(QStringLiteral("SELECT rowid, NRicevuta, Data, CodFornitore, Quantita, "
                                      "TipoOlive, Descrizione, Fatturata FROM "
                                      "RicevuteAcquistoOlive WHERE rowid = ?"),
                       {id});
    if (!st.next())
        return std::nullopt;
    RicevutaLetta r;
    r.id = st.value(0).toLongLong();
    r.numero = static_cast<qint32>(st.value(1).toLongLong());
    r.data = ControlliAcquisto::giorno(st.value(2));
    r.fornitore = st.value(3).toLongLong();
    r.quantita = FUNZIONI::ValoreNumerico(st.value(4));
    r.tipoOlive = st.value(5).toInt();
    r.descrizione = testo(st.value(6));
    r.fatturata = st.value(7).toBool();
    return r;
}

DocumentoStampa documentoRicevuta(const RicevutaLetta &r, const Fornitore &f, const Frantoio &m)
{
    DocumentoStampa doc;
    doc.impostaMittente(Stampa::MittenteFrantoio(m, true));
    doc.Destinatario_Riga1 = f.ragioneSociale();
    doc.Destinatario_Riga2 = f.indirizzo;
    doc.Destinatario_Riga3 = f.cap + QStringLiteral(" - ") + f.citta + QLatin1Char(' ') + f.prov;
    doc.Destinatario_Riga4 = f.cf;
    doc.Destinatario_Riga5 = f.piva;
    doc.NDOC = QString::number(r.numero);
    doc.DataDoc = Formato::data(r.data);
    // Only quantity and description are filled: a receipt has no price or rate stored to print.
    doc.Quantita[1] = Formato::testoNumero(r.quantita);
    doc.DESCRIZIONE[1] = r.descrizione;
    return doc;
}

bool stampa(db::Database &db, const ContestoParametri &parametri, const QString &tipo, qint64 id,
            bool anteprima)
{
    const Frantoio frantoio = InfoFrantoio::leggi(db);
    if (tipo == Ricevuta) {
        const auto r = leggiRicevuta(db, id);
        if (!r)
            return false;
        // A supplier no longer in the archive does not stop the print: an empty Fornitore takes
        // its place and its lines come out without data.
        DocumentoStampa doc =
            documentoRicevuta(*r, leggiFornitore(db, r->fornitore).value_or(Fornitore{}), frantoio);
        auto imp = Stampa::ImpostaStampa(CodiceStampaRicevuta);
        imp.ModoAnteprima = anteprima;
        return Stampa::StampaRicevutaAcquistoOlive(doc, false, imp);
    }
    // Receipts and documents are separate tables whose rowids may coincide, so tipo must match the
    // table that id came from. Beyond that choice the kind is taken from the stored row, not from
    // the argument.
    const auto d = leggiDocumento(db, id);
    if (!d)
        return false;
    // Only a self-invoice gets the series, since a supplier's invoice is numbered by the supplier.
    DocumentoStampa doc =
        documentoStampa(*d, leggiFornitore(db, d->fornitore).value_or(Fornitore{}), frantoio,
                        d->tipo == Autofattura ? serieDocumento(parametri) : QString(), false);
    if (d->tipo == Autofattura) {
        auto imp = Stampa::ImpostaStampa(CodiceStampaAutofattura);
        imp.ModoAnteprima = anteprima;
        return Stampa::StampaAutofattura(doc, false, false, true, false, imp);
    }
    auto imp = Stampa::ImpostaStampa(CodiceStampaFattura);
    imp.ModoAnteprima = anteprima;
    return Stampa::StampaFattura(doc, false, true, false, imp);
}

Vendite venduto(db::Database &db, qint64 fornitore, std::optional<qint64> produttore)
{
    Vendite v;
    const QString filtro = produttore ? QStringLiteral(" AND ClienteID = ?") : QString();
    // The code is bound as text because salva writes CodVenditoreOlive as text. The same list
    // serves both queries, so the supplier must come first and the producer, when given, second,
    // in the order of their "?".
    QVariantList p{QString::number(fornitore)};
    if (produttore)
        p << *produttore;
    // sum() over no rows returns null and not 0, so the result goes through ValoreNumerico. The
    // double quotes are needed because the column names contain a blank.
    v.totale = FUNZIONI::ValoreNumerico(
        db.scalar(QStringLiteral("SELECT sum(\"Kg Olive\") FROM Movimenti WHERE "
                                 "CodVenditoreOlive = ?") +
                      filtro,
                  p));
    auto st = db.query(QStringLiteral("SELECT \"Data Entrata\", \"Kg Olive\" FROM Movimenti WHERE "
                                      "CodVenditoreOlive = ?") +
                           filtro + QStringLiteral(" ORDER BY \"Data Entrata\" DESC LIMIT 1"),
                       p);
    // The kilograms are those of one lot, not of the whole day: with two lots on the latest date,
    // only one is reported. With no lots dataUltima stays unset, which tells "never sold" from a
    // latest lot of 0 kg.
    if (st.next()) {
        v.dataUltima = ControlliAcquisto::giorno(st.value(0));
        v.kgUltima = FUNZIONI::ValoreNumerico(st.value(1));
    }
    return v;
}

} // namespace AcquistoOlive
