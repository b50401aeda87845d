// The numbering's reads of one series on raw SQLite, composed as the numbering composes them:
// one part per table of the series (every table of the family when one counter numbers the
// family, a fresh archive's default) and, when the archive keeps the closed seasons' numbers,
// one part per table over those. For the raw sides that replay a store taking numbers.
#pragma once

#include "Confronto.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <utility>
#include <vector>

namespace bench {

struct TabellaSerie
{
    const char *nome, *numero, *data;
    // The document kinds the table holds of the series; none when the table is the series'.
    QStringList tipi;
};

class SerieGrezza
{
public:
    enum class Lettura { Numero, Data, Occupante };

    SerieGrezza(StatementiGrezzi &statementi, std::vector<TabellaSerie> tabelle, QString dal)
        : m_statementi(statementi)
        , m_tabelle(std::move(tabelle))
        , m_dal(std::move(dal))
    {}

    // The series' highest number since its start (over every part).
    qint64 massimo(bool chiusi) { return leggi(Lettura::Numero, chiusi, 0).toLongLong(); }
    // The series' latest date since its start.
    QVariant ultimaData(bool chiusi) { return leggi(Lettura::Data, chiusi, 0); }
    // Whether `numero` is taken since the series' start.
    bool occupato(bool chiusi, qint64 numero)
    {
        return !leggi(Lettura::Occupante, chiusi, numero).isNull();
    }

private:
    // One read composed: its text, its values and where the number looked for goes in them.
    struct Composta
    {
        QByteArray testo;
        QVariantList valori;
        std::vector<qsizetype> posti;
    };

    QVariant leggi(Lettura lettura, bool chiusi, qint64 numero)
    {
        // Composed once per kind of read, as the numbering composes a run's reads once.
        Composta &c = m_composte[std::size_t(lettura) * 2 + (chiusi ? 1 : 0)];
        if (c.testo.isEmpty())
            c = componi(lettura, chiusi);
        QVariantList valori = c.valori;
        for (const qsizetype posto : c.posti)
            valori[posto] = numero;
        QueryGrezza &q = m_statementi.prepara(c.testo.constData(), valori);
        QVariant esito;
        while (q.next()) {
            const QVariant v = q.value(lettura == Lettura::Occupante ? 1 : 0);
            if (v.isNull())
                continue;
            if (esito.isNull() || (lettura == Lettura::Numero ? v.toLongLong() > esito.toLongLong()
                                                              : v.toString() > esito.toString()))
                esito = v;
        }
        return esito;
    }

    Composta componi(Lettura lettura, bool chiusi) const
    {
        Composta c;
        QStringList parti;
        QVariantList &valori = c.valori;
        const auto parte = [&](const QString &campoNumero, const QString &campoData,
                               const QString &da) {
            const int k = int(parti.size());
            if (lettura == Lettura::Numero)
                parti << QStringLiteral("SELECT MAX(%1)").arg(campoNumero) + da;
            else if (lettura == Lettura::Data)
                parti << QStringLiteral("SELECT MAX(%1)").arg(campoData) + da;
            else {
                parti << QStringLiteral("SELECT * FROM (SELECT %1, %2").arg(k).arg(campoData) + da +
                             QStringLiteral(" AND %1 = ? LIMIT 1)").arg(campoNumero);
                c.posti.push_back(valori.size());
                valori << QVariant();
            }
        };
        const auto inTipi = [](const QString &campo, const QStringList &tipi) {
            QStringList segni;
            for (qsizetype i = 0; i < tipi.size(); ++i)
                segni << QStringLiteral("?");
            return QStringLiteral(" COALESCE(\"%1\", '') COLLATE NOCASE IN (%2) AND")
                .arg(campo, segni.join(QStringLiteral(", ")));
        };
        // The highest number is read along the number's index, the dates only filtering the
        // rows read, as the numbering reads it.
        const QString dataFiltro = lettura == Lettura::Numero ? QStringLiteral("+") : QString();
        for (const TabellaSerie &t : m_tabelle) {
            const QString tipo =
                t.tipi.isEmpty() ? QString() : inTipi(QStringLiteral("TipoDoc"), t.tipi);
            for (const QString &x : t.tipi)
                valori << x;
            valori << m_dal;
            parte(QStringLiteral("\"%1\"").arg(QLatin1String(t.numero)),
                  QStringLiteral("\"%1\"").arg(QLatin1String(t.data)),
                  QStringLiteral(" FROM \"%1\" WHERE%2 %3\"%4\" >= ?")
                      .arg(QLatin1String(t.nome), tipo, dataFiltro, QLatin1String(t.data)));
            if (chiusi) {
                valori << QString::fromLatin1(t.nome);
                for (const QString &x : t.tipi)
                    valori << x;
                valori << m_dal;
                parte(QStringLiteral("\"Numero\""), QStringLiteral("\"Data\""),
                      QStringLiteral(" FROM \"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND%1 "
                                     "\"Data\" >= ?")
                          .arg(t.tipi.isEmpty() ? QString()
                                                : inTipi(QStringLiteral("Tipo"), t.tipi)));
            }
        }
        QString sql = parti.join(QStringLiteral(" UNION ALL "));
        if (lettura == Lettura::Occupante)
            sql += QStringLiteral(" LIMIT 1");
        c.testo = sql.toUtf8();
        return c;
    }

    StatementiGrezzi &m_statementi;
    std::vector<TabellaSerie> m_tabelle;
    QString m_dal;
    Composta m_composte[6];
};

} // namespace bench
