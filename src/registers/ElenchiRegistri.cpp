#include "registers/ElenchiRegistri.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "foundation/upgrade/ClasseDurata.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "registers/NumeroPesata.h"
#include "registers/OlioRitirato.h"
#include "tanks/CustodiaRiportata.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace ElenchiRegistri {

namespace {

// An integer against a real as the engine compares them: by value, exactly.
int interoReale(qint64 i, double r)
{
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    const auto y = static_cast<qint64>(r);
    if (i != y)
        return i < y ? -1 : 1;
    const auto s = static_cast<double>(i);
    return s < r ? -1 : int(s > r);
}

// Two days that are numbers, as the engine compares them.
int confrontaNumeri(const PostoLotto &a, const PostoLotto &b)
{
    using Tipo = db::ValoreColonna::Tipo;
    if (a.tipo == Tipo::Intero && b.tipo == Tipo::Intero)
        return a.intero < b.intero ? -1 : int(a.intero > b.intero);
    if (a.tipo == Tipo::Reale && b.tipo == Tipo::Reale)
        return a.reale < b.reale ? -1 : int(a.reale > b.reale);
    if (a.tipo == Tipo::Intero)
        return interoReale(a.intero, b.reale);
    return -interoReale(b.intero, a.reale);
}

using Colonne = std::initializer_list<std::pair<const char *, int>>;

// Starts from 2, each the previous start plus the previous width plus 2; the last heading is
// left empty; totals on the query fields `totali` (counted from 0).
LayoutTabulato layoutDa(Colonne colonne, std::initializer_list<int> totali)
{
    LayoutTabulato l;
    l.NumeroColonne = int(colonne.size());
    int posizione = 2;
    l.Posizione << QString::number(posizione);
    for (const auto &[titolo, larghezza] : colonne) {
        l.Intestazione << QString::fromUtf8(titolo);
        posizione += larghezza + 2;
        l.Posizione << QString::number(posizione);
    }
    l.Intestazione << QString();
    for (int i = 0; i <= l.NumeroColonne; ++i) {
        l.Totalizza << (std::find(totali.begin(), totali.end(), i) != totali.end());
        l.Totale << 0;
    }
    return l;
}

// A stored date, which may carry a time, as the day it names ("dd/mm/yyyy").
QString soloGiorno(const char *campo)
{
    return QStringLiteral("strftime('%d/%m/%Y', %1)").arg(QString::fromUtf8(campo));
}

// The producer as code, surname and name, each missing part empty.
const QString ProduttoreCompleto =
    QStringLiteral("COALESCE(p.Codice, '') || ' ' || COALESCE(p.Cognome, '') || ' ' || "
                   "COALESCE(p.Nome, '') AS PRODUTTORE, p.CF, p.PIVA, p.Citta");

Preparazione olioRitirato(db::Database &db, const QDate &giorno, const QString &testoData)
{
    Preparazione p;
    const std::vector<OlioRitirato::Riga> righe = OlioRitirato::righeRitiro(db, giorno);
    OlioRitirato::scrivi(db, righe);
    if (righe.empty()) {
        p.rifiuto = QStringLiteral("Nessun movimento da stampare");
        return p;
    }
    p.sql = OlioRitirato::interrogazione();
    p.layout = OlioRitirato::layout();
    p.titolo = QStringLiteral("OLIO RITIRATO ALLA DATA : ") + testoData;
    return p;
}

// The lots whose span from the date field `inizio` to the date field `fine` was still open at
// the start of the day after `giorno`: those begun before it and either still in the state
// `aperto` or closed on that day or later. Each row holds the lot's producer code, then
// `colonne` (over m and the bound day ?1), then the lot. The open lots come from the index of
// their state in the order of `inizio` and lot (`aperti`); the closed ones from the index of
// their span's class (classeDurata), each class sought from the earliest start it allows, in no
// order (`chiusi`): the few they give are sorted and merged with the open ones by the reader,
// which costs less than the engine's sort and merge of the two. No producer is joined here: a
// join sought the registry once per lot, most of the time of a listing of many lots. `unione`
// follows each read's lots ("Movimenti m"): a join of what `colonne` read beside the lot. Gives
// the reading's two statements and their values; the registry's statements are the caller's.
LetturaGiacenza lottiAperti(const QDate &giorno, const char *aperto, const char *inizio,
                            const char *fine, const QString &colonne,
                            const QString &unione = QString())
{
    const QString i = QStringLiteral("m.\"%1\"").arg(QLatin1String(inizio));
    const QString f = QStringLiteral("m.\"%1\"").arg(QLatin1String(fine));
    const QString classe = SchemaArchivi::classeDurata(i, f);
    const QString stato = QStringLiteral("'%1'").arg(QLatin1String(aperto));
    const QString riga = QStringLiteral("SELECT m.ClienteID AS ClienteID, ") + colonne +
                         QStringLiteral(", m.NMovimento AS Lotto FROM ");
    const QString chiusi = QStringLiteral(" AND %1 < ?1 AND %2 IS NOT NULL AND %2 >= ?1 AND"
                                          " m.Stato IS NOT %3")
                               .arg(i, f, stato);
    QStringList classi;
    LetturaGiacenza g;
    const QDate dopo = giorno.addDays(1);
    g.parametriAperti << FUNZIONI::DataSQL(dopo);
    g.parametriChiusi = g.parametriAperti;
    // Class k holds spans under 2^k days: begun after the day 2^k days before, less a day for
    // each date's time zone.
    for (int k = 0; k < SchemaArchivi::ClassiDurata - 1; ++k) {
        classi << QStringLiteral("(%1, ?%2)").arg(k).arg(k + 2);
        g.parametriChiusi << FUNZIONI::DataSQL(dopo.addDays(-(1 << k) - 2));
    }
    const QString lotti = QStringLiteral("Movimenti m") + unione;
    g.aperti =
        riga + lotti +
        QStringLiteral(" WHERE m.Stato = %1 AND %2 < ?1 ORDER BY %2, m.NMovimento").arg(stato, i);
    g.chiusi = riga + QStringLiteral("(VALUES ") + classi.join(QStringLiteral(", ")) +
               QStringLiteral(") c CROSS JOIN ") + lotti +
               QStringLiteral(" WHERE %1 = c.column1 AND %2 >= c.column2").arg(classe, i) + chiusi +
               QStringLiteral(" UNION ALL ") + riga + lotti +
               QStringLiteral(" WHERE %1 = %2").arg(classe).arg(SchemaArchivi::ClassiDurata - 1) +
               chiusi;
    return g;
}

// The producer's printed fields: code, surname and name, each missing part empty; fiscal code,
// VAT number, town. Read by code, the rows of one code in the order of the index that holds
// them all (IX_Produttori_CodiceAnagrafica).
const QString CampiProduttore =
    QStringLiteral("SELECT Codice, COALESCE(Codice, '') || ' ' || COALESCE(Cognome, '') || ' ' ||"
                   " COALESCE(Nome, '') AS PRODUTTORE, CF, PIVA, Citta FROM Produttori");
const QString OrdineProduttore = QStringLiteral(" ORDER BY Codice, Cognome, Nome, CF, PIVA, Citta");
constexpr int CampiStampatiProduttore = 4;

// The day of a stored date as the engine prints it with strftime('%d/%m/%Y'), for any value
// giornoStampato does not read.
const QString GiornoDalMotore = QStringLiteral("SELECT strftime('%d/%m/%Y', ?)");

// A figure rounded to two decimals by the engine, for any value dueDecimali does not round.
const QString ArrotondaDalMotore = QStringLiteral("SELECT ROUND(?, 2)");

// The rows of a stock listing (LetturaGiacenza): the lots read whole first, then their producers,
// each kept once by code; the rows are then given lot by lot.
//
// Movimenti.ClienteID and Produttori.Codice are both declared INTEGER, so the engine compares
// them as stored: equal when of the same storage class and value (a whole number is always
// stored as an INTEGER there), NULL equal to nothing. The codes are kept that way: whole numbers
// as numbers, any other value by its storage class and bytes.
//
// A listing of tens of thousands of lots names a few hundred days: each day is kept once, as
// stored and as printed, and ranked in the listing's order, so that a lot holds only its day's
// rank, its number and its other fields, and the lots are ordered by two whole numbers.
class RigheGiacenza final : public Tabulato::Righe
{
public:
    RigheGiacenza(db::Database &db, const LetturaGiacenza &lettura)
    {
        db::Statement registro(db, lettura.registro);
        m_generi = Elenchi::GeneriCampi(registro);
        m_generi.erase(m_generi.begin());
        leggiLotti(db, lettura);
        if (m_posti.empty())
            return;
        // Most codes name one producer: his fields are held in one allocation, not grown into.
        m_produttori.reserve(m_gruppi.size() * CampiStampatiProduttore);
        if (!m_altri.isEmpty() ||
            registroIntero(
                qsizetype(m_interi.size()),
                db.scalar(QStringLiteral("SELECT MAX(rowid) FROM Produttori")).toLongLong())) {
            while (registro.next())
                aggiungiProduttore(registro);
        } else {
            db::Statement produttore(db, lettura.produttore, {qint64(0)});
            for (const auto &[codice, posto] : m_interi) {
                produttore.reset({codice});
                while (produttore.next())
                    aggiungiProduttore(produttore);
            }
        }
    }

