/*
 * Turns one line's stored monthly row into the texts of the monthly details window. leggiRiga
 * loads the row into twelve-month arrays and calcola formats them, computes hours and averages,
 * and adds up the season. Arrays stay in calendar order throughout; ordineStagione only says in
 * which order to walk them. Nothing is kept between calls and nothing is written to the archive.
 */
#include "milling/ContatoriMensili.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "lots/LineeLavorazione.h"

#include <QStringList>

namespace ContatoriMensili {

namespace {

const QString Maschera = QStringLiteral("###,###,##0.000");

using Formato::arrotonda;
using Formato::leggiNumeroIniziale;
using Formato::testoNumero;

} // namespace

const std::array<int, 12> &ordineStagione()
{
    // Each value is an index into the calendar arrays: position 0 gives 8 (September) and position
    // 4 gives 0 (January).
    static const std::array<int, 12> ordine = {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7};
    return ordine;
}

Prospetto calcola(const ContatoriLinee::MesiLinea &riga, double kgOliveOra)
{
    Prospetto p;
    double totKw = 0;
    double totLitri = 0;
    double totOlive = 0;
    double totOre = 0;
    // Later figures are read back from the texts just made, so averages and totals agree with what
    // the boxes show. A month without olives still adds its kWh and litres to the totals.
    for (size_t i = 0; i < 12; ++i) {
        Mese &m = p.mesi[i];
        m.olive = testoNumero(riga.kg[i]);
        m.litri = testoNumero(riga.gasolio[i]);
        m.kw = testoNumero(arrotonda(riga.kwh[i], 0));
        const double olive = leggiNumeroIniziale(m.olive);
        double kwMedia = 0;
        if (olive == 0) {
            m.ore = QStringLiteral("0");
        } else {
            kwMedia = arrotonda(leggiNumeroIniziale(m.kw) / olive, 4);
            // The season adds these rounded hours: two months of 500 kg at 400 kg per hour give 1
            // + 1 = 2, not 1000 / 400 = 2.5.
            m.ore = kgOliveOra != 0 ? testoNumero(arrotonda(olive / kgOliveOra, 0))
                                    : QStringLiteral("0");
            m.litriMedia = Formato::numero(
                arrotonda(leggiNumeroIniziale(m.litri) / olive * 100.0, 4), Maschera);
        }
        m.kwMedia = Formato::numero(kwMedia, Maschera);
        totKw += leggiNumeroIniziale(m.kw);
        totLitri += FUNZIONI::ValoreNumerico(m.litri);
        totOlive += olive;
        totOre += leggiNumeroIniziale(m.ore);
    }
    p.totKw = testoNumero(totKw);
    p.totLitri = testoNumero(totLitri);
    p.totOlive = testoNumero(totOlive);
    p.totOre = testoNumero(totOre);
    // Season averages are taken from the totals, not from the monthly averages, so large months
    // weigh more.
    const double olive = leggiNumeroIniziale(p.totOlive);
    if (olive != 0) {
        p.totMediaKw =
            Formato::numero(arrotonda(leggiNumeroIniziale(p.totKw) / olive, 3), Maschera);
        p.totMediaLitri = Formato::numero(
            arrotonda(leggiNumeroIniziale(p.totLitri) / olive * 100.0, 3), Maschera);
    }
    return p;
}

ContatoriLinee::MesiLinea leggiRiga(db::Database &db, int indice)
{
    // Three blocks of twelve columns, whose order fixes the offsets 0, 12 and 24 used below: March
    // (i = 2) is read from 2, 14 and 26.
    QStringList campi;
    for (const QString &m : ContatoriLinee::nomiMesi())
        campi << db::Database::quoteIdentifier(m);
    for (const QString &m : ContatoriLinee::nomiMesi())
        campi << db::Database::quoteIdentifier(m + QStringLiteral("KG"));
    for (const QString &m : ContatoriLinee::nomiMesi())
        campi << db::Database::quoteIdentifier(m + QStringLiteral("Gasolio"));
    auto st = db.query(QStringLiteral("SELECT %1 FROM SituazioneMensileContatori WHERE ID = ?")
                           .arg(campi.join(QStringLiteral(", "))),
                       {LineeLavorazione::idSituazione(indice)});
    if (!st.next())
        throw LineeLavorazione::RigaMancante(
            QStringLiteral("SituazioneMensileContatori"),
            QStringLiteral("linea %1").arg(LineeLavorazione::letteraDaIndice(indice)));
    ContatoriLinee::MesiLinea r;
    for (size_t i = 0; i < 12; ++i) {
        r.kwh[i] = FUNZIONI::ValoreNumerico(st.value(int(i)));
        r.kg[i] = FUNZIONI::ValoreNumerico(st.value(int(12 + i)));
        r.gasolio[i] = FUNZIONI::ValoreNumerico(st.value(int(24 + i)));
    }
    return r;
}

} // namespace ContatoriMensili
