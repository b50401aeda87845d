// Another workstation's run on the same archive: documents of a series stored after its highest
// number, then taken back as on a "No". A number a window proposed while they stood then lies
// above the series' next number: storing it as proposed would leave a hole.
#pragma once

#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/RitiroNumeri.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

class CorsaAltraPostazione
{
public:
    // Stores `quanti` documents of `serie` dated `data` on connection `db`, in the series' first
    // table (of its first kind), with the rows' other fields empty.
    CorsaAltraPostazione(db::Database &db, const Progressivi::Serie &serie, const QDate &data,
                         int quanti)
        : m_db(db)
        , m_serie(serie)
        , m_tabella(serie.tabelle.front())
    {
        const qint32 primo = Progressivi::prossimoNellAnno(db, serie, data);
        for (int i = 0; i < quanti; ++i)
            m_documenti.push_back({data, primo + i, true, false});
        const auto esiti = Progressivi::memorizzaLotto(
            db, serie, m_documenti, [&](std::size_t, qint32 n) { scrivi(n, data); });
        for (const auto &e : esiti)
            EXPECT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
    }

    // The run taken back: every document deleted and its number released.
    void ritira()
    {
        for (auto &d : m_documenti)
            d.stampato = true;
        const auto tenuti = Progressivi::ritira(m_db, m_serie, m_documenti, [&](std::size_t i) {
            m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                             .arg(db::Database::quoteIdentifier(m_tabella.tabella),
                                  db::Database::quoteIdentifier(m_tabella.campoNumero)),
                         {m_documenti[i].numero});
        });
        EXPECT_TRUE(tenuti.empty());
    }

    // Every number of the series' table (of its kind when it has kinds), in order.
    static std::vector<qint32> numeri(db::Database &db, const Progressivi::TabellaSerie &t)
    {
        std::vector<qint32> n;
        QString sql = QStringLiteral("SELECT %1 FROM %2")
                          .arg(db::Database::quoteIdentifier(t.campoNumero),
                               db::Database::quoteIdentifier(t.tabella));
        QVariantList valori;
        if (!t.campoTipo.isEmpty()) {
            sql += QStringLiteral(" WHERE upper(%1) = upper(?)")
                       .arg(db::Database::quoteIdentifier(t.campoTipo));
            valori << t.tipi.front();
        }
        auto st = db.query(sql, valori);
        while (st.next())
            n.push_back(st.value(0).toInt());
        std::sort(n.begin(), n.end());
        return n;
    }
    static std::vector<qint32> daUnoA(qint32 n)
    {
        std::vector<qint32> v;
        for (qint32 i = 1; i <= n; ++i)
            v.push_back(i);
        return v;
    }

private:
    void scrivi(qint32 n, const QDate &data)
    {
        QString campi = db::Database::quoteIdentifier(m_tabella.campoNumero) +
                        QStringLiteral(", ") + db::Database::quoteIdentifier(m_tabella.campoData);
        QString segni = QStringLiteral("?, ?");
        QVariantList valori{n, data};
        if (!m_tabella.campoTipo.isEmpty()) {
            campi += QStringLiteral(", ") + db::Database::quoteIdentifier(m_tabella.campoTipo);
            segni += QStringLiteral(", ?");
            valori << m_tabella.tipi.front();
        }
        for (const auto &[campo, valore] : m_tabella.valoriFissi) {
            campi += QStringLiteral(", ") + db::Database::quoteIdentifier(campo);
            segni += QStringLiteral(", ?");
            valori << valore;
        }
        m_db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(db::Database::quoteIdentifier(m_tabella.tabella), campi, segni),
                     valori);
    }

    db::Database &m_db;
    Progressivi::Serie m_serie;
    Progressivi::TabellaSerie m_tabella;
    std::vector<Progressivi::Documento> m_documenti;
};
