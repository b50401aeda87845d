#pragma once

#include "foundation/db/Database.h"
#include "support/CartellaProva.h"
#include "support/MessaggiScriptati.h"

#include <QString>

// A program folder for one shell test: the working state pointed at it, scripted messages, and
// on request the base archive and the single season archive copied from templates built once
// per test run.
class ProgrammaProva
{
public:
    ProgrammaProva();
    ~ProgrammaProva();

    // Copies the base archive (and, when asked, TORCHIVAR.tvr) into the folders, and writes
    // Config.ini naming the archive folder when there is none.
    void installaArchivi(bool campagna = true);
    // Copies the season template as <nome>.tvr into the archive folder.
    void installaFrantoio(const QString &nomeFile);
    db::DatabasePtr base() const;
    QString percorsoBase() const;

    CartellaProva cartella;
    MessaggiScriptati messaggi;
};

// The templates built once per test run: the base archive and a season archive at the current
// version.
QString ArchivioBaseModello();
QString ArchivioCampagnaModello();
