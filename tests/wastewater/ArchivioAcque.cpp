/*
 * Builds the season archive that the waste-water tests run on and writes rows straight into its
 * tables with SQL, without passing through the program's own checks. The constructor opens the
 * archive, sets its season and installs the scripted messages; the helpers then share that one
 * connection. Quantities are stored in hectolitres as given, while the balance is expected in
 * cubic metres.
 */
#include "ArchivioAcque.h"

ArchivioAcque::ArchivioAcque()
{
    m_db = db::Database::open(archivioCampagna());
    parametro(QStringLiteral("CampagnaOlearia"), QStringLiteral("2016/2017"));
    Messaggi::installa(&messaggi);
}

void ArchivioAcque::parametro(const QString &campo, const QVariant &valore)
{
    // A column name cannot be a bound value, so it is quoted into the text. With no WHERE, the
    // update reaches every row of Parametri.
    m_db->execute(
        QStringLiteral("UPDATE Parametri SET %1 = ?").arg(db::Database::quoteIdentifier(campo)),
        {valore});
}

void ArchivioAcque::lotto(const QDate &molitura, double acque, double plus)
{
    // An empty table gives 0 + 1, so the first lot is number 1.
    const qint64 n =
        m_db->scalar(QStringLiteral("SELECT COALESCE(MAX(NMovimento), 0) + 1 FROM Movimenti"))
            .toLongLong();
    m_db->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, \"Data Molitura\", "
                                 "AcqueReflue, Plus) VALUES (?, ?, ?, ?)"),
                  {n, molitura.toString(Qt::ISODate), acque, plus});
}

qint64 ArchivioAcque::documento(qint64 nddt, const QDate &data, double quantita,
                                bool scaricoStoccaggio, bool invioVasca, qint32 terreno)
{
    // Identifiers count from 1 in this object, without looking at the table, so a row stored by
    // other means could already hold the next one.
    ++m_id;
    m_db->execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (ID, NDDT, Data, Quantita, "
                                 "ScaricoStoccaggio, InvioVascaStoccaggio, IDTERRENO) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {m_id, nddt, data.toString(Qt::ISODate), quantita, scaricoStoccaggio ? 1 : 0,
                   invioVasca ? 1 : 0, terreno});
    return m_id;
}

void ArchivioAcque::cliente(qint64 codice, const QString &nome)
{
    m_db->execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, Indirizzo, "
                                 "Cap, Citta, Prov, CF, PIVA) VALUES (?, ?, 'VIA ROMA 1', '00100', "
                                 "'ROMA', 'RM', 'CF1', 'PIVA1')"),
                  {codice, nome});
}

void ArchivioAcque::terreno(qint32 id, qint64 cliente, double superficie, double capAssorbimento)
{
    m_db->execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, "
                                 "Comune, Localita, Alias, Foglio, Particella, SubParticella, "
                                 "Superficie, CapAssorbimento) VALUES (?, 3, ?, 'ROMA', 'PRATI', "
                                 "'P1', '12', '345', '6', ?, ?)"),
                  {id, cliente, superficie, capAssorbimento});
}