    std::vector<Elenchi::Genere> generi() const override { return m_generi; }
    int campi() const override { return int(m_generi.size()); }

    bool avanti() override
    {
        if (m_passo >= 0 && ++m_produttore < m_gruppo.second)
            return true;
        while (++m_passo < qsizetype(m_ordine.size())) {
            m_lotto = qsizetype(m_ordine[size_t(m_passo)].indice);
            m_gruppo = m_gruppi[size_t(m_posti[size_t(m_lotto)])];
            m_produttore = 0;
            if (m_gruppo.second > 0)
                return true;
        }
        return false;
    }

    const QVariant &valore(int campo) const override
    {
        if (campo < CampiStampatiProduttore)
            return m_produttori[size_t((m_gruppo.first + m_produttore) * CampiStampatiProduttore +
                                       campo)];
        if (campo == CampiStampatiProduttore)
            return m_giorni[size_t(m_giornoLotto[size_t(m_lotto)])].stampato;
        return m_lotti[size_t(m_lotto * m_altriCampi + campo - CampiStampatiProduttore - 1)];
    }

private:
    // A code: a whole number, or the storage class and bytes of any other value.
    struct Chiave
    {
        bool intero = true;
        qint64 numero = 0;
        QByteArray altro;
    };
    // A code's producers: the first of their rows and how many.
    using Gruppo = std::pair<qsizetype, qsizetype>;
    // A day named by the lots: as stored (with no lot), as printed, and its rank in the
    // listing's order (days the engine holds equal share it).
    struct Giorno
    {
        PostoLotto posto;
        QVariant stampato;
        qint32 rango = 0;
    };
    // A lot's place in the listing's order, and where it was read.
    struct Ordine
    {
        qint32 rango;
        qint32 indice;
        qint64 lotto;
        bool operator<(const Ordine &o) const
        {
            return rango != o.rango ? rango < o.rango : lotto < o.lotto;
        }
    };

