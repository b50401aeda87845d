// The statistics windows offscreen, opened by name as the menu opens them.
#include "registers/ArchivioRegistri.h"

#include "foundation/db/DataSource.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/ComandiFinestre.h"
#include "printing/ui/ServiziStampaUi.h"
#include "shell/ui/ComandiModuli.h"
#include "statistics/ui/FrmProspettoForProd.h"
#include "statistics/ui/FrmStampaMovimentiFornitore.h"
#include "statistics/ui/FrmStampaPeriodo.h"
#include "statistics/ui/FrmStampaTotali.h"
#include "statistics/ui/FrmStatisticheCampagna.h"
#include "statistics/ui/FrmStatisticheCorrispettivi.h"
#include "statistics/ui/FrmStatisticheGriglia.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the statistics windows through their widgets and checks what they show, preview and
// print. The tests register a callback with AttesaModale for a window class and then open the
// window by name through ComandiFinestre; the callback types, clicks, checks and closes. The wait
// must exist before the window opens, and windows opened from inside another are handled by a
// nested callback registered just before the click. The callbacks capture locals by reference, so
// the test waits for them to end before it returns. The fixture's archive a supplies the database
// and records messages, previews and print jobs.
class FinestreStatistiche : public ::testing::Test
{
protected:
    // The window names have to be registered before a test can open one with
    // ComandiFinestre::apri.
    void SetUp() override { ComandiFinestre::RegistraComandiModuli(); }
    ArchivioRegistri a;
};

// The chart's columns as drawn: label and value of each bar.
QList<QPair<QString, double>> barre(FrmStatisticheCampagna *f)
{
    QList<QPair<QString, double>> r;
    // Anything but exactly one series gives an empty list, so a chart with old bars left beside
    // the new ones fails the size checks.
    const auto serie = f->Grafico->chart()->series();
    if (serie.size() != 1)
        return r;
    // Every bar is a set of its own holding one value, hence at(0); the set's label is the
    // column's name. The cast relies on the chart holding a QBarSeries.
    for (QBarSet *s : static_cast<QBarSeries *>(serie.first())->barSets())
        r.append({s->label(), s->at(0)});
    return r;
}

