#pragma once

#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

// A small season archive holding only what numbering reads: Parametri and every table of the
// four document families (number, date, kind), plus the subject tables with their SIAN codes.
class ArchivioNumerazione
{
public:
    ArchivioNumerazione();
    QString percorso() const { return m_dir.filePath(QStringLiteral("prova.tvr")); }
    db::Database &db() { return *m_db; }

    void parametri(const QString &campagna, bool tipoNumeratore, bool numeratoreUnico);
    // Adds a document row: table, number, ISO or dd/MM/yyyy date, kind (may be empty).
    void documento(const QString &tabella, qint64 numero, const QDate &data,
                   const QString &tipoDoc = {});

private:
    QTemporaryDir m_dir;
    db::DatabasePtr m_db;
};

// Creates the family tables in an existing archive.
void creaTabelleNumerazione(db::Database &db);
