/*
 * Keeps the lot desk's working state: the keys of the listed lots, the position in that list, the
 * full row of the current lot, and the producer with its header. Only keys are held for the list;
 * a lot's row is read when it becomes current. Changes of view go through esegui, which runs the
 * query, replaces the list, picks the position, reads the row and then emits the signals. Rows are
 * kept as hashes with lower-case column names, which the getters match by lowering the name they
 * are given.
 */
#include "movements/ContestoLotto.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"

// The connection must not be null, as both settings rows are read at once. They are read here a
// single time and then served from memory. The body uses m_db because db has already been moved
// from.
ContestoLotto::ContestoLotto(std::shared_ptr<db::Database> db, ContestoParametri &parametri,
                             QObject *parent)
    : QObject(parent)
    , m_db(std::move(db))
    , m_parametri(parametri)
{
    m_info = leggiRiga(*m_db, QStringLiteral("SELECT * FROM InfoFrantoio LIMIT 1"), {});
    m_tipoOlio = leggiRiga(*m_db, QStringLiteral("SELECT * FROM TipoOlio LIMIT 1"), {});
    m_richiesta.vista = ElencoLotti::Vista::Nessuno;
}

ContestoLotto::~ContestoLotto() = default;

// Returns the context of the open archive, or null when there is none. The first call subscribes
// to the archive, and the static flag keeps later calls from subscribing again. The object is
// destroyed when the archive closes or changes, so callers should ask again rather than keep the
// pointer.
ContestoLotto *ContestoLotto::corrente()
{
    static std::unique_ptr<ContestoLotto> contesto;
    static const bool iscritto = [] {
        auto &archivio = ArchivioAperto::corrente();
        // The old archive's context goes before its connection does.
        QObject::connect(&archivio, &ArchivioAperto::inChiusura, [] { contesto.reset(); });
        archivio.iscrivi(nullptr, [](db::Database *db) {
            // The old context is destroyed before the new one is built; a plain assignment would
            // build the new one first and have both alive for a moment.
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

// Reads the first row only. An empty hash means that no row was found, which callers test with
// isEmpty. Names are lowered so that ClienteID and CLIENTEID reach the same value.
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

// Where the list opens: with keys 10, 12, 15 it is position 0, or 2 when ultimo is set; a daTenere
// of 12 gives position 1, and one that is not listed falls back to the first or last. A daTenere
// of 0 means no lot to keep, and an empty list gives -1.
void ContestoLotto::esegui(const ElencoLotti::Richiesta &richiesta, qint64 daTenere, bool ultimo)
{
    const ElencoLotti::Interrogazione q = ElencoLotti::componi(richiesta);
    // The keys are gathered in a local list, so if the query throws, the previous request, list
    // and position are still in place together.
    QVector<qint64> chiavi;
    db::Statement st = m_db->query(q.chiavi(), q.parametri);
    while (st.next())
        chiavi.append(st.value(0).toLongLong());
    m_richiesta = richiesta;
    m_chiavi = std::move(chiavi);
    int posizione = m_chiavi.isEmpty() ? -1 : (ultimo ? int(m_chiavi.size()) - 1 : 0);
    if (daTenere != 0) {
        const auto i = m_chiavi.indexOf(daTenere);
        if (i >= 0)
            posizione = int(i);
    }
    m_posizione = posizione;
    // The row is read before either signal goes out, so that listeners find the list, the position
    // and the lot already in agreement.
    leggiCorrente();
    Q_EMIT elencoCambiato();
    Q_EMIT lottoCorrenteCambiato();
}

void ContestoLotto::mostraTutti(ElencoLotti::Stato stato, const QString &ordine)
{
    ElencoLotti::Richiesta r;
    r.vista = ElencoLotti::Vista::TuttiILotti;
    r.stato = stato;
    r.giorno = m_giorno;
    r.ordine = ordine.isEmpty() ? ElencoLotti::ordineIniziale() : ordine;
    // An empty code tells the desk that no producer is chosen, and AzioniBanco then falls back on
    // the lot's own producer. The provinces in the header are left as they are.
    m_intestazione.codice.clear();
    m_intestazione.ragioneSociale.clear();
    m_intestazione.codiceFiscale.clear();
    // nMovimento() is evaluated before the list is replaced, so the lot that was current stays
    // current if the new list contains it.
    esegui(r, nMovimento(), false);
}

// Returns false for an unknown code, after emptying the producer and leaving the code in the
// header. On success the list opens on the producer's last lot in the chosen order. The day filter
// is not applied to this view.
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
        in.ragioneSociale = FUNZIONI::TestoNonNullo(infoFrantoio(QStringLiteral("RagioneSociale")));
    in.codiceFiscale = ElencoLotti::CodiceFiscaleProduttore(
        m_produttore.value(QStringLiteral("piva")), m_produttore.value(QStringLiteral("cf")));
    // All five entries are added even when empty, so a place in the list always matches its column
    // and first() has an element to return.
    for (const char *campo : {"provproduzione", "provproduzione1", "provproduzione2",
                              "provproduzione3", "provproduzione4"})
        in.province << FUNZIONI::TestoNonNullo(m_produttore.value(QLatin1String(campo)));
    in.provProduzione = in.province.first();
    // Set before esegui, whose signals make listeners read the header.
    m_intestazione = in;

    ElencoLotti::Richiesta r;
    r.vista = ElencoLotti::Vista::Produttore;
    r.produttore = codice;
    r.ordine = ordine.isEmpty() ? ElencoLotti::ordinePerProduttore() : ordine;
    esegui(r, 0, true);
    return true;
}

// Changes only the code text and the list: the producer row and the rest of the header stay,
// unlike in nessunProduttore, which clears them too.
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
    // The sort order carries over from the previous request, while its producer, state and day are
    // dropped.
    r.ordine = m_richiesta.ordine;
    esegui(r, 0, false);
}

void ContestoLotto::impostaProvProduzione(const QString &provincia)
{
    m_intestazione.provProduzione = provincia;
}

// Gives an invalid QVariant when there is no current lot or no such column.
QVariant ContestoLotto::campo(const QString &nome) const
{
    return m_lotto.value(nome.toLower());
}

qint64 ContestoLotto::nMovimento() const
{
    return haLotto() ? m_chiavi.at(m_posizione) : 0;
}

// A position outside the list is refused and changes nothing. Moving to the position already
// current succeeds without a new read or signal; rileggiCorrente is the way to force one.
bool ContestoLotto::vaiA(int posizione)
{
    if (posizione < 0 || posizione >= conteggio())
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
    const auto i = m_chiavi.indexOf(nMovimento);
    if (i < 0)
        return false;
    m_posizione = -1; // read the row again even when it was current already
    return vaiA(int(i));
}

// Puts the lot last and makes it current without checking it against the request. Removing it
// first avoids a duplicate: 5, 8, 9 with 8 queued becomes 5, 9, 8. The next aggiorna runs the
// query again, so the lot then stays only if the request selects it.
void ContestoLotto::accoda(qint64 nMovimento)
{
    m_chiavi.removeAll(nMovimento);
    m_chiavi.append(nMovimento);
    m_posizione = int(m_chiavi.size()) - 1;
    leggiCorrente();
    Q_EMIT elencoCambiato();
    Q_EMIT lottoCorrenteCambiato();
}

// Repeats the last request as it was stored, with its own day filter and order. If the current lot
// is no longer listed, the first one becomes current.
void ContestoLotto::aggiorna()
{
    esegui(m_richiesta, nMovimento(), false);
}

// For a change to the current lot's data alone: the list is not queried again, and the signal is
// sent even if the values are the same.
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
    // With all lots listed, the producer follows the current lot. In the view of one producer it
    // stays the chosen one, so no second query is needed.
    if (m_richiesta.vista == ElencoLotti::Vista::TuttiILotti && !m_lotto.isEmpty())
        leggiProduttore(m_lotto.value(QStringLiteral("clienteid")).toLongLong());
}

// Replaces the producer row only when the code exists, and leaves the header alone.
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

QVariant ContestoLotto::infoFrantoio(const QString &nome) const
{
    return m_info.value(nome.toLower());
}

QVariant ContestoLotto::tipoOlio(const QString &nome) const
{
    return m_tipoOlio.value(nome.toLower());
}

// Only stores the filter. It takes effect at the next mostraTutti, which copies it into the
// request; aggiorna goes on using the copy in the request already made.
void ContestoLotto::impostaFiltroGiorno(const ElencoLotti::FiltroGiorno &filtro)
{
    m_giorno = filtro;
}

// As with setting it, the list on show keeps its filter until mostraTutti runs again.
void ContestoLotto::lasciaFiltroGiorno()
{
    m_giorno.reset();
}
