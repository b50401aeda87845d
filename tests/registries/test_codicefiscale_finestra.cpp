// The fiscal-code calculator: its checks in order, the code it leaves and hands back, the town
// looked up on leaving the town box, and the window opened from the menu.
#include "ArchivioAnagrafiche.h"

#include "foundation/Globali.h"
#include "foundation/ui/ComandiFinestre.h"
#include "registries/ui/FrmCodiceFiscale.h"
#include "shell/ui/MDI.h"
#include "support/AttesaModale.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Placed in the shared state before a calculation to reveal whether it gets overwritten. It has 15
// characters, and a fiscal code has 16, so no calculated result can equal it.
const QString kPrecedente = QStringLiteral("CODICEPRECEDENT");

// The contents of the boxes before Calcola and the outcome expected after it. When messaggio is
// set, codice is left empty and not compared.
struct CasoCalcola
{
    // The name of the case, not of the person, who is in nomeProprio.
    const char *nome;
    QString cognome;
    QString nomeProprio;
    QString nascita;
    QString sesso;
    QString comune;
    QString codiceComune;
    QString cap;
    QString messaggio; // empty: the code is calculated
    const char *fuoco; // the field that has the focus afterwards
    QString codice;
};

// Makes GoogleTest print the case name when a test fails; it must share the namespace of the type
// to be found.
void PrintTo(const CasoCalcola &c, std::ostream *os)
{
    *os << c.nome;
}

// Adds nothing to the parameter: the window and the archive are built afresh in the test body for
// each case.
class Calcola : public ::testing::TestWithParam<CasoCalcola>
{
};

// A single click must end in one of two ways: the same code in the box, in the shared state and in
// codiceCalcolato(), or one message with those three left as they were.
TEST_P(Calcola, ControlliInOrdineECodiceLasciato)
{
    const CasoCalcola &c = GetParam();
    ArchivioAnagrafiche archivio;
    GLOBALI::stato().CodiceFiscaleCalcolato = kPrecedente;
    FrmCodiceFiscale f;
    f.txtCognome->setText(c.cognome);
    f.txtNome->setText(c.nomeProprio);
    f.txtDataNascita->setText(c.nascita);
    f.cboSesso->setText(c.sesso);
    f.Text1->setText(c.comune);
    f.Text2->setText(c.codiceComune);
    f.Text3->setText(c.cap);
    // The focus starts on a button that no case expects at the end, so wherever it is found
    // afterwards, it was moved there by the click or by a refused check.
    f.CmdChiudi->setFocus();

    QTest::mouseClick(f.CmdStampa, Qt::LeftButton);

    if (c.messaggio.isEmpty()) {
        EXPECT_TRUE(archivio.messaggi.messaggi.empty());
        EXPECT_EQ(f.txtCodiceFiscale->text(), c.codice);
        EXPECT_EQ(GLOBALI::stato().CodiceFiscaleCalcolato, c.codice);
        EXPECT_EQ(f.codiceCalcolato(), std::optional<QString>(c.codice));
    } else {
        // Exactly one message, even when several boxes are wrong: the checks stop at the first
        // failure. The ASSERT also protects front() from an empty list.
        ASSERT_EQ(archivio.messaggi.messaggi.size(), 1u);
        const auto &m = archivio.messaggi.messaggi.front();
        EXPECT_TRUE(archivio.messaggi.contiene(c.messaggio));
        EXPECT_EQ(m.testo, c.messaggio);
        EXPECT_EQ(m.icona, Messaggi::Icona::Nessuna);
        EXPECT_EQ(m.pulsanti, Messaggi::Pulsanti::Ok);
        EXPECT_EQ(m.titolo, QStringLiteral("Torchivar"));
        EXPECT_TRUE(f.txtCodiceFiscale->text().isEmpty());
        // A refusal must not wipe the code left by an earlier calculation.
        EXPECT_EQ(GLOBALI::stato().CodiceFiscaleCalcolato, kPrecedente);
        EXPECT_FALSE(f.codiceCalcolato().has_value());
    }
    // The window is never shown; focusWidget() still reports the child that last took the focus
    // inside it. The null check comes first because the next line dereferences it.
    ASSERT_NE(f.focusWidget(), nullptr);
    EXPECT_EQ(f.focusWidget()->objectName(), QString::fromLatin1(c.fuoco));
}

