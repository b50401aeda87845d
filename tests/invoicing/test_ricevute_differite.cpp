// Custody receipts printed again: the checks and selection of the deferred print, one job per
// receipt, a missing producer, and the print button of the receipt window.
#include "ArchivioFatture.h"
#include "ArchivioRicevute.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "invoicing/RicevutaCDeposito.h"
#include "invoicing/StampaDifferitaRicevute.h"
#include "invoicing/ui/FrmArchivioRicevuteCDeposito.h"
#include "invoicing/ui/FrmStampaDifferitaRicevuteCDeposito.h"
#include "support/MessaggiScriptati.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Scelta = StampaDifferitaRicevute::Scelta;

Scelta perData(const char *dal, const char *al)
{
    return {true, QString::fromUtf8(dal), QString::fromUtf8(al), {}, {}};
}

Scelta perNumero(const char *dal, const char *al)
{
    return {false, {}, {}, QString::fromUtf8(dal), QString::fromUtf8(al)};
}

// Lots of two producers; receipts by lot: 1 -> n.3 of 10/11, 2 -> n.1 of 12/11 (milled in the
// morning), 3 -> n.2 of 10/11, 4 -> none (0), 5 -> none (empty), 6 -> n.4 without a milling
// date, 7 -> n.5 of a producer missing from the registry.
class RicevuteDifferite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.produttore(10, QStringLiteral("ROSSI"));
        a.produttore(20, QStringLiteral("BIANCHI"));
        const QDate d10(2016, 11, 10), d12(2016, 11, 12);
        a.lotto(1, 10, d10, QStringLiteral("DENARO"), 100);
        a.lotto(2, 20, d12, QStringLiteral("DENARO"), 100);
        a.lotto(3, 10, d10, QStringLiteral("DENARO"), 100);
        a.lotto(4, 10, d10, QStringLiteral("DENARO"), 100);
        a.lotto(5, 10, QDate(2016, 11, 11), QStringLiteral("DENARO"), 100);
        a.lotto(6, 20, d10, QStringLiteral("DENARO"), 100);
        a.lotto(7, 99, QDate(2016, 11, 13), QStringLiteral("DENARO"), 100);
        for (const auto &[lotto, numero, quantita] : {std::tuple{1, QVariant(3), 40.0},
                                                      {2, QVariant(1), 12.5},
                                                      {3, QVariant(2), 7.0},
                                                      {4, QVariant(0), 0.0},
                                                      {5, QVariant(), 0.0},
                                                      {6, QVariant(4), 9.0},
                                                      {7, QVariant(5), 30.0}})
            a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"NBollettaCDeposito\" = ?, "
                                          "\"QuantitaBollettaCDeposito\" = ?, \"Acidita\" = "
                                          "'0,35' WHERE \"NMovimento\" = ?"),
                           {numero, quantita, lotto});
        a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"Data Molitura\" = "
                                      "'2016-11-12T09:30:00' WHERE \"NMovimento\" = 2"));
        a.db().execute(QStringLiteral(
            "UPDATE \"Movimenti\" SET \"Data Molitura\" = NULL WHERE \"NMovimento\" = 6"));

        m_servizi = Stampa::servizi();
        Stampa::servizi().stampanti = &stampanti;
        Stampa::ImpostaStampanteAttuale(QString());
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        GLOBALI::stato().PercorsoArchivi = a.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = a.percorso() + QLatin1Char('/');
        GLOBALI::stato().DataLavoro = QDate(2016, 11, 12);
        ArchivioAperto::corrente().apri(
            db::Database::open(a.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    }
    void TearDown() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        Stampa::servizi() = m_servizi;
        Stampa::ImpostaStampanteAttuale(QString());
    }
    // The line of a printed receipt holding `testo`, empty when none does.
    static QString riga(const QStringList &lavoro, const QString &testo)
    {
        for (const QString &r : lavoro)
            if (r.contains(testo))
                return r;
        return {};
    }

    ArchivioFatture a;
    MessaggiScriptati m;
    StampantiProva stampanti;
    Stampa::ServiziStampa m_servizi;
};

struct CasoControllo
{
    const char *nome;
    Scelta scelta;
    const char *messaggio; // empty: accepted
};

class ControlloDifferita : public ::testing::TestWithParam<CasoControllo>
{
};

