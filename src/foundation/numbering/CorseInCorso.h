#pragma once

#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <vector>

// The runs that store their documents before printing them keep, while they print and ask, a
// small record in the archive of what they stored: a run that ends (kept, taken back, failed)
// removes it; a run the workstation never finished (the program killed, the machine switched
// off during the print or before the answer) leaves it, and the next start of that workstation
// names those documents, stored and perhaps never printed, for the clerk to reprint or cancel.
namespace CorseInCorso {

// Records a run of workstation `terminale` that stored `numeri` (dated `data`) of the documents
// `descrizione` names ("Fatture di molitura") and kept in `archivio` ("archivio delle fatture di
// molitura"); returns the record's id. In its own short write, outside any transaction of the
// caller's.
qint64 apri(db::Database &db, const QString &terminale, const QString &descrizione,
            const QString &archivio, const std::vector<qint32> &numeri, const QDate &data);
// Removes the record of a run that ended.
void chiudi(db::Database &db, qint64 id);

// The runs of `terminale` left unfinished, one paragraph each naming the documents, their
// numbers and date, when the run started and where to reprint or cancel them; "" when there are
// none. The records are removed once read: each is told once.
QString interrotte(db::Database &db, const QString &terminale);

// Records a run for as long as it lives: removed when it ends normally or by a refusal of its
// own, kept when an exception leaves it (the documents it stored may stay unprinted).
class Registrazione
{
public:
    Registrazione(db::Database &db, const QString &terminale, const QString &descrizione,
                  const QString &archivio, const std::vector<qint32> &numeri, const QDate &data);
    ~Registrazione();
    Registrazione(const Registrazione &) = delete;
    Registrazione &operator=(const Registrazione &) = delete;

private:
    db::Database &m_db;
    qint64 m_id = 0;
    int m_eccezioni = 0;
};

} // namespace CorseInCorso
