#pragma once

#include "foundation/db/Database.h"

#include <QStringList>

// Every numbering series of the archive's fiscal documents (the families of the numbering:
// self-invoices, transport documents, invoices, sale and purchase receipts), as the archive's
// settings compose them, numbered 1..n in each numbering year: one line per hole or number held
// twice ("Fatture: anno 2016, manca il numero 3"), none when every series runs without a gap.
// The numbers kept from closed seasons count as their tables' documents. The miscellaneous
// documents numbered apart (per kind and pair of parties) are left out.
QStringList vuotiNelleSerie(db::Database &db);
