// Another workstation's run on the same archive: documents of a series stored after its highest
// number, then taken back as on a "No". A number a window proposed while they stood then lies
// above the series' next number: storing it as proposed would leave a hole.
#pragma once

#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/RitiroNumeri.h"

#include "support/MessaggiScriptati.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// How a save path is tried against another workstation's run of two documents (1-2) taken back
// after the path was proposed 3: the proposal left alone comes down to 1; a number typed past the
// series' next one (5) is asked about, No storing nothing and offering 1 for the box, Yes storing
// it as typed.
struct CasoVuoto
{
    const char *nome;
    bool digitato;
    std::optional<bool> risposta; // to the question on the hole, when it is asked
    qint32 primo;                 // the first number stored; 0 when nothing is
    qint32 prossimo;              // the number offered for the box after a No

    // The text of the number box.
    QString numero(qint32 proposto) const
    {
        return digitato ? QStringLiteral("5") : QString::number(proposto);
    }
    // Queues the answer to the question, when it is asked.
    void rispondi(MessaggiScriptati &m) const
    {
        if (risposta)
            m.rispondi(*risposta ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
    }
    // Checks that the question, when asked, named the hole.
    void controllaDomanda(MessaggiScriptati &m) const
    {
        if (risposta) {
            EXPECT_TRUE(m.contiene(QStringLiteral("Il prossimo numero è 1: iniziando da 5 i "
                                                  "numeri 1–4 restano senza documento. "
                                                  "Continuare?")));
        }
    }
    // The numbers of the series once `quanti` documents were (or were not) stored.
    std::vector<qint32> numeri(int quanti = 1) const
    {
        std::vector<qint32> n;
        for (int i = 0; primo != 0 && i < quanti; ++i)
            n.push_back(primo + i);
        return n;
    }
};

inline const CasoVuoto CasiVuoto[] = {
    {"proposto", false, std::nullopt, 1, 0},
    {"digitato_No", true, false, 0, 1},
    {"digitato_Si", true, true, 5, 0},
};

inline std::string nomeCasoVuoto(const ::testing::TestParamInfo<CasoVuoto> &i)
{
    return i.param.nome;
}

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
