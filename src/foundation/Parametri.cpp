#include "foundation/Parametri.h"

#include "foundation/db/Database.h"

#include <QStringLiteral>

void ContestoParametri::carica(db::Database &db)
{
    QHash<QString, QVariant> valori;
    db::Statement riga = db.query(QStringLiteral("SELECT * FROM Parametri LIMIT 1"));
    const bool trovata = riga.next();
    for (int i = 0; i < riga.columnCount(); ++i)
        valori.insert(riga.columnName(i).toLower(), trovata ? riga.value(i) : QVariant());
    // Only a successful read replaces what was held.
    m_valori = std::move(valori);
    m_db = &db;
}

void ContestoParametri::ricarica()
{
    if (m_db)
        carica(*m_db);
}

void ContestoParametri::svuota()
{
    m_db = nullptr;
    m_valori.clear();
}

QVariant ContestoParametri::valore(const QString &campo) const
{
    return m_valori.value(campo.toLower());
}

void ContestoParametri::imposta(const QString &campo, const QVariant &valore)
{
    m_valori.insert(campo.toLower(), valore);
}

ContestoParametri &ContestoParametri::corrente()
{
    static ContestoParametri contesto;
    return contesto;
}
