#include "printtools/ConsegnaStampa.h"

#include "foundation/db/Database.h"

#include <QFileInfo>
#include <array>

namespace printtools {

namespace {

struct TabellaLetta
{
    const char *nomeLayout; // the name the layouts use
    const char *nomeDatabase;
    const char *ordine; // rows in the order the main program wrote them
    bool obbligatoria;
};

// The document tool reads the document and its rows; `DOC_TAB` rows keep the order in which
// they were written (rows 1 to 11 of the document).
constexpr std::array<TabellaLetta, 2> TabelleDocumenti{{
    {"TbDoc", "DOC", "ID, rowid", true},
    {"TbDoc_Tab", "DOC_TAB", "rowid", true},
}};

// The register tool reads the milling register's three tables and, when the database holds
// them, the pomace register's two, so that "RegSansa.frf" prints too.
constexpr std::array<TabellaLetta, 5> TabelleRegistri{{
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

Tabella leggiTabella(db::Database &d, const TabellaLetta &t)
{
    Tabella tab;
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
void leggiTabelle(db::Database &d, const std::array<TabellaLetta, N> &elenco, DatiReport &dati)
{
    for (const TabellaLetta &t : elenco) {
        if (!esisteTabella(d, QLatin1String(t.nomeDatabase))) {
            if (t.obbligatoria)
                throw ErroreConsegna(QStringLiteral("Tabella %1 non trovata in %2")
                                         .arg(QLatin1String(t.nomeDatabase), NomeDatiStampa));
            continue;
        }
        dati.aggiungi(leggiTabella(d, t));
    }
}

} // namespace

Consegna leggiConsegna(const QString &percorso, Strumento strumento)
{
    if (!QFileInfo::exists(percorso))
        throw ErroreConsegna(QStringLiteral("Archivio di stampa non trovato: %1").arg(percorso));
    Consegna c;
    try {
        auto d = db::Database::open(percorso, db::Database::OpenMode::ReadOnly);
        d->begin(db::Database::TransactionMode::Deferred);
        if (esisteTabella(*d, QStringLiteral("Consegna"))) {
            const QVariant seq =
                d->scalar(QStringLiteral("SELECT Sequenza FROM Consegna WHERE ID = 1"));
            if (!seq.isNull())
                c.sequenza = seq.toLongLong();
        }
        if (strumento == Strumento::Documenti)
            leggiTabelle(*d, TabelleDocumenti, c.dati);
        else
            leggiTabelle(*d, TabelleRegistri, c.dati);
        d->commit();
    } catch (const db::DbError &e) {
        throw ErroreConsegna(QString::fromUtf8(e.what()));
    }
    return c;
}

void segnaLetta(const QString &percorso, qint64 sequenza)
{
    try {
        auto d = db::Database::open(percorso, db::Database::OpenMode::ReadWrite);
        d->execute(QStringLiteral("UPDATE Consegna SET Stato = 'LETTA' WHERE ID = 1 AND "
                                  "Sequenza = ?"),
                   {sequenza});
    } catch (const db::DbError &e) {
        throw ErroreConsegna(QString::fromUtf8(e.what()));
    }
}

} // namespace printtools
