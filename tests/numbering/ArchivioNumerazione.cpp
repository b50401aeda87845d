#include "ArchivioNumerazione.h"

#include "foundation/numbering/Progressivi.h"

#include <gtest/gtest.h>

void creaTabelleNumerazione(db::Database &db)
{
    db.executeScript(QStringLiteral(
        "CREATE TABLE Parametri (ID INTEGER, CampagnaOlearia VARCHAR(9) COLLATE NOCASE, "
        "TipoNumeratore BOOLEAN NOT NULL DEFAULT 0, NumeratoreUnico BOOLEAN NOT NULL DEFAULT 0);"
        "INSERT INTO Parametri (ID, CampagnaOlearia) VALUES (1, '2016/2017');"
        "CREATE TABLE Produttori (Codice INTEGER, CodiceSoggettoSIAN INTEGER);"
        "CREATE TABLE \"Clienti Esterni\" (Codice INTEGER, CodiceSoggettoSIAN INTEGER);"
        "CREATE TABLE Fornitori (Codice INTEGER, CodiceSoggettoSIAN INTEGER);"
        "CREATE TABLE Sansifici (Codice INTEGER, CodiceSoggettoSIAN INTEGER);"));
    QStringList fatte;
    for (auto famiglia : {Progressivi::Famiglia::Autofattura, Progressivi::Famiglia::DDT,
                          Progressivi::Famiglia::Fattura, Progressivi::Famiglia::Ricevuta}) {
        for (const auto &t : Progressivi::tabelleFamiglia(famiglia)) {
            if (fatte.contains(t.tabella, Qt::CaseInsensitive))
                continue;
            fatte << t.tabella;
            db.execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, %2 INTEGER, %3 "
                                      "DATETIME, TipoDoc VARCHAR(50) COLLATE NOCASE)")
                           .arg(db::Database::quoteIdentifier(t.tabella),
                                db::Database::quoteIdentifier(t.campoNumero),
                                db::Database::quoteIdentifier(t.campoData)));
        }
    }
}

ArchivioNumerazione::ArchivioNumerazione()
{
    m_db = db::Database::open(percorso(), db::Database::OpenMode::Create);
    db::Transaction tx(*m_db);
    creaTabelleNumerazione(*m_db);
    tx.commit();
}

void ArchivioNumerazione::parametri(const QString &campagna, bool tipoNumeratore,
                                    bool numeratoreUnico)
{
    m_db->execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = ?, TipoNumeratore = ?, "
                                 "NumeratoreUnico = ?"),
                  {campagna, tipoNumeratore, numeratoreUnico});
}

void ArchivioNumerazione::documento(const QString &tabella, qint64 numero, const QDate &data,
                                    const QString &tipoDoc)
{
    for (auto famiglia : {Progressivi::Famiglia::Autofattura, Progressivi::Famiglia::DDT,
                          Progressivi::Famiglia::Fattura, Progressivi::Famiglia::Ricevuta}) {
        for (const auto &t : Progressivi::tabelleFamiglia(famiglia)) {
            if (t.tabella.compare(tabella, Qt::CaseInsensitive) != 0)
                continue;
            m_db->execute(QStringLiteral("INSERT INTO %1 (%2, %3, TipoDoc) VALUES (?, ?, ?)")
                              .arg(db::Database::quoteIdentifier(t.tabella),
                                   db::Database::quoteIdentifier(t.campoNumero),
                                   db::Database::quoteIdentifier(t.campoData)),
                          {numero, data, tipoDoc.isEmpty() ? QVariant() : QVariant(tipoDoc)});
            return;
        }
    }
    ADD_FAILURE() << "tabella sconosciuta " << tabella.toStdString();
}
