// Puts an archive back as it was before a store that commits, so that a store is timed with its
// commit, as the program makes it, and every round stores the same: the rows added to the tables
// named `nuove` (past their highest rowid when the Ripristino was made) are deleted, and the rows
// `tenute` names (a table and a condition) are written back as they were: changed ones updated,
// deleted ones inserted again with their rowid. Plain statements, so the archive's triggers keep
// their running figures as they do for any change. Run untimed, as confronta's `prepara`.
#pragma once

#include "Confronto.h"

#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class Ripristino
{
public:
    Ripristino(sqlite3 *h, std::vector<std::string> nuove,
               const std::vector<std::pair<std::string, std::string>> &tenute)
        : m_h(h)
    {
        for (std::string &t : nuove) {
            QueryGrezza q(h, ("SELECT COALESCE(MAX(rowid), 0) FROM \"" + t + "\"").c_str());
            q.next();
            m_nuove.emplace_back(std::move(t), q.intero(0));
        }
        for (const auto &[tabella, condizione] : tenute) {
            // A name of its own for each copy: a table dropped while a read of the connection
            // is still open would be refused.
            static int copie = 0;
            const std::string copia = "ripristino_" + std::to_string(++copie);
            esegui(h, ("CREATE TEMP TABLE \"" + copia + "\" AS SELECT rowid AS _riga, * FROM \"" +
                       tabella + "\" WHERE " + condizione)
                          .c_str());
            std::string colonne;
            QueryGrezza c(h, ("SELECT name FROM pragma_table_info('" + tabella + "')").c_str());
            while (c.next())
                colonne += std::string(colonne.empty() ? "" : ", ") + "\"" +
                           c.value(0).toString().toStdString() + "\"";
            m_tenute.push_back({tabella, copia, colonne});
        }
    }

    void operator()() const
    {
        esegui(m_h, "BEGIN IMMEDIATE");
        for (const auto &[tabella, ultima] : m_nuove)
            esegui(m_h, ("DELETE FROM \"" + tabella + "\" WHERE rowid > " + std::to_string(ultima))
                            .c_str());
        for (const Tenuta &t : m_tenute) {
            esegui(m_h,
                   ("UPDATE \"" + t.tabella + "\" SET (" + t.colonne + ") = (SELECT " + t.colonne +
                    " FROM temp.\"" + t.copia + "\" c WHERE c._riga = \"" + t.tabella +
                    "\".rowid) WHERE rowid IN (SELECT _riga FROM temp.\"" + t.copia + "\")")
                       .c_str());
            esegui(m_h, ("INSERT INTO \"" + t.tabella + "\" (rowid, " + t.colonne +
                         ") SELECT _riga, " + t.colonne + " FROM temp.\"" + t.copia +
                         "\" WHERE _riga NOT IN (SELECT rowid FROM \"" + t.tabella + "\")")
                            .c_str());
        }
        esegui(m_h, "COMMIT");
    }

private:
    struct Tenuta
    {
        std::string tabella, copia, colonne;
    };
    sqlite3 *m_h;
    std::vector<std::pair<std::string, qint64>> m_nuove;
    std::vector<Tenuta> m_tenute;
};

} // namespace bench
