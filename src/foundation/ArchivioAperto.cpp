/*
 * Holds the process's one open archive and passes each change on to the working state and to the
 * subscribers. Because apri runs chiudi first, switching archives sends archivioCambiato twice:
 * once with nothing open, then with the new connection. Subscribers added through iscrivi read the
 * current connection afresh at every run, and database() throws while none is open.
 */
#include "foundation/ArchivioAperto.h"

#include "foundation/Guardia.h"

#include <QtGlobal>
#include <sqlite3.h>

ArchivioAperto::ArchivioAperto(GLOBALI::StatoLavoro &stato, QObject *parent)
    : QObject(parent)
    , m_stato(stato)
{
    setObjectName(QStringLiteral("ArchivioAperto"));
}

ArchivioAperto::~ArchivioAperto() = default;

ArchivioAperto &ArchivioAperto::corrente()
{
    // Never destroyed: windows and contexts may still be disconnecting from it while the
    // process ends.
    static auto *archivio = new ArchivioAperto(GLOBALI::stato());
    return *archivio;
}

db::Database &ArchivioAperto::database() const
{
    if (!m_db)
        throw db::DbError(SQLITE_MISUSE,
                          QStringLiteral("Nessun archivio della campagna è aperto."));
    return *m_db;
}

db::DatabasePtr ArchivioAperto::apriCorrenteDelFrantoio() const
{
    if (!m_db || !m_scelta.storico || m_scelta.archivioCorrente.isEmpty())
        return nullptr;
    return db::Database::open(m_stato.PercorsoArchivi + m_scelta.archivioCorrente);
}

void ArchivioAperto::apri(db::DatabasePtr connessione, const Scelta &scelta)
{
    // A null connection is turned away before chiudi runs, so the archive open until then stays
    // open.
    if (!connessione)
        return;
    chiudi();
    m_db = std::move(connessione);
    m_scelta = scelta;
    m_stato.DatabaseCampagna = m_db;
    m_stato.ArchivioCampagna = scelta.archivio;
    m_stato.NomeFrantoio = scelta.nomeFrantoio;
    m_stato.CampagnaStorica = scelta.storico;
    Q_EMIT archivioCambiato();
}

bool ArchivioAperto::chiudi()
{
    if (!m_db)
        return true;
    // Sent while database() still works, so listeners can finish with the old archive; once m_db
    // is moved out below, it throws.
    Q_EMIT inChiusura();
    // The old connection stays alive until every context has let go of it, so that no context
    // is ever left pointing at a closed connection.
    std::weak_ptr<db::Database> vecchia = m_db;
    const QString percorso = m_db->path();
    db::DatabasePtr ultima = std::move(m_db);
    m_db.reset();
    m_scelta = Scelta{};
    // This shared copy must go before the expiry test below, or the file would count as still
    // held.
    m_stato.DatabaseCampagna.reset();
    m_stato.ArchivioCampagna.clear();
    m_stato.NomeFrantoio.clear();
    m_stato.CampagnaStorica = false;
    Q_EMIT archivioCambiato();
    // Kept through archivioCambiato so that contexts let go of a live connection; only after this
    // reset can vecchia tell whether someone else holds it.
    ultima.reset();
    if (!vecchia.expired()) {
        qWarning("The archive %s is still held open after closing it", qUtf8Printable(percorso));
        return false;
    }
    return true;
}

QMetaObject::Connection ArchivioAperto::iscrivi(const QObject *contesto,
                                                std::function<void(db::Database *)> ricostruisci)
{
    const QString modulo = contesto ? Guardia::dettaglio::nome(contesto) : objectName();
    auto guardata = [this, modulo, ricostruisci = std::move(ricostruisci)] {
        Guardia::esegui(modulo, QStringLiteral("archivioCambiato"),
                        [&] { ricostruisci(m_db.get()); });
    };
    guardata();
    return connect(this, &ArchivioAperto::archivioCambiato, contesto ? contesto : this,
                   std::move(guardata));
}
