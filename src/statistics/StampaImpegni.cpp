#include "statistics/StampaImpegni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "printing/ComposizioneTesto.h"
#include "printing/Uscita.h"
#include "statistics/RiepilogoFatturato.h"

namespace StampaImpegni {

namespace {

const QString Cornice = QStringLiteral(" +") + QString(65, QLatin1Char('-')) + QLatin1Char('+');
const QString MascheraQuantita = QStringLiteral("###,###,###");

// A stored date ("yyyy-mm-dd", perhaps with a time) as "dd/mm/yyyy"; empty for none.
QString dataImpegno(const QVariant &v)
{
    return Formato::data(QDate::fromString(v.toString().left(10), Qt::ISODate));
}

// Hours and minutes of a time stored as "HH:MM:SS" (or as a date with its time).
QString oraImpegno(const QVariant &v)
{
    const QString t = v.toString();
    if (t.size() > 8) {
        // The first blank or 'T' parts the date from the time: a plain scan, since the
        // listing runs it on every appointment of the season.
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t.at(i) == QLatin1Char(' ') || t.at(i) == QLatin1Char('T'))
                return t.mid(i + 1, 5);
    }
    return t.left(5);
}

} // namespace

Composizione componi(db::Database &db, const QString &dal, const QString &al)
{
    Composizione c;
    const QDate inizio = Formato::leggiData(dal);
    if (!inizio.isValid()) {
        c.rifiuto = QStringLiteral("Data iniziale non valida!");
        return c;
    }
    const QDate fine = Formato::leggiData(al);
    if (!fine.isValid()) {
        c.rifiuto = QStringLiteral("Data finale non valida!");
        return c;
    }
    c.righe << QString(QChar(15)) << QStringLiteral(" IMPEGNI") << QStringLiteral(" ") << Cornice
            << QStringLiteral(
                   " |   Data   |    Ora   |         Produttore       |    Quantita'   |")
            << Cornice;
    double totale = 0;
    // A stored date may carry a time: the day after the last one bounds the period.
    db::Statement st =
        db.query(QStringLiteral("SELECT i.Data, i.Ora, i.Quantita, p.Cognome, p.Nome FROM Impegni i"
                                " LEFT JOIN Produttori p ON i.IdProduttore = p.Codice"
                                " WHERE i.Data >= ? AND i.Data < ? ORDER BY i.Data, i.Ora"),
                 {FUNZIONI::DataSQL(inizio), FUNZIONI::DataSQL(fine.addDays(1))});
    while (st.next()) {
        Stampa::FoglioTesto f;
        const double quantita = FUNZIONI::ValoreNumerico2(st.value(2));
        const QString nome = FUNZIONI::TestoNonNullo(st.value(3)) + QLatin1Char(' ') +
                             FUNZIONI::TestoNonNullo(st.value(4));
        f.vai(2) << QStringLiteral("|") + dataImpegno(st.value(0));
        f.vai(13) << QStringLiteral("|   ") + oraImpegno(st.value(1));
        f.vai(24) << QStringLiteral("|") + nome.left(25);
        f.vai(51) << QStringLiteral("|") +
                         Stampa::R(14, Formato::numero(quantita, MascheraQuantita));
        f.vai(68) << QStringLiteral("|");
        f.fine();
        c.righe << f.righe() << Cornice;
        totale += quantita;
    }
    Stampa::FoglioTesto f;
    f.vai(2) << QStringLiteral(" Totale");
    f.vai(51) << QStringLiteral(" ") + Stampa::R(14, Formato::numero(totale, MascheraQuantita));
    f.fine();
    c.righe << f.righe();
    return c;
}

Stampa::ImpostazioniStampa impostazioni(bool anteprima)
{
    // The print code and settings of the invoiced totals.
    return RiepilogoFatturato::impostazioni(anteprima);
}

bool stampa(db::Database &db, const QString &dal, const QString &al,
            const Stampa::ImpostazioniStampa &imp)
{
    const Composizione c = componi(db, dal, al);
    if (!c.rifiuto.isEmpty()) {
        Messaggi::corrente().avviso(c.rifiuto);
        return false;
    }
    if (!Stampa::ScriviFileStampa(c.righe, imp))
        return false;
    return Stampa::InviaStampa(imp);
}

} // namespace StampaImpegni
