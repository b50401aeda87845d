/*
 * Gives the pomace tests an archive in a known state, short helpers that fill it and two queries
 * that read it back. The constructor opens the campaign archive, sets the parameters and empties
 * the tables, and the helpers then insert rows over the same connection. They write plain SQL, so
 * a test can set up rows without going through a save path. `m_parametri` is a loaded copy of the
 * settings, read again after each change made here.
 */
#include "ArchivioSansa.h"

ArchivioSansa::ArchivioSansa()
{
    m_db = db::Database::open(archivioCampagna());
    m_db->execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                                 "TipoNumeratore = 0, NumeratoreUnico = 0, Sansificio = 0, "
                                 "SansaEsistenzaI = 0, Serie_DDTSCARICOSANSA = 'S', "
                                 "Serie_DDTRESTITUZIONESANSA = 'R', PrezzoSansaContinuo = 0.0125"));
    // The names go into the SQL as they stand, so the one with a space carries its own double
    // quotes.
    for (const char *t : {"Movimenti", "DDTScaricoSansa", "DDTSCARICO", "Sansifici",
                          "\"Clienti Esterni\"", "Produttori"})
        m_db->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    m_parametri.carica(*m_db);
}

// A column name cannot be a bound parameter, so it is quoted into the text while the value is
// bound.
void ArchivioSansa::imposta(const QString &campo, const QVariant &valore)
{
    m_db->execute(
        QStringLiteral("UPDATE Parametri SET %1 = ?").arg(db::Database::quoteIdentifier(campo)),
        {valore});
    // Without this reload `m_parametri` would still hold the old value.
    m_parametri.carica(*m_db);
}

// An invalid `molitura` is stored as NULL, which gives a lot with no milling date.
void ArchivioSansa::lotto(qint64 nMovimento, double sansa, const QDate &molitura, qint64 produttore)
{
    m_db->execute(
        QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, Sansa, "
                       "\"Data Molitura\", Stato) VALUES (?, ?, ?, ?, 'MOLITO')"),
        {nMovimento, produttore, sansa, molitura.isValid() ? QVariant(molitura) : QVariant()});
}

// The lot has to be inserted first, because the update finds it by `nMovimento`.
void ArchivioSansa::lottoAlFrantoio(qint64 nMovimento, double sansa, const QDate &molitura,
                                    qint64 produttore)
{
    lotto(nMovimento, sansa, molitura, produttore);
    m_db->execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = 'NO', "
                                 "FATTURACESSIONESANSA = 'NO' WHERE NMovimento = ?"),
                  {nMovimento});
}

// When `accertata` is invalid the ascertained quantity repeats `quantita`: 400 with none given
// stores 400 in both columns. `destinatario` goes into IdSansificio whatever the `causale`.
void ArchivioSansa::documento(const QString &causale, qint64 numero, const QDate &data,
                              double quantita, const QVariant &accertata, const QVariant &bolletta,
                              qint64 destinatario)
{
    m_db->execute(QStringLiteral("INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico, "
                                 "IdSansificio, Descrizione, UM, Quantita, QuantitaAccertata, "
                                 "NBolletta, Fatturato) VALUES (?, ?, ?, ?, 'SANSA', 'K.G.', ?, ?, "
                                 "?, 0)"),
                  {numero, data, causale, double(destinatario), quantita,
                   accertata.isValid() ? accertata : QVariant(quantita), bolletta});
}

void ArchivioSansa::sansificio(qint64 codice, const QString &nome, const QString &destinazione)
{
    m_db->execute(QStringLiteral("INSERT INTO Sansifici (Codice, RagioneS, Indirizzo, Citta, "
                                 "Prov, Cap, PIVA, \"Destinazione Merci\") VALUES (?, ?, 'VIA "
                                 "OLMO 3', 'BARI', 'BA', '70100', '01234567890', ?)"),
                  {codice, nome, destinazione});
}

void ArchivioSansa::cliente(qint64 codice, const QString &nome, const QString &destinazione)
{
    m_db->execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, Citta, "
                                 "\"Destinazione Merci\") VALUES (?, ?, 'TRANI', ?)"),
                  {codice, nome, destinazione});
}

// The destination column is a single word here, unlike the quoted one of the other two tables.
void ArchivioSansa::produttore(qint64 codice, const QString &cognome, const QString &nome,
                               const QString &destinazione)
{
    m_db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, Citta, "
                                 "DestinazioneMerci) VALUES (?, ?, ?, 'ANDRIA', ?)"),
                  {codice, cognome, nome, destinazione});
}

// A NULL result also reads as 0; `valore` keeps the two apart.
qint64 ArchivioSansa::conta(const QString &sql, const QVariantList &parametri)
{
    return m_db->scalar(sql, parametri).toLongLong();
}

QVariant ArchivioSansa::valore(const QString &sql, const QVariantList &parametri)
{
    return m_db->scalar(sql, parametri);
}
