#pragma once

#include "foundation/ArchivioAperto.h"
#include "foundation/db/Database.h"

// The open archive's connection for a window's data sources, without a share of it: the window
// closes (and its sources let it go) when the archive does, so the connection stays the open
// archive's alone and goes when it closes.
inline db::DatabasePtr ConnessioneFinestra()
{
    return db::DatabasePtr(db::DatabasePtr(), &ArchivioAperto::corrente().database());
}
