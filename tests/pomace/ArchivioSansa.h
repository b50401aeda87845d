#pragma once

#include "support/ArchivioProva.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

// A season archive for the pomace: season 2024/2025, numbering per table from the first year,
// no lots, pomace documents, plants, outside customers or producers; helpers that add them.
class ArchivioSansa : public ArchivioProva
{
public:
    ArchivioSansa();
    db::Database &db() { return *m_db; }
    db::DatabasePtr connessione() const { return m_db; }
    // The settings as the program holds them, read again after every change made here.
    ContestoParametri &parametri() { return m_parametri; }
    void imposta(const QString &campo, const QVariant &valore);

    void lotto(qint64 nMovimento, double sansa, const QDate &molitura, qint64 produttore = 1);
    // A lot whose pomace was left at the mill and no document has taken yet, as the milling
    // leaves it ("Sansa Ritirata" and FATTURACESSIONESANSA "NO"): a return may give it back.
    void lottoAlFrantoio(qint64 nMovimento, double sansa, const QDate &molitura,
                         qint64 produttore = 1);
    // A document of `causale`, with its verified weight and return ticket (9999 as when made).
    void documento(const QString &causale, qint64 numero, const QDate &data, double quantita,
                   const QVariant &accertata = {}, const QVariant &bolletta = 9999,
                   qint64 destinatario = 1);
    void sansificio(qint64 codice, const QString &nome, const QString &destinazione = {});
    void cliente(qint64 codice, const QString &nome, const QString &destinazione = {});
    void produttore(qint64 codice, const QString &cognome, const QString &nome,
                    const QString &destinazione = {});
    qint64 conta(const QString &sql, const QVariantList &parametri = {});
    QVariant valore(const QString &sql, const QVariantList &parametri = {});

private:
    db::DatabasePtr m_db;
    ContestoParametri m_parametri;
};
