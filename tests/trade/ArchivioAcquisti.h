#pragma once

#include "support/ArchivioProva.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {
class Database;
}

// The season archive open in the process for the olive purchases: season 2024/2025 numbered
// from 1 January 2024 without unified numbering, olive prices and rates, the mill's data,
// suppliers 5 (ROSSI, self-invoiced) and 7 (BIANCHI, invoices), and two lots taken in on
// 15/11/2024: lot 1 of the mill (1500,5 kg of kind A, one weighing) and lot 2 of producer 12
// (800 kg of kind B, one weighing). The working date is 20/11/2024.
class ArchivioAcquisti : public ArchivioProva
{
public:
    ArchivioAcquisti();
    ~ArchivioAcquisti();

    db::Database &db();
    int conta(const QString &tabellaECondizione, const QVariantList &valori = {});
    QVariant valore(const QString &sql, const QVariantList &valori = {});
    // Sets one settings field and reloads the settings context.
    void imposta(const QString &campo, const QVariant &valore);
    void ricevuta(int numero, const QString &data, qint64 fornitore, double kg, int tipoOlive,
                  bool fatturata = false);
};
