// The producers window as the office uses it: opened from the menu on the search box, a search,
// New, the fields' own checks, Save, Delete, Close handing the producer back to the opener.
#include "ArchivioAnagrafiche.h"

#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoRicerca.h"
#include "registries/Produttori.h"
#include "registries/ui/Anagrafiche.h"
#include "registries/ui/FrmProduttori.h"
#include "registries/ui/SceltaComune.h"
#include "shell/ui/ComandiModuli.h"
#include "shell/ui/MDI.h"
#include "support/AttesaModale.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void inserisci(db::Database &db, qint64 codice, const QString &cognome, const QString &nome,
               const QVariant &sian = {})
{
    db.execute(
        QStringLiteral(
            "INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN, CF, "
            "Indirizzo, Citta, Cap, Prov, ISTAT, Pagamento, Autofattura, Linea, Occasionale) "
            "VALUES (?, ?, ?, ?, 'RSSMRA80A01H501U', 'VIA ROMA 1', 'ROMA', '00100', 'RM', "
            "'058091', 'DENARO', 'SI', 'NESSUNA', 0)"),
        {codice, cognome, nome, sian});
}

QString valore(db::Database &db, qint64 codice, const char *campo)
{
    return db
        .scalar(QStringLiteral("SELECT ") + QString::fromLatin1(campo) +
                    QStringLiteral(" FROM Produttori WHERE Codice = ?"),
                {codice})
        .toString();
}

// Types `testo` over the field's content and leaves it with Tab.
void scrivi(QWidget *campo, const QString &testo)
{
    campo->setFocus();
    if (auto *l = qobject_cast<QLineEdit *>(campo))
        l->selectAll();
    else if (auto *c = qobject_cast<QComboBox *>(campo))
        c->lineEdit()->selectAll();
    QTest::keyClicks(campo, testo);
}

void esci(QWidget *campo)
{
    // The town boxes' completion list is a popup: closed first, as a click elsewhere does.
    if (auto *comune = qobject_cast<SceltaComune *>(campo)) {
        comune->completamento()->popup()->hide();
        comune->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(comune->window()));
    }
    QTest::keyClick(campo, Qt::Key_Tab);
    QApplication::processEvents(); // a refused field takes the focus back
}

class FinestraProduttori : public ::testing::Test
{
protected:
    void SetUp() override
    {
        inserisci(archivio.db(), 1, QStringLiteral("VERDI"), QStringLiteral("LUCA"), 4);
        inserisci(archivio.db(), 2, QStringLiteral("ROSSI"), QStringLiteral("MARIO"), 7);
        inserisci(archivio.db(), 7, QStringLiteral("BIANCHI"), QStringLiteral("ANNA"), 9);
        ContestoParametri::corrente().imposta(QStringLiteral("Percentualemolenda"), 10);
        ContestoParametri::corrente().imposta(QStringLiteral("MolituraFreddo"), 1);
        ContestoParametri::corrente().imposta(QStringLiteral("PSF"), 0);
    }

    ArchivioAnagrafiche archivio;
};

TEST_F(FinestraProduttori, DalMenuRicercaEChiudeConEsc)
{
    ComandiFinestre::RegistraComandiModuli();
    MDI principale;
    principale.Timer1->stop(); // the archive is open already
    principale.aggiornaAbilitazioni();
    QAction *voce = principale.voce(QStringLiteral("mnProduttori"));
    ASSERT_NE(voce, nullptr);
    EXPECT_TRUE(voce->isEnabled());

    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral(" Produttori"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(QApplication::focusWidget(), f->Elenco->casella());
        // The list opens by surname.
        EXPECT_EQ(f->Elenco->chiaveCorrente().toLongLong(), 7);
        EXPECT_EQ(f->txtCognome->text(), QStringLiteral("BIANCHI"));

        // A number finds the code and the SIAN number; "007" is 7.
        QTest::keyClicks(f->Elenco->casella(), QStringLiteral("007"));
        EXPECT_EQ(f->Elenco->righe(), 2);
        EXPECT_EQ(f->Elenco->chiaveCorrente().toLongLong(), 2);
        EXPECT_EQ(f->txtCognome->text(), QStringLiteral("ROSSI"));
        QTest::keyClick(f->Elenco->casella(), Qt::Key_Down);
        EXPECT_EQ(f->txtCognome->text(), QStringLiteral("BIANCHI"));

        // A search that finds nothing leaves the detail where it was.
        f->Elenco->casella()->selectAll();
        QTest::keyClicks(f->Elenco->casella(), QStringLiteral("ZZ"));
        EXPECT_EQ(f->Elenco->righe(), 0);
        EXPECT_EQ(f->txtCognome->text(), QStringLiteral("BIANCHI"));
        f->Elenco->casella()->clear();
        QTest::keyClicks(f->Elenco->casella(), QStringLiteral("ros"));
        EXPECT_EQ(f->txtCognome->text(), QStringLiteral("ROSSI"));

        // Esc in a field goes to the search box; Esc there closes as Chiudi does.
        f->txtIndirizzo->setFocus();
        QTest::keyClick(f->txtIndirizzo, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), f->Elenco->casella());
        QTest::keyClick(f->Elenco->casella(), Qt::Key_Escape);
    });
    voce->trigger();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(GLOBALI::stato().CodiceScelto, QStringLiteral("2"));
    ComandiFinestre::rimuovi(QStringLiteral("FrmProduttori"));
}

