// The season's figures, their chart columns, the two ranked views of the lots and the milling
// fee totals, on small archives.
#include "registers/ArchivioRegistri.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "statistics/StatisticheCampagna.h"

#include <functional>
#include <gtest/gtest.h>

using namespace StatisticheCampagna;

namespace {

class Statistiche : public ::testing::Test
{
protected:
    void documentoSansa(const QString &causale, double quantita, double accertata)
    {
        a.db().execute(QStringLiteral("INSERT INTO DDTScaricoSansa (CausaleScarico, Quantita,"
                                      " QuantitaAccertata) VALUES (?, ?, ?)"),
                       {causale, quantita, accertata});
    }
    // A producer's milled lot, the mill's bought olives, a lot still waiting and the mill's
    // own olives not bought; pomace documents of every reason, "RP" among them.
    void stagione()
    {
        a.lotto({{"ClienteID", 5},
                 {"Data Entrata", "2024-11-18"},
                 {"Kg Olive", 1000.5},
                 {"Kg Olio", 180.25},
                 {"CDEPOSITO", 130.25},
                 {"OlioRitirato", 50},
                 {"Sansa", 400},
                 {"Sansa Ritirata", "SI"},
                 {"Stato", "MOLITO"}});
        a.lotto(
            {{"ClienteID", 6}, {"Kg Olive", 500}, {"Sansa Ritirata", "SI"}, {"Stato", "CARICATO"}});
        a.lotto({{"ClienteID", 0},
                 {"OliveAcquistate", 1},
                 {"Kg Olive", 300},
                 {"Kg Olio", 45},
                 {"OlioAcquistato", 10.5},
                 {"Sansa", 120.25},
                 {"Sansa Ritirata", "NO"},
                 {"Stato", "MOLITO"}});
        a.lotto({{"ClienteID", 0}, {"OliveAcquistate", 0}, {"Kg Olive", 200}, {"Stato", "MOLITO"}});
        documentoSansa(QStringLiteral("CS"), 100, 999);
        documentoSansa(QStringLiteral("CS"), 0.5, 0);
        documentoSansa(QStringLiteral("CE"), 50.5, 0);
        documentoSansa(QStringLiteral("AU"), 20, 0);
        documentoSansa(QStringLiteral("RP"), 1000, 1000);
    }
    ArchivioRegistri a;
};

// Each figure as its label shows it: an empty season gives "0" everywhere; lots waiting count
// only among the olives taken in; the document quantity counts, not the weighed one; "RP"
// changes nothing; the residual keeps its decimals and may go below zero. The lots' figures
// follow their edits and deletions, and a quantity with a third decimal is summed as it stands.
TEST_F(Statistiche, FigureDellaStagione)
{
    struct Caso
    {
        const char *nome;
        std::function<void()> scrivi; // on top of the cases before
        QStringList attesi;           // the thirteen labels in the window's order
    };
    qint64 inAttesa = 0;
    const Caso casi[] = {
        {"stagione vuota", [] {}, QStringList(13, QStringLiteral("0"))},
        {"stagione",
         [&] {
             stagione();
             inAttesa = a.db()
                            .scalar(QStringLiteral("SELECT NMovimento FROM Movimenti WHERE "
                                                   "Stato = 'CARICATO'"))
                            .toLongLong();
         },
         {"2000,5", "1500,5", "300", "225,25", "10,5", "130,25", "50", "520,25", "400", "100,5",
          "50,5", "20", "-50,75"}},
        {"lotto in attesa molito, poi un altro eliminato",
         [&] {
             a.db().execute(QStringLiteral("UPDATE Movimenti SET Stato = 'MOLITO', \"Kg Olio\" = "
                                           "90.1, Sansa = 200.2 WHERE NMovimento = ?"),
                            {inAttesa});
             a.db().execute(QStringLiteral(
                 "DELETE FROM Movimenti WHERE ClienteID = 0 AND OliveAcquistate = 0"));
         },
         {"1800,5", "1800,5", "300", "315,35", "10,5", "130,25", "50", "720,45", "600,2", "100,5",
          "50,5", "20", "-50,75"}},
        {"olio con tre decimali",
         [&] {
             a.db().execute(
                 QStringLiteral("UPDATE Movimenti SET \"Kg Olio\" = 90.125 WHERE NMovimento = ?"),
                 {inAttesa});
         },
         {"1800,5", "1800,5", "300", "315,375", "10,5", "130,25", "50", "720,45", "600,2", "100,5",
          "50,5", "20", "-50,75"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        c.scrivi();
        const Figure f = calcola(a.db());
        const double valori[] = {
            f.oliveEntrate, f.oliveMolite,   f.oliveAcquistate, f.olioRicavato,    f.olioAcquistato,
            f.olioGiacenza, f.olioRitirato,  f.sansaRicavata,   f.sansaRestituita, f.sansaScaricata,
            f.sansaCeduta,  f.sansaAltriUsi, f.sansaResidua()};
        QStringList testi;
        for (double v : valori)
            testi << Formato::testoNumero(v);
        EXPECT_EQ(testi, c.attesi);
    }
}

// Three, four and six columns with their labels and the figures as shown; any other text of
// the list draws nothing.
TEST_F(Statistiche, ColonneDelGrafico)
{
    stagione();
    const Figure f = calcola(a.db());
    struct Caso
    {
        const char *scelta;
        QStringList etichette;
        QList<double> valori;
    };
    const Caso casi[] = {
        {"OLIVE", {"OLIVE ENTRATE", "OLIVE MOLITE", "OLIVE ACQUISTATE"}, {2000.5, 1500.5, 300}},
        {"OLIO",
         {"OLIO PRODOTTO", "OLIO ACQUISTATO", "OLIO C/DEPOSITO", "OLIO RITIRATO"},
         {225.25, 10.5, 130.25, 50}},
        {"SANSA",
         {"SANSA RICAVATA", "SANSA RESTITUITA AI PRODUTTORI", "SANSA INVIATA AI SANSIFICI",
          "SANSA CEDUTA A TERZI", "SANSA ALTRO UTILIZZO", "SANSA RESIDUA"},
         {520.25, 400, 100.5, 50.5, 20, -50.75}},
        {"olive", {}, {}},
        {"", {}, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.scelta);
        QStringList etichette;
        QList<double> valori;
        for (const Colonna &col : colonne(f, QString::fromLatin1(c.scelta))) {
            etichette << col.etichetta;
            valori << col.valore;
            EXPECT_EQ(col.testo, Formato::testoNumero(col.valore));
        }
        EXPECT_EQ(etichette, c.etichette);
        EXPECT_EQ(valori, c.valori);
    }
    EXPECT_EQ(scelteGrafico(), (QStringList{"OLIVE", "OLIO", "SANSA"}));
}

// The busiest days: one row per milling day with its lots' sums, most olives first, lots
// waiting left out. The yield view: by the numeric yield with its decimal comma (18,9 before
// 18,1 before 9,5), lots waiting left out.
TEST_F(Statistiche, VisteOrdinate)
{
    a.lotto({{"Data Molitura", "2024-11-19"},
             {"Kg Olive", 300},
             {"Kg Olio", 50},
             {"resa", "9,5"},
             {"Stato", "MOLITO"}});
    a.lotto({{"Data Molitura", "2024-11-20"},
             {"Kg Olive", 400},
             {"Kg Olio", 75.6},
             {"resa", "18,9"},
             {"Stato", "MOLITO"}});
    a.lotto({{"Data Molitura", "2024-11-20"},
             {"Kg Olive", 200},
             {"Kg Olio", 36.2},
             {"resa", "18,1"},
             {"Stato", "SCARICATO"}});
    a.lotto({{"Data Molitura", "2024-11-21"},
             {"Kg Olive", 5000},
             {"resa", "30"},
             {"Stato", "CARICATO"}});

    db::Statement giorni = a.db().query(queryGiorniLavorazione());
    QStringList righe;
    while (giorni.next())
        righe << QStringLiteral("%1 %2 %3")
                     .arg(giorni.value(0).toString().left(10),
                          Formato::testoNumero(giorni.value(1).toDouble()),
                          Formato::testoNumero(giorni.value(2).toDouble()));
    EXPECT_EQ(righe, (QStringList{"2024-11-20 600 111,8", "2024-11-19 300 50"}));
    EXPECT_EQ(giorni.columnCount(), 3);

    db::Statement resa = a.db().query(queryResa());
    QStringList rese;
    while (resa.next())
        rese << resa.value(QStringLiteral("Resa")).toString();
    EXPECT_EQ(rese, (QStringList{"18,9", "18,1", "9,5"}));
}

// The fee totals over the season and over periods of intake dates: the type-A price for
// every lot (kind B, paid in oil, the mill's own), a price with decimals multiplied exactly,
// a stored date with a time inside its day, a reversed period giving nothing.
TEST_F(Statistiche, Corrispettivi)
{
    a.db().execute(QStringLiteral("UPDATE Parametri SET PrezzoMolituraOliveA = 0.09,"
                                  " PrezzoMolituraOliveB = 5"));
    a.lotto({{"ClienteID", 5},
             {"Data Entrata", "2024-11-18 17:45:00"},
             {"Kg Olive", 1000},
             {"TipoOlive", 1},
             {"CorrispettivoManualeDenaro", 80.5},
             {"Molenda", 12.5},
             {"Stato", "MOLITO"}});
    a.lotto({{"ClienteID", 6},
             {"Data Entrata", "2024-11-19"},
             {"Kg Olive", 250},
             {"Pagamento", "OLIO"},
             {"CorrispettivoManualeNatura", 4},
             {"Stato", "CARICATO"}});
    a.lotto({{"ClienteID", 0}, {"Data Entrata", "2024-11-20"}, {"Kg Olive", 10}});

    struct Caso
    {
        const char *nome;
        QDate dal, al;
        QStringList attesi; // corrispettivo, incassato, molenda, trattenuto
    };
    const Caso casi[] = {
        {"stagione", {}, {}, {"113,4", "80,5", "12,5", "4"}},
        {"un giorno con l'ora",
         QDate(2024, 11, 18),
         QDate(2024, 11, 18),
         {"90", "80,5", "12,5", "0"}},
        {"un giorno in attesa", QDate(2024, 11, 19), QDate(2024, 11, 19), {"22,5", "0", "0", "4"}},
        {"periodo", QDate(2024, 11, 19), QDate(2024, 11, 30), {"23,4", "0", "0", "4"}},
        {"periodo rovesciato", QDate(2024, 11, 20), QDate(2024, 11, 18), {"0", "0", "0", "0"}},
        {"nessun lotto", QDate(2024, 12, 1), QDate(2024, 12, 31), {"0", "0", "0", "0"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const Corrispettivi t = calcolaCorrispettivi(a.db(), c.dal, c.al);
        EXPECT_EQ(
            (QStringList{Formato::testoNumero(t.corrispettivo), Formato::testoNumero(t.incassato),
                         Formato::testoNumero(t.molenda), Formato::testoNumero(t.trattenuto)}),
            c.attesi);
    }

    // No price, or a price of 0: no fee due.
    for (const QVariant &prezzo : {QVariant(), QVariant(0)}) {
        SCOPED_TRACE(prezzo.isNull() ? "senza prezzo" : "prezzo 0");
        a.db().execute(QStringLiteral("UPDATE Parametri SET PrezzoMolituraOliveA = ?"), {prezzo});
        EXPECT_EQ(Formato::testoNumero(calcolaCorrispettivi(a.db()).corrispettivo),
                  QStringLiteral("0"));
    }
}

} // namespace
