#pragma once

#include "foundation/InfoFrantoio.h"
#include "foundation/db/Database.h"
#include "lots/ElencoLotti.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>
#include <optional>

class ContestoParametri;
namespace db {
class Database;
}

// The current lot, the current producer and what goes with them, shared by the lot desk and
// every window that works on "the current lot" (intake, milling, withdrawal, purchases, detail,
// prints). One instance per open season archive (`corrente()`); logic functions take it as a
// parameter, and a test builds its own on any connection.
//
// The lot list holds the lots of the desk's current view in list order, read as visited: its
// length comes from one COUNT, its keys a page at a time as rows or positions are asked for;
// a lot's fields are read when it becomes current. Users store their rows in their own transaction
// and then tell the context: `accoda` a lot they added, `rileggiCorrente` after editing the current
// lot, `aggiorna` (then `trova`) after anything else.
class ContestoLotto : public QObject
{
    Q_OBJECT
public:
    // The header values of the desk for the current view.
    struct Intestazione
    {
        QString codice;         // the chosen producer's code; "*" or the typed text while
                                // searching; empty in the list of all lots
        QString ragioneSociale; // surname + " " + name; the mill's name for its code "0"
        QString codiceFiscale;  // ElencoLotti::CodiceFiscaleProduttore of the producer
        QString provProduzione; // the province of production shown
        QStringList province;   // the producer's five provinces of production
    };

    ContestoLotto(std::shared_ptr<db::Database> db, ContestoParametri &parametri,
                  QObject *parent = nullptr);
    ~ContestoLotto() override;

    // The context of the archive open in this process, made when an archive opens and replaced
    // when another mill or season is opened; nullptr while none is open.
    static ContestoLotto *corrente();

    db::Database &database() const { return *m_db; }

    // --- Lot list ---

    // The list of all lots under `stato` (and the day filter when one is set), in `ordine`
    // (empty: newest first). The header's code, name and tax code are emptied.
    void mostraTutti(ElencoLotti::Stato stato, const QString &ordine = {});
    // Chooses producer `codice`: header filled from its row, every lot of it listed in `ordine`
    // (empty: oldest first), the newest current. False, with the "no producer" view, when no
    // producer has that code.
    bool scegliProduttore(qint64 codice, const QString &ordine = {});
    // The producer search is running (`testo` typed in the code box): no rows.
    void ricercaProduttore(const QString &testo);
    // A typed text matched no producer: no rows, header emptied but the code.
    void nessunProduttore(const QString &testo);
    // The user picked another province of production in the header.
    void impostaProvProduzione(const QString &provincia);

    const ElencoLotti::Richiesta &richiesta() const { return m_richiesta; }
    // The running list, for the desk's count and totals.
    ElencoLotti::Interrogazione interrogazione() const;

    bool haLotto() const { return m_posizione >= 0; }
    // A field of the current lot, name matched without regard to case; Null without a lot.
    QVariant campo(const QString &nome) const;
    // `NMovimento` of the current lot, 0 without one.
    qint64 nMovimento() const;
    // The current lot's place in the list (from 0; -1 without one) and the list's length.
    int posizione() const { return m_posizione; }
    int conteggio() const { return m_conteggioBase + int(m_accodati.size()); }
    // `NMovimento` of the lot at `posizione` in the list (0 outside it), for the desk's grid.
    // Reads the list's keys up to there when they were not read yet.
    qint64 chiave(int posizione) const;
    // Makes the lot at `posizione` current; false, nothing moved, outside the list.
    bool vaiA(int posizione);
    // Makes lot `nMovimento` current; false, nothing moved, when it is not listed.
    bool trova(qint64 nMovimento);
    // A lot just stored: shown as the last row and made current without reading the list
    // again. It stays last until the next refresh.
    void accoda(qint64 nMovimento);
    // Reads the list again: the same lot stays current when still listed, else the first.
    void aggiorna();
    // Reads the current lot's fields again after a user wrote them.
    void rileggiCorrente();