TEST_F(FinestraProduttori, NuovoSalvaEChiudiRestituisceIlCodice)
{
    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // New's proposals.
        EXPECT_EQ(f->txtCodice->text(), QStringLiteral("8"));
        EXPECT_FALSE(f->txtCodice->isReadOnly());
        EXPECT_EQ(f->txtCodiceSian->text(), QStringLiteral("10"));
        EXPECT_EQ(f->cboPagamento->currentText(), QStringLiteral("NATURA"));
        EXPECT_EQ(f->cboAutofattura->currentText(), QStringLiteral("SI"));
        EXPECT_EQ(f->txtDestinazioneMerci->text(), QStringLiteral("IDEM"));
        EXPECT_EQ(f->cboLinea->currentText(), QStringLiteral("NESSUNA"));
        EXPECT_TRUE(f->chkMF->isChecked());
        EXPECT_FALSE(f->chkPSF->isChecked());
        for (QPushButton *p : {f->cmdIndietro, f->cmdAvanti, f->cmdElimina, f->cmdnew})
            EXPECT_FALSE(p->isEnabled());
        // A new producer has no situation or movements yet; his further data and declaration
        // work on the fields as typed; no accounting-codes window is installed.
        for (QPushButton *p : {f->cmdMagazzino, f->cmdMovimenti, f->CmdCodiciContabili})
            EXPECT_FALSE(p->isEnabled());
        EXPECT_TRUE(f->CmdUlterioriDati->isEnabled());

        scrivi(f->txtCognome, QStringLiteral("Neri"));
        esci(f->txtCognome);
        // An empty given name becomes one blank on leaving.
        f->txtNome->setFocus();
        esci(f->txtNome);
        EXPECT_EQ(f->txtNome->text(), QStringLiteral(" "));
        scrivi(f->txtIndirizzo, QStringLiteral("VIA DEI MILLE 3"));
        // A town of the table fills province, first province of origin, postcode and ISTAT.
        scrivi(f->cboComune, QStringLiteral("roma"));
        esci(f->cboComune);
        EXPECT_EQ(f->txtProv->text(), QStringLiteral("RM"));
        EXPECT_EQ(f->txtProvProduzione[0]->text(), QStringLiteral("RM"));
        EXPECT_EQ(f->txtCap->text(), QStringLiteral("00100"));
        EXPECT_EQ(f->txtIstat->text(), QStringLiteral("058091"));

        // Save refuses without fiscal code or VAT number, keeping what was typed.
        QTest::keyClick(f, Qt::Key_F10);
        EXPECT_TRUE(archivio.messaggi.contiene(
            QStringLiteral("Inserire il codice fiscale e/o la partita iva")));
        EXPECT_EQ(f->txtIndirizzo->text(), QStringLiteral("VIA DEI MILLE 3"));
        scrivi(f->txtPIVA, QStringLiteral("01234567890"));
        esci(f->txtPIVA);
        EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Partita IVA non corretta !")));
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);

        // Saved: the list by code stands on it, the code can no longer be typed.
        EXPECT_EQ(valore(archivio.db(), 8, "Cognome"), QStringLiteral("Neri"));
        EXPECT_EQ(valore(archivio.db(), 8, "CodPassepartout"), QStringLiteral("8"));
        EXPECT_EQ(valore(archivio.db(), 8, "CodiceSoggettoSIAN"), QStringLiteral("10"));
        EXPECT_EQ(f->Elenco->chiaveCorrente().toLongLong(), 8);
        EXPECT_TRUE(f->Elenco->casella()->text().isEmpty());
        EXPECT_TRUE(f->txtCodice->isReadOnly());
        EXPECT_TRUE(f->cmdnew->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), f->cmdnew);
        EXPECT_EQ(GLOBALI::stato().CodiceScelto, QStringLiteral("8"));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    const std::optional<qint64> codice = Anagrafiche::NuovoProduttore(nullptr);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(codice, 8);
}

