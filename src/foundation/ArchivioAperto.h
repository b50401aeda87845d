#pragma once

#include "foundation/Globali.h"
#include "foundation/db/Database.h"

#include <QObject>
#include <QString>
#include <functional>

// The open season archive of this process: the one connection to it, the mill it belongs to
// and which season file it is.
//
// A window or a logic call takes the connection from here for one action (`database()`) and
// never keeps a copy: when another archive opens the old connection must go, since a copy kept
// elsewhere would let a window write into the previous mill and would hold the old file open
// against the upgrade's exclusive lock.
//
// When the archive changes, two signals follow each other:
// - `inChiusura` while the old connection is still there: the main window closes the windows
//   of that archive;
// - `archivioCambiato` once the change is done (another archive is open, or none): module
//   contexts rebuild what they hold (settings, current lot...). A context subscribes with
//   `iscrivi`, which runs its rebuild at once and after every change.
//
// The object also keeps the working state's fields about the archive in step
// (DatabaseCampagna, ArchivioCampagna, NomeFrantoio, CampagnaStorica): it is their only writer.
class ArchivioAperto : public QObject
{
    Q_OBJECT
public:
    // Which archive to open. The mill's name and the archive file are two things: a closed
    // season of mill ROSSI is the file "Rossi/2015_2016.tvr" and its mill is still "ROSSI".
    struct Scelta
    {
        // The mill: "TORCHIVAR" in single-archive operation, the mill's name in capitals in
        // several-mills operation.
        QString nomeFrantoio;
        // The archive file within the archive folder: "TORCHIVAR.tvr", "rossi.tvr",
        // "Rossi/2015_2016.tvr".
        QString archivio;
        // A closed season's copy (the season close is refused on it).
        bool storico = false;
        // With a closed season's copy, the mill's current archive within the archive folder
        // ("TORCHIVAR.tvr"): the SIAN register's sends made from the copy go on its series.
        QString archivioCorrente;
    };

    // `stato` is the working state whose archive fields this object writes.
    explicit ArchivioAperto(GLOBALI::StatoLavoro &stato, QObject *parent = nullptr);
    ~ArchivioAperto() override;

    // The archive of this process, writing GLOBALI::stato().
    static ArchivioAperto &corrente();

    bool aperto() const { return m_db != nullptr; }
    // The connection, for the action under way. Throws db::DbError when no archive is open.
    db::Database &database() const;
    const Scelta &scelta() const { return m_scelta; }
    QString nomeFrantoio() const { return m_scelta.nomeFrantoio; }
    QString archivio() const { return m_scelta.archivio; }
    bool storico() const { return m_scelta.storico; }
    // A connection of its own to the mill's current archive while a closed season's copy is
    // open (Scelta::archivioCorrente); null otherwise. Throws db::DbError when it cannot be
    // opened.
    db::DatabasePtr apriCorrenteDelFrantoio() const;

    // Makes `connessione` the open archive. The archive open before is closed first (see
    // chiudi). The caller hands the connection over and keeps no copy.
    void apri(db::DatabasePtr connessione, const Scelta &scelta);
    // Closes the open archive: `inChiusura`, then the connection goes and `archivioCambiato`
    // follows with nothing open. Nothing happens when no archive is open. Returns false when
    // something still held a copy of the connection, so that the file stayed open (a fault of
    // whoever kept it, also written as a warning).
    bool chiudi();

    // Subscribes a module context: `ricostruisci` runs now and after every change of archive,
    // with the open archive or nullptr when none is open, until `contesto` is destroyed (a null
    // `contesto` subscribes for the life of this object). An exception it throws is reported
    // by the error guard (message and Error.log) and the other subscribers still run.
    QMetaObject::Connection iscrivi(const QObject *contesto,
                                    std::function<void(db::Database *)> ricostruisci);

Q_SIGNALS:
    // The open archive is about to close: windows working on it close now.
    void inChiusura();
    // Another archive is open, or none is: contexts rebuild.
    void archivioCambiato();

private:
    GLOBALI::StatoLavoro &m_stato;
    db::DatabasePtr m_db;
    Scelta m_scelta;
};