    // The code in column 0 of the row `st` stands on; nothing for NULL.
    static std::optional<Chiave> chiave(const db::Statement &st)
    {
        db::ValoreColonna v;
        db::leggiColonne(st, &v, 1);
        Chiave c;
        switch (v.tipo) {
        case db::ValoreColonna::Tipo::Nullo:
            return std::nullopt;
        case db::ValoreColonna::Tipo::Intero:
            c.numero = v.intero;
            return c;
        case db::ValoreColonna::Tipo::Reale:
            c.altro = QByteArray("r") +
                      QByteArray(reinterpret_cast<const char *>(&v.reale), sizeof v.reale);
            break;
        case db::ValoreColonna::Tipo::Testo:
            c.altro = QByteArray("t") + v.testo.toByteArray();
            break;
        case db::ValoreColonna::Tipo::Blob:
            c.altro = QByteArray("b") + st.value(0).toByteArray();
            break;
        }
        c.intero = false;
        return c;
    }

    void leggiLotti(db::Database &db, const LetturaGiacenza &lettura)
    {
        db::Statement aperti(db, lettura.aperti, lettura.parametriAperti);
        std::vector<Elenchi::Genere> generi = Elenchi::GeneriCampi(aperti);
        // Neither the code nor the lot prints.
        generi.erase(generi.begin());
        generi.pop_back();
        m_generi.insert(m_generi.end(), generi.begin(), generi.end());
        // The day prints as text, as the engine's expression of it would.
        m_generi[CampiStampatiProduttore] = Elenchi::Genere::Libero;
        m_campiLotto = aperti.columnCount() - 2;
        m_altriCampi = m_campiLotto - 1;
        std::vector<qint64> numeri;
        while (aperti.next())
            leggiLotto(db, aperti, lettura.arrotondato, numeri);
        const qsizetype primoChiuso = qsizetype(numeri.size());
        {
            db::Statement chiusi(db, lettura.chiusi, lettura.parametriChiusi);
            while (chiusi.next())
                leggiLotto(db, chiusi, lettura.arrotondato, numeri);
        }
        // The days ranked in the listing's order, equal days sharing a rank.
        std::vector<qint32> giorni(m_giorni.size());
        for (qsizetype k = 0; k < qsizetype(giorni.size()); ++k)
            giorni[size_t(k)] = qint32(k);
        std::sort(giorni.begin(), giorni.end(), [this](qint32 a, qint32 b) {
            return precede(m_giorni[size_t(a)].posto, m_giorni[size_t(b)].posto);
        });
        for (qsizetype k = 1; k < qsizetype(giorni.size()); ++k) {
            const Giorno &prima = m_giorni[size_t(giorni[size_t(k - 1)])];
            Giorno &g = m_giorni[size_t(giorni[size_t(k)])];
            g.rango = prima.rango + int(precede(prima.posto, g.posto));
        }
        // The open lots came in order; the closed ones are sorted, then the two merged.
        std::vector<Ordine> ordine(numeri.size());
        for (qsizetype k = 0; k < qsizetype(ordine.size()); ++k)
            ordine[size_t(k)] = Ordine{m_giorni[size_t(m_giornoLotto[size_t(k)])].rango, qint32(k),
                                       numeri[size_t(k)]};
        std::sort(ordine.begin() + primoChiuso, ordine.end());
        m_ordine.resize(ordine.size());
        std::merge(ordine.begin(), ordine.begin() + primoChiuso, ordine.begin() + primoChiuso,
                   ordine.end(), m_ordine.begin());
    }

