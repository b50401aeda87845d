#pragma once

// The queries that the proposals, the save and the season close share. Not for other modules.

#include "foundation/numbering/Progressivi.h"

#include <QVariantList>

namespace Progressivi::interno {

// What numbering reads of the first `Parametri` row.
struct RigaParametri
{
    bool trovata = false; // the archive has a `Parametri` row
    bool numeratoreUnico = false;
    bool tipoNumeratore = false;
    QString campagna; // "2016/2017"
    // Miscellaneous documents counted per type and pair of parties (on, or no value).
    bool docVarieSeparate = true;
};
RigaParametri leggiParametri(db::Database &db);

// The start of the numbering year a series reads, or an invalid date for a series counted over
// all dates (which needs no season). Throws AzioneRifiutata when the season gives no year.
QDate inizioSerie(db::Database &db, const Serie &serie);

// Creates the registry of issued numbers (`NumeriDocumento`) and the numbers kept from closed
// seasons (`NumeriDocumentoChiusi`) when missing: a write, so only inside or before a write
// transaction; readers look for the tables instead.
void creaRegistri(db::Database &db);

// The transaction a write runs in: the caller's when `db` holds one (nothing is begun or
// committed here, and an exception leaves the rollback to the caller), otherwise a
// BEGIN IMMEDIATE of its own, committed by `commit` and rolled back when left uncommitted.
// Either way the registries exist once it is made.
class AmbitoScrittura
{
public:
    explicit AmbitoScrittura(db::Database &db);
    void commit();

private:
    std::optional<db::Transaction> m_proprio;
};

// The dates of a numbering year: from `dal` up to, not including, `al` (invalid: open-ended,
// documents of later years count too).
struct Finestra
{
    QDate dal;
    QDate al;
};
// The window of numbering year `anno` of a season whose numbering starts on `inizio`: the
// season's own year runs from its start with no end, an earlier year is its calendar year.
Finestra finestra(const QDate &inizio, int anno);

// Where the documents of one table of a series are read: the table itself, or the numbers kept
// from closed seasons for that table.
struct Fonte
{
    const TabellaSerie *tabella;
    bool chiusi;
};
// The sources of a series, closed seasons' numbers included when the archive keeps any.
std::vector<Fonte> fonti(db::Database &db, const Serie &serie);

// "FROM <table> WHERE <kind> AND <fixed values> AND <date window> AND <altre>" of a source (no
// date condition for an open window without start), with its parameters appended; the
// caller appends the parameters of `altre` after the call. `numero` and `data` receive the
// source's number and date expressions, which `altre` may name through `segnaNumero` and
// `segnaData`. Without any condition there is no WHERE at all.
// A yes/no kind field read as the text "1" (yes) or "0" (no, or no value), as its kinds are
// listed and as the season close keeps them.
QString espressioneSiNo(const QString &campo);

inline const QString segnaNumero = QStringLiteral("{numero}");
inline const QString segnaData = QStringLiteral("{data}");
// The rows of one source within `w`, and the `altre` conditions. With `dateFiltrate` the
// window's dates only filter the rows read of a table's own documents (written so that no index
// is chosen for them): a read in number order then stops at the first row inside the window.
QString daDove(const Fonte &f, const Finestra &w, QVariantList &params, QString &numero,
               QString &data, const QStringList &altre = {}, bool dateFiltrate = false);

// The window a series reads: `w`, or every date for a series counted over all dates.
Finestra finestraSerie(const Serie &serie, const Finestra &w);
// The year a document dated `data` registers its number under: its numbering year, or 0 in a
// series counted over all dates.
int annoSerie(const Serie &serie, const QDate &inizio, const QDate &data);

// The window is widened to every date for a series counted over all dates (`finestraSerie`).
// The highest number of the series in the window plus one (at least 1).
// The result may pass NumeroMassimo: the caller decides what that means.
qint64 massimo(db::Database &db, const Serie &serie, const Finestra &w);
qint64 massimo(db::Database &db, const Serie &serie, const std::vector<Fonte> &fonti,
               const Finestra &w);
// The highest number of the series in the window below `limite`; 0 when there is none.
qint64 massimoSotto(db::Database &db, const Serie &serie, const std::vector<Fonte> &fonti,
                    const Finestra &w, qint32 limite);
// "La numerazione ... ha raggiunto il limite ...": the series has no number left.
QString messaggioSerieEsaurita();
// The date of the latest document of the series in the window; invalid when none.
QDate ultimaData(db::Database &db, const Serie &serie, const Finestra &w);
QDate ultimaData(db::Database &db, const Serie &serie, const std::vector<Fonte> &fonti,
                 const Finestra &w);
// The latest document of the series in the window (highest number on the latest date).
std::optional<DocumentoNumerato> ultimo(db::Database &db, const Serie &serie, const Finestra &w);
// The first document of the series holding `numero` in the window.
std::optional<DocumentoNumerato> occupante(db::Database &db, const Serie &serie, const Finestra &w,
                                           qint32 numero);
// The same three reads over sources already looked up (`fonti`), for a caller that runs many of
// them in one transaction: looking the sources up reads the archive's schema each time.
std::optional<DocumentoNumerato> occupante(db::Database &db, const Serie &serie,
                                           const std::vector<Fonte> &fonti, const Finestra &w,
                                           qint32 numero);

// The latest date and the document holding a number, of a series in one window over sources
// already looked up, each read composed once: a run of documents in one transaction reads them
// for every document. `fonti` must outlive it.
class LettureFinestra
{
public:
    LettureFinestra(const Serie &serie, const std::vector<Fonte> &fonti, const Finestra &w);
    QDate ultimaData(db::Database &db) const;
    std::optional<DocumentoNumerato> occupante(db::Database &db, qint32 numero) const;

private:
    const std::vector<Fonte> &m_fonti;
    QString m_ultima;
    QVariantList m_parametriUltima;
    QString m_occupante;
    QVariantList m_parametriOccupante;
    // Where the number looked for goes among the values of `m_occupante`, one per source.
    std::vector<qsizetype> m_postiNumero;
};

} // namespace Progressivi::interno
