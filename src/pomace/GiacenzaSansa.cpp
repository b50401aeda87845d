/*
 * Works out the pomace stock in kilograms, month by month and for the whole archive, from the
 * milling movements and the discharge documents. `leggi` reduces the two tables to sums by reason
 * and month, and `calcola` turns those sums into printable figures without touching the database.
 * `ContestoSansa` ties the two to the open archive, keeps the last result and signals each change.
 * The December residue of one calculation is handed to the next as its starting value, so the
 * stored result is also an input.
 */
#include "pomace/GiacenzaSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"

#include <QTimer>
#include <cmath>

namespace GiacenzaSansa {

namespace {

// Gives the key the queries cut from a date's first seven characters: 2024 and 3 give "2024-03".
// The zero padding is needed for the lookups to match.
QString chiaveMese(int anno, int mese)
{
    return QStringLiteral("%1-%2")
        .arg(anno, 4, 10, QLatin1Char('0'))
        .arg(mese, 2, 10, QLatin1Char('0'));
}

// A reason's figure: its two sums rounded to whole kilograms apart (halves to even).
double scarico(double conBolletta, double senzaBolletta)
{
    // Rounding the sums apart matters: 10.5 and 10.5 give 10 + 10 = 20, where rounding their sum
    // would give 21.
    return Formato::arrotonda(conBolletta, 0) + Formato::arrotonda(senzaBolletta, 0);
}

QString testo(double v)
{
    return Formato::testoNumero(v);
}

} // namespace

Somme leggi(db::Database &db)
{
    // Both reads group by a day in the order of an index that holds every field they add up,
    // so each walks its index once and keeps one day's sums at a time; the days are then added
    // into their months here.
    Somme s;
    {
        db::Statement st = db.query(
            QStringLiteral("SELECT substr(\"Data Molitura\", 1, 7), TOTAL(Sansa) FROM Movimenti "
                           "GROUP BY \"Data Molitura\""));
        while (st.next()) {
            const double v = st.value(1).toDouble();
            s.prodottaTotale += v;
            // A movement without a date counts in the total but in no month, so the months may add
            // up to less than the total.
            if (!st.value(0).isNull())
                s.prodotta[st.value(0).toString()] += v;
        }
    }
    // A document without a return ticket has `NBolletta` 0, Null or empty: its figure is the
    // quantity, otherwise the assessed quantity; a producer's own pomace ("RP") counts its
    // quantity either way.
    db::Statement st = db.query(QStringLiteral(
        "SELECT CausaleScarico, substr(Data, 1, 7), "
        "TOTAL(CASE WHEN IFNULL(NULLIF(NBolletta, ''), 0) <> 0 THEN QuantitaAccertata END), "
        "TOTAL(CASE WHEN IFNULL(NULLIF(NBolletta, ''), 0) <> 0 THEN NULL ELSE Quantita END), "
        "TOTAL(Quantita), MAX(IFNULL(NULLIF(NBolletta, ''), 0) <> 0), "
        "MIN(IFNULL(NULLIF(NBolletta, ''), 0) <> 0) FROM DDTScaricoSansa "
        "WHERE CausaleScarico IN ('CS', 'CE', 'AU', 'RP') GROUP BY CausaleScarico, Data"));
    while (st.next()) {
        const QString causale = st.value(0).toString();
        const QString mese = st.value(1).toString();
        const bool conMese = !st.value(1).isNull();
        const double accertata = st.value(2).toDouble();
        const double senza = st.value(3).toDouble();
        if (causale == QLatin1String("RP")) {
            const double quantita = st.value(4).toDouble();
            s.restituitaTotale += quantita;
            if (conMese)
                s.restituita[mese] += quantita;
            continue;
        }
        // The query admits four reasons and RP has already been dealt with, so the last branch can
        // only be AU.
        Somme::Scarichi &g = causale == QLatin1String("CS")   ? s.cs
                             : causale == QLatin1String("CE") ? s.ce
                                                              : s.au;
        // A month appears among the figures only when a document of its kind was there.
        if (st.value(5).toLongLong() != 0) {
            // Column 5 is the day's MAX of the ticket test and column 6 its MIN: a day holding
            // both kinds of document passes both checks and feeds both maps.
            g.totaleConBolletta += accertata;
            if (conMese)
                g.conBolletta[mese] += accertata;
        }
        if (st.value(6).toLongLong() == 0) {
            g.totaleSenzaBolletta += senza;
            if (conMese)
                g.senzaBolletta[mese] += senza;
        }
    }
    return s;
}

int annoDelMese(int mese, int primo, int secondo)
{
    // The season runs from August to July: for 2023/2024, month 8 falls in 2023 and month 7 in
    // 2024.
    return mese <= 7 ? secondo : primo;
}

double chiliInteri(const QString &figura)
{
    // Cuts towards zero, and text that is not a number counts as 0.
    return std::trunc(Formato::leggiNumero(figura).value_or(0));
}

Situazione calcola(const Somme &somme, const QString &campagna, double giacenzaIniziale,
                   const QString &residuaDicembre)
{
    Situazione r;
    r.mesi[12].residua = residuaDicembre.isEmpty() ? QStringLiteral("0") : residuaDicembre;
    const auto anni = Campagna::anni(campagna);
    const int primo = anni ? anni->primo : 0;
    const int secondo = anni ? anni->secondo : 0;
    // January needs December's residue, which the loop reaches last, hence the second pass. With
    // 100 produced in November, 50 in December, 30 in January, no discharges and a starting
    // residue of 0, the first pass gives January 30 and December 150; the second gives January
    // 180.
    for (int passo = 0; passo < 2; ++passo) {
        for (int mese = 1; mese <= 12; ++mese) {
            const QString k = chiaveMese(annoDelMese(mese, primo, secondo), mese);
            Figure &f = r.mesi[mese];
            const double prodotta = somme.prodotta.value(k);
            f.prodotta = testo(prodotta);
            f.scaricata =
                testo(scarico(somme.cs.conBolletta.value(k), somme.cs.senzaBolletta.value(k)));
            f.cedutaTerzi =
                testo(scarico(somme.ce.conBolletta.value(k), somme.ce.senzaBolletta.value(k)));
            f.altroUtilizzo =
                testo(scarico(somme.au.conBolletta.value(k), somme.au.senzaBolletta.value(k)));
            f.restituita = testo(somme.restituita.value(k));
            const Figure &precedente = r.mesi[mese == 1 ? 12 : mese - 1];
            // A month without production starts from 0 instead of the previous residue, which cuts
            // the chain between seasons.
            const double inizio = prodotta != 0 ? chiliInteri(precedente.residua) : 0;
            // Subtracts the figures as shown, read back from their text, so the residue agrees
            // with what the user sees.
            f.residua = testo(chiliInteri(f.prodotta) + inizio - chiliInteri(f.scaricata) -
                              chiliInteri(f.cedutaTerzi) - chiliInteri(f.altroUtilizzo) -
                              chiliInteri(f.restituita));
        }
    }
    Figure &a = r.attuale;
    // The initial stock enters here and not in the months; each part is cut by itself, so 100.6
    // and 50.7 give 150.
    a.prodotta = testo(std::trunc(giacenzaIniziale) + std::trunc(somme.prodottaTotale));
    a.scaricata = testo(scarico(somme.cs.totaleConBolletta, somme.cs.totaleSenzaBolletta));
    a.cedutaTerzi = testo(scarico(somme.ce.totaleConBolletta, somme.ce.totaleSenzaBolletta));
    a.altroUtilizzo = testo(scarico(somme.au.totaleConBolletta, somme.au.totaleSenzaBolletta));
    a.restituita = testo(somme.restituitaTotale);
    a.residua =
        testo(chiliInteri(a.prodotta) - chiliInteri(a.scaricata) - chiliInteri(a.cedutaTerzi) -
              chiliInteri(a.altroUtilizzo) - chiliInteri(a.restituita));
    return r;
}

} // namespace GiacenzaSansa

