/*
 * Shows and saves the details of the mill itself, held in the open archive. carica() spreads the
 * stored record over the boxes and dati() collects it again, so a field added to one must be added
 * to the other. The OK button and F10 share one handler, which saves through DatiFrantoio and
 * closes the window only on success. Leaving the VAT number box can raise a warning, but does not
 * stop the user. The window gives up its contents when the open archive starts to close.
 */
#include "shell/ui/FrmINFO.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/schede/Scheda.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Misure.h"
#include "shell/AvvioPrincipale.h"
#include "shell/ui/BarraStato.h"
#include "shell/ui/MDI.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FrmINFO::FrmINFO(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmINFO"));
    setWindowTitle(QStringLiteral(" Dati Anagrafici del Frantoio"));

    // Each box takes no more than its field holds.
    const Scheda campi = Scheda::nuova(QStringLiteral("InfoFrantoio"));
    auto casella = [&](const char *nome, const char *campo) {
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        // A size of 0 or less sets no limit, because setMaxLength(0) would let nothing be typed. A
        // field of 16 gives a box that stops at 16 characters.
        const int massimo = campi.dimensione(QString::fromLatin1(campo));
        if (massimo > 0)
            c->setMaxLength(massimo);
        return c;
    };
    TXTCODICE = casella("TXTCODICE", "Codice");
    TxtRagioneS = casella("TxtRagioneS", "RagioneSociale");
    TxtIndirizzo = casella("TxtIndirizzo", "Indirizzo");
    TxtSede = casella("TxtSede", "Sede");
    TxtProv = casella("TxtProv", "Prov");
    TxtCap = casella("TxtCap", "Cap");
    TxtPIVA = casella("TxtPIVA", "PIVA");
    TxtCF = casella("TxtCF", "CF");
    Misure::adattaCodiceFiscale(TxtCF);
    TxtCCIAA = casella("TxtCCIAA", "CCIAA");
    TxtRegistroImprese = casella("TxtRegistroImprese", "Registroimprese");
    TxtIdDeposito = casella("TxtIdDeposito", "id_deposito");
    ChkUsaCFCuaa = new QCheckBox(QStringLiteral("Usa CF nel Registro Oli"), this);
    ChkUsaCFCuaa->setObjectName(QStringLiteral("ChkUsaCFCuaa"));
    TxtTelefono = casella("TxtTelefono", "telefono");
    TxtFax = casella("TxtFax", "fax");
    TxtCertBio = new QPlainTextEdit(this);
    TxtCertBio->setObjectName(QStringLiteral("TxtCertBio"));
    // Tab moves on to the next box, as in the single-line ones, instead of being typed into the
    // text.
    TxtCertBio->setTabChangesFocus(true);
    TxtCertBio->setMinimumHeight(70);
    TxtEnteCertBio = casella("TxtEnteCertBio", "EnteCertBio");
    CmdOK = new QPushButton(QStringLiteral("&OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a box would then
    // press OK and save.
    CmdOK->setAutoDefault(false);

    auto *griglia = new QGridLayout;
    int riga = 0;
    // Places a label and its box on the current row; riga is captured by reference, so each ++riga
    // below moves the next call down. The grid has four columns: the defaults put the label in 0
    // and the box across 1 to 3, while (0, 1) and (2, 1) set two pairs side by side, in 0 and 1
    // and in 2 and 3.
    auto aggiungi = [&](const QString &etichetta, QWidget *w, int colonna = 0, int larghezza = 3) {
        griglia->addWidget(new QLabel(etichetta, this), riga, colonna);
        griglia->addWidget(w, riga, colonna + 1, 1, larghezza);
    };
    aggiungi(QStringLiteral("Codice"), TXTCODICE, 0, 1);
    ++riga;
    aggiungi(QStringLiteral("Ragione Sociale"), TxtRagioneS);
    ++riga;
    aggiungi(QStringLiteral("Indirizzo"), TxtIndirizzo);
    ++riga;
    aggiungi(QStringLiteral("Città"), TxtSede, 0, 1);
    aggiungi(QStringLiteral("Prov"), TxtProv, 2, 1);
    ++riga;
    aggiungi(QStringLiteral("Cap"), TxtCap, 0, 1);
    ++riga;
    aggiungi(QStringLiteral("Partita IVA"), TxtPIVA, 0, 1);
    aggiungi(QStringLiteral("Codice Fiscale"), TxtCF, 2, 1);
    ++riga;
    aggiungi(QStringLiteral("C.C.I.A.A. "), TxtCCIAA, 0, 1);
    aggiungi(QStringLiteral("Registro Imprese"), TxtRegistroImprese, 2, 1);
    ++riga;
    aggiungi(QStringLiteral("Id Deposito (SIAN)"), TxtIdDeposito, 0, 1);
    // Added without the helper because the check box carries its own text; it covers the label and
    // box columns of the right-hand pair.
    griglia->addWidget(ChkUsaCFCuaa, riga, 2, 1, 2);
    ++riga;
    aggiungi(QStringLiteral("Telefono"), TxtTelefono, 0, 1);
    aggiungi(QStringLiteral("Fax"), TxtFax, 2, 1);
    ++riga;
    aggiungi(QStringLiteral("Certificato di conformità olive biologiche"), TxtCertBio);
    ++riga;
    aggiungi(QStringLiteral("Ente che certifica"), TxtEnteCertBio);

    auto *nota = new QLabel(QStringLiteral("NOTA : il codice produttore = 0 è assegnato "
                                           "automaticamente da Torchivar per identificare il "
                                           "frantoio come produttore. "),
                            this);
    nota->setWordWrap(true);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(nota, 1);
    pulsanti->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addLayout(pulsanti);

    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmINFO::CmdOK_Click);
    // A shortcut works whichever box has the focus. It has no object name, so the button's is
    // passed for the guard.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    Guardia::collega(f10, &QShortcut::activated, this, &FrmINFO::CmdOK_Click,
                     QStringLiteral("CmdOK"));
    // Qt emits this signal when the box loses the focus and also when Enter is pressed in it.
    Guardia::collega(TxtPIVA, &QLineEdit::editingFinished, this, &FrmINFO::TxtPIVA_LostFocus);
    ConvenzioniTastiera::installa(this);

    // Another archive is opening: what was typed here belongs to the old one.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, &FrmINFO::reject);
    // Comes last because carica() writes into boxes that must already exist.
    Guardia::esegui(objectName(), QStringLiteral("Form_Load"), [this] { carica(); });
}

