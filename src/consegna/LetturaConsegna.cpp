#include "consegna/LetturaConsegna.h"

#include "consegna/DatiStampa.h"
#include "foundation/db/Database.h"

#include <QFileInfo>
#include <array>

namespace DatiStampa {

namespace {

struct TabellaStrumento
{
    const char *nomeLayout; // the name the layouts use
    const char *nomeDatabase;
    const char *ordine; // rows in the order the main program wrote them
    bool obbligatoria;
};

// The document tool reads the document and its rows; `DOC_TAB` rows keep the order in which
// they were written (rows 1 to 11 of the document).
constexpr std::array<TabellaStrumento, 2> TabelleDocumenti{{
    {"TbDoc", "DOC", "ID, rowid", true},
    {"TbDoc_Tab", "DOC_TAB", "rowid", true},
}};

// The register tool reads the milling register's three tables and, when the database holds
// them, the pomace register's two, so that "RegSansa.frf" prints too.
constexpr std::array<TabellaStrumento, 5> TabelleRegistri{{
    {"TbRegistroMolitura", "RegistroMolitura", "rowid", true},
    {"TBTotaleRegistriAttvitaMolitura", "TotaliRegAttMol", "rowid", true},
    {"TBintestazioneRegistri", "IntestazioneRegistri", "rowid", true},
    {"RegistroScaricoSansa", "RegistroScaricoSansa", "rowid", false},
    {"InfoFrantOio", "InfoFrantOio", "rowid", false},
}};

bool esisteTabella(db::Database &d, const QString &nome)
{
    return d.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                   "name = ? COLLATE NOCASE"),
                    {nome})
               .toLongLong() > 0;
}

TabellaLetta leggiTabella(db::Database &d, const TabellaStrumento &t)
{
    TabellaLetta tab;
    tab.nome = QLatin1String(t.nomeLayout);
    // Table names come from the fixed lists above, never from outside.
    db::Statement s = d.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                  .arg(db::Database::quoteIdentifier(QLatin1String(t.nomeDatabase)),
                                       QLatin1String(t.ordine)));
    for (int i = 0; i < s.columnCount(); ++i)
        tab.colonne << s.columnName(i);
    while (s.next())
        tab.righe.push_back(s.row());
    return tab;
}

template<std::size_t N>
void leggiTabelle(db::Database &d, const std::array<TabellaStrumento, N> &elenco,
                  ConsegnaLetta &letta)
{
    for (const TabellaStrumento &t : elenco) {
        if (!esisteTabella(d, QLatin1String(t.nomeDatabase))) {
            if (t.obbligatoria)
                throw ErroreConsegna(QStringLiteral("Tabella %1 non trovata in %2")
                                         .arg(QLatin1String(t.nomeDatabase), NomeFile));
            continue;
        }
        letta.tabelle.push_back(leggiTabella(d, t));
    }
}

void leggiTutto(db::Database &d, Strumento strumento, ConsegnaLetta &letta)
{
    if (strumento == Strumento::Documenti)
        leggiTabelle(d, TabelleDocumenti, letta);
    else
        leggiTabelle(d, TabelleRegistri, letta);
}

db::DatabasePtr apri(const QString &percorso, db::Database::OpenMode modo)
{
    if (!QFileInfo::exists(percorso))
        throw ErroreConsegna(QStringLiteral("Archivio di stampa non trovato: %1").arg(percorso));
    QString avviso;
    db::DatabasePtr d = ApriEsistente(percorso, modo, avviso);
    // A file made anew holds no hand-over: the print must be sent again.
    if (!d)
        throw ErroreConsegna(avviso + QStringLiteral(" Ripetere la stampa dal programma "
                                                     "principale."),
                             true);
    return d;
}

} // namespace

std::optional<ConsegnaLetta> Rivendica(const QString &percorso, Strumento strumento)
{
    try {
        auto d = apri(percorso, db::Database::OpenMode::ReadWrite);
        // The write lock is taken first, so that the check, the mark and the reading see one
        // hand-over: the main program cannot give it up or refill it half-way.
        db::Transaction tr(*d, db::Database::TransactionMode::Immediate);
        if (!esisteTabella(*d, QStringLiteral("Consegna")))
            return std::nullopt;
        const QVariant sequenza =
            d->scalar(QStringLiteral("SELECT Sequenza FROM Consegna WHERE ID = 1 AND Stato = ?"),
                      {StatoAttesa});
        if (sequenza.isNull())
            return std::nullopt;
        d->execute(QStringLiteral("UPDATE Consegna SET Stato = ? WHERE ID = 1 AND Sequenza = ? "
                                  "AND Stato = ?"),
                   {StatoLetta, sequenza, StatoAttesa});
        ConsegnaLetta letta;
        letta.sequenza = sequenza.toLongLong();
        leggiTutto(*d, strumento, letta);
        tr.commit();
        return letta;
    } catch (const db::DbError &e) {
        throw ErroreConsegna(e.message());
    }
}

bool RegistraEsitoStampa(const QString &percorso, qint64 sequenza, bool stampata,
                         const QString &motivo)
{
    try {
        auto d = apri(percorso, db::Database::OpenMode::ReadWrite);
        return RegistraEsito(*d, sequenza, EsitoStampa{stampata, motivo});
    } catch (const db::DbError &) {
        return false;
    }
}

ConsegnaLetta LeggiSenzaRivendicare(const QString &percorso, Strumento strumento)
{
    try {
        auto d = apri(percorso, db::Database::OpenMode::ReadOnly);
        // One read transaction, so that a document is never mixed with the next one.
        db::Transaction tr(*d, db::Database::TransactionMode::Deferred);
        ConsegnaLetta letta;
        leggiTutto(*d, strumento, letta);
        tr.commit();
        return letta;
    } catch (const db::DbError &e) {
        throw ErroreConsegna(e.message());
    }
}

} // namespace DatiStampa