    // --- Current producer (read only) ---

    // The chosen producer or, in the list of all lots, the current lot's producer (a lot whose
    // producer is missing leaves the one found before).
    bool haProduttore() const { return !m_produttore.isEmpty(); }
    QVariant produttore(const QString &nome) const;
    const Intestazione &intestazione() const { return m_intestazione; }
    // The producer's line of the milling and withdrawal windows: surname, name, birth date,
    // address, postcode, town and province joined by " - ", then "P.IVA/CF" with the tax code
    // and "AUTOFATTURA" with the self-invoicing mark ("0" when unset). An empty part is left
    // out with its separator, so a company (no name, no birth date) shows no stray dashes.
    QString rigaProduttore() const;

    // --- Settings, mill, oil types ---

    ContestoParametri &parametri() const { return m_parametri; }
    // The mill's own data and the `TipoOlio` row, read once when the context is made.
    const InfoFrantoio::Dati &infoFrantoio() const { return m_info; }
    QVariant tipoOlio(const QString &nome) const;

    // --- Day filter ---

    // Set by the daily quantities window: applied at the desk's next `mostraTutti`.
    void impostaFiltroGiorno(const ElencoLotti::FiltroGiorno &filtro);
    // Dropped when the desk closes.
    void lasciaFiltroGiorno();
    const std::optional<ElencoLotti::FiltroGiorno> &filtroGiorno() const { return m_giorno; }

    // Asks the desk to recompute its totals: several requests before it runs give one run.
    void richiediTotali() { Q_EMIT totaliRichiesti(); }

Q_SIGNALS:
    void lottoCorrenteCambiato();
    void elencoCambiato();
    void totaliRichiesti();

private:
    void esegui(const ElencoLotti::Richiesta &richiesta, qint64 daTenere, bool ultimo);
    // Reads the list's keys until position `fino` of the query's rows is loaded (or, with
    // `cercato`, until that lot is), a page at a time.
    void caricaChiavi(int fino, qint64 cercato = 0) const;
    // The place of lot `nMovimento` in the list, -1 when it is not listed.
    int indice(qint64 nMovimento) const;
    // Whether lot `nMovimento` meets the list's condition.
    bool nellElenco(qint64 nMovimento) const;
    void leggiCorrente();
    void leggiProduttore(qint64 codice);
    static QHash<QString, QVariant> leggiRiga(db::Database &db, const QString &sql,
                                              const QVariantList &parametri);

    std::shared_ptr<db::Database> m_db;
    ContestoParametri &m_parametri;
    ElencoLotti::Richiesta m_richiesta;
    std::optional<ElencoLotti::FiltroGiorno> m_giorno;
    // The list: the query's keys (less the appended lots), then the appended lots in order.
    mutable QVector<qint64> m_chiavi;  // the query's keys read so far, in list order
    mutable QSet<qint64> m_lette;      // the same keys, to skip one read twice
    mutable int m_righeLette = 0;      // the query's rows read so far (the next page's offset)
    mutable qint64 m_ultimaRiga = 0;   // the key of the last of them
    mutable bool m_tutteLette = false; // the query has no more rows
    mutable int m_conteggioBase = 0;   // the query's rows less the appended lots among them
    // The last count of a list, kept while the archive's rows stay as they were: the same list
    // opened again is not counted again.
    struct ConteggioTenuto
    {
        QString sql;
        QVariantList parametri;
        db::Database::VersioneDati versione;
        int righe = 0;
    };
    std::optional<ConteggioTenuto> m_conteggioTenuto;
    QVector<qint64> m_accodati;
    mutable int m_posizione = -1;     // moves with the appended lots when the list's end is read
    QHash<QString, QVariant> m_lotto; // lower-case field -> value
    QHash<QString, QVariant> m_produttore; // lower-case field -> value
    InfoFrantoio::Dati m_info;
    QHash<QString, QVariant> m_tipoOlio;
    Intestazione m_intestazione;
};
