/*
 * Lists the lots a producer can withdraw oil from, spreads a requested quantity over them and
 * checks the outcome against the document's fields. The list built by candidati() is the working
 * state and belongs to the caller: ripartisci() fills daScaricare in it, and the totals, the tank
 * list and ControlloQuantita() read that field back, so they mean something only once it is
 * filled. Kilograms of oil are rounded to 2 decimals after each addition, which lets the checks
 * compare totals exactly.
 */
#include "movements/DDTRitiro.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "tanks/CategorieOlio.h"
#include "tanks/CustodiaRiportata.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace DDTRitiro {

// Joins two sources in one list: carried-over custody first, then the milled lots in the order of
// the query. The order matters because ripartisci() draws from the front.
std::vector<Lotto> candidati(db::Database &db, qint64 produttore, const QVariant &tipoOlio)
{
    std::vector<Lotto> lotti;
    for (const auto &r : CustodiaRiportata::righe(db, produttore, tipoOlio, true)) {
        // The olive weights of a carried row stay at 0, so it adds nothing to
        // TotaleOliveScaricate().
        Lotto l;
        l.numeroPesata = CustodiaRiportata::etichetta();
        l.dataMolitura = r.data;
        l.cdeposito = r.residuo();
        l.idPostura = r.postura;
        l.idPosturaScarico = r.postura;
        l.riporto = r.id;
        l.categoriaRiporto = r.tipoOlio;
        lotti.push_back(l);
    }
    // IS lets a Null oil type match the lots without one; with = the comparison would give Null
    // and drop them. The inner cast to integer drops a decimal tail, so a weighing number 12.0 is
    // ordered as 12.
    auto st = db.query(
        QStringLiteral("SELECT NMovimento, \"Numero Pesata\", \"Data Molitura\", CDEPOSITO, "
                       "\"Kg Olive\", IDPostura, IDPosturaScarico, QualitaOliveID FROM Movimenti "
                       "WHERE ClienteID = ? AND Stato = 'MOLITO' AND TipoOlio IS ? "
                       "AND CDEPOSITO > 0 ORDER BY \"Data Molitura\", "
                       "CAST(CAST(\"Numero Pesata\" AS INTEGER) AS TEXT)"),
        {produttore, tipoOlio.isValid() ? tipoOlio : QVariant()});
    while (st.next()) {
        Lotto l;
        l.nMovimento = st.value(0).toLongLong();
        // A Null weighing number gives an empty text, not "0".
        l.numeroPesata =
            st.value(1).isNull() ? QString() : QString::number(st.value(1).toLongLong());
        // The first ten characters are the date of an ISO text, so a stored time of day is cut off
        // before parsing.
        l.dataMolitura = QDate::fromString(st.value(2).toString().left(10), Qt::ISODate);
        l.cdeposito = st.value(3).toDouble();
        l.kgOliveEsatti = st.value(4).toDouble();
        l.kgOlive = static_cast<qint64>(Formato::arrotonda(l.kgOliveEsatti, 0));
        l.idPostura = st.value(5).toLongLong();
        // A Null unloading tank leaves the optional empty, which keeps "none stored" apart from a
        // tank id of 0.
        if (!st.value(6).isNull())
            l.idPosturaScarico = st.value(6).toLongLong();
        l.qualitaOliveID = st.value(7).toInt();
        lotti.push_back(l);
    }
    return lotti;
}

// Groups the rows by category in order of first appearance. Rows of categories 3, Null and 3 with
// 10, 5 and 2.5 kg give two entries: 3 with 12.5 and Null with 5.
std::vector<CategoriaRiportata> categorieRiportate(db::Database &db, qint64 produttore)
{
    std::vector<CategoriaRiportata> v;
    for (const auto &r : CustodiaRiportata::righe(db, produttore)) {
        const auto stessa = [&](const CategoriaRiportata &c) {
            return stessaCategoria(c.tipoOlio, r.tipoOlio);
        };
        auto it = std::find_if(v.begin(), v.end(), stessa);
        if (it == v.end())
            it = v.insert(v.end(), CategoriaRiportata{r.tipoOlio, 0});
        it->residuo = Formato::arrotonda(it->residuo + r.residuo(), 2);
    }
    return v;
}

// The two levels of "nothing" differ: an empty optional means no custody held, while a Null inside
// it means custody in no category.
std::optional<QVariant> categoriaRiportata(db::Database &db, qint64 produttore)
{
    const auto categorie = categorieRiportate(db, produttore);
    if (categorie.empty())
        return std::nullopt;
    return categorie.front().tipoOlio;
}

