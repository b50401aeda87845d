/*
 * Prints sheets headed with the mill's identity and a number, with a frontispiece before them when
 * its box is checked. The sheet total follows the two page boxes as they change, and the
 * frontispiece takes that total from the label, not from the range. The fiscal code is checked
 * through an event filter when its field is left, apart from the print, which reads the boxes as
 * they stand.
 */
#include "registers/ui/FrmIntestazioneSemplice.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Guardia.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "registers/IntestazioniFogli.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

FrmIntestazioneSemplice::FrmIntestazioneSemplice(QWidget *parent)
    : FinestraFogli(QStringLiteral("FrmIntestazioneSemplice"),
                    QStringLiteral(" Intestazione Semplice"), parent)
    , m_nome(new QLineEdit(this))
    , m_cognome(new QLineEdit(this))
    , m_cf(new QLineEdit(this))
    , m_frontespizio(new QCheckBox(QStringLiteral("Stampa Frontespizio  Registro Oli"), this))
    , m_totale(new QLabel(QStringLiteral("1"), this))
{
    m_nome->setObjectName(QStringLiteral("TxtNome"));
    m_cognome->setObjectName(QStringLiteral("TxtCognome"));
    m_cf->setObjectName(QStringLiteral("TxtCF"));
    // Checked on leaving, as the producers window checks a fiscal code.
    m_cf->installEventFilter(this);
    m_frontespizio->setObjectName(QStringLiteral("ChkFrontespizio"));
    m_totale->setObjectName(QStringLiteral("LblTotPagine"));

    auto *responsabile = new QGroupBox(QStringLiteral("Dati del responsabile legale"), this);
    auto *datiResponsabile = new QFormLayout(responsabile);
    datiResponsabile->addRow(QStringLiteral("Nome:"), m_nome);
    datiResponsabile->addRow(QStringLiteral("Cognome:"), m_cognome);
    datiResponsabile->addRow(QStringLiteral("Codice Fiscale:"), m_cf);
    campi()->addRow(responsabile);
    campi()->addRow(QString(), m_frontespizio);
    aggiungiFogli(QStringLiteral("1"));
    campi()->addRow(QStringLiteral("Totale Fogli  :"), m_totale);
    aggiungiAvanzamento();
    // Connected after aggiungiFogli, so what it fills in does not reach CalcolaTotPagine: the
    // label's own starting 1 stands until a box changes or is left.
    for (QLineEdit *pagina : {PaginaFROM(), PaginaTO()}) {
        Guardia::collega(pagina, &QLineEdit::textChanged, this,
                         &FrmIntestazioneSemplice::CalcolaTotPagine);
        Guardia::collega(pagina, &QLineEdit::editingFinished, this,
                         &FrmIntestazioneSemplice::CalcolaTotPagine);
    }
}

bool FrmIntestazioneSemplice::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The type is tested first because the cast below is valid only for a focus event. The event
    // is not consumed here, so the field still handles its own loss of focus.
    if (oggetto == m_cf && evento->type() == QEvent::FocusOut) {
        // A focus that goes to a popup or to another window is no leaving of the field.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
            Guardia::esegui(objectName(), QStringLiteral("TxtCF_LostFocus"),
                            [this] { TxtCF_LostFocus(); });
    }
    return FinestraStampa::eventFilter(oggetto, evento);
}

void FrmIntestazioneSemplice::TxtCF_LostFocus()
{
    QString codice = m_cf->text();
    if (codice.isEmpty())
        return;
    // The check puts a code of 16 characters in capitals, the form it is printed in.
    const bool valido = FUNZIONI::ControllaCodiceFiscale(codice);
    // The check may rewrite the local copy, even for a code it rejects. The box is set only when
    // the text differs, since setText moves the cursor and clears the undo history.
    if (codice != m_cf->text())
        m_cf->setText(codice);
    if (!valido) {
        Messaggi::Messaggio m;
        m.testo = QStringLiteral("Codice fiscale formalmente errato");
        Messaggi::corrente().mostra(m);
    }
}

void FrmIntestazioneSemplice::CalcolaTotPagine()
{
    // Both texts go in raw, so half-typed ranges reach totaleFogli too.
    m_totale->setText(IntestazioniFogli::totaleFogli(PaginaFROM()->text(), PaginaTO()->text()));
}

bool FrmIntestazioneSemplice::esegui(bool anteprima)
{
    if (!fogliValidi())
        return false;
    // Brings the label up to date before the frontispiece reads its text below.
    CalcolaTotPagine();
    const DatiRegistri::Frantoio frantoio =
        InfoFrantoio::leggi(ArchivioAperto::corrente().database());
    // Stays empty when the box is unchecked, so stampaFogli gets only the numbered headings.
    QStringList inizio;
    if (m_frontespizio->isChecked())
        inizio = IntestazioniFogli::frontespizio(frantoio, m_nome->text(), m_cognome->text(),
                                                 m_cf->text(), m_totale->text());
    return stampaFogli(
        inizio, [&](qint64 n) { return IntestazioniFogli::foglioSemplice(frantoio, n); }, {},
        IntestazioniFogli::impostazioni(IntestazioniFogli::CodiceSemplice, anteprima), anteprima);
}
