/*
 * Turns one milled lot into the texts, lines and bytes of its declaration. The path starts in
 * prepara, which reads the lot, its parties, the season and the counter from the archive and hands
 * them to caselle for the box texts. From there dati cuts and joins those texts for printing,
 * righe places them at the columns leggiColonne returns, and byte encodes the lines for the
 * printer. The columns travel as a plain array, so field names, captions, standard values and the
 * Indice constants must all keep one order.
 */
#include "declarations/ModelloF.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Win1252.h"
#include "foundation/db/Database.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace ModelloF {

// The position in this list is the only link between a table field and its column. Names such as
// "Cf/PivaProd" hold a slash, so they reach the SQL only through quoteIdentifier.
const std::array<const char *, NumeroColonne> CampiColonne = {
    "CognomeProd",  "NomeProd",       "Cf/PivaProd",     "ProvProd",      "CognomeAcqu",
    "NomeAcqu",     "Cf/PivaAcqu",    "IndirizzoAcqu",   "ComuneAcqu",    "ProvAcqu",
    "CapAcqu",      "DataEntrata",    "QuantitaEntrata", "DataMolitura",  "QuantitaMolita",
    "QuantitaOlio", "OlioRestituito", "Molenda",         "SansaProdotta", "SansaRitirata",
    "SansaCeduta"};

const std::array<const char *, NumeroColonne> DidascalieColonne = {
    "Cognome del produttore",
    "Nome del produttore ",
    "Codice fiscale/Partita Iva del produttore",
    "Provincia di produzione del produttore",
    "Cognome dell'acquirente delle olive",
    "Nome dell'acquirente delle olive",
    "Codice fiscale/Partita Iva dell'acquirente delle olive",
    "Indirizzo dell'acquirente delle olive",
    "Comune di residenza dell'acquirente delle olive",
    "Provincia dell'acquirente delle olive",
    "CAP dell'acquirente delle olive",
    "Data Entrata Olive",
    "Quantità Entrata Olive",
    "Data Molitura",
    "Quantità Olive Molite",
    "Quantità Olio Prodotto",
    "Olio Restituito",
    "Olio Ceduto a titolo di molenda",
    "Sansa Prodotta",
    "Sansa Ritirata dal produttore ",
    "Sansa Ceduta al Frantoio"};

