#pragma once

#include "support/ArchivioProva.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {
class Database;
}

// The season archive open in the process for the custody oil purchases: season 2024/2025
// numbered from 1 January 2024 without unified numbering, oil VAT 4, the mill's data, the six
// oil types, producers 12 (VERDI, self-invoiced, with a VAT number) and 14 (NERI, invoices,
// without one), tanks 1 (category 1) and 2 (category 2), and two lots milled on 18/11/2024:
// lot 1 of producer 12 (1250 kg in custody, 150 kg of fee, category 1, acidity 0,4) and lot 2
// of producer 14 (600 kg in custody, category 2). The working date is 20/11/2024.
class ArchivioAcquistiOlio : public ArchivioProva
{
public:
    ArchivioAcquistiOlio();
    ~ArchivioAcquistiOlio();

    db::Database &db();
    int conta(const QString &tabellaECondizione, const QVariantList &valori = {});
    QVariant valore(const QString &sql, const QVariantList &valori = {});
    // Sets one settings field and reloads the settings context.
    void imposta(const QString &campo, const QVariant &valore);
};
