#pragma once

#include "support/ArchivioProva.h"

#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

// A season archive for the withdrawal documents: season 2024/2025, own-table numbering, no
// lots, documents or unloading rows, and helpers that add lots and read a field back.
class ArchivioDDT : public ArchivioProva
{
public:
    ArchivioDDT();
    db::Database &db() { return *m_db; }
    db::DatabasePtr connessione() const { return m_db; }

    struct Lotto
    {
        qint64 nMovimento = 0;
        qint64 cliente = 7;
        double custodia = 0;
        QDate molitura = QDate(2024, 11, 1);
        int pesata = 0;
        int tipoOlio = 0;
        QString stato = QStringLiteral("MOLITO");
        double kgOlive = 0;
        qint64 postura = 0;
        QVariant ricevuta; // NBollettaCDeposito
        QVariant olioRitirato;
    };
    void lotto(const Lotto &l);
    QVariant campo(const QString &tabella, const QString &campo, const QString &dove,
                   const QVariantList &parametri = {});
    QVariant lotto(qint64 nMovimento, const QString &campo);
    qint64 conta(const QString &sql, const QVariantList &parametri = {});
    void numerazioneUnica(bool unica);

private:
    db::DatabasePtr m_db;
};
