// The daily milling register: its text byte for byte, the days it prints, its page and final
// totals, and the hand-over to the register print tool.
#include "ArchivioRegistri.h"

#include "foundation/InfoFrantoio.h"
#include "foundation/db/Database.h"
#include "printing/ConsegnaGrafica.h"
#include "registers/RegistroGiornaliero.h"
#include "support/Golden.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace RegistroGiornaliero;
using FigureMolitura::Figure;
using FigureMolitura::Periodo;

namespace {

// Fixed mill data that goes into every heading composed from `intestazione`. ConsegnaGrafica
// expects the same code, name and town from the test archive, so keep the two aligned when
// editing.
DatiRegistri::Frantoio frantoioProva()
{
    DatiRegistri::Frantoio f;
    f.codice = QStringLiteral("F123");
    f.ragioneSociale = QStringLiteral("OLEIFICIO PROVA SRL");
    f.indirizzo = QStringLiteral("VIA DEI FRANTOI 2");
    f.sede = QStringLiteral("SPELLO");
    f.prov = QStringLiteral("PG");
    f.piva = QStringLiteral("01234567890");
    return f;
}

// Shared by the tests that call componi on hand-made periods. Changing the season or the mill
// changes an input of the golden comparisons.
const Intestazione intestazione{QStringLiteral("2024/2025"), frantoioProva()};

// A day whose figures grow with its index; hours from 1 to 9.
Figure attivo(int i)
{
    // Each closing reading equals the next day's opening one: day 0 runs from 5000 to 5020, day 1
    // from 5020 to 5040. Hours wrap after nine days, so i = 8 gives 9 and i = 9 gives 1 again.
    Figure f;
    f.ore = 1 + i % 9;
    f.oliveEntrate = 1000 + 10 * i;
    f.oliveMolite = 900 + 10 * i;
    f.produzioneFrantoio = 100;
    f.oliveAcquistate = 50;
    f.olioOttenuto = 150 + i;
    f.olioRestituito = 140 + i;
    f.sansaOttenuta = 400 + i;
    f.sansaCeduta = 300;
    f.sansaRitirata = 100 + i;
    f.letturaInizio = 5000 + 20 * i;
    f.letturaFine = 5000 + 20 * (i + 1);
    return f;
}

// Builds a period whose two end dates are both included: 30 days from 1 November end on 30
// November. `figura` receives the zero-based day offset, not the day of the month.
Periodo periodo(const QDate &dal, int giorni, const std::function<Figure(int)> &figura)
{
    Periodo p;
    p.dal = dal;
    p.al = dal.addDays(giorni - 1);
    for (int i = 0; i < giorni; ++i)
        p.giorni.push_back(figura(i));
    // Matches the closing reading of the last `attivo` day; 30 days give 5600.
    p.letturaDopo = 5000 + 20 * giorni;
    return p;
}

// An idle day: the meter opens and closes on the same value, so it shows no consumption. Day 2
// stands at 5040 both times.
Figure nullo(int i)
{
    Figure f;
    f.letturaInizio = f.letturaFine = 5000 + 20 * i;
    return f;
}

TEST(RegistroGiornaliero, Composizioni)
{
    struct Caso
    {
        const char *nome;
        Periodo periodo;
        Tipo tipo;
        size_t giorniStampati;
    };
    // The lengths sit around the page limit of 25 printed days: 25 fills a page exactly, 30 runs
    // past it. The last case starts on 29 November and lasts four days, so it ends on 2 December.
    // `nome` also picks the golden file, so renaming a case means renaming its file.
    const Caso casi[] = {
        {"un_giorno", periodo(QDate(2024, 11, 5), 1, attivo), Tipo::Completa, 1},
        {"trenta_giorni", periodo(QDate(2024, 11, 1), 30, attivo), Tipo::Completa, 30},
        {"venticinque_giorni", periodo(QDate(2024, 11, 1), 25, attivo), Tipo::Completa, 25},
        {"ridotta", periodo(QDate(2024, 11, 1), 3, attivo), Tipo::Ridotta, 3},
        // Milling with no intake and no hours (no capacity set) is printed; an idle day is not.
        {"molitura_senza_entrata",
         periodo(QDate(2024, 11, 1), 3,
                 [](int i) {
                     // Only the middle day is idle, so two of the three days are expected in
                     // print.
                     if (i == 1)
                         return nullo(i);
                     Figure f = nullo(i);
                     f.oliveMolite = 700;
                     f.olioOttenuto = 100;
                     return f;
                 }),
         Tipo::Completa, 2},
        {"due_mesi", periodo(QDate(2024, 11, 29), 4, attivo), Tipo::Completa, 4},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const Composizione comp = componi(c.periodo, c.tipo, intestazione);
        // A non-fatal check, so the text is still compared with its golden file when the day count
        // is wrong.
        EXPECT_EQ(comp.giorni.size(), c.giorniStampati);
        confrontaGolden(
            QStringLiteral("registers/golden/giornaliero_%1.txt").arg(QLatin1String(c.nome)),
            byteRighe(comp.righe));
    }
}

// The running totals: a page total after 25 printed days carries the totals of all of them,
// the final total those of the whole span; every table line is as wide as the rule.
TEST(RegistroGiornaliero, TotaliProgressivi)
{
    const Composizione c =
        componi(periodo(QDate(2024, 11, 1), 30, attivo), Tipo::Completa, intestazione);
    // The two kinds of total line differ only in the case of the first letter, and the filter is
    // case-sensitive. A case-insensitive search would mix them.
    const QStringList pagina = c.righe.filter(QStringLiteral(" tot.Pagina"));
    const QStringList finale = c.righe.filter(QStringLiteral(" Tot.Pagina"));
    ASSERT_EQ(pagina.size(), 1);
    ASSERT_EQ(finale.size(), 1);
    qint64 entrate25 = 0;
    qint64 entrate30 = 0;
    // Splits the intake at day 25: the first 25 days give 28000, the last five 6350. Adding the
    // first sum to the second afterwards gives the 34350 expected on the final line.
    for (int i = 0; i < 30; ++i)
        (i < 25 ? entrate25 : entrate30) += attivo(i).oliveEntrate;
    entrate30 += entrate25;
    // Totals are read by fixed character position, so moving or widening a column means updating
    // these offsets.
    EXPECT_EQ(pagina[0].mid(29, 12).trimmed(), QString::number(entrate25));
    EXPECT_EQ(finale[0].mid(29, 12).trimmed(), QString::number(entrate30));
    // The page line is expected to carry 5480, the opening reading of the 25th day, while the
    // final line carries 5600, the closing reading of the 30th.
    EXPECT_EQ(pagina[0].mid(157, 16).trimmed(), QString::number(5000 + 20 * 24));
    EXPECT_EQ(finale[0].mid(157, 16).trimmed(), QString::number(5000 + 20 * 30));
    for (const QString &r : c.righe)
        if (r.startsWith(QStringLiteral("  |")) || r.startsWith(QStringLiteral("  +"))) {
            EXPECT_EQ(r.size(), 175) << r.toStdString();
        }
}

class StampaRegistro : public ::testing::Test
{
protected:
    // One lot taken in and milled on each of `giorni` days from 1 November.
    // Capacity 1000 kg an hour: one hour a day.
    void lotti(int giorni)
    {
        // Lots weigh from 600 kg upwards by one a day, so up to 401 days each stays within one
        // hour's capacity.
        a.capacita({1000, 0, 0, 0, 0});
        for (int i = 0; i < giorni; ++i) {
            const QString d = QDate(2024, 11, 1).addDays(i).toString(Qt::ISODate);
            a.lotto({{"Data Entrata", d},
                     {"Data Molitura", d},
                     {"Kg Olive", 600 + i},
                     {"Kg Olio", 90},
                     {"Molenda", 9},
                     {"Sansa", 200},
                     {"Sansa Ritirata", "SI"},
                     {"Consumo", 40},
                     {"Stato", "MOLITO"},
                     {"LINEA", "A"},
                     {"ClienteID", 3}});
        }
    }
    Stampa::ImpostazioniStampa job(const QString &tipo, bool anteprima = false)
    {
        Stampa::ImpostazioniStampa imp = impostazioni(anteprima);
        imp.TipoStampa = tipo;
        imp.FileStampaGrafica = QStringLiteral("RegistroMolitura.rpt");
        return imp;
    }
    bool stampa(const Stampa::ImpostazioniStampa &imp, int giorni = 30,
                const Osservatore &osservatore = {})
    {
        // The end date is inclusive, hence the minus one. `giorni` sets the span requested, which
        // may be longer than the days that have lots.
        return RegistroMolitura(a.db(), QDate(2024, 11, 1), QDate(2024, 11, 1).addDays(giorni - 1),
                                Tipo::Completa, imp, osservatore);
    }
    const DatiStampa::TabellaLetta &tabella(const QString &nome)
    {
        for (const auto &t : a.strumento.letta()->tabelle)
            if (t.nome == nome)
                return t;
        // ASSERT macros need a void function, so a missing table is reported by an exception,
        // which GoogleTest turns into a test failure.
        throw std::runtime_error("tabella mancante");
    }
    ArchivioRegistri a;
};

// The text ways write the register of the archive's days and send it once.
TEST_F(StampaRegistro, TestoScrittoEInviato)
{
    lotti(2);
    // Three days are requested but only two have lots; the idle third day must be left out.
    ASSERT_TRUE(stampa(job(QStringLiteral("TESTO")), 3));
    // The expected text is recomputed from the same archive, so this checks the delivery rather
    // than the layout, which the golden files cover.
    const Composizione attesa =
        componi(FigureMolitura::calcola(a.db(), QDate(2024, 11, 1), QDate(2024, 11, 3),
                                        FigureMolitura::leggiImpostazioni(a.db())),
                Tipo::Completa, {QStringLiteral("2024/2025"), InfoFrantoio::leggi(a.db())});
    EXPECT_EQ(a.fileStampa(), byteRighe(attesa.righe));
    EXPECT_EQ(attesa.giorni.size(), 2u);
    EXPECT_EQ(a.stampanti.lavori.size(), 1);
    EXPECT_TRUE(a.strumento.avvii.isEmpty());
}

TEST_F(StampaRegistro, RifiutiSenzaInvio)
{
    {
        // Must run before the next block, because the lot added there stays in the archive and the
        // period would no longer be empty.
        SCOPED_TRACE("nessun giorno stampato");
        EXPECT_FALSE(stampa(job(QStringLiteral("TESTO"))));
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Non ci sono Movimenti da stampare")));
    }
    {
        SCOPED_TRACE("costante K non impostata");
        lotti(1);
        a.contatore(QStringLiteral("1000"), QStringLiteral("0"));
        EXPECT_FALSE(stampa(job(QStringLiteral("TESTO"))));
        EXPECT_TRUE(a.messaggi.contiene(FigureMolitura::MessaggioCostanteK));
        EXPECT_FALSE(QFile::exists(a.file(QStringLiteral("tabulato.txt"))));
    }
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());
}