    // Keeps the lot `st` stands on, its number in `numeri`, when its code may name a producer.
    void leggiLotto(db::Database &db, const db::Statement &st, int arrotondato,
                    std::vector<qint64> &numeri)
    {
        std::optional<Chiave> c = chiave(st);
        if (!c)
            return;
        const qsizetype nuovo = qsizetype(m_gruppi.size());
        qsizetype posto = nuovo;
        if (c->intero)
            posto = m_interi.try_emplace(c->numero, nuovo).first->second;
        else
            posto = m_altri.contains(c->altro) ? m_altri.value(c->altro)
                                               : *m_altri.insert(c->altro, nuovo);
        if (posto == nuovo)
            m_gruppi.push_back(Gruppo{0, 0});
        m_posti.push_back(qint32(posto));
        m_giornoLotto.push_back(giorno(db, st));
        for (int i = 2; i <= m_campiLotto; ++i)
            m_lotti.push_back(i == arrotondato ? dueDecimali(db, st, i) : st.value(i));
        numeri.push_back(st.intero(m_campiLotto + 1).value_or(0));
    }

    // Column `i` rounded to two decimals as the engine's ROUND would: worked out here when sure,
    // else asked of the engine.
    static QVariant dueDecimali(db::Database &db, const db::Statement &st, int i)
    {
        db::ValoreColonna v[1];
        db::leggiColonne(st, v, 1, i);
        std::optional<double> r;
        if (v[0].tipo == db::ValoreColonna::Tipo::Reale)
            r = ElenchiRegistri::dueDecimali(v[0].reale);
        else if (v[0].tipo == db::ValoreColonna::Tipo::Intero)
            r = ElenchiRegistri::dueDecimali(double(v[0].intero));
        if (r)
            return *r;
        return db.scalar(ArrotondaDalMotore, {st.value(i)});
    }

    // The lot's day (column 1): its place in m_giorni, kept there on its first lot. The same
    // bytes of the same storage class are the same day; most lots follow one of their day.
    qint32 giorno(db::Database &db, const db::Statement &st)
    {
        db::ValoreColonna v[1];
        db::leggiColonne(st, v, 1, 1);
        std::string chiave(1, char('0' + int(v[0].tipo)));
        switch (v[0].tipo) {
        case db::ValoreColonna::Tipo::Nullo:
            break;
        case db::ValoreColonna::Tipo::Intero:
            chiave.append(reinterpret_cast<const char *>(&v[0].intero), sizeof v[0].intero);
            break;
        case db::ValoreColonna::Tipo::Reale:
            chiave.append(reinterpret_cast<const char *>(&v[0].reale), sizeof v[0].reale);
            break;
        case db::ValoreColonna::Tipo::Testo:
            chiave.append(v[0].testo.data(), size_t(v[0].testo.size()));
            break;
        case db::ValoreColonna::Tipo::Blob:
            chiave += st.value(1).toByteArray().toStdString();
            break;
        }
        if (m_ultimoGiorno >= 0 && chiave == m_chiaveUltimo)
            return m_ultimoGiorno;
        const auto [dove, nuovo] = m_indiceGiorni.try_emplace(chiave, qint32(m_giorni.size()));
        m_chiaveUltimo = std::move(chiave);
        m_ultimoGiorno = dove->second;
        if (!nuovo)
            return m_ultimoGiorno;
        Giorno g;
        g.posto.tipo = v[0].tipo;
        g.posto.intero = v[0].intero;
        g.posto.reale = v[0].reale;
        if (v[0].tipo == db::ValoreColonna::Tipo::Testo ||
            v[0].tipo == db::ValoreColonna::Tipo::Blob)
            g.posto.testo = m_chiaveUltimo.substr(1);
        g.stampato = stampato(db, st);
        m_giorni.push_back(std::move(g));
        return m_ultimoGiorno;
    }

    // The lot's day (column 1) as the listing prints it.
    static QVariant stampato(db::Database &db, const db::Statement &lotti)
    {
        if (const std::optional<QByteArrayView> t = lotti.testoUtf8(1))
            if (std::optional<QString> g = giornoStampato(*t))
                return *g;
        const QVariant v = lotti.value(1);
        return v.isNull() ? QVariant() : db.scalar(GiornoDalMotore, {v});
    }

    // Keeps the producer `st` stands on when a lot names his code. Its rows come together:
    // read by code, or in the order of code.
    void aggiungiProduttore(const db::Statement &st)
    {
        const std::optional<Chiave> c = chiave(st);
        if (!c)
            return;
        Gruppo *g = nullptr;
        if (c->intero) {
            const auto it = m_interi.find(c->numero);
            g = it == m_interi.end() ? nullptr : &m_gruppi[size_t(it->second)];
        } else {
            const auto it = m_altri.constFind(c->altro);
            g = it == m_altri.constEnd() ? nullptr : &m_gruppi[size_t(it.value())];
        }
        if (!g)
            return;
        const qsizetype riga = qsizetype(m_produttori.size()) / CampiStampatiProduttore;
        if (g->second == 0)
            g->first = riga;
        ++g->second;
        for (int i = 1; i <= CampiStampatiProduttore; ++i)
            m_produttori.push_back(st.value(i));
    }

