#pragma once

#include "support/CartellaProva.h"

#include <QString>

// A fresh program folder holding the base archive "archivio.tvr" and a season archive at the
// current version ("frantoi/torchivar.tvr"). Both are built once per test program and copied,
// so each test starts from the same files without paying for the towns and the upgrade again.
class ArchivioProva : public CartellaProva
{
public:
    ArchivioProva();

    QString archivioBase() const { return file(QStringLiteral("archivio.tvr")); }
    QString archivioCampagna() const { return cartellaArchivi() + QStringLiteral("torchivar.tvr"); }

    // The template files themselves (built on first use), for tests that copy them elsewhere.
    static QString modelloBase();
    static QString modelloCampagna();
};
