/*
 * Prepares a season archive for tests and lets them write and read it through SQL. The constructor
 * sets the season and numbering and empties three tables, so a test sees only the rows added after
 * it. The helpers all work on the one connection opened there.
 */
#include "ArchivioDDT.h"

ArchivioDDT::ArchivioDDT()
{
    m_db = db::Database::open(archivioCampagna());
    m_db->execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                                 "TipoNumeratore = 0, NumeratoreUnico = 0"));
    for (const char *t : {"Movimenti", "Movimenti_Scarico", "DDTSCARICO"})
        m_db->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
}

void ArchivioDDT::lotto(const Lotto &l)
{
    // A pesata of 0 means not given, and the lot's own number is stored instead: lot 12 gets
    // weighing 12.
    m_db->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, CDEPOSITO, "
                                 "\"Data Molitura\", \"Numero Pesata\", TipoOlio, Stato, "
                                 "\"Kg Olive\", IDPostura, NBollettaCDeposito, OlioRitirato, "
                                 "QualitaOliveID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2)"),
                  {l.nMovimento, l.cliente, l.custodia, l.molitura,
                   l.pesata ? l.pesata : l.nMovimento, l.tipoOlio, l.stato, l.kgOlive, l.postura,
                   l.ricevuta, l.olioRitirato});
}

QVariant ArchivioDDT::campo(const QString &tabella, const QString &campo, const QString &dove,
                            const QVariantList &parametri)
{
    // Names are quoted because some columns contain spaces, such as Data Molitura. The condition
    // goes in as written, so its values belong in parametri, in the order of the question marks.
    return m_db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                            .arg(db::Database::quoteIdentifier(campo),
                                 db::Database::quoteIdentifier(tabella), dove),
                        parametri);
}

QVariant ArchivioDDT::lotto(qint64 nMovimento, const QString &nome)
{
    return campo(QStringLiteral("Movimenti"), nome, QStringLiteral("NMovimento = ?"), {nMovimento});
}

qint64 ArchivioDDT::conta(const QString &sql, const QVariantList &parametri)
{
    return m_db->scalar(sql, parametri).toLongLong();
}

void ArchivioDDT::numerazioneUnica(bool unica)
{
    m_db->execute(QStringLiteral("UPDATE Parametri SET NumeratoreUnico = ?"), {unica});
}