namespace {

// Indexes into Colonne, in the order of CampiColonne: CfProd is 2, which is the field
// "Cf/PivaProd" and the standard column 60. A constant moved here without moving its field would
// print a value at another value's column.
enum Indice {
    CognomeProd,
    NomeProd,
    CfProd,
    ProvProd,
    CognomeAcqu,
    NomeAcqu,
    CfAcqu,
    IndirizzoAcqu,
    ComuneAcqu,
    ProvAcqu,
    CapAcqu,
    DataEntrata,
    QuantitaEntrata,
    DataMolitura,
    QuantitaMolita,
    QuantitaOlio,
    OlioRestituito,
    Molenda,
    SansaProdotta,
    SansaRitirata,
    SansaCeduta
};

// Null and blank text both count as no value; a stored 0 does not, and is shown and calculated as
// a number.
bool vuoto(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Accepts a date, a date with time or a text, since the archive's value may arrive as any of them.
// Without a value the result is an invalid QDate.
QDate dataDi(const QVariant &v)
{
    if (vuoto(v))
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    // The first ten characters are tried as an ISO date, so "2003-11-05 00:00:00" gives 5 November
    // 2003; a text that is not ISO goes whole to leggiData.
    const QDate iso = QDate::fromString(t.left(10), Qt::ISODate);
    return iso.isValid() ? iso : Formato::leggiData(t);
}

QString testoData(const QVariant &v)
{
    return Formato::data(dataDi(v));
}

// A stored number as the boxes show it; empty without a value.
QString testoValore(const QVariant &v)
{
    if (vuoto(v))
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return Formato::testoNumero(d);
    if (const auto letto = Formato::leggiNumero(v.toString()))
        return Formato::testoNumero(*letto);
    return v.toString();
}

// The same two readings as testoValore, but for arithmetic: unreadable text gives no number
// instead of being passed on.
std::optional<double> numeroDi(const QVariant &v)
{
    if (vuoto(v))
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d;
    return Formato::leggiNumero(v.toString());
}

// "dd/mm/yyyy" shown in a box as "dd/mm/yy"; empty stays empty.
QString dataBreve(const QString &testo)
{
    // "05/11/2003" becomes "05/11/03"; a text that is no date prints as nothing.
    const QDate d = Formato::leggiData(testo.trimmed());
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

QString codiceFiscaleOPartitaIva(const Soggetto &s)
{
    // Blanks are ignored for the test only: a code that is present is returned as stored.
    const QString cf = s.cf.trimmed();
    return (cf.isEmpty() || cf == QLatin1String("0")) ? s.piva : s.cf;
}

Caselle caselle(const Lotto &lotto, const std::optional<Soggetto> &fornitore,
                const std::optional<Soggetto> &produttore, qint64 numero, const QString &campagna)
{
    Caselle c;
    c.campagna = campagna;
    c.numero = formatoNumero(numero);
    // For bought olives the supplier takes the producer's boxes and the customer moves to the
    // buyer's. A supplier not found is not replaced by the customer.
    const std::optional<Soggetto> &chiProduce = lotto.oliveAcquistate ? fornitore : produttore;
    if (chiProduce) {
        c.cognomeProd = chiProduce->cognome;
        c.nomeProd = chiProduce->nome;
        c.cfProd = codiceFiscaleOPartitaIva(*chiProduce);
        // The province comes from the lot, not from the party's address, and is filled only when
        // the party was found.
        c.provProd = lotto.prov;
    }
    if (lotto.oliveAcquistate && produttore) {
        c.cognomeAcq = produttore->cognome;
        c.nomeAcq = produttore->nome;
        c.cfAcq = codiceFiscaleOPartitaIva(*produttore);
        c.indirizzoAcq = produttore->indirizzo;
        c.comuneAcq = produttore->citta;
        c.provAcq = produttore->prov;
        c.capAcq = produttore->cap;
    }
    c.dataEntrata = testoData(lotto.dataEntrata);
    c.quantitaEntrata = testoValore(lotto.kgOlive);
    c.dataMolitura = testoData(lotto.dataMolitura);
    // The lot holds a single olive weight, so the quantity entered and the quantity milled are the
    // same figure.
    c.oliveMolite = testoValore(lotto.kgOlive);
    c.olioProdotto = testoValore(lotto.kgOlio);
    // The oil returned counts whole kilograms: each fraction is dropped before subtracting.
    const auto olio = numeroDi(lotto.kgOlio);
    const auto molenda = numeroDi(lotto.molenda);
    // Oil 120.7 and molenda 12.9 give 120 - 12 = 108, not the 107.8 of a plain subtraction. If
    // either figure is missing the box stays empty.
    if (olio && molenda)
        c.olioRestituito = Formato::testoNumero(std::trunc(*olio) - std::trunc(*molenda));
    c.olioCeduto = testoValore(lotto.molenda);
    c.sansaProdotta = testoValore(lotto.sansa);
    // The pomace goes entirely to one side and the other shows "0". Only "SI" in capitals, blanks
    // around it aside, means taken back; an empty field counts as left to the mill.
    const bool ritirata = lotto.sansaRitirata.trimmed() == QLatin1String("SI");
    c.sansaRitirata = ritirata ? c.sansaProdotta : QStringLiteral("0");
    c.sansaCeduta = ritirata ? QStringLiteral("0") : c.sansaProdotta;
    return c;
}

Dati dati(const Caselle &c, const Frantoio &f)
{
    Dati d;
    // The cuts keep a long text clear of its neighbour at the standard columns: 32 characters from
    // column 6 end at 37, before the first name at 39. Codes, provinces and quantities are not
    // cut, so an overlong one can still push the next value to a new line.
    d.CognomeProd = c.cognomeProd.left(32);
    d.NomeProd = c.nomeProd.left(19);
    d.CFProd = c.cfProd;
    d.ProvProd = c.provProd;
    d.CognomeAcq = c.cognomeAcq.left(35);
    d.NomeAcq = c.nomeAcq.left(19);
    d.CFAcq = c.cfAcq;
    d.IndirizzoAcq = c.indirizzoAcq.left(44);
    d.ComuneAcq = c.comuneAcq.left(19);
    d.ProvAcq = c.provAcq;
    d.CapAcq = c.capAcq;
    d.RagioneSociale = f.ragioneSociale;
    // The blanks are added even around an empty part, so a missing postcode leaves two in a row.
    d.IndirizzoFrantoio = f.indirizzo + QLatin1Char(' ') + f.cap + QLatin1Char(' ') + f.sede +
                          QLatin1Char(' ') + f.prov;
    d.PartitaIvaFrantoio = QStringLiteral("P.IVA ") + f.piva;
    d.DataEntrata = dataBreve(c.dataEntrata);
    d.QuantitaEntrata = c.quantitaEntrata;
    d.DataMolitura = dataBreve(c.dataMolitura);
    d.OliveMolite = c.oliveMolite;
    d.OlioProdotto = c.olioProdotto;
    d.OlioRestituito = c.olioRestituito;
    d.OlioCeduto = c.olioCeduto;
    d.SansaProdotta = c.sansaProdotta;
    d.SansaRitirata = c.sansaRitirata;
    d.SansaCeduta = c.sansaCeduta;
    return d;
}

void posiziona(QStringList &righe, int colonna, const QString &testo)
{
    // Guarantees a last line to build on, which the calls below need.
    if (righe.isEmpty())
        righe.append(QString());
    const int c = std::max(colonna, 1);
    // For column 39, a line of 38 characters takes the value at once and one of 37 gets a blank
    // first; a line of 39 already covers the column, so the value starts on a new line after 38
    // blanks.
    if (righe.constLast().size() >= c)
        righe.append(QString());
    QString &riga = righe.last();
    riga += QString(c - 1 - riga.size(), QLatin1Char(' '));
    riga += testo;
}

QStringList righe(const Colonne &k, const Dati &d)
{
    QStringList r;
    auto vuote = [&r](int n) {
        for (int i = 0; i < n; ++i)
            r.append(QString());
    };
    // The line being filled starts empty; each value is placed on it.
    auto riga = [&r](std::initializer_list<std::pair<int, const QString *>> valori) {
        // The values are placed in the order listed, so a column set to the left of the preceding
        // text sends its value to a new line. The pointers refer to fields of `d`, which outlives
        // the call.
        r.append(QString());
        for (const auto &[colonna, testo] : valori)
            posiziona(r, colonna, *testo);
    };
    // Character 15 switches the printer to condensed type. It counts as one character for
    // posiziona though it prints nothing: at column 26 it is followed by 24 blanks, and the text
    // prints in the 25th place.
    const QString condensato(QChar(15));
    auto rigaCondensata = [&r, &condensato](int colonna, const QString &testo) {
        r.append(condensato);
        posiziona(r, colonna, testo);
    };

    // Character 18 cancels condensed type, which the closing lines of a declaration printed before
    // would otherwise leave on for this one.
    r.append(QString(QChar(18)) + QString(13, QLatin1Char(' ')));
    vuote(7);
    riga({{k[CognomeProd], &d.CognomeProd},
          {k[NomeProd], &d.NomeProd},
          {k[CfProd], &d.CFProd},
          {k[ProvProd], &d.ProvProd}});
    vuote(2);
    riga({{k[CognomeAcqu], &d.CognomeAcq}, {k[NomeAcqu], &d.NomeAcq}, {k[CfAcqu], &d.CFAcq}});
    vuote(1);
    riga({{k[IndirizzoAcqu], &d.IndirizzoAcq},
          {k[ComuneAcqu], &d.ComuneAcq},
          {k[ProvAcqu], &d.ProvAcq},
          {k[CapAcqu], &d.CapAcq}});
    vuote(5);
    riga({{k[DataEntrata], &d.DataEntrata},
          {k[QuantitaEntrata], &d.QuantitaEntrata},
          {k[DataMolitura], &d.DataMolitura},
          {k[QuantitaMolita], &d.OliveMolite},
          {k[QuantitaOlio], &d.OlioProdotto},
          {k[OlioRestituito], &d.OlioRestituito},
          {k[Molenda], &d.OlioCeduto}});
    vuote(1);
    riga({{k[SansaProdotta], &d.SansaProdotta},
          {k[SansaRitirata], &d.SansaRitirata},
          {k[SansaCeduta], &d.SansaCeduta}});
    vuote(2);
    rigaCondensata(72, QStringLiteral("       L'INCARICATO"));
    rigaCondensata(72, QStringLiteral(" ") + QString(25, QLatin1Char('_')));
    rigaCondensata(26, d.RagioneSociale);
    rigaCondensata(26, d.IndirizzoFrantoio);
    rigaCondensata(26, d.PartitaIvaFrantoio);
    r.append(condensato + QString(24, QLatin1Char(' ')));
    // These bring the total to 33. With no form feed in the bytes, the line count alone decides
    // where a form printed right after this one begins.
    vuote(3);
    return r;
}

QStringList righeTest(int colonna)
{
    QStringList r;
    r.append(QString(QChar(18)) + QString(13, QLatin1Char(' ')));
    for (int i = 0; i < 7; ++i)
        r.append(QString());
    r.append(QString());
    posiziona(r, colonna, QStringLiteral("."));
    return r;
}

QByteArray byte(const QStringList &righe)
{
    QByteArray b;
    for (const QString &riga : righe)
        b += Win1252::codifica(riga) + "\r\n";
    return b;
}

QString formatoNumero(qint64 numero)
{
    // 42 becomes "000000042". Nine is a minimum width: a longer number is not cut.
    return QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'));
}

std::optional<qint64> leggiNumero(const QString &testo)
{
    // Nine digits at most cannot overflow the conversion below. "000000000" passes the pattern but
    // is refused by the test for at least 1.
    static const QRegularExpression cifre(QStringLiteral("^\\d{1,9}$"));
    const QString t = testo.trimmed();
    if (!cifre.match(t).hasMatch())
        return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n < 1)
        return std::nullopt;
    return n;
}

int leggiColonna(const QVariant &valore, int standard)
{
    if (valore.isNull())
        return standard;
    qint64 n = 0;
    if (valore.typeId() == QMetaType::QString) {
        // Six digits cover the 16-bit range with room to spare, and the limits are checked further
        // down for text and numbers alike. Blank text does not match and gives the standard
        // column.
        static const QRegularExpression intero(QStringLiteral("^[+-]?\\d{1,6}$"));
        const QString t = valore.toString().trimmed();
        if (!intero.match(t).hasMatch())
            return standard;
        n = t.toLongLong();
    } else {
        bool ok = false;
        const double d = valore.toDouble(&ok);
        // A fraction is not rounded: 12.5 gives the standard column.
        if (!ok || d != std::floor(d))
            return standard;
        n = qint64(d);
    }
    // 40000 gives the standard column, while 0 and negative values are returned as they are;
    // posiziona later treats them as column 1.
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        return standard;
    return int(n);
}

namespace {

// Reading and inserting share this list, so value `i` belongs to field `i` in both statements.
QString elencoCampiColonne()
{
    QStringList campi;
    for (const char *c : CampiColonne)
        campi << db::Database::quoteIdentifier(QString::fromLatin1(c));
    return campi.join(QStringLiteral(", "));
}

// Only the row with the lowest rowid counts. No result means the table is empty, which
// leggiColonne takes as the sign to create the row.
std::optional<Colonne> leggiRiga(db::Database &db)
{
    db::Statement st = db.query(QStringLiteral("SELECT %1 FROM \"FormatoModelloF\" ORDER BY "
                                               "rowid LIMIT 1")
                                    .arg(elencoCampiColonne()));
    if (!st.next())
        return std::nullopt;
    Colonne c{};
    // Each column falls back on its own standard, so one unreadable value does not discard the
    // others.
    for (int i = 0; i < NumeroColonne; ++i)
        c[i] = leggiColonna(st.value(i), ColonneStandard[i]);
    return c;
}

} // namespace

Colonne leggiColonne(db::Database &db)
{
    // The usual case: a row that exists is returned without opening a write transaction.
    if (auto c = leggiRiga(db))
        return *c;
    db::Transaction t(db);
    // Another workstation may have created it meanwhile.
    if (auto c = leggiRiga(db)) {
        t.commit();
        return *c;
    }
    QVariantList valori;
    QStringList segnaposto;
    // One value and one placeholder per column, in the order of ColonneStandard, which must match
    // the field list.
    for (int v : ColonneStandard) {
        valori << v;
        segnaposto << QStringLiteral("?");
    }
    db.execute(QStringLiteral("INSERT INTO \"FormatoModelloF\" (%1) VALUES (%2)")
                   .arg(elencoCampiColonne(), segnaposto.join(QStringLiteral(", "))),
               valori);
    t.commit();
    return ColonneStandard;
}

// Dates and quantities stay QVariant so that a missing value remains distinct from 0 until caselle
// formats it.
std::optional<Lotto> leggiLotto(db::Database &db, qint64 nMovimento)
{
    db::Statement st = db.query(
        QStringLiteral("SELECT \"NMovimento\", \"ClienteID\", \"OliveAcquistate\", "
                       "\"CodVenditoreOlive\", \"Prov\", \"Data Entrata\", \"Kg Olive\", "
                       "\"Data Molitura\", \"Kg Olio\", \"Molenda\", \"Sansa\", \"Sansa Ritirata\" "
                       "FROM \"Movimenti\" WHERE \"NMovimento\" = ?"),
        {nMovimento});
    if (!st.next())
        return std::nullopt;
    Lotto l;
    l.nMovimento = st.value(0).toLongLong();
    l.clienteId = st.value(1).toLongLong();
    // Both readings must agree: 1 and -1 are true, but a text such as "SI", true for toBool,
    // converts to 0 and counts as false.
    l.oliveAcquistate = st.value(2).toBool() && st.value(2).toLongLong() != 0;
    l.codVenditoreOlive = FUNZIONI::TestoNonNullo(st.value(3));
    l.prov = FUNZIONI::TestoNonNullo(st.value(4));
    l.dataEntrata = st.value(5);
    l.kgOlive = st.value(6);
    l.dataMolitura = st.value(7);
    l.kgOlio = st.value(8);
    l.molenda = st.value(9);
    l.sansa = st.value(10);
    l.sansaRitirata = FUNZIONI::TestoNonNullo(st.value(11));
    return l;
}

// A table name cannot be bound as a parameter, so it is quoted into the statement, while the code
// is bound.
std::optional<Soggetto> leggiSoggetto(db::Database &db, const QString &tabella, qint64 codice)
{
    db::Statement st = db.query(
        QStringLiteral("SELECT \"Codice\", \"Cognome\", \"Nome\", \"CF\", \"PIVA\", \"Indirizzo\", "
                       "\"Citta\", \"Prov\", \"Cap\" FROM %1 WHERE \"Codice\" = ? ORDER BY rowid "
                       "LIMIT 1")
            .arg(db::Database::quoteIdentifier(tabella)),
        {codice});
    if (!st.next())
        return std::nullopt;
    Soggetto s;
    s.codice = st.value(0).toLongLong();
    s.cognome = FUNZIONI::TestoNonNullo(st.value(1));
    s.nome = FUNZIONI::TestoNonNullo(st.value(2));
    s.cf = FUNZIONI::TestoNonNullo(st.value(3));
    s.piva = FUNZIONI::TestoNonNullo(st.value(4));
    s.indirizzo = FUNZIONI::TestoNonNullo(st.value(5));
    s.citta = FUNZIONI::TestoNonNullo(st.value(6));
    s.prov = FUNZIONI::TestoNonNullo(st.value(7));
    s.cap = FUNZIONI::TestoNonNullo(st.value(8));
    return s;
}

// Only reads: neither this nor prepara advances the counter, so preparing a declaration uses up no
// number.
qint64 contatore(db::Database &db)
{
    const QVariant v =
        db.scalar(QStringLiteral("SELECT \"MODELLOF\" FROM \"Parametri\" ORDER BY rowid LIMIT 1"));
    return qint64(Formato::leggiNumeroIniziale(FUNZIONI::TestoNonNullo(v)));
}

// A missing lot ends the preparation; a missing party does not, and its boxes stay empty.
std::optional<Preparazione> prepara(db::Database &db, qint64 nMovimento)
{
    const auto lotto = leggiLotto(db, nMovimento);
    if (!lotto)
        return std::nullopt;
    const auto produttore = leggiSoggetto(db, QStringLiteral("Produttori"), lotto->clienteId);
    std::optional<Soggetto> fornitore;
    // The supplier's code is stored as text, so its leading number is what is looked up in
    // "Fornitori".
    if (lotto->oliveAcquistate)
        fornitore = leggiSoggetto(db, QStringLiteral("Fornitori"),
                                  qint64(Formato::leggiNumeroIniziale(lotto->codVenditoreOlive)));
    const QString campagna = FUNZIONI::TestoNonNullo(db.scalar(
        QStringLiteral("SELECT \"CampagnaOlearia\" FROM \"Parametri\" ORDER BY rowid LIMIT 1")));
    Preparazione p;
    p.caselle = caselle(*lotto, fornitore, produttore, contatore(db), campagna);
    // This is the customer's record from "Produttori", even for bought olives, where the
    // producer's boxes show the supplier.
    if (produttore)
        p.produttore = produttore->codice;
    return p;
}

} // namespace ModelloF