QWidget *FrmINFO::Crea(QWidget *principale, const QString &)
{
    auto *f = new FrmINFO(principale);
    // The status bar names the mill by its company name in single-archive operation.
    if (auto *mdi = qobject_cast<MDI *>(principale)) {
        // With mdi as context the connection ends if the main window is destroyed first. The name
        // is read from the archive again, which works because `salvati` is emitted after the
        // write. Under any other parent no status bar is updated.
        connect(f, &FrmINFO::salvati, mdi, [mdi] {
            auto &stato = GLOBALI::stato();
            mdi->StatusBar1()->impostaTesto(
                2, AvvioPrincipale::NomeDaMostrare(stato, ArchivioAperto::corrente().database()));
        });
    }
    return f;
}

void FrmINFO::carica()
{
    const DatiFrantoio::Dati d = DatiFrantoio::Leggi(ArchivioAperto::corrente().database());
    TXTCODICE->setText(d.Codice);
    TxtRagioneS->setText(d.RagioneSociale);
    TxtIndirizzo->setText(d.Indirizzo);
    TxtSede->setText(d.Sede);
    TxtProv->setText(d.Prov);
    TxtCap->setText(d.Cap);
    TxtPIVA->setText(d.PIVA);
    TxtCF->setText(d.CF);
    TxtCCIAA->setText(d.CCIAA);
    TxtRegistroImprese->setText(d.Registroimprese);
    TxtIdDeposito->setText(d.id_deposito);
    ChkUsaCFCuaa->setChecked(d.CFCuaa);
    TxtTelefono->setText(d.telefono);
    TxtFax->setText(d.fax);
    TxtCertBio->setPlainText(d.CertBio);
    TxtEnteCertBio->setText(d.EnteCertBio);
}

DatiFrantoio::Dati FrmINFO::dati() const
{
    // The texts are taken exactly as typed, without trimming or checks; judging them is left to
    // DatiFrantoio.
    DatiFrantoio::Dati d;
    d.Codice = TXTCODICE->text();
    d.RagioneSociale = TxtRagioneS->text();
    d.Indirizzo = TxtIndirizzo->text();
    d.Sede = TxtSede->text();
    d.Prov = TxtProv->text();
    d.Cap = TxtCap->text();
    d.PIVA = TxtPIVA->text();
    d.CF = TxtCF->text();
    d.CCIAA = TxtCCIAA->text();
    d.Registroimprese = TxtRegistroImprese->text();
    d.id_deposito = TxtIdDeposito->text();
    d.CFCuaa = ChkUsaCFCuaa->isChecked();
    d.telefono = TxtTelefono->text();
    d.fax = TxtFax->text();
    d.CertBio = TxtCertBio->toPlainText();
    d.EnteCertBio = TxtEnteCertBio->text();
    return d;
}

bool FrmINFO::Controllo(QString &MsgErr) const
{
    // Checks the boxes as they stand, without writing. CmdOK_Click does not go through here: it
    // learns of a refusal from the outcome of Salva.
    return DatiFrantoio::Controllo(dati(), MsgErr);
}

void FrmINFO::CmdOK_Click()
{
    const EsitoScheda esito = DatiFrantoio::Salva(ArchivioAperto::corrente().database(), dati());
    if (!esito.ok) {
        // Nothing was written: the window stays with what was typed.
        Messaggi::corrente().mostra({esito.messaggio, QStringLiteral("Torchivar"), esito.icona});
        return;
    }
    // Must be set before accept(): with F10 the cursor may still be in the VAT number box, and
    // hiding the window takes the focus away, which could raise the warning on data already saved.
    m_salvato = true;
    // Emitted before accept(), so directly connected receivers run while the window is still open
    // and find the new data in the archive.
    Q_EMIT salvati();
    accept();
}

void FrmINFO::TxtPIVA_LostFocus()
{
    // Focus changes after a save, or while the window is not visible, are not the user leaving the
    // box and give no warning.
    if (m_salvato || !isVisible())
        return;
    // An empty text means there is nothing to report. Otherwise the message is for information:
    // the number stays as typed and the focus is not sent back.
    const QString avviso = DatiFrantoio::AvvisoPartitaIva(TxtPIVA->text());
    if (!avviso.isEmpty())
        Messaggi::corrente().mostra(
            {avviso, QStringLiteral("Torchivar"), Messaggi::Icona::Informazione});
}