    std::vector<Elenchi::Genere> m_generi;
    int m_campiLotto = 0;
    int m_altriCampi = 0;              // a lot's fields after its day
    std::vector<qint32> m_posti;       // by lot, its code's place in m_gruppi
    std::vector<qint32> m_giornoLotto; // by lot, its day's place in m_giorni
    std::vector<QVariant> m_lotti;     // by lot, its printed fields after the day
    std::vector<Giorno> m_giorni;      // the days the lots name
    std::unordered_map<std::string, qint32> m_indiceGiorni;
    std::string m_chiaveUltimo; // the last lot's day, and its place
    qint32 m_ultimoGiorno = -1;
    std::vector<QVariant> m_produttori;             // by producer kept, his printed fields
    std::vector<Gruppo> m_gruppi;                   // by code named, its producers
    std::unordered_map<qint64, qsizetype> m_interi; // the codes' places in m_gruppi
    QHash<QByteArray, qsizetype> m_altri;
    std::vector<Ordine> m_ordine; // the lots in the listing's order
    qsizetype m_passo = -1;       // where in that order
    qsizetype m_lotto = 0;
    qsizetype m_produttore = 0;
    Gruppo m_gruppo{0, 0};
};

// The rows are read with the lots' first withdrawals when the archive keeps them, in the
// reading's own transaction.
Preparazione giacenza(Elenco elenco, const QDate &giorno)
{
    Preparazione p;
    p.righe = [elenco, giorno](db::Database &db) -> std::unique_ptr<Tabulato::Righe> {
        return std::make_unique<RigheGiacenza>(
            db, letturaGiacenza(elenco, giorno, GiacenzeLotti::ScarichiTenuti(db)));
    };
    return p;
}

Preparazione giacenzaOlive(const QDate &giorno, const QString &testoData)
{
    Preparazione p = giacenza(Elenco::GiacenzaOlive, giorno);
    p.layout = layoutDa({{"ID", 4},
                         {"PRODUTTORE", 30},
                         {"CODICE FISCALE", 17},
                         {"PARTITA IVA", 15},
                         {"CITTA", 25},
                         {"DATA ENTR", 10},
                         {"N.PESATA", 8},
                         {"KG OLIVE", 8}},
                        {6});
    p.titolo = QStringLiteral("GIACENZA OLIVE ALLA DATA : ") + testoData;
    return p;
}

// The rows of one reading, then those of another with the same fields.
class RigheInSequenza : public Tabulato::Righe
{
public:
    RigheInSequenza(std::unique_ptr<Tabulato::Righe> prime, std::unique_ptr<Tabulato::Righe> poi)
        : m_prime(std::move(prime))
        , m_poi(std::move(poi))
    {}
    std::vector<Elenchi::Genere> generi() const override { return m_prime->generi(); }
    int campi() const override { return m_prime->campi(); }
    bool avanti() override
    {
        if (!m_seconde && m_prime->avanti())
            return true;
        m_seconde = true;
        return m_poi->avanti();
    }
    const QVariant &valore(int campo) const override
    {
        return m_seconde ? m_poi->valore(campo) : m_prime->valore(campo);
    }

private:
    std::unique_ptr<Tabulato::Righe> m_prime, m_poi;
    bool m_seconde = false;
};

// The custody the season close carried over that each producer still held at the end of
// `giorno`, one row a producer after the lots, dated the close's day: the listing's fields.
Tabulato::ApriRighe custodiaRiportata(const QDate &giorno)
{
    const QString residuo =
        QStringLiteral("SUM(r.Quantita) - COALESCE((SELECT SUM(s.Olio) FROM "
                       "CustodiaRiportataScarichi s JOIN CustodiaRiportata x ON x.ID = "
                       "s.IDRiporto WHERE x.Produttore = r.Produttore AND s.DataScarico < ?1), 0)");
    return Tabulato::RigheDi(
        QStringLiteral("SELECT %1, strftime('%d/%m/%Y', MIN(r.DataRiporto)) AS \"Data Molitura\","
                       " ROUND(%2, 2) AS \"Kg Olio\" FROM CustodiaRiportata r INNER JOIN"
                       " Produttori p ON p.Codice = r.Produttore WHERE r.DataRiporto < ?1"
                       " GROUP BY r.Produttore HAVING ROUND(%2, 2) > 0 ORDER BY r.Produttore")
            .arg(ProduttoreCompleto, residuo),
        {FUNZIONI::DataSQL(giorno.addDays(1))});
}

Preparazione giacenzaOlio(const QDate &giorno, const QString &testoData)
{
    Preparazione p = giacenza(Elenco::GiacenzaOlio, giorno);
    p.righe = [lotti = p.righe, riportata = custodiaRiportata(giorno)](
                  db::Database &db) -> std::unique_ptr<Tabulato::Righe> {
        if (!CustodiaRiportata::presente(db))
            return lotti(db);
        return std::make_unique<RigheInSequenza>(lotti(db), riportata(db));
    };
    p.layout = layoutDa({{"ID", 4},
                         {"PRODUTTORE", 30},
                         {"CODICE FISCALE", 17},
                         {"PARTITA IVA", 15},
                         {"CITTA", 25},
                         {"DATA MOLITURA", 13},
                         {"KG OLIO", 8}},
                        {5});
    p.titolo = QStringLiteral("GIACENZA OLIO ALLA DATA :") + testoData;
    return p;
}

Preparazione molitureFreddo(const QDate &dal, const QDate &al, const QString &testoDal,
                            const QString &testoAl)
{
    Preparazione p;
    // The time of a cold milling is stored as a time or as a date and time: only the time
    // prints, and the lots of a day sort by it.
    p.sql = QStringLiteral(
                "SELECT %1 AS \"Data Molitura\","
                " COALESCE(strftime('%H:%M:%S', m.OraMolituraFreddo), m.OraMolituraFreddo)"
                " AS OraMolituraFreddo, m.\"Kg Olive\", m.Temperatura, m.\"Kg Olio\","
                " COALESCE(p.Cognome, '') || ' ' || COALESCE(p.Nome, '') AS Produttore"
                " FROM Movimenti m LEFT JOIN Produttori p ON m.ClienteID = p.Codice"
                " WHERE m.Temperatura > 0 AND m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
                " ORDER BY m.\"Data Molitura\","
                " COALESCE(strftime('%H:%M:%S', m.OraMolituraFreddo), m.OraMolituraFreddo),"
                " m.NMovimento")
                .arg(soloGiorno("m.\"Data Molitura\""));
    p.parametri = {FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))};
    p.layout = layoutDa({{"ID", 4},
                         {"Data Molitura", 14},
                         {"Ora Molitura", 12},
                         {"Olive Molite", 12},
                         {"Temperatura", 12},
                         {"Olio Ottenuto", 13},
                         {"Produttore", 30}},
                        {2, 4});
    p.titolo = QStringLiteral("REGISTRO MOLITURE A FREDDO DALLA DATA: ") + testoDal +
               QStringLiteral(" ALLA DATA: ") + testoAl;
    return p;
}

