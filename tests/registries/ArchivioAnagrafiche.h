#pragma once

#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include "foundation/db/Database.h"

// The program's season archive (copied from the test templates, towns included) made the open
// archive of the process, with the working state pointed at the test's folders and scripted
// messages. Everything is put back on destruction.
class ArchivioAnagrafiche : public ArchivioProva
{
public:
    ArchivioAnagrafiche();
    ~ArchivioAnagrafiche();

    db::Database &db();

    MessaggiScriptati messaggi;
};
