#pragma once

// What the tests that sell oil from their tanks set up, and a sale from another workstation.
#include "tanks/ArchivioPosture.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "trade/DocumentoVenditaOlio.h"

#include <gtest/gtest.h>

// Outside customer 1, the only one, and the season 2024/2025 with VAT on oil at 4%.
inline void preparaVenditeOlio(ArchivioPosture &a)
{
    a.db().execute(QStringLiteral("DELETE FROM \"Clienti Esterni\""));
    a.inserisci(QStringLiteral("Clienti Esterni"),
                {{QStringLiteral("Codice"), 1},
                 {QStringLiteral("RagioneS"), QStringLiteral("OLEIFICIO ROSSI SRL")},
                 {QStringLiteral("Destinazione Merci"), QStringLiteral("IDEM")}});
    a.db().execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                                  "\"Iva Olio\" = 4"));
    ContestoParametri::corrente().ricarica();
}

// Another workstation sells `kg` of the mill's own Extravergine oil of tank `postura` on an
// immediate invoice, on a connection of its own.
inline void vendeAltraPostazione(const ArchivioPosture &a, qint32 postura, double kg)
{
    auto altra = db::Database::open(a.archivioCampagna());
    auto b = DocumentoVenditaOlio::nuova(*altra, QDate(2024, 11, 15));
    DocumentoVenditaOlio::Riga r;
    r.idPostura = postura;
    r.qta = kg;
    r.prezzoU = 6.5;
    r.tipoOlio = 2;
    r.descTipoOlio = QStringLiteral("EXTRAVERGINE");
    b.righe = {r};
    const auto e = DocumentoVenditaOlio::salva(*altra, b);
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
}
