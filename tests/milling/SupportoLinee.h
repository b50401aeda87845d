/*
 * Gives line tests a season archive and a one-call way to insert a lot, described by a Lotto whose
 * defaults stand for a milled lot on line A.
 */
#pragma once

#include "foundation/db/Database.h"
#include "support/ArchivioProva.h"

#include <gtest/gtest.h>
#include <memory>

// A season archive to which the line tests add milled lots.
class ArchivioLinee : public ::testing::Test
{
public:
    struct Lotto
    {
        const char *linea = "A";
        const char *dataMolitura = "2023-11-15"; // empty: no milling date
        double consumo = 0;
        double kgOlive = 0;
        double gasolio = 0;
        double kgOlio = 0;
        const char *stato = "MOLITO";
    };

protected:
    ArchivioProva archivio;
    // Must stay declared after archivio: its initialiser needs the path, and destruction in
    // reverse order releases this handle first.
    std::shared_ptr<db::Database> db = db::Database::open(archivio.archivioCampagna());

    void aggiungi(const Lotto &l)
    {
        // An empty text is bound as NULL, not as an empty string.
        const QString data = QString::fromUtf8(l.dataMolitura);
        db->execute(QStringLiteral("INSERT INTO Movimenti (LINEA, \"Data Molitura\", Consumo, "
                                   "\"Kg Olive\", ConsumoGasolio, \"Kg Olio\", Stato) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {QString::fromUtf8(l.linea), data.isEmpty() ? QVariant() : QVariant(data),
                     l.consumo, l.kgOlive, l.gasolio, l.kgOlio, QString::fromUtf8(l.stato)});
    }
};