TEST_P(ControlloDifferita, PrimoControlloFallito)
{
    const auto &c = GetParam();
    // The season runs from 01/10/2016 to 30/09/2017.
    const auto inCampagna = [](const QString &d) {
        const QDate x = QDate::fromString(d, QStringLiteral("dd/MM/yyyy"));
        return x >= QDate(2016, 10, 1) && x <= QDate(2017, 9, 30);
    };
    const auto esito = StampaDifferitaRicevute::Controllo(c.scelta, inCampagna);
    EXPECT_EQ(esito.value_or(QString()), QString::fromUtf8(c.messaggio));
}

INSTANTIATE_TEST_SUITE_P(
    RicevuteDifferite, ControlloDifferita,
    ::testing::Values(
        CasoControllo{"date_valide", perData("10/11/2016", "12/11/2016"), ""},
        CasoControllo{"stesso_giorno", perData("10/11/2016", "10/11/2016"), ""},
        CasoControllo{"iniziale_vuota", perData("", "12/11/2016"), "Data Iniziale non valida!"},
        CasoControllo{"iniziale_fuori_campagna", perData("10/11/2015", "12/11/2016"),
                      "Data Iniziale non valida!"},
        CasoControllo{"finale_non_data", perData("10/11/2016", "31/11/2016"),
                      "Data Finale non Valida!"},
        CasoControllo{"intervallo_rovesciato", perData("12/11/2016", "10/11/2016"),
                      "Data Iniziale Maggiore di quella Finale!"},
        CasoControllo{"numeri", perNumero("1", "9"), ""},
        // Only blanks are refused here; a text that is no number is refused by the selection.
        CasoControllo{"numeri_non_numerici", perNumero("a", "b"), ""},
        CasoControllo{"numero_iniziale_vuoto", perNumero("  ", "9"),
                      "Numero Iniziale Ricevuta non Valido!"},
        CasoControllo{"numero_finale_vuoto", perNumero("1", ""),
                      "Numero Finale Ricevuta non Valido!"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

struct CasoSelezione
{
    const char *nome;
    Scelta scelta;
    std::optional<std::vector<qint64>> lotti; // nothing: "Intervallo specificato non valido"
};

class SelezioneDifferita : public RicevuteDifferite,
                           public ::testing::WithParamInterface<CasoSelezione>
{
};

TEST_P(SelezioneDifferita, LottiInOrdineDiDataENumero)
{
    const auto &c = GetParam();
    EXPECT_EQ(StampaDifferitaRicevute::selezione(a.db(), c.scelta), c.lotti);
}

INSTANTIATE_TEST_SUITE_P(
    RicevuteDifferite, SelezioneDifferita,
    ::testing::Values(
        // By milling date, then number; the last day whole (lot 2 milled at 9:30).
        CasoSelezione{"per_data", perData("10/11/2016", "12/11/2016"),
                      std::vector<qint64>{3, 1, 2}},
        // Lot 5 of that day has no receipt.
        CasoSelezione{"giorno_senza_ricevute", perData("11/11/2016", "11/11/2016"),
                      std::vector<qint64>{}},
        CasoSelezione{"data_rovesciata", perData("12/11/2016", "10/11/2016"),
                      std::vector<qint64>{}},
        // A range from 0 still skips the lots without receipt; the lot without a milling
        // date comes first.
        CasoSelezione{"numeri_da_zero", perNumero("0", "5"), std::vector<qint64>{6, 3, 1, 2, 7}},
        CasoSelezione{"numeri_parziali", perNumero(" 2 ", "3"), std::vector<qint64>{3, 1}},
        CasoSelezione{"numeri_rovesciati", perNumero("3", "1"), std::vector<qint64>{}},
        CasoSelezione{"numero_non_numerico", perNumero("1'; DROP", "3"), std::nullopt},
        CasoSelezione{"data_non_valida", perData("10/11/2016", "xx"), std::nullopt}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// One job named after the run, a page per receipt in the selection's order, with the lot's own
// number, date, quantity and acidity; a code set to "GRAFICA" still prints as text.
TEST_F(RicevuteDifferite, UnLavoroUnaPaginaPerRicevuta)
{
    Stampa::ImpostazioniStampa imp;
    imp.TipoStampa = QStringLiteral("GRAFICA");
    imp.StampanteCorrente = QStringLiteral("Prova");
    imp.FileTabulato = a.percorso() + QStringLiteral("/ricevute.txt");
    EXPECT_EQ(StampaDifferitaRicevute::stampa(a.db(), {3, 1, 6}, imp, m), 3);
    ASSERT_EQ(stampanti.impostazioni.size(), 1u);
    EXPECT_EQ(stampanti.impostazioni.front().documento,
              QStringLiteral("Torchivar - Ricevute C/Deposito n. 2-4"));
    ASSERT_EQ(stampanti.lavori.size(), 3);
    const auto &primo = stampanti.lavori[0];
    EXPECT_TRUE(
        riga(primo, QStringLiteral("CONSEGNA N. 2")).contains(QStringLiteral("DATA : 10/11/2016")));
    EXPECT_TRUE(riga(primo, QStringLiteral("PRODUTTORE : ROSSI A")).contains(QLatin1Char('|')));
    EXPECT_TRUE(riga(primo, QStringLiteral("ACIDITA' 0,35 |"))
                    .contains(QStringLiteral("|  OLIO DI OLIVA")));
    EXPECT_EQ(riga(primo, QStringLiteral("         7")).mid(51, 11), QStringLiteral("|         7"));
    EXPECT_FALSE(riga(stampanti.lavori[1], QStringLiteral("CONSEGNA N. 3")).isEmpty());
    // No milling date: "DATA : " and nothing after it.
    EXPECT_TRUE(riga(stampanti.lavori[2], QStringLiteral("CONSEGNA N. 4"))
                    .contains(QRegularExpression(QStringLiteral("DATA : +\\|$"))));
    EXPECT_EQ(StampaDifferitaRicevute::messaggioConteggio(3),
              QStringLiteral("3 ricevuta/e  inviata/e alla stampante"));
}

// A producer missing from the registry is reported, and its receipt prints with the producer
// lines empty: never the data of the producer printed before it.
TEST_F(RicevuteDifferite, ProduttoreMancanteRigheVuote)
{
    Stampa::ImpostazioniStampa imp;
    imp.StampanteCorrente = QStringLiteral("Prova");
    imp.FileTabulato = a.percorso() + QStringLiteral("/ricevute.txt");
    EXPECT_EQ(StampaDifferitaRicevute::stampa(a.db(), {2, 7}, imp, m), 2);
    EXPECT_TRUE(m.contiene(StampaDifferitaRicevute::ProduttoreMancante));
    EXPECT_EQ(m.messaggi.size(), 1u);
    EXPECT_EQ(m.messaggi[0].icona, Messaggi::Icona::Critico);
    ASSERT_EQ(stampanti.lavori.size(), 2);
    EXPECT_FALSE(riga(stampanti.lavori[0], QStringLiteral("BIANCHI")).isEmpty());
    const auto &mancante = stampanti.lavori[1];
    EXPECT_FALSE(riga(mancante, QStringLiteral("CONSEGNA N. 5")).isEmpty());
    EXPECT_TRUE(riga(mancante, QStringLiteral("BIANCHI")).isEmpty());
    EXPECT_EQ(riga(mancante, QStringLiteral("PRODUTTORE : ")).trimmed(),
              QStringLiteral("| PRODUTTORE :") + QString(46, QLatin1Char(' ')) + QLatin1Char('|'));
    EXPECT_FALSE(riga(mancante, QStringLiteral("RESIDENTE  :  -  - ")).isEmpty());
}

// A lot the archive fails to read is reported and skipped; the run goes on and counts only
// what was sent.
TEST_F(RicevuteDifferite, LettoreInErroreSaltaIlLotto)
{
    Stampa::ImpostazioniStampa imp;
    imp.StampanteCorrente = QStringLiteral("Prova");
    imp.FileTabulato = a.percorso() + QStringLiteral("/ricevute.txt");
    a.db().execute(QStringLiteral("ALTER TABLE \"Produttori\" RENAME TO \"ProduttoriAltrove\""));
    EXPECT_EQ(StampaDifferitaRicevute::stampa(a.db(), {3, 1}, imp, m), 0);
    EXPECT_TRUE(m.contiene(QStringLiteral("La ricevuta del lotto 3 non è stata stampata.")));
    EXPECT_TRUE(m.contiene(QStringLiteral("La ricevuta del lotto 1 non è stata stampata.")));
    EXPECT_TRUE(stampanti.lavori.isEmpty());
}

// The window: a reversed range stays open with its message; an empty selection says so; a
// range of numbers prints each receipt and closes with the count.
TEST_F(RicevuteDifferite, FinestraStampaEChiude)
{
    FrmStampaDifferitaRicevuteCDeposito w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Stampa in differita delle Ricevute C/Deposito"));
    EXPECT_TRUE(w.OptionData->isChecked());
    EXPECT_FALSE(w.FrameNDDT->isVisible());
    w.TxtDataFrom->setText(QStringLiteral("12/11/2016"));
    w.TxtDataTo->setText(QStringLiteral("10/11/2016"));
    w.CmdStampa->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Data Iniziale Maggiore di quella Finale!")));
    EXPECT_TRUE(w.isVisible());

    w.OptionNDDT->click();
    EXPECT_TRUE(w.FrameNDDT->isVisible());
    EXPECT_FALSE(w.FrameDATA->isVisible());
    w.TxtNDDT_FROM->setText(QStringLiteral("9"));
    w.TxtNDDT_TO->setText(QStringLiteral("20"));
    w.CmdStampa->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Nessuna ricevuta da stampare")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(stampanti.lavori.isEmpty());

    w.TxtNDDT_FROM->setText(QStringLiteral("1"));
    w.TxtNDDT_TO->setText(QStringLiteral("3"));
    w.CmdStampa->click();
    EXPECT_EQ(stampanti.lavori.size(), 3);
    EXPECT_TRUE(m.contiene(QStringLiteral("3 ricevuta/e  inviata/e alla stampante")));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// The receipt window prints what its boxes show, changed and not yet stored, always as text
// (the code set to raw output notwithstanding); the change is stored only on close.
TEST_F(RicevuteDifferite, FinestraRicevutaStampaQuantoMostra)
{
    GLOBALI::stato().TipoStampa = QStringLiteral("DIRETTA");
    a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"TipoOlioDesc\" = 'EXTRAVERGINE', "
                                  "\"IDPostura\" = 12, \"BIO\" = 1 WHERE \"NMovimento\" = 1"));
    FrmArchivioRicevuteCDeposito w(nullptr, QStringLiteral("1"));
    w.show();
    w.TxtQuantita->setText(QStringLiteral("45,5"));
    // Enter in a box moves on: it neither prints nor closes.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.TxtNRicevuta->setFocus();
    QTest::keyClick(w.TxtNRicevuta, Qt::Key_Return);
    EXPECT_TRUE(w.TxtQuantita->hasFocus());
    EXPECT_TRUE(stampanti.lavori.isEmpty());
    EXPECT_TRUE(w.isVisible());
    w.CmdStampa->click();
    ASSERT_EQ(stampanti.lavori.size(), 1);
    const auto &r = stampanti.lavori[0];
    EXPECT_FALSE(riga(r, QStringLiteral("CONSEGNA N. 3")).isEmpty());
    EXPECT_EQ(riga(r, QStringLiteral("45,5")).mid(51, 10), QStringLiteral("|     45,5"));
    EXPECT_FALSE(riga(r, QStringLiteral("| OLIO EXTRAVERGINE")).isEmpty());
    EXPECT_FALSE(riga(r, QStringLiteral("| POSTURA 12")).isEmpty());
    EXPECT_FALSE(riga(r, QStringLiteral("| ESTRATTO DA OLIVE BIOLOGICHE")).isEmpty());
    EXPECT_FALSE(riga(r, QStringLiteral("PRODUTTORE : ROSSI A")).isEmpty());
    EXPECT_DOUBLE_EQ(RicevutaCDeposito::leggi(a.db(), 1)->quantita, 40);
    w.CmdOK->click();
    EXPECT_DOUBLE_EQ(RicevutaCDeposito::leggi(a.db(), 1)->quantita, 45.5);
}

// The receipt window of a lot whose producer is missing prints without the producer's lines.
TEST_F(RicevuteDifferite, FinestraRicevutaSenzaProduttore)
{
    const auto r =
        RicevutaCDeposito::testoFinestra(a.db(), 7, QStringLiteral("5"), QStringLiteral("30"));
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->produttore.has_value());
    EXPECT_EQ(r->data, QStringLiteral("13/11/2016"));
    EXPECT_FALSE(RicevutaCDeposito::testoFinestra(a.db(), 99, {}, {}).has_value());
}

} // namespace
