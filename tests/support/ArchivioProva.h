#pragma once

#include "support/CartellaProva.h"

#include <QString>

// A fresh program folder holding the base archive "archivio.tvr" and a season archive at the
// current version ("frantoi/torchivar.tvr"), copied from templates: under CTest the ones a setup
// test builds once per run (folder in TORCHIVAR_MODELLI_PROVA), otherwise ones this test program
// builds on first use. So each test starts from the same files without paying for the towns and
// the upgrade again.
class ArchivioProva : public CartellaProva
{
public:
    ArchivioProva();

    QString archivioBase() const { return file(QStringLiteral("archivio.tvr")); }
    QString archivioCampagna() const { return cartellaArchivi() + QStringLiteral("torchivar.tvr"); }

    // The template files themselves (never to be written), for tests that copy them elsewhere.
    static QString modelloBase();
    static QString modelloCampagna();
};
