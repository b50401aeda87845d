/*
 * Shows one lot's custody receipt in two text boxes and stores what they hold when the window
 * closes. The constructor looks up the lot named in the argument; when it isn't found, m_trovato
 * stays false and memorizza() lets the window go without writing. Ok, F10, Esc and a confirmed
 * delete all end in close(), so closeEvent() is where memorizza() runs and where a failed write
 * holds the window open. Printing takes its values straight from the boxes.
 */
#include "invoicing/ui/FrmArchivioRicevuteCDeposito.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/RicevutaCDeposito.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmArchivioRicevuteCDeposito::FrmArchivioRicevuteCDeposito(QWidget *parent,
                                                           const QString &argomento)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmArchivioRicevuteCDeposito"));
    setWindowTitle(QStringLiteral("Ricevuta C/Deposito"));
    // The title bar offers no close button; Ok, F10 and Esc remain as ways out, and they all pass
    // through closeEvent().
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    TxtNRicevuta = new QLineEdit(this);
    TxtNRicevuta->setObjectName(QStringLiteral("TxtNRicevuta"));
    TxtQuantita = new QLineEdit(this);
    TxtQuantita->setObjectName(QStringLiteral("TxtQuantita"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("&Stampa "));
    cmdelimina = Controlli::pulsante(this, "cmdelimina", QStringLiteral("&Elimina"));
    CmdOK = Controlli::pulsante(this, "CmdOK", QStringLiteral("&Ok"));
    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("N° Ricevuta  :"), TxtNRicevuta);
    campi->addRow(QStringLiteral("Quantità C/Deposito :"), TxtQuantita);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(cmdelimina);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(pulsanti);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this,
                     &FrmArchivioRicevuteCDeposito::CmdStampa_Click);
    Guardia::collega(cmdelimina, &QPushButton::clicked, this,
                     &FrmArchivioRicevuteCDeposito::cmdelimina_Click);
    Guardia::collega(CmdOK, &QPushButton::clicked, this, &QDialog::close);

    // "12|7|150,5" gives lot 12, number 7 and quantity 150,5. An empty or non-numeric first part
    // converts to lot 0, which is then looked up like any other.
    const QStringList parti = argomento.split(QLatin1Char('|'));
    m_lotto = parti.value(0).trimmed().toLongLong();
    const auto r = RicevutaCDeposito::leggi(ArchivioAperto::corrente().database(), m_lotto);
    m_trovato = r.has_value();
    // Ok stays enabled here, since it is still needed to leave the window.
    if (!m_trovato) {
        Messaggi::corrente().avviso(
            QStringLiteral("Il lotto %1 non è in archivio.").arg(parti.value(0)));
        TxtNRicevuta->setEnabled(false);
        TxtQuantita->setEnabled(false);
        CmdStampa->setEnabled(false);
        cmdelimina->setEnabled(false);
        return;
    }
    TxtNRicevuta->setText(QString::number(r->numero));
    TxtQuantita->setText(Formato::testoNumero(r->quantita));
    // The proposal replaces the stored values just shown, and it needs exactly three parts: with
    // one or two, the lot's own receipt stays in the boxes. Nothing is written until the window
    // closes.
    if (parti.size() == 3) {
        TxtNRicevuta->setText(parti[1]);
        TxtQuantita->setText(parti[2]);
    }
}

QWidget *FrmArchivioRicevuteCDeposito::Crea(QWidget *principale, const QString &argomento)
{
    return new FrmArchivioRicevuteCDeposito(principale, argomento);
}

// True means the window may close, which includes the case of no lot to write to. A refusal by
// salva() comes back as text and is shown as a warning, while a database failure arrives as an
// exception and is shown as an error; both return false.
bool FrmArchivioRicevuteCDeposito::memorizza()
{
    if (!m_trovato)
        return true;
    try {
        const auto e = RicevutaCDeposito::salva(ArchivioAperto::corrente().database(), m_lotto,
                                                TxtNRicevuta->text(), TxtQuantita->text());
        if (!e.errore.isEmpty()) {
            Messaggi::corrente().avviso(e.errore);
            return false;
        }
        // The number is taken back from the result, so the box shows the one salva() reports
        // rather than the text typed.
        TxtNRicevuta->setText(QString::number(e.ricevuta.numero));
        return true;
    } catch (const db::DbError &err) {
        Messaggi::corrente().errore(QStringLiteral("La ricevuta non è stata salvata.\n") +
                                    ErroriDatabase::Testo(err));
        return false;
    }
}

// The box texts are passed as they stand, so a correction not yet stored is what goes to the
// print.
void FrmArchivioRicevuteCDeposito::CmdStampa_Click()
{
    if (!m_trovato)
        return;
    RicevutaCDeposito::stampaFinestra(ArchivioAperto::corrente().database(), m_lotto,
                                      TxtNRicevuta->text(), TxtQuantita->text());
}

// Nothing is deleted directly: provaSalva() tries 0 and 0 first, and after the user's consent the
// boxes are zeroed and the closing writes them.
void FrmArchivioRicevuteCDeposito::cmdelimina_Click()
{
    // A delete the tanks refuse is refused before its question.
    if (m_trovato) {
        const QString rifiuto = RicevutaCDeposito::provaSalva(
            ArchivioAperto::corrente().database(), m_lotto, QStringLiteral("0"),
            QStringLiteral("0"));
        if (!rifiuto.isEmpty()) {
            Messaggi::corrente().avviso(rifiuto);
            return;
        }
    }
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare la ricevuta corrente ? "),
                                      QStringLiteral("Torchivar"), Messaggi::Icona::Nessuna, true))
        return;
    // Both boxes must be zeroed before close(), because memorizza() reads them from there. If that
    // write fails, the window stays open showing the zeros.
    TxtNRicevuta->setText(QStringLiteral("0"));
    TxtQuantita->setText(QStringLiteral("0"));
    close();
}

void FrmArchivioRicevuteCDeposito::closeEvent(QCloseEvent *e)
{
    // Starts false so that only a memorizza() that finishes and returns true lets the window
    // close.
    bool ok = false;
    Guardia::esegui(objectName(), QStringLiteral("Form_Unload"), [&] { ok = memorizza(); });
    if (!ok) {
        // A refused value stays in the box to be corrected: the window stays open.
        e->ignore();
        return;
    }
    // Accepted here: QDialog's own close handling would call reject(), which closes again.
    e->accept();
}

// QDialog calls this for Esc. Going through close() makes Esc store the boxes like the other ways
// out, instead of just hiding the dialog.
void FrmArchivioRicevuteCDeposito::reject()
{
    close();
}

void FrmArchivioRicevuteCDeposito::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F10) {
        close();
        return;
    }
    // Enter moves to the next box, as Tab does: it never presses a button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Other keys keep the dialog's own handling, including Esc, which leads to reject().
    QDialog::keyPressEvent(e);
}
