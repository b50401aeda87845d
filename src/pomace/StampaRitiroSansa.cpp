/*
 * Prints again the pomace return documents of a range of days. The typed dates go through the
 * check first, since the selection binds the dates it is given without testing them. The selection
 * yields rowids, and each one becomes a print record that goes to the caller's print function. The
 * outcome is gathered in one Esito, from which the closing message is built.
 */
#include "pomace/StampaRitiroSansa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "pomace/DDTSansa.h"

namespace StampaRitiroSansa {

namespace {

// Only the year is compared, so a season of 2023 and 2024 accepts every day from 1 January 2023 to
// 31 December 2024. When the season text yields no years, any valid date passes.
bool dataInCampagna(const QDate &d, const QString &campagna)
{
    if (!d.isValid())
        return false;
    const auto anni = Campagna::anni(campagna);
    return !anni || d.year() == anni->primo || d.year() == anni->secondo;
}

} // namespace

QString Controllo(const QString &dal, const QString &al, const QString &campagna)
{
    const QDate inizio = Formato::leggiData(dal);
    const QDate fine = Formato::leggiData(al);
    if (!dataInCampagna(inizio, campagna))
        return QStringLiteral("Data Iniziale non valida!");
    if (!dataInCampagna(fine, campagna))
        return QStringLiteral("Data Finale non Valida!");
    // Equal dates pass and give a range of one day.
    if (fine < inizio)
        return QStringLiteral("Data Iniziale Maggiore di quella Finale!");
    return {};
}

std::vector<qint64> selezione(db::Database &db, const QDate &dal, const QDate &al)
{
    // The filter looks at the first ten characters of the date but the order uses the whole stored
    // value, so within one day a stored time counts before the number.
    std::vector<qint64> r;
    // The stored date may carry a time: the range takes whole days.
    db::Statement st =
        db.query(QStringLiteral("SELECT rowid FROM DDTScaricoSansa WHERE CausaleScarico = 'RP' AND "
                                "substr(Data, 1, 10) BETWEEN ? AND ? ORDER BY Data, NDDT"),
                 {dal, al});
    while (st.next())
        r.push_back(st.value(0).toLongLong());
    return r;
}

DocumentoStampa documento(db::Database &db, const ContestoParametri &parametri, qint64 rowid,
                          bool &produttoreTrovato)
{
    DocumentoStampa d = DDTSansa::documentoStampa(db, parametri, rowid).value_or(DocumentoStampa{});
    // The recipient lines are emptied before the producer is looked up, so that the early return
    // below leaves them blank instead of holding what DDTSansa filled in.
    for (int i = 1; i <= 5; ++i)
        d.destinatario(i).clear();
    d.NColli.clear();
    d.AspettoBeni.clear();
    produttoreTrovato = false;
    // On a return document IdSansificio is matched with a producer's code. The inner join gives no
    // row when either the document or the producer is missing.
    db::Statement st = db.query(
        QStringLiteral("SELECT p.Codice, p.Cognome, p.Nome, p.Indirizzo, p.Cap, p.Citta, "
                       "p.ProvProduzione, p.CF, p.PIVA FROM DDTScaricoSansa d JOIN Produttori p "
                       "ON p.Codice = d.IdSansificio WHERE d.rowid = ?"),
        {rowid});
    if (!st.next())
        return d;
    produttoreTrovato = true;
    const auto t = [&](int i) {
        return FUNZIONI::TestoNonNullo(st.value(i));
    };
    // The separators are added even around empty fields: 70100, BARI and BA give "70100 - BARI
    // BA", while three empty values still leave the dash.
    d.Destinatario_Riga1 = t(0) + QLatin1Char(' ') + t(1) + QLatin1Char(' ') + t(2);
    d.Destinatario_Riga2 = t(3);
    d.Destinatario_Riga3 = t(4) + QStringLiteral(" - ") + t(5) + QLatin1Char(' ') + t(6);
    d.Destinatario_Riga4 = t(7);
    d.Destinatario_Riga5 = t(8);
    return d;
}

Esito stampa(db::Database &db, const ContestoParametri &parametri,
             const std::vector<qint64> &documenti,
             const std::function<bool(DocumentoStampa &)> &invia)
{
    Esito e;
    for (qint64 rowid : documenti) {
        bool trovato = false;
        DocumentoStampa d = documento(db, parametri, rowid, trovato);
        if (!trovato)
            e.senzaProduttore << d.NDOC;
        // A document that does not print is just not counted; the loop goes on with the next.
        if (invia(d))
            ++e.stampati;
    }
    return e;
}

QString messaggioFinale(const Esito &esito)
{
    QString testo = QStringLiteral("Stampa differita ddt ritiro sansa avvenuta: %1 %2.")
                        .arg(esito.stampati)
                        .arg(esito.stampati == 1 ? QStringLiteral("documento stampato")
                                                 : QStringLiteral("documenti stampati"));
    if (!esito.senzaProduttore.isEmpty())
        testo += QStringLiteral(" Produttore non trovato in anagrafica per i DDT n. %1: "
                                "stampati senza destinatario, controllare l'anagrafica.")
                     .arg(esito.senzaProduttore.join(QStringLiteral(", ")));
    return testo;
}

} // namespace StampaRitiroSansa
