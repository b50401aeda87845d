#pragma once

#include "foundation/db/Database.h"

class Messaggi;

// The check of the season archive that the lot desk runs when it loads: the olives of every lot
// equal the sum of its intake weighings, and no weighing belongs to a missing lot. It only
// reports, with one message per problem; it changes nothing.
namespace ControlloArchivi {

// True when neither check found anything. Every message goes through `messaggi`.
bool ControllaMovimentiCarico(db::Database &db, Messaggi &messaggi);

} // namespace ControlloArchivi