ContestoSansa::ContestoSansa(std::shared_ptr<db::Database> db, ContestoParametri &parametri,
                             QObject *parent)
    : QObject(parent)
    , m_db(std::move(db))
    , m_parametri(parametri)
{}

// Null while no archive is open. The context is destroyed when the archive closes or changes, so
// the pointer must not be kept beyond that.
ContestoSansa *ContestoSansa::corrente()
{
    static std::unique_ptr<ContestoSansa> contesto;
    static const bool iscritto = [] {
        auto &archivio = ArchivioAperto::corrente();
        QObject::connect(&archivio, &ArchivioAperto::inChiusura, [] { contesto.reset(); });
        archivio.iscrivi(nullptr, [](db::Database *db) {
            contesto.reset();
            if (db)
                // The open archive owns the connection: the context only borrows it.
                contesto = std::make_unique<ContestoSansa>(
                    std::shared_ptr<db::Database>(db, [](db::Database *) {}),
                    ContestoParametri::corrente());
        });
        return true;
    }();
    Q_UNUSED(iscritto);
    return contesto.get();
}

void ContestoSansa::calcola()
{
    // Cleared first, so that a direct call also settles a pending request: its timer then finds
    // nothing to do.
    m_richiesto = false;
    const QString campagna =
        FUNZIONI::TestoNonNullo(m_parametri.valore(QStringLiteral("CampagnaOlearia")));
    const double giacenza =
        std::trunc(FUNZIONI::ValoreNumerico(m_parametri.valore(QStringLiteral("SansaEsistenzaI"))));
    m_figure = GiacenzaSansa::calcola(GiacenzaSansa::leggi(*m_db), campagna, giacenza,
                                      m_figure.mesi[12].residua);
    // Set before the signal, so that a listener asking for `residua` gets the new figures without
    // starting another calculation.
    m_calcolato = true;
    ++m_calcoli;
    Q_EMIT aggiornato();
}

void ContestoSansa::richiediCalcolo()
{
    if (m_richiesto)
        return;
    m_richiesto = true;
    // Requests made in the same turn of the event loop share one calculation. Having `this` as
    // context drops the timer if the archive closes first.
    QTimer::singleShot(0, this, [this] {
        if (m_richiesto)
            calcola();
    });
}

double ContestoSansa::residua()
{
    // Calculates on first use; afterwards it returns the stored figure, even while a requested
    // calculation is still waiting.
    if (!m_calcolato)
        calcola();
    return GiacenzaSansa::chiliInteri(m_figure.attuale.residua);
}

void ContestoSansa::azzera()
{
    // This also forgets the December residue, so the next calculation does not start from the old
    // one.
    m_figure = {};
    m_calcolato = false;
    Q_EMIT aggiornato();
}
