#pragma once

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "milling/AzioniMolitura.h"
#include "milling/Molitura.h"
#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A season to mill in: producer 12 with lot 1 (weighing 12, 1000 kg) and two more unmilled
// lots (weighings 15 and 18, 300 and 200 kg), producer 30 with lot 4 (weighing 40); line A
// continuous and electric with a capacity of 5000 kg, line B cold and on diesel; tanks 1
// (category 1), 2 (category 1, cold milling), 3 (category 2); a milling ready to confirm.
class ArchivioMolitura : public ::testing::Test
{
protected:
    ArchivioMolitura();
    ~ArchivioMolitura() override;

    // Lot n's weighing: `NPesata`, kilograms, producer.
    qint64 lotto(double nPesata, double kg, qint64 produttore);
    // The weighings as the window lists them for lot `n` of `produttore`.
    QList<Molitura::Pesata> pesate(qint64 produttore, qint64 n);

    // A milling of lot 1 into custody, all fields valid: 150 kg of oil, payment in money.
    Molitura::Dati milling();
    QVariant campo(qint64 n, const char *nome);
    int conta(const QString &sql, const QVariantList &p = {});

    ArchivioProva archivio;
    std::shared_ptr<db::Database> db;
    ContestoParametri parametri;
    MessaggiScriptati messaggi;
    qint64 lotto1 = 0;
    qint64 lotto15 = 0;
    qint64 lotto18 = 0;
    qint64 lotto40 = 0;
};

// The tank chooser as a script: each call takes the next answer and records its caption and
// quantity.
class SelettoreScriptato : public AzioniMolitura::Selettore
{
public:
    QString seleziona(qint32 &quantita, qint32 modalita, const QString &titolo,
                      const PrelieviInSospeso & = {}) override
    {
        chiamate << QStringLiteral("%1|%2|%3").arg(titolo).arg(quantita).arg(modalita);
        return risposte.isEmpty() ? QStringLiteral("-1") : risposte.takeFirst();
    }
    QStringList risposte;
    QStringList chiamate;
};
