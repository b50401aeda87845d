#include "registers/ElenchiRegistri.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "foundation/upgrade/ClasseDurata.h"
#include "registers/NumeroPesata.h"
#include "registers/OlioRitirato.h"

#include <QHash>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace ElenchiRegistri {

namespace {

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
// `colonne` (over m and the bound day ?1), in the order of `inizio` and lot.
// The open lots come from the index of their state in that order; the closed ones from the
// index of their span's class (classeDurata), each class sought from the earliest start it
// allows, and only the few they give are sorted before the two are merged; the outer SELECT
// reads the merged rows as they come, leaving out the two order fields. No producer is joined
// here: a join sought the registry once per lot, most of the time of a listing of many lots.
struct Giacenza
{
    QString sql;
    QVariantList parametri;
};

Giacenza lottiAperti(const QDate &giorno, const char *aperto, const char *inizio, const char *fine,
                     const QString &colonne, const QString &nomi)
{
    const QString i = QStringLiteral("m.\"%1\"").arg(QLatin1String(inizio));
    const QString f = QStringLiteral("m.\"%1\"").arg(QLatin1String(fine));
    const QString classe = SchemaArchivi::classeDurata(i, f);
    const QString stato = QStringLiteral("'%1'").arg(QLatin1String(aperto));
    const QString riga =
        QStringLiteral("SELECT m.ClienteID AS ClienteID, ") + colonne +
        QStringLiteral(", %1 AS OrdineGiorno, m.NMovimento AS OrdineLotto FROM ").arg(i);
    const QString chiusi = QStringLiteral(" AND %1 < ?1 AND %2 IS NOT NULL AND %2 >= ?1 AND"
                                          " m.Stato IS NOT %3")
                               .arg(i, f, stato);
    QStringList classi;
    Giacenza g;
    const QDate dopo = giorno.addDays(1);
    g.parametri << FUNZIONI::DataSQL(dopo);
    // Class k holds spans under 2^k days: begun after the day 2^k days before, less a day for
    // each date's time zone.
    for (int k = 0; k < SchemaArchivi::ClassiDurata - 1; ++k) {
        classi << QStringLiteral("(%1, ?%2)").arg(k).arg(k + 2);
        g.parametri << FUNZIONI::DataSQL(dopo.addDays(-(1 << k) - 2));
    }
    g.sql = QStringLiteral("SELECT ClienteID, ") + nomi + QStringLiteral(" FROM (") + riga +
            QStringLiteral("Movimenti m WHERE m.Stato = %1 AND %2 < ?1").arg(stato, i) +
            QStringLiteral(" UNION ALL ") + riga + QStringLiteral("(VALUES ") +
            classi.join(QStringLiteral(", ")) + QStringLiteral(") c CROSS JOIN Movimenti m") +
            QStringLiteral(" WHERE %1 = c.column1 AND %2 >= c.column2").arg(classe, i) + chiusi +
            QStringLiteral(" UNION ALL ") + riga + QStringLiteral("Movimenti m") +
            QStringLiteral(" WHERE %1 = %2").arg(classe).arg(SchemaArchivi::ClassiDurata - 1) +
            chiusi + QStringLiteral(" ORDER BY OrdineGiorno, OrdineLotto)");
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

// The rows of a stock listing (LetturaGiacenza): the lots read whole first, then their producers,
// each kept once by code; the rows are then given lot by lot.
//
// Movimenti.ClienteID and Produttori.Codice are both declared INTEGER, so the engine compares
// them as stored: equal when of the same storage class and value (a whole number is always
// stored as an INTEGER there), NULL equal to nothing. The codes are kept that way: whole numbers
// as numbers, any other value by its storage class and bytes.
class RigheGiacenza final : public Tabulato::Righe
{
public:
    RigheGiacenza(db::Database &db, const LetturaGiacenza &lettura)
    {
        db::Statement registro(db, lettura.registro);
        m_generi = Elenchi::GeneriCampi(registro);
        m_generi.erase(m_generi.begin());
        leggiLotti(db, lettura);
        if (m_chiavi.empty())
            return;
        if (!m_altri.isEmpty() ||
            registroIntero(
                qsizetype(m_interi.size()),
                db.scalar(QStringLiteral("SELECT MAX(rowid) FROM Produttori")).toLongLong())) {
            while (registro.next())
                aggiungiProduttore(registro);
        } else {
            db::Statement produttore(db, lettura.produttore, {qint64(0)});
            for (const auto &[codice, gruppo] : m_interi) {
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
        if (m_lotto >= 0 && ++m_produttore < m_gruppo.second)
            return true;
        while (++m_lotto < qsizetype(m_chiavi.size())) {
            m_gruppo = gruppo(m_chiavi[size_t(m_lotto)]);
            m_produttore = 0;
            if (m_gruppo.second > 0)
                return true;
        }
        return false;
    }

    QVariant valore(int campo) const override
    {
        if (campo < CampiStampatiProduttore)
            return m_produttori[size_t((m_gruppo.first + m_produttore) * CampiStampatiProduttore +
                                       campo)];
        return m_lotti[size_t(m_lotto * m_campiLotto + campo - CampiStampatiProduttore)];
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
        db::Statement lotti(db, lettura.lotti, lettura.parametri);
        std::vector<Elenchi::Genere> generi = Elenchi::GeneriCampi(lotti);
        generi.erase(generi.begin());
        m_generi.insert(m_generi.end(), generi.begin(), generi.end());
        // The day prints as text, as the engine's expression of it would.
        m_generi[CampiStampatiProduttore] = Elenchi::Genere::Libero;
        m_campiLotto = lotti.columnCount() - 1;
        while (lotti.next()) {
            std::optional<Chiave> c = chiave(lotti);
            if (!c)
                continue;
            if (c->intero)
                m_interi.emplace(c->numero, Gruppo{0, 0});
            else
                m_altri.insert(c->altro, Gruppo{0, 0});
            m_chiavi.push_back(std::move(*c));
            m_lotti.push_back(giorno(db, lotti));
            for (int i = 2; i <= m_campiLotto; ++i)
                m_lotti.push_back(lotti.value(i));
        }
    }

    // The lot's day (column 1) as the listing prints it.
    static QVariant giorno(db::Database &db, const db::Statement &lotti)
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
            g = it == m_interi.end() ? nullptr : &it->second;
        } else {
            const auto it = m_altri.find(c->altro);
            g = it == m_altri.end() ? nullptr : &it.value();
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

    Gruppo gruppo(const Chiave &c) const
    {
        if (c.intero)
            return m_interi.at(c.numero);
        return m_altri.value(c.altro);
    }

    std::vector<Elenchi::Genere> m_generi;
    int m_campiLotto = 0;
    std::vector<Chiave> m_chiavi;       // by lot
    std::vector<QVariant> m_lotti;      // by lot, its printed fields
    std::vector<QVariant> m_produttori; // by producer kept, his printed fields
    std::unordered_map<qint64, Gruppo> m_interi;
    QHash<QByteArray, Gruppo> m_altri;
    qsizetype m_lotto = -1;
    qsizetype m_produttore = 0;
    Gruppo m_gruppo{0, 0};
};

Preparazione giacenza(Elenco elenco, const QDate &giorno)
{
    Preparazione p;
    const LetturaGiacenza lettura = letturaGiacenza(elenco, giorno);
    p.righe = [lettura](db::Database &db) -> std::unique_ptr<Tabulato::Righe> {
        return std::make_unique<RigheGiacenza>(db, lettura);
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

Preparazione giacenzaOlio(const QDate &giorno, const QString &testoData)
{
    Preparazione p = giacenza(Elenco::GiacenzaOlio, giorno);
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

LetturaGiacenza letturaGiacenza(Elenco elenco, const QDate &giorno)
{
    Giacenza g;
    if (elenco == Elenco::GiacenzaOlive) {
        // Taken in by the end of the day and not yet milled then.
        g = lottiAperti(giorno, "CARICATO", "Data Entrata", "Data Molitura",
                        QStringLiteral("m.\"Data Entrata\" AS \"Data Entrata\", %1 AS"
                                       " \"Numero Pesata\", m.\"Kg Olive\"")
                            .arg(NumeroPesata::testo(QStringLiteral("m"))),
                        QStringLiteral("\"Data Entrata\", \"Numero Pesata\", \"Kg Olive\""));
    } else if (elenco == Elenco::GiacenzaOlio) {
        // Milled by the end of the day, its oil not all withdrawn then: what each lot still held
        // is its oil less the oil that left it (its withdrawals and sales of custody oil) up to
        // that day; later withdrawals do not count. Most lots have none: a look in the index
        // for one costs less than summing nothing.
        const QString ritiri = QStringLiteral(" FROM Movimenti_Scarico s WHERE s.NMovimento ="
                                              " m.NMovimento AND s.DataScarico < ?1");
        g = lottiAperti(giorno, "MOLITO", "Data Molitura", "Data Scarico",
                        QStringLiteral("m.\"Data Molitura\" AS \"Data Molitura\","
                                       " ROUND(COALESCE(m.\"Kg Olio\", 0) - CASE WHEN EXISTS"
                                       " (SELECT 1%1) THEN COALESCE((SELECT SUM(s.Olio)%1), 0)"
                                       " ELSE 0 END, 2) AS \"Kg Olio\"")
                            .arg(ritiri),
                        QStringLiteral("\"Data Molitura\", \"Kg Olio\""));
    } else {
        throw std::logic_error("not a stock listing");
    }
    return {g.sql, g.parametri,
            CampiProduttore + QStringLiteral(" WHERE Codice IS NOT NULL") + OrdineProduttore,
            CampiProduttore + QStringLiteral(" WHERE Codice = ?") + OrdineProduttore};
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
