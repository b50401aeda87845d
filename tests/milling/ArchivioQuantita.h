#pragma once

#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include "foundation/db/Database.h"

#include <QDate>
#include <QVariantMap>

// A season archive of the season 2023/2024 made the open archive of the process, with scripted
// messages and helpers that write lots and waste-water discharges. Put back on destruction.
class ArchivioQuantita : public ArchivioProva
{
public:
    ArchivioQuantita();
    ~ArchivioQuantita();

    db::Database &db();

    // One lot; `campi` adds or replaces fields of a milled lot of producer 1 on line A.
    void lotto(const QVariantMap &campi);
    // A waste-water discharge of `hl` hectolitres on `giorno`.
    void scarico(const QDate &giorno, double hl);

    MessaggiScriptati messaggi;

private:
    int m_lotto = 0;
    int m_scarico = 0;
};
