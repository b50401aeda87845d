#pragma once

#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include "foundation/db/Database.h"

#include <QVariantMap>

// A season archive made the open archive of the process (working state pointed at the test's
// folders, scripted messages), with helpers that write tanks and the documents that name them.
// Everything is put back on destruction.
class ArchivioPosture : public ArchivioProva
{
public:
    ArchivioPosture();
    ~ArchivioPosture();

    db::Database &db();

    // Writes one row of `tabella` with the fields given (names from the tests' own lists).
    void inserisci(const QString &tabella, const QVariantMap &valori);
    // A tank with its capacity and opening stock.
    void postura(int id, double capacita = 1000, const QVariant &esistenza = 0,
                 const QString &descrizione = {});
    // A transport document of reason `causale` (its ID returned), and a tank row of it.
    int ddt(const QVariant &causale, const QVariant &posturaDest = {}, double quantita = 0);
    void rigaDdt(int idDdt, int postura, double quantita);

    MessaggiScriptati messaggi;

private:
    int m_ddt = 0;
};
