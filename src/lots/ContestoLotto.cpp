#include "lots/ContestoLotto.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"

#include <QStringList>
#include <algorithm>
#include <utility>

ContestoLotto::ContestoLotto(std::shared_ptr<db::Database> db, ContestoParametri &parametri,
                             QObject *parent)
    : QObject(parent)
    , m_db(std::move(db))
    , m_parametri(parametri)
{
    m_info = InfoFrantoio::leggi(*m_db);
    m_tipoOlio = leggiRiga(*m_db, QStringLiteral("SELECT * FROM TipoOlio LIMIT 1"), {});
    m_richiesta.vista = ElencoLotti::Vista::Nessuno;
}

ContestoLotto::~ContestoLotto() = default;

ContestoLotto *ContestoLotto::corrente()
{
    static std::unique_ptr<ContestoLotto> contesto;
    static const bool iscritto = [] {
        auto &archivio = ArchivioAperto::corrente();
        // The old archive's context goes before its connection does.
        QObject::connect(&archivio, &ArchivioAperto::inChiusura, [] { contesto.reset(); });
        archivio.iscrivi(nullptr, [](db::Database *db) {
            contesto.reset();
            if (db) {
                // The open archive owns the connection: the context only borrows it, and is
                // gone before the connection closes.
                contesto = std::make_unique<ContestoLotto>(
                    std::shared_ptr<db::Database>(db, [](db::Database *) {}),
                    ContestoParametri::corrente());
            }
        });
        return true;
    }();
    Q_UNUSED(iscritto);
    return contesto.get();
}

QHash<QString, QVariant> ContestoLotto::leggiRiga(db::Database &db, const QString &sql,
                                                  const QVariantList &parametri)
{
    QHash<QString, QVariant> riga;
    db::Statement st = db.query(sql, parametri);
    if (!st.next())
        return riga;
    for (int i = 0; i < st.columnCount(); ++i)
        riga.insert(st.columnName(i).toLower(), st.value(i));
    return riga;
}

// --- Lot list ---

ElencoLotti::Interrogazione ContestoLotto::interrogazione() const
{
    return ElencoLotti::componi(m_richiesta);
}

namespace {
// The keys of the list's first page: a screen of the desk's grid and some more. Each further
// page is as long as what was read before, so a position deep in the list costs a few reads.
constexpr int PrimaPagina = 64;
} // namespace

void ContestoLotto::esegui(const ElencoLotti::Richiesta &richiesta, qint64 daTenere, bool ultimo)
{
    const ElencoLotti::Interrogazione q = ElencoLotti::componi(richiesta);
    // The count of the whole lots' table reads every page of an index: a list opened again on
    // an archive no one changed meanwhile keeps the count it had (one taken outside any
    // transaction). The reading of the archive's version comes first, so that a change made
    // while counting is counted again next time.
    const QString conta = q.conteggio();
    const db::Database::VersioneDati versione = m_db->versioneDati();
    int totale = 0;
    if (m_conteggioTenuto && m_conteggioTenuto->versione == versione &&
        m_conteggioTenuto->sql == conta && m_conteggioTenuto->parametri == q.parametri) {
        totale = m_conteggioTenuto->righe;
    } else {
        totale = m_db->scalar(conta, q.parametri).toInt();
        // Inside a transaction the count may hold changes a rollback takes back unseen.
        if (m_db->inTransaction())
            m_conteggioTenuto.reset();
        else
            m_conteggioTenuto = ConteggioTenuto{conta, q.parametri, versione, totale};
    }
    m_richiesta = richiesta;
    m_chiavi.clear();
    m_lette.clear();
    m_accodati.clear();
    m_righeLette = 0;
    m_ultimaRiga = 0;
    m_tutteLette = totale == 0;
    m_conteggioBase = totale;
    int posizione = totale == 0 ? -1 : (ultimo ? totale - 1 : 0);
    if (daTenere != 0) {
        const int i = indice(daTenere);
        if (i >= 0)
            posizione = i;
    }
    m_posizione = posizione;
    if (m_posizione >= 0) {
        // The list may have shrunk since its count: the last row read stands for the one asked.
        chiave(m_posizione);
        m_posizione = std::min(m_posizione, conteggio() - 1);
    }
    leggiCorrente();
    Q_EMIT elencoCambiato();
    Q_EMIT lottoCorrenteCambiato();
}

