// The producers window's side windows and the personal-data declaration.
#include "registries/ui/FrmProduttori.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/ui/ComandiFinestre.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"
#include "registries/DichiarazioneDatiPersonali.h"
#include "registries/UlterioriDati.h"
#include "registries/ui/AperturaLati.h"
#include "registries/ui/FrmMovimentiSoggetti.h"
#include "registries/ui/FrmProduttori_Dettagli.h"
#include "registries/ui/FrmProduttori_UlterioriDati.h"
#include "registries/ui/SceltaComune.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Sets a line edit as if the user had typed the text. setText alone emits textChanged but not
// textEdited, so a slot that listens to textEdited would miss values coming from a side window;
// the signal is therefore emitted by hand. An equal text returns early and emits nothing.
void FrmProduttori::imposta(QLineEdit *campo, const QString &testo)
{
    if (campo->text() == testo)
        return;
    campo->setText(testo);
    Q_EMIT campo->textEdited(testo);
}

// The click handlers below, except P1_Click, test the enabled state set here before doing
// anything, so this is also the rule for what may open. A new, unsaved record has the further data
// and the declaration available but not the stock or the movements, which need a stored producer.
void FrmProduttori::aggiornaLati()
{
    const bool riga = haScheda();
    const bool memorizzata = riga && !isNuova();
    CmdUlterioriDati->setEnabled(riga);
    CmdStampaDatiPersonali->setEnabled(riga);
    cmdMagazzino->setEnabled(memorizzata);
    cmdMovimenti->setEnabled(memorizzata);
    CmdCodiciContabili->setEnabled(riga && AperturaLati::codiciContabiliDisponibili());
}

// Sends the fields as they stand on screen, unsaved edits included, and writes back only what the
// dialog returns. An empty result leaves this window untouched.
void FrmProduttori::CmdUlterioriDati_Click()
{
    if (!CmdUlterioriDati->isEnabled())
        return;
    UlterioriDati::Dati d;
    d.sconto = txtSconto->text();
    d.associazione = txtAssociazione->text();
    d.annotazioni = txtAnnotazioni->toPlainText();
    d.superficie = txtSuperficie->text();
    d.codColtura = txtCodColtura->text();
    d.totPagato = txtTotPagato->text();
    d.enteCertBio = txtEnteCertBio->text();
    d.certBio = txtCertBio->toPlainText();
    d.psf = chkPSF->isChecked();
    d.mf = chkMF->isChecked();
    // A code that cannot be read as a number becomes 0.
    const qint64 codice = qint64(Formato::leggiNumero(txtCodice->text()).value_or(0));
    const auto r = FrmProduttori_UlterioriDati::Apri(this, codice, d);
    if (!r)
        return;
    imposta(txtSconto, r->sconto);
    imposta(txtAssociazione, r->associazione);
    imposta(txtSuperficie, r->superficie);
    imposta(txtCodColtura, r->codColtura);
    imposta(txtTotPagato, r->totPagato);
    imposta(txtEnteCertBio, r->enteCertBio);
    // QPlainTextEdit has no textEdited signal, so imposta cannot serve here. The comparison still
    // matters, because setPlainText clears the undo history and moves the cursor even when the
    // text is the same.
    if (txtAnnotazioni->toPlainText() != r->annotazioni)
        txtAnnotazioni->setPlainText(r->annotazioni);
    if (txtCertBio->toPlainText() != r->certBio)
        txtCertBio->setPlainText(r->certBio);
    chkPSF->setChecked(r->psf);
    chkMF->setChecked(r->mf);
}

// The caption uses the names on screen, which may differ from the stored row; the window itself is
// keyed by the code alone.
void FrmProduttori::cmdMagazzino_Click()
{
    if (!cmdMagazzino->isEnabled())
        return;
    const qint64 codice = qint64(Formato::leggiNumero(txtCodice->text()).value_or(0));
    FrmProduttori_Dettagli::Apri(this, codice,
                                 QStringLiteral("Magazzino produttore : ") + txtCodice->text() +
                                     QLatin1Char(' ') + txtCognome->text() + QLatin1Char(' ') +
                                     txtNome->text());
    MagazzinoShowed = true;
}

void FrmProduttori::cmdMovimenti_Click()
{
    if (!cmdMovimenti->isEnabled())
        return;
    FrmProduttori_Movimenti::Apri(this, qint64(Formato::leggiNumero(txtCodice->text()).value_or(0)),
                                  txtCognome->text(), txtNome->text(), txtPIVA->text(),
                                  txtCF->text());
}

// The pair keeps one order both ways: first the value of txtCodPassepartout, second that of
// txtCodPassepartout_Fornitore. Swapping either side would exchange the two codes.
void FrmProduttori::CmdCodiciContabili_Click()
{
    if (!CmdCodiciContabili->isEnabled())
        return;
    const auto codici = AperturaLati::ApriCodiciContabili(
        this, {txtCodPassepartout->text(), txtCodPassepartout_Fornitore->text()});
    if (!codici)
        return;
    imposta(txtCodPassepartout, codici->first);
    imposta(txtCodPassepartout_Fornitore, codici->second);
}

// The setting is read again at each click, so a change in Config.ini counts without reopening the
// window. Only a value read as the number 1 goes on: 0, 2 or unreadable text does nothing. No
// button state is tested, hence the check for a current record here.
void FrmProduttori::P1_Click()
{
    const auto p1 = Formato::leggiNumero(INI_File::LeggiINI(
        QStringLiteral("PERSONALIZZAZIONI"), QStringLiteral("P1"), QStringLiteral("Config.ini")));
    if (!haScheda() || !p1 || *p1 != 1)
        return;
    ComandiFinestre::apri(
        QStringLiteral("FrmP1_ScaricoOlio"), this,
        QString::number(qint64(Formato::leggiNumero(txtCodice->text()).value_or(0))));
}

// Prints from the fields on screen, so a producer not yet saved can have his declaration too,
// dated with the day given by Ambiente::oggi.
void FrmProduttori::CmdStampaDatiPersonali_Click()
{
    if (!CmdStampaDatiPersonali->isEnabled())
        return;
    DichiarazioneDatiPersonali::StampaDichiarazione({txtCognome->text(), txtNome->text(),
                                                     cboComune->testo(), txtProv->text(),
                                                     txtIndirizzo->text()},
                                                    Ambiente::oggi());
}