Preparazione caricoOlio(const QDate &giorno, const QString &testoData)
{
    Preparazione p;
    p.sql = QStringLiteral("SELECT ") + ProduttoreCompleto +
            QStringLiteral(", %2 AS \"Data Molitura\", %1 AS \"Numero Pesata\", m.\"Kg Olio\""
                           " FROM Movimenti m INNER JOIN Produttori p ON m.ClienteID = p.Codice"
                           " WHERE m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
                           " ORDER BY m.\"Data Molitura\", m.NMovimento")
                .arg(NumeroPesata::testo(QStringLiteral("m")), soloGiorno("m.\"Data Molitura\""));
    p.parametri = {FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1))};
    p.layout = layoutDa({{"ID", 4},
                         {"PRODUTTORE", 30},
                         {"CODICE FISCALE", 17},
                         {"PARTITA IVA", 15},
                         {"CITTA", 25},
                         {"DATA MOLITURA", 13},
                         {"N.PESATA", 9},
                         {"KG OLIO", 9}},
                        {6});
    p.titolo = QStringLiteral("REGISTRO CARICO OLIO ALLA DATA :") + testoData;
    return p;
}

// Every intake weighing of the span, with its producer when there is one (a missing producer
// leaves two blanks and empty columns), by intake day and weighing number (a stored time of
// day does not put a weighing after the later numbers of its day).
Preparazione caricoOlive(const QDate &primo, const QDate &ultimo, const QString &dal,
                         const QString &al)
{
    Preparazione p;
    p.sql = QStringLiteral("SELECT ") + ProduttoreCompleto +
            QStringLiteral(", %1 AS \"Data Entrata\", c.NPesata, c.\"Kg Olive\""
                           " FROM Movimenti_Carico c LEFT JOIN Produttori p"
                           " ON c.CodProduttore = p.Codice"
                           " WHERE c.\"Data Entrata\" >= ? AND c.\"Data Entrata\" < ?"
                           " ORDER BY substr(c.\"Data Entrata\", 1, 10), c.NPesata")
                .arg(soloGiorno("c.\"Data Entrata\""));
    p.parametri = {FUNZIONI::DataSQL(primo), FUNZIONI::DataSQL(ultimo.addDays(1))};
    p.layout = layoutDa({{"ID", 4},
                         {"PRODUTTORE", 30},
                         {"CODICE FISCALE", 17},
                         {"PARTITA IVA", 15},
                         {"CITTA", 25},
                         {"DATA CARICO", 13},
                         {"N.PESATA", 9},
                         {"KG OLIVE", 9}},
                        {6});
    p.titolo = QStringLiteral("REGISTRO CARICO OLIVE DALLA DATA :") + dal +
               QStringLiteral(" ALLA DATA: ") + al;
    return p;
}

} // namespace