TEST_F(StampaRegistro, ConsegnaGrafica)
{
    struct Caso
    {
        int giorni;
        int righe;
    };
    // Three days are padded to 18 rows, while 20 days already exceed that and get no padding.
    for (const Caso c : {Caso{3, 18}, Caso{20, 20}}) {
        SCOPED_TRACE(c.giorni);
        // Both cases share one archive and one fake tool, so lots and recorded launches are
        // cleared; otherwise the second case would count those of the first.
        a.db().execute(QStringLiteral("DELETE FROM Movimenti"));
        lotti(c.giorni);
        a.strumento.rivendicate.clear();
        a.strumento.avvii.clear();
        ASSERT_TRUE(stampa(job(QStringLiteral("GRAFICA")), c.giorni));
        ASSERT_EQ(a.strumento.avvii.size(), 1);
        const auto &registro = tabella(QStringLiteral("TbRegistroMolitura"));
        ASSERT_EQ(int(registro.righe.size()), c.righe);
        const int giorno = int(registro.colonne.indexOf(QStringLiteral("Giorno")));
        const int lettura = int(registro.colonne.indexOf(QStringLiteral("LetturaContatore")));
        EXPECT_EQ(registro.righe[0][giorno].toInt(), 1);
        // The row shows the closing reading: the meter starts at 1000 and advances 20 a day.
        EXPECT_EQ(registro.righe[0][lettura].toString(), QStringLiteral("1020"));
        EXPECT_EQ(registro.righe[size_t(c.giorni - 1)][giorno].toInt(), c.giorni);
        // Padding rows follow the real days and have a null day.
        for (size_t r = size_t(c.giorni); r < registro.righe.size(); ++r)
            EXPECT_TRUE(registro.righe[r][giorno].isNull());
        const auto &testa = tabella(QStringLiteral("TBintestazioneRegistri"));
        ASSERT_EQ(testa.righe.size(), 1u);
        auto campo = [](const DatiStampa::TabellaLetta &t, const char *nome) {
            return t.righe[0][int(t.colonne.indexOf(QLatin1String(nome)))].toString();
        };
        EXPECT_EQ(campo(testa, "CodiceFrantoio"), QStringLiteral("F123"));
        EXPECT_EQ(campo(testa, "DenominazioneFrantoio"), QStringLiteral("OLEIFICIO PROVA SRL"));
        EXPECT_EQ(campo(testa, "Comune"), QStringLiteral("SPELLO"));
        EXPECT_EQ(campo(testa, "Mese"), QStringLiteral("NOVEMBRE"));
        EXPECT_EQ(campo(testa, "Anno"), QStringLiteral("2024"));
        EXPECT_EQ(campo(testa, "Pag"), QString());
        const auto &totali = tabella(QStringLiteral("TBTotaleRegistriAttvitaMolitura"));
        ASSERT_EQ(totali.righe.size(), 1u);
        // For three days this is 600 + 601 + 602 = 1803; the hours are 3 and the final reading is
        // 1060.
        qint64 olive = 0;
        for (int i = 0; i < c.giorni; ++i)
            olive += 600 + i;
        EXPECT_EQ(campo(totali, "TotOliveMolite"), QString::number(olive));
        EXPECT_EQ(campo(totali, "TotOre"), QString::number(c.giorni));
        EXPECT_EQ(campo(totali, "LetturaContatoreFineMese"), QString::number(1000 + 20 * c.giorni));
    }
    // The text file is written and not printed.
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());
    EXPECT_FALSE(a.fileStampa().isEmpty());
}