// The figures on opening; the chart follows the list, by key as by click; a window that
// activates again (a message box closing) reads nothing, while coming back from a ranked view
// or from the fee totals shows fresh figures, drawn for the choice the list still shows.
TEST_F(FinestreStatistiche, StatisticheGraficoERitorno)
{
    a.lotto({{"ClienteID", 5},
             {"Data Entrata", "2024-11-18"},
             {"Data Molitura", "2024-11-19"},
             {"Kg Olive", 1000},
             {"Kg Olio", 150.5},
             {"Sansa", 400},
             {"resa", "15,05"},
             {"Stato", "MOLITO"}});
    // More pomace leaves than the lot yielded: 400 - 450.5 = -50.5, so the remainder is negative
    // both in the label and in the chart.
    a.db().execute(QStringLiteral("INSERT INTO DDTScaricoSansa (CausaleScarico, Quantita)"
                                  " VALUES ('CS', 450.5)"));
    bool visto = false;
    auto attesa = AttesaModale::su<FrmStatisticheCampagna>([&](FrmStatisticheCampagna *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral(" Statistiche Campagna Olearia"));
        // calcoli() counts how often the window has read its figures; the later checks use it to
        // tell a fresh reading from a mere redraw.
        EXPECT_EQ(f->calcoli(), 1);
        EXPECT_EQ(f->LblOliveEntrate->text(), QStringLiteral("1000"));
        EXPECT_EQ(f->LblSansaResidua->text(), QStringLiteral("-50,5"));
        EXPECT_EQ(f->CmbGrafico->currentText(), QStringLiteral("OLIVE"));
        EXPECT_EQ(barre(f).size(), 3);
        fotografa(f, QStringLiteral("FrmStatisticheCampagna"));

        f->CmbGrafico->setFocus();
        // The steps down go from OLIVE to OLIO to SANSA, and the number of bars goes from 3 to 4
        // to 6, which shows the chart was drawn again each time.
        QTest::keyClick(f->CmbGrafico, Qt::Key_Down);
        EXPECT_EQ(f->CmbGrafico->currentText(), QStringLiteral("OLIO"));
        EXPECT_EQ(barre(f).size(), 4);
        QTest::keyClick(f->CmbGrafico, Qt::Key_Down);
        // The comparison covers order, labels and values. Exact equality of the doubles holds
        // because 400, 450.5 and -50.5 have exact binary forms.
        const QList<QPair<QString, double>> sansa = {{"SANSA RICAVATA", 400},
                                                     {"SANSA RESTITUITA AI PRODUTTORI", 0},
                                                     {"SANSA INVIATA AI SANSIFICI", 450.5},
                                                     {"SANSA CEDUTA A TERZI", 0},
                                                     {"SANSA ALTRO UTILIZZO", 0},
                                                     {"SANSA RESIDUA", -50.5}};
        EXPECT_EQ(barre(f), sansa);

        QEvent attiva(QEvent::WindowActivate);
        // sendEvent delivers the event before returning, so the count can be checked on the next
        // line and the event can live on the stack.
        QCoreApplication::sendEvent(f, &attiva);
        EXPECT_EQ(f->calcoli(), 1);

        // A lot added meanwhile shows once the ranked view closes.
        a.lotto({{"ClienteID", 6},
                 {"Data Molitura", "2024-11-19"},
                 {"Kg Olive", 500},
                 {"Sansa", 100},
                 {"resa", "9,8"},
                 {"Stato", "MOLITO"}});
        bool grigliaVista = false;
        // Registered before the click below, because the click returns after the ranked window has
        // closed.
        auto griglia = AttesaModale::su<FrmStatistiche_Griglia>([&](FrmStatistiche_Griglia *g) {
            grigliaVista = true;
            EXPECT_EQ(g->windowTitle(), QStringLiteral("Statistiche - Molitura con Resa più alta"));
            const QAbstractItemModel *m = g->TDBGrid1->model();
            EXPECT_EQ(m->rowCount(), 2);
            EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString().toLower(),
                      QStringLiteral("resa"));
            // The yields rank as numbers: 15,05 comes before 9,8, while a descending sort of the
            // texts would put 9,8 first.
            EXPECT_EQ(m->index(0, 5).data().toString(), QStringLiteral("15,05"));
            fotografa(g, QStringLiteral("FrmStatistiche_Griglia"));
            g->CMBGUIDA->click();
            EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Guida in linea non disponibile")));
            // Closing the ranked view hands control back to the statistics window, which then
            // reads its figures again.
            g->CmdChiudi->click();
        });
        f->CmdResaMaggiore->click();
        EXPECT_TRUE(grigliaVista);
        EXPECT_EQ(f->calcoli(), 2);
        // The first lot's 1000 kg plus the 500 kg of the lot added meanwhile.
        EXPECT_EQ(f->LblOliveEntrate->text(), QStringLiteral("1500"));
        EXPECT_EQ(f->CmbGrafico->currentText(), QStringLiteral("SANSA"));
        // 400 + 100 = 500, drawn under the SANSA choice made before the ranked view was opened.
        EXPECT_EQ(barre(f).first(), (QPair<QString, double>{"SANSA RICAVATA", 500}));

        // The busiest days: the day's lots summed on one row.
        auto giorni = AttesaModale::su<FrmStatistiche_Griglia>([&](FrmStatistiche_Griglia *g) {
            EXPECT_EQ(g->windowTitle(),
                      QStringLiteral("Statistiche - Giorno lavorazione maggiore"));
            // Both lots were milled on 2024-11-19, so they share one row with 1000 + 500 = 1500
            // kg.
            EXPECT_EQ(g->TDBGrid1->model()->rowCount(), 1);
            EXPECT_EQ(g->TDBGrid1->model()->index(0, 1).data().toDouble(), 1500);
            g->close();
        });
        f->CmdLavorazioneMaggiore->click();
        EXPECT_TRUE(giorni->eseguita());
        // One reading on opening and one after each of the two ranked views.
        EXPECT_EQ(f->calcoli(), 3);
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStatisticheCampagna"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// The fee totals: on opening those of the dates the boxes show (the working date), a period's on
// "Aggiorna"; an invalid date is refused and the last totals stay.
TEST_F(FinestreStatistiche, Corrispettivi)
{
    // With this price the first lot is worth 1000 x 0.09 = 90 and the second 100 x 0.09 = 9, so
    // the tests on dates can tell the lots apart by their totals.
    a.db().execute(QStringLiteral("UPDATE Parametri SET PrezzoMolituraOliveA = 0.09"));
    a.lotto({{"ClienteID", 5},
             {"Data Entrata", "2024-11-18"},
             {"Kg Olive", 1000},
             {"CorrispettivoManualeDenaro", 80}});
    a.lotto({{"ClienteID", 5}, {"Data Entrata", "2024-11-20"}, {"Kg Olive", 100}});
    bool visto = false;
    auto attesa = AttesaModale::su<FrmStatisticheCampagna>([&](FrmStatisticheCampagna *f) {
        // This inner wait is registered while the outer window is already open, and before the
        // click that opens the totals.
        auto corr =
            AttesaModale::su<FrmStatisticheCorrispettivi>([&](FrmStatisticheCorrispettivi *c) {
                visto = true;
                // Opened on the working date, it shows that day's figures, not the season's
                // (99 and 80), and "Aggiorna" changes nothing.
                EXPECT_EQ(c->TxtDataFrom->text(), QStringLiteral("20/11/2024"));
                EXPECT_EQ(c->TxtDataTO->text(), QStringLiteral("20/11/2024"));
                // The working date covers the lot of 20 November alone: 100 x 0.09 = 9. That lot
                // has no manual amount, so the collected total is 0.
                EXPECT_EQ(c->TxtTotCorrispettivo->text(), QStringLiteral("9"));
                EXPECT_EQ(c->TxtTotCorrispettivoIncassato->text(), QStringLiteral("0"));
                fotografa(c, QStringLiteral("FrmStatisticheCorrispettivi"));
                c->CmdAggiorna->click();
                EXPECT_EQ(c->TxtTotCorrispettivo->text(), QStringLiteral("9"));
                EXPECT_EQ(c->TxtTotCorrispettivoIncassato->text(), QStringLiteral("0"));
                // An impossible day, an empty box and a shortened date are all refused. The start
                // box keeps its valid date, so the end date is what causes the refusal.
                for (const char *data : {"31/02/2024", "", "1/11/20"}) {
                    SCOPED_TRACE(data);
                    c->TxtDataTO->setText(QString::fromLatin1(data));
                    c->CmdAggiorna->click();
                    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Data non valida")));
                    EXPECT_EQ(c->TxtTotCorrispettivo->text(), QStringLiteral("9"));
                }
                c->TxtDataFrom->setText(QStringLiteral("18/11/2024"));
                c->TxtDataTO->setText(QStringLiteral("18/11/2024"));
                c->CmdAggiorna->click();
                // The lot of 18 November counts at its computed 1000 x 0.09 = 90; its manual
                // amount of 80 does not replace that in this total.
                EXPECT_EQ(c->TxtTotCorrispettivo->text(), QStringLiteral("90"));
                c->CmdChiudi->click();
            });
        f->CmdCorrispettivi->click();
        EXPECT_TRUE(corr->eseguita());
        // One reading on opening and a second on coming back from the fee totals.
        EXPECT_EQ(f->calcoli(), 2);
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStatisticheCampagna"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// F11 previews with the window left open and as the preview's calling window; F12 prints and
// closes it.
TEST_F(FinestreStatistiche, TotaliProduttoriAnteprimaEStampa)
{
    // The lot below has ClienteID 5, and the printed file must show this producer's name for it.
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    a.lotto({{"ClienteID", 5}, {"Kg Olive", 1000}, {"Kg Olio", 150}});
    bool visto = false;
    auto attesa = AttesaModale::su<FrmStampaTotali>([&](FrmStampaTotali *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral(" Stampa Totali Movimenti "));
        fotografa(f, QStringLiteral("FrmStampaCDeposito"));
        QTest::keyClick(f, Qt::Key_F11);
        EXPECT_EQ(a.anteprima.mostrati.size(), 1);
        // The preview needs to know which window called it, so F11 must have set this one before
        // the preview was shown.
        EXPECT_EQ(ServiziStampaUi::FormChiamante(), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(a.fileStampa().contains("ROSSI MARIO"));
        // F12 closes the window, so the check after it looks at the fixture and not at f.
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_EQ(a.stampanti.lavori.size(), 1u);
    });
    // The window is opened by a name that differs from its class, FrmStampaTotali, which is the
    // class the wait above looks for.
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStampaCDeposito"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
    // Once closed, the window must no longer be found under its name.
    EXPECT_EQ(ComandiFinestre::aperta(QStringLiteral("FrmStampaCDeposito")), nullptr);
}

// The invoiced totals bind no keys: F11 does nothing, " Anteprima" previews and the window stays
// open; an invalid start date is refused with nothing sent.
TEST_F(FinestreStatistiche, RiepilogoFatturatoSenzaTasti)
{
    bool visto = false;
    auto attesa = AttesaModale::su<FrmStampaPeriodo>([&](FrmStampaPeriodo *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral(" Riepilogo Fatturato"));
        EXPECT_EQ(f->TxtDataFrom->text(), QStringLiteral("20/11/2024"));
        fotografa(f, QStringLiteral("FrmStampaRiepilogoFatturato"));
        QTest::keyClick(f, Qt::Key_F11);
        // Checked before the button is clicked, since from then on the list of previews is no
        // longer empty.
        EXPECT_TRUE(a.anteprima.mostrati.isEmpty());
        f->CmdAnteprima->click();
        ASSERT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_TRUE(a.fileStampa().contains("RIEPILOGO FATTURATO"));
        EXPECT_TRUE(f->isVisible());
        // The end date is left as it was, so the message and the missing print job come from the
        // start date alone.
        f->TxtDataFrom->setText(QStringLiteral("31/02/2024"));
        f->CmdStampa->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Data iniziale non valida!")));
        EXPECT_TRUE(a.stampanti.lavori.isEmpty());
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStampaRiepilogoFatturato"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// The supplier field: two words look up surname and name, a code of no supplier is emptied
// with the name on leaving, Enter takes the listed supplier; a run without one is refused.
TEST_F(FinestreStatistiche, MovimentiFornitoreCasella)
{
    // The names are chosen to overlap: "ROSSI MA" fits MARIO, MARCO and ROSSINI MARA, but not
    // ROSSI LUCA.
    for (const auto &[codice, cognome, nome] :
         {std::tuple{3, "ROSSI", "MARIO"}, std::tuple{4, "ROSSI", "MARCO"},
          std::tuple{5, "ROSSI", "LUCA"}, std::tuple{6, "ROSSINI", "MARA"}})
        a.db().execute(
            QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome) VALUES (?, ?, ?)"),
            {codice, QString::fromLatin1(cognome), QString::fromLatin1(nome)});
    // Code 5 is also that of supplier ROSSI LUCA. Finding BIANCHI ANNA in the print shows that the
    // lot's ClienteID is looked up among the producers, not the suppliers.
    a.produttore(5, QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
    // The lot ties the two roles together: producer 5 delivers, supplier 4 is the seller. It is
    // what the run for ROSSI MARCO has to list.
    a.lotto({{"ClienteID", 5},
             {"CodVenditoreOlive", "4"},
             {"Data Entrata", "2024-11-20"},
             {"Kg Olive", 640}});
    bool visto = false;
    auto attesa =
        AttesaModale::su<FrmStampaMovimentiFornitore>([&](FrmStampaMovimentiFornitore *f) {
            visto = true;
            // No supplier has been chosen yet, so the run is refused with a message and no preview
            // appears.
            QTest::keyClick(f, Qt::Key_F11);
            EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Selezionare un fornitore")));
            EXPECT_TRUE(a.anteprima.mostrati.isEmpty());

            f->txtcodice->setFocus();
            // The focus change has to be processed before the list can be checked as visible.
            QApplication::processEvents();
            EXPECT_TRUE(f->txtcodice->FrameRicerca->isVisible());
            fotografa(f, QStringLiteral("FrmStampaMovimentiFornitore"));
            QTest::keyClicks(f->txtcodice, QStringLiteral("ROSSI MA"));
            EXPECT_EQ(f->txtcodice->righe(), 3); // MARCO, MARIO, then ROSSINI MARA
            // The first listed row is current without a choice being made: MARCO comes before
            // MARIO, and his code is 4.
            EXPECT_EQ(f->txtcodice->valore(QStringLiteral("Codice")).toInt(), 4);

            f->txtcodice->setText(QStringLiteral("77"));
            EXPECT_EQ(f->txtcodice->righe(), 0);
            // Leaving the field is what triggers the clearing; while the focus stays there, the
            // unknown code 77 remains with no rows listed.
            f->TxtDataFrom->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(f->txtcodice->text(), QString());
            EXPECT_EQ(f->TxtRagioneS->text(), QString());
            EXPECT_FALSE(f->fornitore().has_value());

            f->txtcodice->setFocus();
            QApplication::processEvents();
            // One letter more than before leaves ROSSI MARCO alone, so Enter has a single supplier
            // to take.
            QTest::keyClicks(f->txtcodice, QStringLiteral("ROSSI MARC"));
            QTest::keyClick(f->txtcodice, Qt::Key_Return);
            QApplication::processEvents();
            // Enter replaces the typed words with the code, puts the name in its own box and
            // closes the list.
            EXPECT_EQ(f->txtcodice->text(), QStringLiteral("4"));
            EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral("ROSSI MARCO"));
            EXPECT_FALSE(f->txtcodice->FrameRicerca->isVisible());
            QTest::keyClick(f, Qt::Key_F11);
            ASSERT_EQ(a.anteprima.mostrati.size(), 1);
            EXPECT_TRUE(
                a.fileStampa().contains("MOVIMENTI FORNITORE ROSSI MARCO DALLA DATA 20/11/2024"));
            EXPECT_TRUE(a.fileStampa().contains("BIANCHI ANNA"));
            f->close();
        });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStampaMovimentiFornitore"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// The statement built by typing a code and Enter: the grid shows the supplier's lots in both
// roles, the field his code and name; Enter again builds nothing until the field is entered
// afresh; " Stampa " opens the grid's preview.
TEST_F(FinestreStatistiche, ProspettoDaCodiceEInvio)
{
    // Supplier 3 is linked to producer 12, supplier 4 to nobody. The first must therefore show
    // lots from both roles and the second his sales alone.
    a.db().execute(
        QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome, CodProdCollegato)"
                       " VALUES (3, 'OLIVI', 'GINO', '12'), (4, 'AULIVI', 'ADA', NULL)"));
    // Delivered by producer 12, so it reaches supplier 3 through the link and not through
    // CodVenditoreOlive.
    a.lotto({{"ClienteID", 12}, {"Data Entrata", "2024-11-12"}, {"Kg Olive", 500.5}});
    a.lotto({{"ClienteID", 0},
             {"CodVenditoreOlive", "3"},
             {"Data Entrata", "2024-11-10"},
             {"Kg Olive", 900},
             {"OliveAcquistate", 1}});
    a.lotto({{"ClienteID", 0},
             {"CodVenditoreOlive", "4"},
             {"Data Entrata", "2024-11-11"},
             {"Kg Olive", 100}});
    bool visto = false;
    auto attesa = AttesaModale::su<FrmProspettoForProd>([&](FrmProspettoForProd *f) {
        visto = true;
        // The pointer is taken once and used through the whole test, which counts on the grid
        // keeping the same model when the statement is built again.
        const QAbstractItemModel *m = f->DBGrid1->model();
        EXPECT_EQ(m->rowCount(), 0);
        f->TxtFornitore->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(f->TxtFornitore, QStringLiteral("3"));
        QTest::keyClick(f->TxtFornitore, Qt::Key_Return);
        EXPECT_EQ(f->TxtFornitore->text(), QStringLiteral("3 OLIVI GINO"));
        // Lot 900 was sold by supplier 3 and lot 500.5 came from producer 12. The rows follow the
        // delivery dates, 10 then 12 November, although the later lot was inserted first.
        ASSERT_EQ(m->rowCount(), 2);
        // Headed in words, not by the field's name.
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Data Consegna"));
        EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("900"));
        // The lot's OliveAcquistate value of 1 is shown as a word.
        EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("Sì"));
        EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("500,5"));
        fotografa(f, QStringLiteral("FrmProspettoForProd"));

        // The field now holds "3 OLIVI GINO" and no longer a bare code; a second Enter must leave
        // both that text and the two rows as they are.
        QTest::keyClick(f->TxtFornitore, Qt::Key_Return);
        EXPECT_EQ(f->TxtFornitore->text(), QStringLiteral("3 OLIVI GINO"));
        EXPECT_EQ(m->rowCount(), 2);

        // Entered afresh the field is empty; the surname finds the supplier without a link.
        f->CmdChiudi->setFocus();
        // The focus has just been moved to another control, because the field counts as entered
        // afresh when it gets the focus back.
        f->TxtFornitore->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->TxtFornitore->text(), QString());
        // The quote is part of the searched text, and no supplier's name contains it, so the list
        // is empty.
        QTest::keyClicks(f->TxtFornitore, QStringLiteral("AUL\""));
        EXPECT_EQ(f->TxtFornitore->righe(), 0);
        // Without clearing, the next letters would be added after the quote and still find nobody.
        f->TxtFornitore->clear();
        QTest::keyClicks(f->TxtFornitore, QStringLiteral("AUL"));
        // Tab takes the listed supplier as Enter does. AUL finds AULIVI and not OLIVI, and with no
        // linked producer the single row is his 100 kg lot.
        QTest::keyClick(f->TxtFornitore, Qt::Key_Tab);
        EXPECT_EQ(m->rowCount(), 1);

        bool anteprima = false;
        // The preview is a Qt dialog that the callback must close, so that the click on CmdStampa
        // can return and the test go on.
        auto vista = AttesaModale::su<QPrintPreviewDialog>([&](QPrintPreviewDialog *d) {
            anteprima = true;
            d->close();
        });
        f->CmdStampa->click();
        EXPECT_TRUE(anteprima);
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmProspettoForProd"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

} // namespace