bool stessaCategoria(const QVariant &a, const QVariant &b)
{
    // The flags are compared before the ids because a Null converts to 0, and would otherwise
    // equal a category with id 0.
    const bool nessunaA = a.isNull() || !a.isValid();
    const bool nessunaB = b.isNull() || !b.isValid();
    return nessunaA == nessunaB && (nessunaA || a.toLongLong() == b.toLongLong());
}

QString nomeCategoria(db::Database &db, const QVariant &tipoOlio)
{
    const QString nome = CategorieOlio::Descrizione(db, tipoOlio).trimmed().toUpper();
    return nome.isEmpty() ? QStringLiteral("SENZA CATEGORIA") : nome;
}

QString testoCategoriaRiportata(db::Database &db, const CategoriaRiportata &c)
{
    return nomeCategoria(db, c.tipoOlio) + QStringLiteral(" - KG ") +
           Formato::testoNumero(c.residuo);
}

qint32 proponiNumero(db::Database &db)
{
    return Progressivi::proponi(
        db, Progressivi::Famiglia::DDT,
        Progressivi::tabellaFamiglia(Progressivi::Famiglia::DDT, QStringLiteral("DDTSCARICO")));
}

QString descrizioneTipoOlio(db::Database &db, const QVariant &tipoOlio)
{
    const QString nome = CategorieOlio::Descrizione(db, tipoOlio).trimmed();
    // Returned apart so that the text without a category ends without a trailing blank.
    if (nome.isEmpty())
        return QStringLiteral("OLIO DI OLIVA");
    return QStringLiteral("OLIO DI OLIVA ") + nome.toUpper();
}

// With custodies 10, 5.5 and 20 and a request of 12.34, disponibile is 35.5; the first lot gives
// 10, the second the remaining 2.34, and the loop stops with the third still at 0.
Ripartizione ripartisci(const std::vector<double> &custodie, double richiesta)
{
    Ripartizione r;
    r.quantita.assign(custodie.size(), 0.0);
    for (double c : custodie)
        r.disponibile = Formato::arrotonda(r.disponibile + c, 2);
    double d = Formato::arrotonda(richiesta, 2);
    if (d > r.disponibile) {
        r.oltre = true;
        d = r.disponibile;
    }
    for (std::size_t i = 0; i < custodie.size() && d > 0; ++i) {
        const double c = custodie[i];
        if (c <= 0)
            continue;
        // When the rest equals the custody, the other branch runs: the lot is emptied and d
        // becomes 0, which ends the loop.
        if (d < c) {
            r.quantita[i] = d;
            d = 0;
        } else {
            r.quantita[i] = c;
            // Without rounding, 0.3 - 0.1 would leave 0.19999999999999998 instead of 0.2 to carry
            // to the next lot.
            d = Formato::arrotonda(d - c, 2);
        }
    }
    for (double q : r.quantita)
        r.totale = Formato::arrotonda(r.totale + q, 2);
    return r;
}

// Overwrites daScaricare in every lot, also with 0 for those not reached, so an earlier spread or
// a cell typed by hand does not survive.
Ripartizione ripartisci(std::vector<Lotto> &lotti, double richiesta)
{
    std::vector<double> custodie;
    for (const auto &l : lotti)
        custodie.push_back(l.cdeposito);
    auto r = ripartisci(custodie, richiesta);
    for (std::size_t i = 0; i < lotti.size(); ++i)
        lotti[i].daScaricare = r.quantita[i];
    return r;
}

QString messaggioOltreCustodia()
{
    return QStringLiteral("Quantità specificata superiore a quella presente in C/Deposito ");
}

QString messaggioQuantitaNonValida()
{
    return QStringLiteral("Quantità olio scaricato non valido");
}

QString messaggioCellaOltreCustodia()
{
    return QStringLiteral("Quantità inserita maggiore del C/Deposito");
}

qint64 TotaleOliveScaricate(const std::vector<Lotto> &lotti)
{
    double totale = 0;
    for (const auto &l : lotti) {
        if (l.daScaricare == 0)
            continue;
        totale = Formato::arrotonda(totale + Formato::arrotonda(l.kgOliveEsatti, 2), 0);
    }
    return static_cast<qint64>(totale);
}