void ContestoLotto::caricaChiavi(int fino, qint64 cercato) const
{
    if (m_tutteLette)
        return;
    const ElencoLotti::Interrogazione q = ElencoLotti::componi(m_richiesta);
    const QString sql = q.chiavi() + QStringLiteral(" LIMIT ? OFFSET ?");
    const auto prendi = [this](qint64 k) {
        // A lot appended by a user shows last; a lot stored by another workstation
        // meanwhile can shift a page onto a key read before.
        if (m_accodati.contains(k) || m_lette.contains(k))
            return;
        m_lette.insert(k);
        m_chiavi.append(k);
    };
    const auto finite = [this] {
        m_tutteLette = true;
        const int prima = m_conteggioBase;
        m_conteggioBase = int(m_chiavi.size());
        // The appended lots follow the query's rows: the current one among them keeps its lot.
        if (m_posizione >= prima)
            m_posizione += m_conteggioBase - prima;
    };
    while (!m_tutteLette && (cercato != 0 ? !m_lette.contains(cercato) : m_chiavi.size() <= fino)) {
        const int pagina = std::max(PrimaPagina, int(m_chiavi.size()));
        // Each further page starts again on the last row read: when that row is not there,
        // another workstation removed or added rows before it and the offset no longer follows
        // what was read.
        const int ripresa = m_righeLette > 0 ? 1 : 0;
        QVariantList parametri = q.parametri;
        parametri << pagina + ripresa << m_righeLette - ripresa;
        db::Statement st = m_db->query(sql, parametri);
        int lette = 0;
        bool allineata = ripresa == 0;
        while (st.next()) {
            const qint64 k = st.value(0).toLongLong();
            if (!allineata) {
                allineata = k == m_ultimaRiga;
                if (!allineata)
                    break;
                continue;
            }
            ++lette;
            m_ultimaRiga = k;
            prendi(k);
        }
        if (!allineata) {
            // The rest is read as the list is now: every listed lot not read yet, in order.
            db::Statement tutte = m_db->query(q.chiavi(), q.parametri);
            while (tutte.next())
                prendi(tutte.value(0).toLongLong());
            finite();
            break;
        }
        m_righeLette += lette;
        if (lette < pagina)
            finite();
    }
}

qint64 ContestoLotto::chiave(int posizione) const
{
    if (posizione < 0 || posizione >= conteggio())
        return 0;
    if (posizione >= m_conteggioBase)
        return m_accodati.at(posizione - m_conteggioBase);
    caricaChiavi(posizione);
    // After the last page the count is the keys read, and the appended lots follow them.
    if (posizione >= m_conteggioBase)
        return posizione < conteggio() ? m_accodati.at(posizione - m_conteggioBase) : 0;
    return m_chiavi.at(posizione);
}

bool ContestoLotto::nellElenco(qint64 nMovimento) const
{
    const ElencoLotti::Interrogazione q = ElencoLotti::componi(m_richiesta);
    QVariantList parametri = q.parametri;
    parametri << nMovimento;
    return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE (%1) AND "
                                       "NMovimento = ?")
                            .arg(q.condizione),
                        parametri)
               .toInt() > 0;
}

int ContestoLotto::indice(qint64 nMovimento) const
{
    if (nMovimento == 0)
        return -1;
    if (const auto a = m_accodati.indexOf(nMovimento); a >= 0)
        return m_conteggioBase + int(a);
    if (!m_lette.contains(nMovimento)) {
        // Only a listed lot is worth reading the keys for.
        if (m_tutteLette || !nellElenco(nMovimento))
            return -1;
        caricaChiavi(0, nMovimento);
    }
    return int(m_chiavi.indexOf(nMovimento));
}