TEST_F(StampaRegistro, AnteprimaGraficaUnaVolta)
{
    lotti(2);
    Stampa::ImpostazioniStampa imp = job(QStringLiteral("GRAFICA"), true);
    // Three copies are requested, yet the preview must start the tool once.
    imp.CopieStampa = QStringLiteral("3");
    ASSERT_TRUE(stampa(imp, 2));
    ASSERT_EQ(a.strumento.avvii.size(), 1);
    EXPECT_TRUE(a.strumento.avvii[0].contains(QStringLiteral("ANTEPRIMA")));
}

TEST_F(StampaRegistro, CorsaInterrottaNonInviaNulla)
{
    lotti(10);
    int posizione = 0;
    Osservatore o;
    // The run reports its position here, and the cancel request below becomes true once that
    // reaches 4.
    o.avanzamento = [&](int p, int) {
        posizione = p;
    };
    o.annullaRichiesto = [&] {
        return posizione >= 4;
    };
    for (const QString &tipo : {QStringLiteral("TESTO"), QStringLiteral("GRAFICA")}) {
        SCOPED_TRACE(tipo.toStdString());
        // Without this reset the second run would start with cancellation already requested.
        posizione = 0;
        EXPECT_FALSE(stampa(job(tipo), 10, o));
        // Ending on exactly 4 of 10 lots shows that the run stopped before reporting another step.
        EXPECT_EQ(posizione, 4);
    }
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());
    EXPECT_TRUE(a.strumento.avvii.isEmpty());
}

} // namespace
