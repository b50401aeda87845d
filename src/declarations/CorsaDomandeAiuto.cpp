#include "declarations/CorsaDomandeAiuto.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/GiacenzeLotti.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>

namespace CorsaDomandeAiuto {

namespace {

QString testoSomma(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0") : Formato::testoNumero(v.toDouble());
}

Somme somme(db::Database &db, const QString &sql, const QVariant &codice)
{
    db::Statement st = db.query(sql, {codice});
    Somme s{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    if (st.next()) {
        s.olive = testoSomma(st.value(0));
        s.olio = testoSomma(st.value(1));
        s.lotti = QString::number(st.value(2).toLongLong());
    }
    return s;
}

// The registry rows of a block of subjects, from the first subject's row to the last one's, each
// row's number last.
const QString SelezioneSoggetto = QStringLiteral(
    "SELECT \"Codice\", \"Cognome\", \"Nome\", \"PIVA\", \"CF\", \"Citta\", \"Prov\", "
    "\"Indirizzo\", \"Telefono\", \"Cap\", %1, rowid FROM %2 WHERE rowid BETWEEN ? AND ? ORDER "
    "BY rowid");
// The subjects with olives whose rows one statement reads: a run of everybody reads a block at a
// time, the rows of a block in one pass in stored order.
constexpr size_t SoggettiPerBlocco = 512;

Soggetto soggettoDi(const db::Statement &st)
{
    Soggetto s;
    s.codice = st.value(0).toLongLong();
    s.cognome = FUNZIONI::TestoNonNullo(st, 1);
    s.nome = FUNZIONI::TestoNonNullo(st, 2);
    s.piva = FUNZIONI::TestoNonNullo(st, 3);
    s.cf = FUNZIONI::TestoNonNullo(st, 4);
    s.citta = FUNZIONI::TestoNonNullo(st, 5);
    s.prov = FUNZIONI::TestoNonNullo(st, 6);
    s.indirizzo = FUNZIONI::TestoNonNullo(st, 7);
    s.telefono = FUNZIONI::TestoNonNullo(st, 8);
    s.cap = FUNZIONI::TestoNonNullo(st, 9);
    return s;
}

// The registry rows `righe` (in stored order) of the producers or the suppliers, in the same
// order; a row gone since it was listed is not there. The rows between them are passed over
// unread.
Corsa::Blocco leggiSoggetti(db::Database &db, bool produttori, const std::vector<qint64> &righe)
{
    static const QString produttoriSql = SelezioneSoggetto.arg(
        QStringLiteral("\"DataNascita\", \"Sesso\", \"ComuneNascita\", \"ProvNascita\""),
        QStringLiteral("\"Produttori\""));
    static const QString fornitoriSql = SelezioneSoggetto.arg(
        QStringLiteral("\"CodProdCollegato\", NULL, NULL, NULL"), QStringLiteral("\"Fornitori\""));
    Corsa::Blocco letti;
    if (righe.empty())
        return letti;
    letti.reserve(righe.size());
    db::Statement st =
        db.query(produttori ? produttoriSql : fornitoriSql, {righe.front(), righe.back()});
    auto cercata = righe.cbegin();
    while (st.next()) {
        const qint64 riga = st.intero(14).value_or(0);
        while (cercata != righe.cend() && *cercata < riga)
            ++cercata;
        if (cercata == righe.cend() || *cercata != riga)
            continue;
        Soggetto s = soggettoDi(st);
        (produttori ? s.dataNascita : s.codProdCollegato) = st.value(10);
        s.sesso = FUNZIONI::TestoNonNullo(st, 11).trimmed().toUpper();
        s.comuneNascita = FUNZIONI::TestoNonNullo(st, 12).trimmed();
        s.provNascita = FUNZIONI::TestoNonNullo(st, 13).trimmed();
        letti.emplace_back(riga, std::move(s));
    }
    return letti;
}

} // namespace

Somme contoProduttore(db::Database &db, qint64 codice)
{
    return somme(db,
                 QStringLiteral("SELECT SUM(\"Kg Olive\"), SUM(\"Kg Olio\"), COUNT(*) FROM "
                                "\"Movimenti\" WHERE \"ClienteID\" = ? AND \"OliveAcquistate\" = 0 "
                                "AND \"Stato\" <> 'CARICATO'"),
                 codice);
}

Somme contoAcquirente(db::Database &db, qint64 codice)
{
    return somme(db,
                 QStringLiteral("SELECT SUM(\"Kg Olive\"), SUM(\"Kg Olio\"), COUNT(*) FROM "
                                "\"Movimenti\" WHERE \"CodVenditoreOlive\" = ? AND \"Stato\" <> "
                                "'CARICATO'"),
                 QString::number(codice));
}

std::optional<qint64> produttoreCollegato(const QVariant &codProdCollegato)
{
    static const QRegularExpression intero(QStringLiteral("^\\d{1,18}$"));
    const QString t = FUNZIONI::TestoNonNullo(codProdCollegato).trimmed();
    if (!intero.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

StatementiRicerca Ricerca(Modo modo)
{
    const QString tabella = modo == Modo::Fornitore ? QStringLiteral("\"Fornitori\"")
                                                    : QStringLiteral("\"Produttori\"");
    const QString like = QLatin1String(FUNZIONI::ClausolaLike);
    return StatementiRicerca{
        QStringLiteral("SELECT Codice, TRIM(IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'')) AS "
                       "RagioneSociale, Cognome, Nome FROM ") +
            tabella,
        QStringLiteral(" WHERE Codice = ? ORDER BY Codice"),
        QStringLiteral(" WHERE Cognome") + like + QStringLiteral(" ORDER BY Cognome, Nome"),
        QStringLiteral(" ORDER BY Cognome, Nome"),
        QStringLiteral(" WHERE Cognome") + like + QStringLiteral(" AND Nome") + like +
            QStringLiteral(" ORDER BY Cognome, Nome"),
    };
}

QString messaggioCodice()
{
    return QStringLiteral("Codice non valido");
}

QString messaggioNessuna()
{
    return QStringLiteral("Nessuna domanda da stampare");
}

Corsa::Corsa(db::Database &db, Modo modo, qint64 codice)
    : m_modo(modo)
{
    // Each list's places and codes alone: the producers' from the index of their codes, a
    // fraction of the registry's rows, put back in stored order here. A code that is no whole
    // number counts as 0, as it reads.
    const auto posti = [&db](bool produttori, const QString &condizione,
                             const QVariantList &parametri) {
        std::vector<Posto> elenco;
        db::Statement st = db.query(
            (produttori ? QStringLiteral("SELECT rowid, \"Codice\", NULL FROM \"Produttori\"")
                        : QStringLiteral("SELECT rowid, \"Codice\", \"CodProdCollegato\" FROM "
                                         "\"Fornitori\"")) +
                condizione,
            parametri);
        while (st.next()) {
            Posto p;
            p.riga = st.intero(0).value_or(0);
            const auto c = st.intero(1);
            p.codice = c ? *c : st.value(1).toLongLong();
            if (!produttori)
                p.collegato = produttoreCollegato(st.value(2));
            elenco.push_back(std::move(p));
        }
        std::sort(elenco.begin(), elenco.end(),
                  [](const Posto &x, const Posto &y) { return x.riga < y.riga; });
        return elenco;
    };
    switch (modo) {
    case Modo::Produttore:
        m_principale = posti(true, QStringLiteral(" WHERE \"Codice\" = ?"), {codice});
        break;
    case Modo::Fornitore:
        m_principale = posti(false, QStringLiteral(" WHERE \"Codice\" = ?"), {codice});
        break;
    case Modo::Tutti:
        m_principale = posti(true, {}, {});
        m_secondario = posti(
            false,
            QStringLiteral(" WHERE \"CodProdCollegato\" IS NULL OR \"CodProdCollegato\" = ''"), {});
        break;
    }
    // Who has olives, and the sums of each account, read once for the whole run: the
    // producers' from their running totals, one row each, while they hold every lot's quantities
    // exactly; otherwise from every lot of the season, each application then summing its
    // producer's lots. A lot without a producer names nobody: it is never the mill's code 0.
    m_contiTenuti = GiacenzeLotti::ProduttoriTenuti(db, QStringLiteral("LottiDomande"));
    if (m_contiTenuti) {
        db::Statement st = db.query(QStringLiteral(
            "SELECT \"ClienteID\", \"OliveDomande\", \"OlioDomande\", \"LottiDomande\" FROM "
            "\"GiacenzeLottiProduttori\" WHERE \"ClienteID\" IS NOT NULL AND \"LottiDomande\" "
            "<> 0"));
        while (st.next()) {
            const auto c = st.intero(0);
            const qint64 cliente = c ? *c : st.value(0).toLongLong();
            const double olive = st.numero(1).value_or(0);
            // Kept as read, in hundredths: written out only for the applications shown.
            m_contiProduttori.insert(
                cliente, {olive, st.numero(2).value_or(0), qint64(st.numero(3).value_or(0))});
            if (olive != 0)
                m_produttoriConOlive.insert(cliente);
        }
    } else {
        db::Statement st = db.query(QStringLiteral(
            "SELECT \"ClienteID\" FROM \"Movimenti\" WHERE \"OliveAcquistate\" = 0 AND "
            "\"Stato\" <> 'CARICATO' AND \"ClienteID\" IS NOT NULL GROUP BY \"ClienteID\" "
            "HAVING SUM(\"Kg Olive\") <> 0"));
        while (st.next())
            m_produttoriConOlive.insert(st.value(0).toLongLong());
    }
    {
        // Only the registry's suppliers are ever looked up, by their code as text: their lots
        // alone are summed, each code sought in the sellers' index, instead of grouping every
        // lot of the season (most carry no seller). A supplier without a group has no lots.
        db::Statement st = db.query(QStringLiteral(
            "SELECT \"CodVenditoreOlive\", SUM(\"Kg Olive\"), SUM(\"Kg Olio\"), COUNT(*) FROM "
            "\"Movimenti\" WHERE \"Stato\" <> 'CARICATO' AND \"CodVenditoreOlive\" IN (SELECT "
            "CAST(\"Codice\" AS TEXT) FROM \"Fornitori\") GROUP BY \"CodVenditoreOlive\""));
        while (st.next()) {
            const QString venditore = st.value(0).toString();
            m_contiFornitori.insert(venditore, {testoSomma(st.value(1)), testoSomma(st.value(2)),
                                                QString::number(st.value(3).toLongLong())});
            if (st.value(1).toDouble() != 0)
                m_fornitoriConOlive.insert(venditore);
        }
    }
    {
        db::Statement st = db.query(QStringLiteral(
            "SELECT \"CodProdCollegato\", MIN(\"Codice\") FROM \"Fornitori\" WHERE "
            "\"CodProdCollegato\" IS NOT NULL AND \"CodProdCollegato\" <> '' GROUP BY "
            "\"CodProdCollegato\""));
        while (st.next())
            if (const auto p = produttoreCollegato(st.value(0))) {
                const qint64 f = st.value(1).toLongLong();
                if (!m_fornitoreCollegato.contains(*p) || f < m_fornitoreCollegato.value(*p))
                    m_fornitoreCollegato.insert(*p, f);
            }
    }
    // The applications the run will show: the subjects with olives.
    for (const Posto &p : m_principale)
        m_totale += conOlive(p, m_modo == Modo::Fornitore) ? 1 : 0;
    if (m_modo == Modo::Tutti)
        for (const Posto &p : m_secondario)
            m_totale += conOlive(p, true) ? 1 : 0;
}

QString Corsa::testoProgresso() const
{
    return QStringLiteral("DOMANDA : %1/%2").arg(m_conteggio).arg(m_totale);
}

void Corsa::ricomincia()
{
    m_conteggio = 1;
    m_posizione = 0;
}

bool Corsa::finita() const
{
    if (!nelSecondario())
        return false;
    return m_modo != Modo::Tutti || m_posizioneSecondario >= m_secondario.size();
}

const Corsa::Posto *Corsa::corrente() const
{
    if (finita())
        return nullptr;
    return nelSecondario() ? &m_secondario[m_posizioneSecondario] : &m_principale[m_posizione];
}

void Corsa::passa()
{
    if (nelSecondario())
        ++m_posizioneSecondario;
    else
        ++m_posizione;
}

void Corsa::avanti()
{
    passa();
    ++m_conteggio;
}

bool Corsa::conOlive(const Posto &s, bool fornitore) const
{
    if (fornitore) {
        if (m_fornitoriConOlive.contains(QString::number(s.codice)))
            return true;
        return s.collegato && m_produttoriConOlive.contains(*s.collegato);
    }
    if (m_produttoriConOlive.contains(s.codice))
        return true;
    const auto f = m_fornitoreCollegato.constFind(s.codice);
    return f != m_fornitoreCollegato.constEnd() &&
           m_fornitoriConOlive.contains(QString::number(*f));
}

const Soggetto *Corsa::soggetto(db::Database &db)
{
    const Posto *p = corrente();
    const bool fornitori = m_modo == Modo::Fornitore || nelSecondario();
    const auto trovato = [this, p] {
        const auto s = std::lower_bound(
            m_blocco.cbegin(), m_blocco.cend(), p->riga,
            [](const std::pair<qint64, Soggetto> &x, qint64 riga) { return x.first < riga; });
        return s != m_blocco.cend() && s->first == p->riga ? &s->second : nullptr;
    };
    if (m_bloccoFornitori == fornitori)
        if (const Soggetto *s = trovato())
            return s;
    // This subject and the next ones with olives of the same list, up to a block.
    const std::vector<Posto> &lista = nelSecondario() ? m_secondario : m_principale;
    std::vector<qint64> righe;
    for (size_t i = nelSecondario() ? m_posizioneSecondario : m_posizione;
         i < lista.size() && righe.size() < SoggettiPerBlocco; ++i)
        if (conOlive(lista[i], fornitori))
            righe.push_back(lista[i].riga);
    m_blocco = leggiSoggetti(db, !fornitori, righe);
    m_bloccoFornitori = fornitori;
    return trovato();
}

std::optional<DomandaAiuto::Domanda> Corsa::domanda(db::Database &db)
{
    // A loop, never a nesting of calls: any number of subjects without olives is passed over.
    while (const Posto *p = corrente()) {
        if (conOlive(*p, m_modo == Modo::Fornitore || nelSecondario()))
            if (const Soggetto *s = soggetto(db))
                return riempi(db, *p, *s);
        // Passed over, not counted: the count is of the applications shown. A subject deleted
        // from the registry since the run started has no row to fill an application from.
        passa();
    }
    return std::nullopt;
}

Somme Corsa::contoDelProduttore(db::Database &db, qint64 codice) const
{
    if (!m_contiTenuti)
        return contoProduttore(db, codice);
    const auto c = m_contiProduttori.constFind(codice);
    if (c == m_contiProduttori.constEnd())
        return Somme{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    return Somme{Formato::testoNumero(c->olive / 100), Formato::testoNumero(c->olio / 100),
                 QString::number(c->lotti)};
}

Somme Corsa::contoDelFornitore(qint64 codice) const
{
    return m_contiFornitori.value(
        QString::number(codice),
        Somme{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
}

DomandaAiuto::Domanda Corsa::riempi(db::Database &db, const Posto &p, const Soggetto &s) const
{
    DomandaAiuto::Domanda d;
    const bool fornitore = m_modo == Modo::Fornitore || nelSecondario();
    d.cognome = s.cognome;
    d.piva = s.piva;
    d.nome = s.nome;
    d.cf = s.cf;
    // Sex and birth date as the producer's record holds them; what it lacks (a supplier keeps
    // neither, an import may leave them out) read from a valid fiscal code. Without either the
    // applicant is a man with no birth date, for the user to complete in the window.
    // The code is read only when the record lacks one of them.
    std::optional<std::optional<FUNZIONI::DatiNascita>> dalCodice;
    const auto codice = [&]() -> const std::optional<FUNZIONI::DatiNascita> & {
        if (!dalCodice)
            dalCodice = FUNZIONI::DatiNascitaDaCodiceFiscale(s.cf, m_oggi);
        return *dalCodice;
    };
    if (s.sesso == QLatin1String("F") || s.sesso == QLatin1String("M"))
        d.maschio = s.sesso == QLatin1String("M");
    else
        d.maschio = !codice() || codice()->sesso == QLatin1String("M");
    QDate nascita = fornitore ? QDate() : Formato::giorno(s.dataNascita);
    if (!nascita.isValid() && codice())
        nascita = codice()->data;
    if (nascita.isValid())
        d.dataNascita = Formato::data(nascita);
    // The place of birth only from the record's own: never the town the applicant lives in.
    d.luogoNascita = s.comuneNascita;
    d.prov = s.provNascita;
    d.domIndirizzo = s.indirizzo;
    d.domTelefonoPref = s.telefono.left(4);
    d.domTelefonoNum = s.telefono.mid(4, 20);
    d.domComune = s.citta;
    d.domProv = s.prov;
    d.domCap = s.cap;
    d.ubiIndirizzo = d.domIndirizzo;
    d.ubiTelefonoPref = d.domTelefonoPref;
    d.ubiTelefonoNum = d.domTelefonoNum;
    d.ubiComune = d.domComune;
    d.ubiProv = d.domProv;
    d.ubiCap = d.domCap;
    d.bonifico = false;

    const QString zero = QStringLiteral("0");
    d.cpOliveMolite = d.cpOlioProdotto = d.cpModelliF = zero;
    d.caOliveMolite = d.caOlioProdotto = d.caModelliF = d.caNFatture = zero;
    auto produttore = [&d](const Somme &c) {
        d.cpOliveMolite = c.olive;
        d.cpOlioProdotto = c.olio;
        d.cpModelliF = c.lotti;
    };
    auto acquirente = [&d](const Somme &a) {
        d.caOliveMolite = a.olive;
        d.caOlioProdotto = a.olio;
        d.caModelliF = a.lotti;
        d.caNFatture = a.lotti;
    };
    if (!fornitore) {
        if (m_modo == Modo::Produttore) {
            d.cpOliveMolite = d.cpOlioProdotto = d.cpModelliF = QString();
            d.caOliveMolite = d.caOlioProdotto = d.caModelliF = d.caNFatture = QString();
        }
        produttore(contoDelProduttore(db, p.codice));
        const auto f = m_fornitoreCollegato.constFind(p.codice);
        if (f != m_fornitoreCollegato.constEnd())
            acquirente(contoDelFornitore(*f));
    } else {
        if (nelSecondario())
            d.caOliveMolite = d.caOlioProdotto = QString();
        // A supplier without a linked producer leaves the producer account at "0": code 0
        // would be the mill's own lots.
        if (p.collegato && !nelSecondario())
            produttore(contoDelProduttore(db, *p.collegato));
        acquirente(contoDelFornitore(p.codice));
    }
    // Read with the decimal comma the sums are written with. An account without lots (most
    // producers have no linked supplier) reads as nothing without parsing its "0".
    const auto letto = [](const QString &somma) {
        if (somma.isEmpty() || somma == QLatin1String("0"))
            return 0.0;
        return Formato::leggiNumero(somma).value_or(0);
    };
    const double totale = letto(d.cpOlioProdotto) + letto(d.caOlioProdotto);
    d.olioTotale = Formato::testoNumero(totale);
    return d;
}

} // namespace CorsaDomandeAiuto