void ContestoLotto::mostraTutti(ElencoLotti::Stato stato, const QString &ordine)
{
    ElencoLotti::Richiesta r;
    r.vista = ElencoLotti::Vista::TuttiILotti;
    r.stato = stato;
    r.giorno = m_giorno;
    r.ordine = ordine.isEmpty() ? ElencoLotti::ordineIniziale() : ordine;
    m_intestazione.codice.clear();
    m_intestazione.ragioneSociale.clear();
    m_intestazione.codiceFiscale.clear();
    esegui(r, nMovimento(), false);
}

bool ContestoLotto::scegliProduttore(qint64 codice, const QString &ordine)
{
    auto riga =
        leggiRiga(*m_db, QStringLiteral("SELECT * FROM Produttori WHERE Codice = ?"), {codice});
    if (riga.isEmpty()) {
        nessunProduttore(QString::number(codice));
        return false;
    }
    m_produttore = std::move(riga);
    Intestazione in;
    in.codice = FUNZIONI::TestoNonNullo(m_produttore.value(QStringLiteral("codice")));
    // The mill itself (code "0") is named by its own company data.
    if (in.codice.trimmed() != QLatin1String("0"))
        in.ragioneSociale = FUNZIONI::TestoNonNullo(m_produttore.value(QStringLiteral("cognome"))) +
                            QLatin1Char(' ') +
                            FUNZIONI::TestoNonNullo(m_produttore.value(QStringLiteral("nome")));
    else
        in.ragioneSociale = m_info.ragioneSociale;
    in.codiceFiscale = ElencoLotti::CodiceFiscaleProduttore(
        m_produttore.value(QStringLiteral("piva")), m_produttore.value(QStringLiteral("cf")));
    for (const char *campo : {"provproduzione", "provproduzione1", "provproduzione2",
                              "provproduzione3", "provproduzione4"})
        in.province << FUNZIONI::TestoNonNullo(m_produttore.value(QLatin1String(campo)));
    in.provProduzione = in.province.first();
    m_intestazione = in;

    ElencoLotti::Richiesta r;
    r.vista = ElencoLotti::Vista::Produttore;
    r.produttore = codice;
    r.ordine = ordine.isEmpty() ? ElencoLotti::ordinePerProduttore() : ordine;
    esegui(r, 0, true);
    return true;
}

void ContestoLotto::ricercaProduttore(const QString &testo)
{
    m_intestazione.codice = testo;
    ElencoLotti::Richiesta r;
    r.vista = ElencoLotti::Vista::Nessuno;
    r.ordine = m_richiesta.ordine;
    esegui(r, 0, false);
}

void ContestoLotto::nessunProduttore(const QString &testo)
{
    m_produttore.clear();
    m_intestazione = Intestazione{};
    m_intestazione.codice = testo;
    ElencoLotti::Richiesta r;
    r.vista = ElencoLotti::Vista::Nessuno;
    r.ordine = m_richiesta.ordine;
    esegui(r, 0, false);
}

void ContestoLotto::impostaProvProduzione(const QString &provincia)
{
    m_intestazione.provProduzione = provincia;
}

QVariant ContestoLotto::campo(const QString &nome) const
{
    return m_lotto.value(nome.toLower());
}

qint64 ContestoLotto::nMovimento() const
{
    return haLotto() ? chiave(m_posizione) : 0;
}

bool ContestoLotto::vaiA(int posizione)
{
    if (posizione < 0 || posizione >= conteggio())
        return false;
    // Reading the keys up to there can find the list shorter than counted (lots gone meanwhile).
    if (chiave(posizione) == 0)
        return false;
    if (posizione != m_posizione) {
        m_posizione = posizione;
        leggiCorrente();
        Q_EMIT lottoCorrenteCambiato();
    }
    return true;
}

bool ContestoLotto::trova(qint64 nMovimento)
{
    const int i = indice(nMovimento);
    if (i < 0)
        return false;
    m_posizione = -1; // read the row again even when it was current already
    return vaiA(i);
}