const QString kData = QStringLiteral("01/01/1980");

// The refusals fix the order surname, name, sex, town, date by leaving a later box wrong too: an
// empty town with 31/02/1980 complains about the town. Town, town code and postcode share one
// message and one focus target. In the accepted cases 15/08/1975 for a woman gives 75M55, M for
// August and 15 + 40 for the day, and the spaces around F205 are dropped.
INSTANTIATE_TEST_SUITE_P(
    Casi, Calcola,
    ::testing::Values(CasoCalcola{"Calcolato", "ROSSI", "MARIO", kData, "M", "ROMA", "H501",
                                  "00100", "", "CmdStampa", "RSSMRA80A01H501U"},
                      CasoCalcola{"DonnaCodiceComuneConSpazi", "BIANCHI", "ANNA", "15/08/1975", "F",
                                  "MILANO", " F205 ", "20100", "", "CmdStampa", "BNCNNA75M55F205C"},
                      // A code typed by hand for a town the table does not hold is taken as it is.
                      CasoCalcola{"CodiceComuneABattuto", "ROSSI", "MARIO", kData, "M", "ESTERO",
                                  "Z404", "00000", "", "CmdStampa", "RSSMRA80A01Z404R"},
                      CasoCalcola{"TuttoVuotoPrimaIlCognome", "", "", "", "", "", "", "",
                                  "Inserire il cognome", "txtCognome", ""},
                      CasoCalcola{"CognomeDiSoliSpazi", "   ", "MARIO", kData, "M", "ROMA", "H501",
                                  "00100", "Inserire il cognome", "txtCognome", ""},
                      CasoCalcola{"NomeVuoto", "ROSSI", "", kData, "M", "ROMA", "H501", "00100",
                                  "Inserire il nome", "txtNome", ""},
                      CasoCalcola{"SessoVuotoPrimaDellaCitta", "ROSSI", "MARIO", kData, "", "", "",
                                  "", "inserire M o F", "cboSesso", ""},
                      CasoCalcola{"SessoX", "ROSSI", "MARIO", kData, "X", "ROMA", "H501", "00100",
                                  "inserire M o F", "cboSesso", ""},
                      CasoCalcola{"CittaVuotaPrimaDellaData", "ROSSI", "MARIO", "31/02/1980", "M",
                                  "", "H501", "00100", "Inserire la citta", "Text1", ""},
                      CasoCalcola{"CodiceComuneVuoto", "ROSSI", "MARIO", kData, "M", "ROMA", "",
                                  "00100", "Inserire la citta", "Text1", ""},
                      CasoCalcola{"CapVuoto", "ROSSI", "MARIO", kData, "M", "ROMA", "H501", "",
                                  "Inserire la citta", "Text1", ""},
                      CasoCalcola{"DataInesistente", "ROSSI", "MARIO", "31/02/1980", "M", "ROMA",
                                  "H501", "00100", "La data di nascita non e' valida.",
                                  "txtDataNascita", ""},
                      CasoCalcola{"DataVuota", "ROSSI", "MARIO", "", "M", "ROMA", "H501", "00100",
                                  "La data di nascita non e' valida.", "txtDataNascita", ""},
                      CasoCalcola{"DataIncompleta", "ROSSI", "MARIO", "01/01/19", "M", "ROMA",
                                  "H501", "00100", "La data di nascita non e' valida.",
                                  "txtDataNascita", ""}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Opened by a registry window: the town and the names preset, Calcola closes and hands over.
TEST(CalcolatoreCodiceFiscale, DallaFinestraChiamanteConsegnaIlCodiceEChiude)
{
    ArchivioAnagrafiche archivio;
    GLOBALI::stato().CodiceFiscaleCalcolato = kPrecedente;
    // The caller passes lower-case text and the boxes show it in capitals, accent included. Town
    // code and postcode are already there, looked up from the town name alone.
    auto attesa = AttesaModale::su<FrmCodiceFiscale>([](FrmCodiceFiscale *f) {
        EXPECT_EQ(f->txtCognome->text(), QStringLiteral("D'ARCO"));
        EXPECT_EQ(f->txtNome->text(), QStringLiteral("LUCA"));
        EXPECT_EQ(f->Text1->text(), QStringLiteral("AGLIÈ"));
        EXPECT_EQ(f->Text2->text(), QStringLiteral("A074"));
        EXPECT_EQ(f->Text3->text(), QStringLiteral("10011"));
        f->txtDataNascita->setText(QStringLiteral("05/12/1985"));
        f->cboSesso->setText(QStringLiteral("F"));
        // F10 is a shortcut and works only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::keyClick(f, Qt::Key_F10);
    });
    const auto codice = FrmCodiceFiscale::Apri(
        nullptr, {QStringLiteral("d'arco"), QStringLiteral("luca"), QStringLiteral("agliè")});
    EXPECT_TRUE(attesa->eseguita());
    // DRC comes from D'ARCO without its apostrophe, and LCU from the consonants of LUCA followed
    // by its first vowel. 5 December for a woman gives 85T45, since 5 + 40 = 45, and A074 is the
    // town.
    EXPECT_EQ(codice, std::optional<QString>(QStringLiteral("DRCLCU85T45A074H")));
    // The code is handed over twice, as the return value and in the shared state.
    EXPECT_EQ(GLOBALI::stato().CodiceFiscaleCalcolato, QStringLiteral("DRCLCU85T45A074H"));
}

// Closed without calculating (Chiudi or the close box), the opener receives nothing, and the
// previous calculation stays where it was.
TEST(CalcolatoreCodiceFiscale, ChiusoSenzaCalcolareNonConsegnaNulla)
{
    ArchivioAnagrafiche archivio;
    GLOBALI::stato().CodiceFiscaleCalcolato = kPrecedente;
    // The button and the close box must behave alike. The shared value is set once, before the
    // loop, so it has to survive both passes.
    for (const bool casellaChiusura : {false, true}) {
        auto attesa = AttesaModale::su<FrmCodiceFiscale>([casellaChiusura](FrmCodiceFiscale *f) {
            // The form is completed on purpose: a code could be calculated, and it is missing only
            // because Calcola was never pressed.
            f->txtDataNascita->setText(QStringLiteral("05/12/1985"));
            f->cboSesso->setText(QStringLiteral("M"));
            if (casellaChiusura)
                f->close();
            else
                QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
        });
        const auto codice = FrmCodiceFiscale::Apri(
            nullptr, {QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QStringLiteral("ROMA")});
        EXPECT_TRUE(attesa->eseguita());
        EXPECT_FALSE(codice.has_value());
        EXPECT_EQ(GLOBALI::stato().CodiceFiscaleCalcolato, kPrecedente);
    }
}

// A refused Calcola in a window opened by a registry keeps it open for a correction.
TEST(CalcolatoreCodiceFiscale, CalcoloRifiutatoLasciaLaFinestraAperta)
{
    ArchivioAnagrafiche archivio;
    // The archive is captured by reference to read its messages while the window is open; it
    // outlives the call to Apri below.
    auto attesa = AttesaModale::su<FrmCodiceFiscale>([&archivio](FrmCodiceFiscale *f) {
        QTest::mouseClick(f->CmdStampa, Qt::LeftButton); // no birth date, no sex
        // Date and sex are both missing, and the sex is reported because it is checked first.
        EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("inserire M o F")));
        EXPECT_TRUE(f->isVisible());
        f->cboSesso->setText(QStringLiteral("M"));
        f->txtDataNascita->setText(QStringLiteral("01/01/1980"));
        // The second click succeeds, and in a window opened through Apri that also closes it, so
        // the lambda needs no close of its own.
        QTest::mouseClick(f->CmdStampa, Qt::LeftButton);
    });
    const auto codice = FrmCodiceFiscale::Apri(
        nullptr, {QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QStringLiteral("ROMA")});
    EXPECT_TRUE(attesa->eseguita());
    // Only the corrected attempt reaches the caller; the refusal before it leaves no trace in the
    // result.
    EXPECT_EQ(codice, std::optional<QString>(QStringLiteral("RSSMRA80A01H501U")));
}

} // namespace