LetturaGiacenza letturaGiacenza(Elenco elenco, const QDate &giorno, bool primiScarichi)
{
    LetturaGiacenza g;
    if (elenco == Elenco::GiacenzaOlive) {
        // Taken in by the end of the day and not yet milled then.
        g = lottiAperti(giorno, "CARICATO", "Data Entrata", "Data Molitura",
                        QStringLiteral("m.\"Data Entrata\" AS \"Data Entrata\", %1 AS"
                                       " \"Numero Pesata\", m.\"Kg Olive\"")
                            .arg(NumeroPesata::testo(QStringLiteral("m"))));
    } else if (elenco == Elenco::GiacenzaOlio) {
        // Milled by the end of the day, its oil not all withdrawn then: what each lot still held
        // is its oil less the oil that left it (its withdrawals and sales of custody oil) up to
        // that day; later withdrawals do not count. Most lots have none by then: the lot's
        // first withdrawal (GiacenzeLottiScarichi, one look by its number) tells whether any oil
        // left it before the day, and only then are its withdrawals summed; without that
        // figure, a look in the index for one costs less than summing nothing. The figure is
        // rounded to two decimals by the reader (dueDecimali), which costs the engine's ROUND a
        // text written and read per lot.
        const QString ritiri = QStringLiteral(" FROM Movimenti_Scarico s WHERE s.NMovimento ="
                                              " m.NMovimento AND s.DataScarico < ?1");
        const QString prima = primiScarichi ? QStringLiteral("x.Primo < ?1")
                                            : QStringLiteral("EXISTS (SELECT 1%1)").arg(ritiri);
        g = lottiAperti(giorno, "MOLITO", "Data Molitura", "Data Scarico",
                        QStringLiteral("m.\"Data Molitura\" AS \"Data Molitura\","
                                       " COALESCE(m.\"Kg Olio\", 0) - CASE WHEN %1"
                                       " THEN COALESCE((SELECT SUM(s.Olio)%2), 0)"
                                       " ELSE 0 END AS \"Kg Olio\"")
                            .arg(prima, ritiri),
                        primiScarichi ? QStringLiteral(" LEFT JOIN GiacenzeLottiScarichi x ON"
                                                       " x.NMovimento = m.NMovimento")
                                      : QString());
        g.arrotondato = 2;
    } else {
        throw std::logic_error("not a stock listing");
    }
    g.registro = CampiProduttore + QStringLiteral(" WHERE Codice IS NOT NULL") + OrdineProduttore;
    g.produttore = CampiProduttore + QStringLiteral(" WHERE Codice = ?") + OrdineProduttore;
    return g;
}

std::optional<double> dueDecimali(double x)
{
    // The engine prints the figure with two decimals and reads it back: a zero prints "0.00",
    // whatever its sign; a figure a hair under a half cent from the next is left to it, as is
    // one too large for its printing to keep every digit, or one that rounds to a negative zero.
    if (x == 0)
        return 0.0;
    if (!(std::abs(x) < 1e9))
        return std::nullopt;
    const double centesimi = x * 100;
    const double n = std::nearbyint(centesimi);
    if (std::abs(centesimi - n) > 0.4 || n == 0)
        return std::nullopt;
    return n / 100;
}

bool precede(const PostoLotto &a, const PostoLotto &b)
{
    using Tipo = db::ValoreColonna::Tipo;
    // NULL, then the numbers by value, then the texts, then the blobs, each byte by byte.
    const auto classe = [](Tipo t) {
        switch (t) {
        case Tipo::Nullo:
            return 0;
        case Tipo::Intero:
        case Tipo::Reale:
            return 1;
        case Tipo::Testo:
            return 2;
        case Tipo::Blob:
            return 3;
        }
        return 3;
    };
    const int ca = classe(a.tipo), cb = classe(b.tipo);
    if (ca != cb)
        return ca < cb;
    int c = 0;
    if (ca == 1) {
        c = confrontaNumeri(a, b);
    } else if (ca >= 2) {
        const int m =
            std::memcmp(a.testo.data(), b.testo.data(), std::min(a.testo.size(), b.testo.size()));
        c = m != 0 ? m : (a.testo.size() < b.testo.size() ? -1 : a.testo.size() > b.testo.size());
    }
    if (c != 0)
        return c < 0;
    return a.lotto < b.lotto;
}