TEST_F(FinestraProduttori, ControlliDeiCampi)
{
    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(f->txtCognome->text(), QStringLiteral("ROSSI"));
        // A stored producer's code cannot be typed over.
        EXPECT_TRUE(f->txtCodice->isReadOnly());

        scrivi(f->txtDataNascita, QStringLiteral("010155"));
        esci(f->txtDataNascita);
        EXPECT_EQ(f->txtDataNascita->text(), QStringLiteral("01/01/1955"));
        scrivi(f->txtSesso, QStringLiteral("f"));
        esci(f->txtSesso);
        EXPECT_EQ(f->txtSesso->text(), QStringLiteral("F"));

        // A preferred line outside the list is refused and keeps the focus.
        scrivi(f->cboLinea, QStringLiteral("Z"));
        esci(f->cboLinea);
        EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Linea di molitura non valida")));
        EXPECT_EQ(archivio.messaggi.messaggi.back().icona, Messaggi::Icona::Esclamazione);
        EXPECT_TRUE(f->cboLinea->hasFocus());
        scrivi(f->cboLinea, QStringLiteral("b"));
        esci(f->cboLinea);
        EXPECT_EQ(f->cboLinea->currentText(), QStringLiteral("B"));

        scrivi(f->cboPagamento, QStringLiteral("GRATIS"));
        esci(f->cboPagamento);
        EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Pagamento non valido")));
        scrivi(f->cboPagamento, QStringLiteral("CORRISPETTIVO"));
        esci(f->cboPagamento);
        scrivi(f->cboAutofattura, QStringLiteral("FORSE"));
        esci(f->cboAutofattura);
        EXPECT_TRUE(
            archivio.messaggi.contiene(QStringLiteral("Specificare il parametro autofattura")));
        scrivi(f->cboAutofattura, QStringLiteral("NO"));
        esci(f->cboAutofattura);

        // An occasional producer has no self-invoice and no fiscal-receipt choice.
        f->chkOccasionale->setChecked(true);
        EXPECT_FALSE(f->cboAutofattura->isEnabled());
        EXPECT_TRUE(f->chkRicevutaFiscale->isHidden());

        // The fiscal-code button: a short name refused, then the code computed.
        scrivi(f->txtNome, QStringLiteral("AL"));
        QTest::mouseClick(f->CmdCodiceFiscale, Qt::LeftButton);
        EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Nome non valido")));
        scrivi(f->txtNome, QStringLiteral("MARIA"));
        scrivi(f->cboComuneNascita, QStringLiteral("ATLANTIDE"));
        QTest::mouseClick(f->CmdCodiceFiscale, Qt::LeftButton);
        EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Comune di Nascita non trovato")));
        scrivi(f->cboComuneNascita, QStringLiteral("ROMA"));
        esci(f->cboComuneNascita);
        EXPECT_EQ(f->txtProvNascita->text(), QStringLiteral("RM"));
        f->txtCF->setFocus();
        QTest::keyClick(f->txtCF, Qt::Key_F9);
        EXPECT_EQ(f->txtCF->text(), QStringLiteral("RSSMRA55A41H501X"));
        scrivi(f->txtCF, QStringLiteral("rssmra55a41h501c"));
        esci(f->txtCF);
        EXPECT_TRUE(
            archivio.messaggi.contiene(QStringLiteral("Codice fiscale formalmente errato")));
        EXPECT_EQ(f->txtCF->text(), QStringLiteral("RSSMRA55A41H501C"));

        // Moving on writes the edits after the check.
        QTest::mouseClick(f->cmdAvanti, Qt::LeftButton);
        EXPECT_EQ(valore(archivio.db(), 2, "Nome"), QStringLiteral("MARIA"));
        EXPECT_EQ(valore(archivio.db(), 2, "Linea"), QStringLiteral("B"));
        EXPECT_EQ(valore(archivio.db(), 2, "Pagamento"), QStringLiteral("CORRISPETTIVO"));
        EXPECT_EQ(valore(archivio.db(), 2, "DataNascita"), QStringLiteral("1955-01-01"));
        EXPECT_EQ(f->txtCognome->text(), QStringLiteral("VERDI"));

        // A refused edit stays on its row with the text kept.
        scrivi(f->txtCognome, QStringLiteral(" "));
        scrivi(f->txtIndirizzo, QStringLiteral("VIA NUOVA"));
        QTest::mouseClick(f->cmdIndietro, Qt::LeftButton);
        EXPECT_TRUE(archivio.messaggi.contiene(
            QStringLiteral("Inserire il Cognome o la Ragione Sociale!")));
        EXPECT_EQ(f->txtIndirizzo->text(), QStringLiteral("VIA NUOVA"));
        EXPECT_EQ(f->Elenco->chiaveCorrente().toLongLong(), 1);
        EXPECT_EQ(valore(archivio.db(), 1, "Cognome"), QStringLiteral("VERDI"));
        f->close(); // the close box: edits discarded, nothing handed back
    });
    const std::optional<qint64> codice = Anagrafiche::Produttori(nullptr, 2);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_FALSE(codice.has_value());
    EXPECT_EQ(valore(archivio.db(), 1, "Indirizzo"), QStringLiteral("VIA ROMA 1"));
}