void ContestoLotto::accoda(qint64 nMovimento)
{
    m_accodati.removeAll(nMovimento);
    m_accodati.append(nMovimento);
    // The lot leaves its place among the query's rows for the last row.
    const bool letta = m_lette.remove(nMovimento);
    if (letta)
        m_chiavi.removeAll(nMovimento);
    if (m_tutteLette) {
        if (letta)
            --m_conteggioBase;
    } else {
        // Whether the lot was counted is unknown (it may have been stored after the count):
        // the rows still to read are counted again, less the appended lots.
        const ElencoLotti::Interrogazione q = ElencoLotti::componi(m_richiesta);
        QVariantList parametri = q.parametri;
        QStringList segnaposti;
        for (qint64 n : std::as_const(m_accodati)) {
            parametri << n;
            segnaposti << QStringLiteral("?");
        }
        m_conteggioBase =
            m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE (%1) AND "
                                        "NMovimento NOT IN (%2)")
                             .arg(q.condizione, segnaposti.join(QLatin1Char(','))),
                         parametri)
                .toInt();
    }
    m_posizione = conteggio() - 1;
    leggiCorrente();
    Q_EMIT elencoCambiato();
    Q_EMIT lottoCorrenteCambiato();
}

void ContestoLotto::aggiorna()
{
    esegui(m_richiesta, nMovimento(), false);
}

void ContestoLotto::rileggiCorrente()
{
    leggiCorrente();
    Q_EMIT lottoCorrenteCambiato();
}

void ContestoLotto::leggiCorrente()
{
    if (!haLotto()) {
        m_lotto.clear();
        return;
    }
    // A lot deleted meanwhile by another workstation reads as all Null.
    m_lotto = leggiRiga(*m_db, QStringLiteral("SELECT * FROM Movimenti WHERE NMovimento = ?"),
                        {nMovimento()});
    if (m_richiesta.vista == ElencoLotti::Vista::TuttiILotti && !m_lotto.isEmpty())
        leggiProduttore(m_lotto.value(QStringLiteral("clienteid")).toLongLong());
}

void ContestoLotto::leggiProduttore(qint64 codice)
{
    auto riga =
        leggiRiga(*m_db, QStringLiteral("SELECT * FROM Produttori WHERE Codice = ?"), {codice});
    if (!riga.isEmpty())
        m_produttore = std::move(riga);
}

// --- Producer, settings ---

QVariant ContestoLotto::produttore(const QString &nome) const
{
    return m_produttore.value(nome.toLower());
}

QString ContestoLotto::rigaProduttore() const
{
    const auto p = [this](const char *campo) {
        return FUNZIONI::TestoNonNullo(produttore(QLatin1String(campo))).trimmed();
    };
    const QString nascita = Formato::data(QDate::fromString(
        produttore(QStringLiteral("DataNascita")).toString().left(10), Qt::ISODate));
    QStringList parti;
    for (const QString &parte :
         {p("Cognome"), p("Nome"), nascita, p("Indirizzo"), p("Cap"), p("Citta"), p("Prov")})
        if (!parte.isEmpty())
            parti << parte;
    QString riga = parti.join(QStringLiteral(" - "));
    const QString separatore = riga.isEmpty() ? QString() : QStringLiteral("  -  ");
    if (const QString cf = m_intestazione.codiceFiscale.trimmed(); !cf.isEmpty())
        riga += separatore + QStringLiteral("P.IVA/CF ") + cf;
    // The mill's own row holds "X" there, as it holds it for payment: it is not self-invoiced,
    // and the line says nothing of it.
    const QString autofattura = p("Autofattura");
    if (autofattura.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0)
        return riga;
    riga += (riga.isEmpty() ? QString() : QStringLiteral(" - ")) + QStringLiteral("AUTOFATTURA ") +
            (autofattura.isEmpty() ? QStringLiteral("0") : autofattura);
    return riga;
}

QVariant ContestoLotto::tipoOlio(const QString &nome) const
{
    return m_tipoOlio.value(nome.toLower());
}

void ContestoLotto::impostaFiltroGiorno(const ElencoLotti::FiltroGiorno &filtro)
{
    m_giorno = filtro;
}

void ContestoLotto::lasciaFiltroGiorno()
{
    m_giorno.reset();
}