std::optional<QString> giornoStampato(QByteArrayView t)
{
    const auto cifre = [&t](int da, int n) {
        int v = 0;
        for (int i = da; i < da + n; ++i) {
            const char c = t[i];
            if (c < '0' || c > '9')
                return -1;
            v = v * 10 + (c - '0');
        }
        return v;
    };
    if ((t.size() != 10 && t.size() != 19) || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    const int a = cifre(0, 4), m = cifre(5, 2), g = cifre(8, 2);
    if (a < 1 || m < 0 || g < 0 || !QDate::isValid(a, m, g))
        return std::nullopt;
    if (t.size() == 19) {
        const int ore = cifre(11, 2), minuti = cifre(14, 2), secondi = cifre(17, 2);
        if (t[10] != ' ' || t[13] != ':' || t[16] != ':' || ore < 0 || ore > 23 || minuti < 0 ||
            minuti > 59 || secondi < 0 || secondi > 59)
            return std::nullopt;
    }
    QString d(10, QLatin1Char('/'));
    const int da[] = {8, 9, -1, 5, 6, -1, 0, 1, 2, 3};
    for (int i = 0; i < 10; ++i)
        if (da[i] >= 0)
            d[i] = QLatin1Char(t[da[i]]);
    return d;
}

bool registroIntero(qsizetype codici, qint64 ultimo)
{
    return codici * 4 >= ultimo;
}

// Every listing proposes the working date as it opens, as the other print windows do; the
// single-date ones also take it again when their box is left without a valid date.
const std::vector<Descrizione> &descrizioni()
{
    static const std::vector<Descrizione> d = {
        {Elenco::OlioRitirato, QStringLiteral("FrmOlioRitirato"),
         QStringLiteral(" Stampa Olio Ritirato"), false,
         QStringLiteral("Olio Ritirato  alla data :"), QString(), true, true,
         QStringLiteral("CAT1:OLIO_RITIRATO")},
        {Elenco::GiacenzaOlive, QStringLiteral("FrmGiacenzaOlive"),
         QStringLiteral(" Giacenza Olive"), false, QStringLiteral("Giacenza Olive alla data :"),
         QString(), true, true, QStringLiteral("CAT1:GIACENZA_OLIVE")},
        {Elenco::GiacenzaOlio, QStringLiteral("FrmGiacenzaOlio"), QStringLiteral(" Giacenza Olio"),
         false, QStringLiteral("Giacenza Olio alla data :"), QString(), true, true,
         QStringLiteral("CAT1:GIACENZA_OLIO")},
        {Elenco::MolitureFreddo, QStringLiteral("FrmRegistroMolitureFreddo"),
         QStringLiteral(" Registro Moliture a Freddo"), true, QStringLiteral("Dalla data:"),
         QStringLiteral("alla data:"), true, false,
         QStringLiteral("CAT2:REGISTRO_MOLITURE_FREDDO")},
        {Elenco::CaricoOlio, QStringLiteral("FrmRegistroCaricoOlio"),
         QStringLiteral(" Registro Carico Olio"), false,
         QStringLiteral("Registro Carico Olio alla data :"), QString(), true, true,
         QStringLiteral("CAT2:REGISTRO_CARICO_OLIO")},
        {Elenco::CaricoOlive, QStringLiteral("FrmRegistroCaricoOlive"),
         QStringLiteral(" Registro Carico Olive"), true,
         QStringLiteral("Registro Carico Olive dalla data:"), QStringLiteral("alla data:"), true,
         false, QStringLiteral("CAT2:REGISTRO_CARICO_OLIVE"), QStringLiteral(" Stampa "),
         QStringLiteral("Anteprima "), false},
    };
    return d;
}

const Descrizione &descrizione(Elenco elenco)
{
    return descrizioni().at(std::size_t(elenco));
}

Preparazione prepara(db::Database &db, Elenco elenco, const QString &dal, const QString &al)
{
    const QDate primo = Formato::leggiData(dal);
    const bool intervallo = descrizione(elenco).intervallo;
    const QDate ultimo = intervallo ? Formato::leggiData(al) : primo;
    if (!primo.isValid() || !ultimo.isValid()) {
        Preparazione p;
        p.rifiuto = QStringLiteral("Data non valida");
        return p;
    }
    switch (elenco) {
    case Elenco::OlioRitirato:
        return olioRitirato(db, primo, dal);
    case Elenco::GiacenzaOlive:
        return giacenzaOlive(primo, dal);
    case Elenco::GiacenzaOlio:
        return giacenzaOlio(primo, dal);
    case Elenco::MolitureFreddo:
        return molitureFreddo(primo, ultimo, dal, al);
    case Elenco::CaricoOlio:
        return caricoOlio(primo, dal);
    case Elenco::CaricoOlive:
        return caricoOlive(primo, ultimo, dal, al);
    }
    throw std::logic_error("unknown listing");
}

Stampa::ImpostazioniStampa impostazioni(Elenco elenco, bool anteprima)
{
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(descrizione(elenco).codiceStampa, Stampa::ImpostazioniCorrenti(),
                              Stampa::ImpostazioniCorrenti().StampanteCorrente);
    imp.ModoAnteprima = anteprima;
    return imp;
}

bool stampa(db::Database &db, Elenco elenco, const QString &dal, const QString &al,
            const Stampa::ImpostazioniStampa &impostazioni)
{
    Preparazione p = prepara(db, elenco, dal, al);
    if (!p.rifiuto.isEmpty()) {
        Messaggi::corrente().avviso(p.rifiuto);
        return false;
    }
    return Tabulato::CreaTabulato(p.lettura(), p.layout, p.titolo, true, 0, true, true, true,
                                  impostazioni);
}

} // namespace ElenchiRegistri