QString ElencoPosture(const std::vector<Lotto> &lotti)
{
    QStringList posture;
    for (const auto &l : lotti) {
        // candidati() reads a Null tank as 0, so such a lot is skipped here instead of putting a 0
        // in the list.
        if (l.daScaricare == 0 || l.idPostura <= 0)
            continue;
        const QString p = QString::number(l.idPostura);
        if (!posture.contains(p))
            posture << p;
    }
    return posture.join(QLatin1Char(','));
}

double totaleDaScaricare(const std::vector<Lotto> &lotti)
{
    double totale = 0;
    for (const auto &l : lotti)
        totale = Formato::arrotonda(totale + l.daScaricare, 2);
    return totale;
}

QStringList vettori(db::Database &db)
{
    QStringList nomi;
    auto st = db.query(QStringLiteral("SELECT RagioneS FROM Vettori ORDER BY RagioneS"));
    while (st.next())
        nomi << FUNZIONI::TestoNonNullo(st.value(0));
    return nomi;
}

std::optional<QString> destinazioneCliente(db::Database &db, qint64 codice)
{
    auto st = db.query(QStringLiteral("SELECT Indirizzo, \"Destinazione Merci\" FROM "
                                      "\"Clienti Esterni\" WHERE Codice = ?"),
                       {codice});
    if (!st.next())
        return std::nullopt;
    const QString destinazione = FUNZIONI::TestoNonNullo(st.value(1));
    // The trimmed capitals serve just for the comparison: " Idem " gives the address, while any
    // other destination is returned with its own case and blanks. A customer with a blank
    // destination still gives a text, not an empty optional.
    if (destinazione.trimmed().toUpper() == QLatin1String("IDEM"))
        return FUNZIONI::TestoNonNullo(st.value(0));
    return destinazione;
}

std::optional<qint32> leggiNumero(const QString &testo)
{
    const auto n = Formato::leggiNumero(testo);
    // The range is tested before the cast, since converting a double outside the 32-bit range is
    // undefined. The floor test refuses 12.5.
    if (!n || *n < 1 || *n > std::numeric_limits<qint32>::max() || std::floor(*n) != *n)
        return std::nullopt;
    return static_cast<qint32>(*n);
}

std::optional<QString> Controllo(const Campi &c,
                                 const std::function<bool(const QString &)> &dataInCampagna)
{
    // Numbers too large for 32 bits, such as 3000000000, are taken out first to get the range
    // message; leggiNumero() would refuse them too, but with the generic one below.
    if (const auto letto = Formato::leggiNumero(c.numero); letto && *letto > 2147483647.0)
        return Progressivi::controllaIntervallo(*letto);
    if (!leggiNumero(c.numero))
        return QStringLiteral("N° DDT  non valido!");
    // The season test runs only on a text that DataValida() accepted. The function passed in must
    // not be empty, as calling an empty std::function throws.
    if (!FUNZIONI::DataValida(c.data) || !dataInCampagna(c.data))
        return QStringLiteral("Data DDT non valida!");
    if (c.destinazione.trimmed().isEmpty())
        return QStringLiteral("Inserire destinazione Olio");
    if (c.descrizione.trimmed().isEmpty())
        return QStringLiteral("Inserire descrizione della merce");
    // Tested after rounding, so 0.004 counts as 0 and is refused.
    const auto q = Formato::leggiNumero(c.quantita);
    if (!q || Formato::arrotonda(*q, 2) <= 0)
        return messaggioQuantitaNonValida();
    if (c.causale.trimmed().isEmpty())
        return QStringLiteral("Inserire causale del trasporto");
    return std::nullopt;
}

std::optional<QString> ControlloQuantita(const std::vector<Lotto> &lotti, double quantita)
{
    for (const auto &l : lotti) {
        // The finite test is needed because a NaN makes both comparisons false and would pass
        // them.
        if (!std::isfinite(l.daScaricare) || l.daScaricare < 0 || l.daScaricare > l.cdeposito)
            return messaggioCellaOltreCustodia();
    }
    if (!std::isfinite(quantita))
        return messaggioQuantitaNonValida();
    const double totale = totaleDaScaricare(lotti);
    if (totale <= 0)
        return messaggioQuantitaNonValida();
    // Both sides are rounded to 2 decimals, so the exact comparison holds: a quantity of 12.344
    // matches lots that add up to 12.34.
    if (Formato::arrotonda(quantita, 2) != totale)
        return messaggioQuantitaNonValida();
    return std::nullopt;
}

} // namespace DDTRitiro