TEST_F(FinestraProduttori, EliminaENuovoAnnullato)
{
    archivio.db().execute(QStringLiteral("INSERT INTO Movimenti (ClienteID) VALUES (2)"));
    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::mouseClick(f->cmdElimina, Qt::LeftButton);
        EXPECT_TRUE(archivio.messaggi.contiene(Produttori::MessaggioMovimenti()));
        EXPECT_EQ(archivio.messaggi.messaggi.back().icona, Messaggi::Icona::Critico);

        f->Posiziona(1);
        archivio.messaggi.rispondiSi();
        QTest::mouseClick(f->cmdElimina, Qt::LeftButton);
        EXPECT_TRUE(
            archivio.messaggi.contiene(QStringLiteral("Eliminare il produttore corrente?")));
        EXPECT_EQ(archivio.messaggi.messaggi.back().titolo, QStringLiteral("Torchivar"));
        EXPECT_TRUE(valore(archivio.db(), 1, "Cognome").isEmpty());

        // New then Close: nothing written, the producer shown before is handed back.
        f->Posiziona(7);
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_EQ(f->txtCodice->text(), QStringLiteral("8"));
        scrivi(f->txtCognome, QStringLiteral("GIALLI"));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    const std::optional<qint64> codice = Anagrafiche::Produttori(nullptr, 2);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(codice, 7);
    EXPECT_TRUE(valore(archivio.db(), 8, "Cognome").isEmpty());
    EXPECT_EQ(valore(archivio.db(), 7, "Cognome"), QStringLiteral("BIANCHI"));
}

// The mill's own row (code 0), written from the company data of a town the towns' table does
// not hold, has no ISTAT code: it is edited and saved all the same.
TEST_F(FinestraProduttori, IlFrantoioSiModificaSenzaCodiceIstat)
{
    archivio.db().execute(QStringLiteral(
        "INSERT INTO Produttori (Codice, Cognome, Nome, PIVA, Indirizzo, Citta, Cap, Prov, "
        "Pagamento, Autofattura, Linea, Occasionale) VALUES (0, 'OLEIFICIO ROSSI', ' ', "
        "'01234567897', 'VIA ROMA 1', 'BORGO NUOVO', '06049', 'PG', 'X', 'X', 'NESSUNA', 0)"));
    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->Posiziona(0);
        EXPECT_EQ(f->txtCognome->text(), QStringLiteral("OLEIFICIO ROSSI"));
        EXPECT_TRUE(f->txtIstat->text().isEmpty());
        scrivi(f->txtTelefono, QStringLiteral("0743 123456"));
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
        EXPECT_TRUE(archivio.messaggi.testi_mostrati().isEmpty())
            << archivio.messaggi.testi_mostrati().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(valore(archivio.db(), 0, "Telefono"), QStringLiteral("0743 123456"));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    Anagrafiche::Produttori(nullptr, 0);
    EXPECT_TRUE(attesa->eseguita());
}

TEST_F(FinestraProduttori, AttivazioneRileggeSoloSenzaModifiche)
{
    auto attiva = [](QWidget *w) {
        QEvent evento(QEvent::WindowActivate);
        QApplication::sendEvent(w, &evento);
    };
    auto attesa = AttesaModale::su<FrmProduttori>([&](FrmProduttori *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // Another workstation changed the producer: shown again when nothing is pending.
        archivio.db().execute(
            QStringLiteral("UPDATE Produttori SET Indirizzo = 'VIA NUOVA' WHERE Codice = 2"));
        attiva(f);
        EXPECT_EQ(f->txtIndirizzo->text(), QStringLiteral("VIA NUOVA"));

        // With edits pending (typed, or filled in by a side window) the detail stays.
        scrivi(f->txtTelefono, QStringLiteral("0612345"));
        archivio.db().execute(
            QStringLiteral("UPDATE Produttori SET Indirizzo = 'VIA TERZA' WHERE Codice = 2"));
        attiva(f);
        EXPECT_EQ(f->txtIndirizzo->text(), QStringLiteral("VIA NUOVA"));
        EXPECT_EQ(f->txtTelefono->text(), QStringLiteral("0612345"));
        f->close();
    });
    EXPECT_FALSE(Anagrafiche::Produttori(nullptr, 2).has_value());
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(valore(archivio.db(), 2, "Telefono"), QString());
}

} // namespace
