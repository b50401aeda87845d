/*
 * Fills a season archive through SQL so the invoicing tests start from known settings, producers
 * and milled lots. The constructor fixes the settings first and loads them into the cached copy;
 * the other helpers then add rows through the same connection or read back how a lot stands
 * towards its invoice.
 */
#include "ArchivioFatture.h"

#include <QVariant>

ArchivioFatture::ArchivioFatture()
{
    m_db = db::Database::open(archivioCampagna());
    // There is no WHERE clause: the settings row already in the archive is rewritten, and none is
    // added.
    m_db->execute(QStringLiteral(
        "UPDATE \"Parametri\" SET \"CampagnaOlearia\" = '2016/2017', \"TipoNumeratore\" = 0, "
        "\"NumeratoreUnico\" = 0, \"PrezzoMolituraOliveA\" = 0.12, \"PrezzoMolituraOliveB\" = 0, "
        "\"Prezzo Molenda\" = 4, \"PrezzoFatturazioneSansa\" = 0, \"Iva Normale\" = '22', "
        "\"IVA Olive\" = '4', \"IVA Olio\" = '4', \"Iva sansa normale\" = '22', "
        "\"Iva sansa ridotta\" = '10', \"TipoOliveA\" = 'Comune', \"TipoOliveB\" = 'Biologico', "
        "\"Serie_FATTUREMOLITURA\" = NULL, \"FM_dopo_ModelloF\" = 'SI'"));
    m_parametri.carica(*m_db);
}

void ArchivioFatture::imposta(const QString &campo, const QVariant &valore)
{
    // A column name cannot be bound as a parameter, so it is quoted into the text while the value
    // is bound.
    m_db->execute(
        QStringLiteral("UPDATE \"Parametri\" SET %1 = ?").arg(db::Database::quoteIdentifier(campo)),
        {valore});
    // Without this reload the cached settings would keep the value from before the UPDATE.
    m_parametri.carica(*m_db);
}

void ArchivioFatture::produttore(qint64 codice, const QString &cognome, const QString &piva)
{
    m_db->execute(QStringLiteral("INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\", \"Nome\", "
                                 "\"PIVA\") VALUES (?, ?, 'A', ?)"),
                  {codice, cognome, piva});
}

void ArchivioFatture::lotto(qint64 n, qint64 cliente, const QDate &molitura,
                            const QString &pagamento, double kgOlive, int tipoOlive, double molenda)
{
    // The lot starts milled and marked 'NO', with no invoice link; its number also fills NBC, and
    // the milling date doubles as the entry date.
    m_db->execute(
        QStringLiteral(
            "INSERT INTO \"Movimenti\" (\"NMovimento\", \"ClienteID\", \"Data Molitura\", "
            "\"Pagamento\", \"Kg Olive\", \"TipoOlive\", \"Molenda\", \"Stato\", "
            "\"FATTURAMOLITURA\", \"MolituraFreddo\", \"PSF\", \"NBC\", "
            "\"Data Entrata\") VALUES (?, ?, ?, ?, ?, ?, ?, 'MOLITO', 'NO', 0, 0, ?, ?)"),
        {n, cliente, molitura, pagamento, kgOlive, tipoOlive, molenda, n, molitura});
}

QString ArchivioFatture::marca(qint64 lotto)
{
    return m_db
        ->scalar(QStringLiteral("SELECT \"FATTURAMOLITURA\" FROM \"Movimenti\" WHERE "
                                "\"NMovimento\" = ?"),
                 {lotto})
        .toString();
}

// A lot with a null link reads as 0.
qint64 ArchivioFatture::collegamento(qint64 lotto)
{
    return m_db
        ->scalar(QStringLiteral("SELECT COALESCE(\"IDFatturaMolitura\", 0) FROM \"Movimenti\" "
                                "WHERE \"NMovimento\" = ?"),
                 {lotto})
        .toLongLong();
}

qint64 ArchivioFatture::conta(const QString &sql, const QVariantList &params)
{
    return m_db->scalar(sql, params).toLongLong();
}
