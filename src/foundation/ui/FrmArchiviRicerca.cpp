/*
 * Runs one modal search dialog that is built once and reused. Cerca has the opener's names
 * checked, loads them into the instance, empties the previous result and blocks in exec(). While
 * it runs, the radio buttons choose which of two text boxes is visible, and CmdTrova_Click reads
 * the choice again to pass the matching mode and text to RicercaArchivi::Trova. The result travels
 * back through m_trovato, which is filled just before accept(), so Cerca needs no return code from
 * exec().
 */
#include "foundation/ui/FrmArchiviRicerca.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/Pulsanti.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// QPointer turns null by itself when the dialog is destroyed, so istanza() never hands out a
// dangling pointer.
QPointer<FrmArchiviRicerca> g_istanza;

using Controlli::pulsante;

} // namespace

FrmArchiviRicerca *FrmArchiviRicerca::istanza()
{
    if (!g_istanza) {
        // Without a parent, so that it outlives any one main window; it goes with the program.
        g_istanza = new FrmArchiviRicerca;
        // A top-level widget has no parent to delete it and must go while the application object
        // still exists. The pointer is read when the signal arrives; if it is null by then, the
        // delete does nothing.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete g_istanza.data(); });
    }
    return g_istanza;
}

std::optional<QVariant> FrmArchiviRicerca::Cerca(QWidget *principale,
                                                 const RicercaArchivi::Origine &origine)
{
    // Checked before the instance is touched: if the check throws, no dialog appears and the
    // members keep their earlier values.
    const auto ricerca =
        RicercaArchivi::VerificaOrigine(ArchivioAperto::corrente().database(), origine);
    FrmArchiviRicerca *f = istanza();
    f->m_ricerca = ricerca;
    f->Tabella = origine.Tabella;
    f->CampoRicercaNumerico = origine.CampoRicercaNumerico;
    f->CampoRicercaData = origine.CampoRicercaData;
    // The instance outlives each search; without this reset, closing the dialog would hand back
    // the number found the time before.
    f->m_trovato.reset();
    FUNZIONI::CentraForm(f, principale);
    f->exec();
    return f->m_trovato;
}

FrmArchiviRicerca::FrmArchiviRicerca(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmArchiviRicerca"));
    setWindowTitle(QStringLiteral(" Ricerca"));
    setModal(true);

    auto *scelta = new QGroupBox(QStringLiteral("Campo su cui effettuare le ricerce"), this);
    Option1 = new QRadioButton(QStringLiteral("N° DOC."), scelta);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("DATA DOC."), scelta);
    Option2->setObjectName(QStringLiteral("Option2"));
    auto *righe = new QHBoxLayout(scelta);
    righe->addWidget(Option1);
    righe->addWidget(Option2);

    TxtRicerca = new QLineEdit(this);
    TxtRicerca->setObjectName(QStringLiteral("TxtRicerca"));
    TxtRicerca->installEventFilter(this);
    TxtDataRicerca = new QLineEdit(this);
    TxtDataRicerca->setObjectName(QStringLiteral("TxtDataRicerca"));
    TxtDataRicerca->setInputMask(QStringLiteral("99/99/9999"));

    CmdTrova = pulsante(this, "CmdTrova", QStringLiteral("Trova"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdGuida = pulsante(this, "CmdGuida", QStringLiteral("&Guida"));

    auto *valore = new QHBoxLayout;
    valore->addWidget(new QLabel(QStringLiteral("Ricerca :"), this));
    valore->addWidget(TxtRicerca);
    valore->addWidget(TxtDataRicerca);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdTrova);
    pulsanti->addWidget(CmdGuida);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scelta);
    layout->addLayout(valore);
    layout->addLayout(pulsanti);

    // One connection covers both buttons: radio buttons with the same parent exclude each other,
    // so choosing Option2 also toggles Option1.
    Guardia::collega(Option1, &QRadioButton::toggled, this, [this] { modoCambiato(); });
    Guardia::collega(CmdTrova, &QPushButton::clicked, this, &FrmArchiviRicerca::CmdTrova_Click);
    // Enter in the number box searches, and goes no further.
    Guardia::collega(TxtRicerca, &QLineEdit::returnPressed, this,
                     &FrmArchiviRicerca::CmdTrova_Click);
    // With an input mask, QLineEdit emits returnPressed only once the required digits are all
    // typed; CmdTrova instead passes on a partial date as it stands.
    Guardia::collega(TxtDataRicerca, &QLineEdit::returnPressed, this,
                     &FrmArchiviRicerca::CmdTrova_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile"));
    });
}

void FrmArchiviRicerca::showEvent(QShowEvent *evento)
{
    // Each opening searches by number first.
    Option1->setChecked(true);
    // Called directly because setChecked emits toggled only on a change: if Option1 was already
    // checked, nothing else would set the visible box and the focus.
    modoCambiato();
    QDialog::showEvent(evento);
}

bool FrmArchiviRicerca::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Deferred to the next event loop pass, because a mouse press that gives the focus then places
    // the cursor and would undo a selection made here.
    if (oggetto == TxtRicerca && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TxtRicerca, &QLineEdit::selectAll);
    return QDialog::eventFilter(oggetto, evento);
}

void FrmArchiviRicerca::modoCambiato()
{
    const bool numero = Option1->isChecked();
    TxtRicerca->setVisible(numero);
    TxtDataRicerca->setVisible(!numero);
    (numero ? TxtRicerca : TxtDataRicerca)->setFocus(Qt::OtherFocusReason);
}

void FrmArchiviRicerca::CmdTrova_Click()
{
    const bool numero = Option1->isChecked();
    const auto esito =
        RicercaArchivi::Trova(ArchivioAperto::corrente().database(), m_ricerca,
                              numero ? RicercaArchivi::Modo::Numerico : RicercaArchivi::Modo::Data,
                              numero ? TxtRicerca->text() : TxtDataRicerca->text());
    if (!esito.numero) {
        Messaggi::corrente().avviso(esito.messaggio);
        // Matched by exact text, so this literal must stay equal to the message Trova returns.
        // With any other message the focus goes back to the box in use.
        if (esito.messaggio != QLatin1String("Nessun documento trovato"))
            (numero ? TxtRicerca : TxtDataRicerca)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stored before accept(), which ends the exec() in Cerca; a failed search returns above and
    // leaves both results untouched.
    m_trovato = esito.numero;
    GLOBALI::stato().NumeroTrovato = FUNZIONI::TestoNonNullo(*esito.numero);
    accept();
}
