/*
 * Runs the modal window in which one tank operation is entered or changed. Aggiungi and Modifica
 * build the window, fill it through preparaNuova or preparaModifica, run it and return risultato,
 * which gives an ID only once an OK has been stored. The chosen reason decides which boxes show,
 * and the tank checks look up the typed tanks in the archive to fill in their descriptions. Those
 * checks run again and again, so they must bear being repeated. CmdOK_Click gathers the boxes into
 * an Operazione and leaves the rest to Salva.
 */
#include "tanks/ui/FrmOperazioniPostureEdit.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "tanks/OperazioniPosture.h"
#include "tanks/Postura.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace OperazioniPosture;

namespace {

// Holds the one tank chooser shared by all windows of this class. It is empty until impostaScelta
// sets it, and scegliPostura tests for that before calling it.
FrmOperazioniPostureEdit::SceltaPostura &scelta()
{
    static FrmOperazioniPostureEdit::SceltaPostura s;
    return s;
}

using Controlli::pulsante;

QLabel *etichetta(QWidget *padre, const char *nome, const QString &testo)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

db::Database &archivio()
{
    return ArchivioAperto::corrente().database();
}

} // namespace

// Fills the lists before connecting the signals, so that filling them does not call the handlers.
// The window flags ask for a title bar without a close box.
FrmOperazioniPostureEdit::FrmOperazioniPostureEdit(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmOperazioniPostureEdit"));
    setWindowTitle(QStringLiteral("Trasferimento Olio"));

    CmbCausale = new QComboBox(this);
    CmbCausale->setObjectName(QStringLiteral("CmbCausale"));
    // The position in this list is the reason's code: preparaModifica sets it from the stored
    // Causale and CmdOK_Click hands it back, so the order must match the constants compared in
    // CmbCausale_Click.
    CmbCausale->addItems(Causali());
    TxtData = Controlli::casella(this, "TxtData");
    TxtData->setInputMask(QStringLiteral("99/99/9999"));
    TxtQuantita = Controlli::casella(this, "TxtQuantita");
    ConvenzioniTastiera::segnaNumerico(TxtQuantita);

    LblPosturaScarico = etichetta(this, "LblPosturaScarico", QStringLiteral("Postura Scarico:"));
    TxtIDPosturaS = Controlli::casella(this, "TxtIDPosturaS");
    CmdPosturaS = pulsante(this, "CmdPosturaS", QStringLiteral("Postura"));
    TxtPosturaScarico = Controlli::casella(this, "TxtPosturaScarico", true);

    FramePosturaScarico = new QFrame(this);
    FramePosturaScarico->setObjectName(QStringLiteral("FramePosturaScarico"));
    TxtIDPosturaC = Controlli::casella(FramePosturaScarico, "TxtIDPosturaC");
    CmdPosturaC = pulsante(FramePosturaScarico, "CmdPosturaC", QStringLiteral("Postura"));
    TxtPosturaCarico = Controlli::casella(FramePosturaScarico, "TxtPosturaCarico", true);
    auto *carico = new QHBoxLayout(FramePosturaScarico);
    carico->setContentsMargins(0, 0, 0, 0);
    carico->addWidget(new QLabel(QStringLiteral("Postura Carico:"), FramePosturaScarico));
    carico->addWidget(TxtIDPosturaC);
    carico->addWidget(CmdPosturaC);
    carico->addWidget(TxtPosturaCarico, 1);

    LblVecchioTipoOlio =
        etichetta(this, "LblVecchioTipoOlio", QStringLiteral("Vecchia Categoria:"));
    CmbVecchioTipoOlio = new QComboBox(this);
    CmbVecchioTipoOlio->setObjectName(QStringLiteral("CmbVecchioTipoOlio"));
    LblNuovoTipoOlio = etichetta(this, "LblNuovoTipoOlio", QStringLiteral("Nuova Categoria Olio"));
    CmbNuovoTipoOlio = new QComboBox(this);
    CmbNuovoTipoOlio->setObjectName(QStringLiteral("CmbNuovoTipoOlio"));
    LblLotto = etichetta(this, "LblLotto", QStringLiteral("Lotto:"));
    TxtLotto = Controlli::casella(this, "TxtLotto");
    TxtLotto->setMaxLength(100);

    CmdOK = pulsante(this, "CmdOK", QStringLiteral("OK"));
    CmdAnnulla = pulsante(this, "CmdAnnulla", QStringLiteral("Annulla"));
    CmdGuida = pulsante(this, "CmdGuida", QStringLiteral("Guida"));

    auto *griglia = new QGridLayout;
    int r = 0;
    griglia->addWidget(new QLabel(QStringLiteral("Causale"), this), r, 0);
    griglia->addWidget(CmbCausale, r++, 1, 1, 3);
    griglia->addWidget(new QLabel(QStringLiteral("Data:"), this), r, 0);
    griglia->addWidget(TxtData, r++, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Quantità (Kg):"), this), r, 0);
    griglia->addWidget(TxtQuantita, r++, 1);
    griglia->addWidget(LblPosturaScarico, r, 0);
    griglia->addWidget(TxtIDPosturaS, r, 1);
    griglia->addWidget(CmdPosturaS, r, 2);
    griglia->addWidget(TxtPosturaScarico, r++, 3);
    griglia->addWidget(FramePosturaScarico, r++, 0, 1, 4);
    griglia->addWidget(LblVecchioTipoOlio, r, 0);
    griglia->addWidget(CmbVecchioTipoOlio, r++, 1, 1, 3);
    griglia->addWidget(LblNuovoTipoOlio, r, 0);
    griglia->addWidget(CmbNuovoTipoOlio, r++, 1, 1, 3);
    griglia->addWidget(LblLotto, r, 0);
    griglia->addWidget(TxtLotto, r++, 1, 1, 3);
    griglia->setColumnStretch(3, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdGuida);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdOK);
    pulsanti->addWidget(CmdAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addLayout(pulsanti);
    resize(620, 300);

    // The lot stays hidden until ValidaPosturaScarico finds a packaged tank.
    LblLotto->hide();
    TxtLotto->hide();
    caricaCategorie();

    Guardia::collega(CmbCausale, &QComboBox::currentIndexChanged, this,
                     &FrmOperazioniPostureEdit::CmbCausale_Click);
    Guardia::collega(CmdPosturaC, &QPushButton::clicked, this,
                     &FrmOperazioniPostureEdit::CmdPosturaC_Click);
    Guardia::collega(CmdPosturaS, &QPushButton::clicked, this,
                     &FrmOperazioniPostureEdit::CmdPosturaS_Click);
    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmOperazioniPostureEdit::CmdOK_Click);
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this,
                     &FrmOperazioniPostureEdit::CmdAnnulla_Click);
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().mostra({QStringLiteral("Guida non disponibile")});
    });
    TxtIDPosturaC->installEventFilter(this);
    TxtIDPosturaS->installEventFilter(this);
    ConvenzioniTastiera::installa(this);
    // The first reason was selected while the list was being filled, before the signal was
    // connected, so the boxes are adapted to it here.
    CmbCausale_Click();
}

void FrmOperazioniPostureEdit::impostaScelta(SceltaPostura s)
{
    scelta() = std::move(s);
}

qint32 FrmOperazioniPostureEdit::Aggiungi(QWidget *parent)
{
    FrmOperazioniPostureEdit finestra(parent);
    finestra.preparaNuova();
    finestra.exec();
    return finestra.risultato();
}

qint32 FrmOperazioniPostureEdit::Modifica(const QString &id, QWidget *parent)
{
    FrmOperazioniPostureEdit finestra(parent);
    bool ok = false;
    // Text that is not a whole number is treated like a missing operation: the same warning, -1,
    // and the window is not shown.
    const qint32 numero = id.trimmed().toInt(&ok);
    if (!ok || !finestra.preparaModifica(numero)) {
        Messaggi::corrente().avviso(QStringLiteral("Operazione non più presente in archivio"));
        return -1;
    }
    finestra.exec();
    return finestra.risultato();
}

void FrmOperazioniPostureEdit::caricaCategorie()
{
    for (const ::Postura::Categoria &c :
         ::Postura::Categorie(archivio(), GLOBALI::ModoSansificio())) {
        CmbVecchioTipoOlio->addItem(c.Descrizione, c.Id);
        CmbNuovoTipoOlio->addItem(c.Descrizione, c.Id);
    }
    // Adding the first item to an empty list selects it; the reset keeps a category nobody chose
    // from being stored.
    CmbVecchioTipoOlio->setCurrentIndex(-1);
    CmbNuovoTipoOlio->setCurrentIndex(-1);
}

void FrmOperazioniPostureEdit::selezionaCategoria(QComboBox *lista, qint32 id)
{
    // findData gives -1 for an ID not in the list, which leaves the list without a selection.
    lista->setCurrentIndex(lista->findData(id));
}

qint32 FrmOperazioniPostureEdit::categoriaScelta(const QComboBox *lista) const
{
    // Without this test an empty selection would read as 0, since an invalid QVariant converts to
    // 0.
    return lista->currentIndex() < 0 ? -1 : lista->currentData().toInt();
}

// Of the proposal made by Nuova just the date is shown; the other text boxes start empty. The
// loaded tanks are 0 because no stored operation stands behind the window.
void FrmOperazioniPostureEdit::preparaNuova()
{
    m_nuova = true;
    m_id = -1;
    m_confermato = false;
    m_scaricoLetto = m_caricoLetto = 0;
    const Operazione op = Nuova(GLOBALI::stato().DataLavoro);
    TxtQuantita->clear();
    TxtIDPosturaS->clear();
    TxtIDPosturaC->clear();
    TxtLotto->clear();
    TxtData->setText(op.Data);
}

// Reads before touching anything, so a missing ID returns false with the window unchanged. The
// tank descriptions are not filled here: the checks on activation do that.
bool FrmOperazioniPostureEdit::preparaModifica(qint32 id)
{
    const auto op = Leggi(archivio(), id);
    if (!op)
        return false;
    m_nuova = false;
    m_id = id;
    m_confermato = false;
    // Kept apart from the boxes, which the user may change: Salva receives both the tanks as
    // loaded and the tanks as now typed.
    m_scaricoLetto = op->IDPosturaSLetta;
    m_caricoLetto = op->IDPosturaCLetta;
    TxtData->setText(op->Data);
    TxtQuantita->setText(op->Quantita);
    TxtIDPosturaC->setText(op->IDPosturaC);
    TxtIDPosturaS->setText(op->IDPosturaS);
    TxtLotto->setText(op->Lotto);
    // A change of index fires CmbCausale_Click, which adapts the boxes. For index 0 nothing fires,
    // and the constructor has already drawn that case.
    CmbCausale->setCurrentIndex(op->Causale);
    selezionaCategoria(CmbNuovoTipoOlio, op->NuovoTipoOlio);
    selezionaCategoria(CmbVecchioTipoOlio, op->VecchioTipoOlio);
    return true;
}

// Shows the load tank for a transfer and the two categories for a category change; any other
// reason shows neither. Hiding a box does not empty it, and CmdOK_Click reads hidden boxes too.
void FrmOperazioniPostureEdit::CmbCausale_Click()
{
    const int causale = CmbCausale->currentIndex();
    FramePosturaScarico->setVisible(causale == Trasferimento);
    const bool cambio = causale == CambioCategoria;
    LblPosturaScarico->setText(cambio ? QStringLiteral("Postura")
                                      : QStringLiteral("Postura Scarico"));
    for (QWidget *w :
         {static_cast<QWidget *>(LblVecchioTipoOlio), static_cast<QWidget *>(CmbVecchioTipoOlio),
          static_cast<QWidget *>(LblNuovoTipoOlio), static_cast<QWidget *>(CmbNuovoTipoOlio)})
        w->setVisible(cambio);
}

// Passes the quantity to the chooser, writes the tank it returns into `numero` and checks that box
// at once. An empty quantity counts as 0; one that is not a number stops here.
void FrmOperazioniPostureEdit::scegliPostura(QLineEdit *numero, qint32 modalita)
{
    // The chooser's warnings need the quantity in whole kilograms: "1500,7" is 1501.
    qint32 qta = 0;
    if (!TxtQuantita->text().trimmed().isEmpty()) {
        const auto valore = Formato::leggiNumero(TxtQuantita->text());
        if (!valore) {
            Messaggi::corrente().avviso(QStringLiteral("Quantità non valida"));
            TxtQuantita->setFocus();
            return;
        }
        qta = qint32(Formato::arrotonda(*valore, 0));
    }
    if (!scelta())
        return;
    // The chooser takes qta by reference, but what it writes there does not reach TxtQuantita.
    numero->setText(scelta()(qta, modalita, this));
    if (numero == TxtIDPosturaC)
        ValidaPosturaCarico();
    else
        ValidaPosturaScarico();
}

void FrmOperazioniPostureEdit::CmdPosturaC_Click()
{
    scegliPostura(TxtIDPosturaC, 0);
}

void FrmOperazioniPostureEdit::CmdPosturaS_Click()
{
    scegliPostura(TxtIDPosturaS, 1);
}

void FrmOperazioniPostureEdit::ValidaPosturaCarico()
{
    const auto postura = CercaPostura(archivio(), TxtIDPosturaC->text());
    if (!postura) {
        TxtPosturaCarico->clear();
        return;
    }
    // For a loaded operation the category selected in the window goes into the call; a new one
    // passes none.
    TxtPosturaCarico->setText(DescrizionePostura(
        *postura,
        m_nuova ? std::nullopt : std::optional<QString>(CmbNuovoTipoOlio->currentText())));
}

// Besides the description, this check fills in a new category change and decides whether the lot
// shows. A tank that is not found returns early, so the lot stays shown or hidden as it was.
void FrmOperazioniPostureEdit::ValidaPosturaScarico()
{
    const auto postura = CercaPostura(archivio(), TxtIDPosturaS->text());
    if (!postura) {
        TxtPosturaScarico->clear();
        return;
    }
    TxtPosturaScarico->setText(DescrizionePostura(
        *postura,
        m_nuova ? std::nullopt : std::optional<QString>(CmbVecchioTipoOlio->currentText())));
    // Limited to new operations, because the check also runs on activation and would replace the
    // stored quantity and old category of a loaded one. For a new one each check writes them
    // afresh: a tank holding 1200 puts 1200 over whatever was typed.
    if (m_nuova && CmbCausale->currentIndex() == CambioCategoria) {
        // A category change moves the tank's whole stock.
        TxtQuantita->setText(Formato::testoNumero(postura->Giacenza));
        selezionaCategoria(CmbVecchioTipoOlio, qint32(postura->IDTipoOlio.toLongLong()));
    }
    LblLotto->setVisible(postura->Confezionato);
    TxtLotto->setVisible(postura->Confezionato);
}

// Texts go to Salva as typed. The window closes when the operation was stored or has vanished; a
// refused or cancelled save keeps it open with the input intact.
void FrmOperazioniPostureEdit::CmdOK_Click()
{
    Operazione op;
    if (!m_nuova)
        op.ID = m_id;
    op.Data = TxtData->text();
    op.Quantita = TxtQuantita->text();
    op.IDPosturaS = TxtIDPosturaS->text();
    op.IDPosturaC = TxtIDPosturaC->text();
    op.Causale = CmbCausale->currentIndex();
    op.Lotto = TxtLotto->text();
    op.VecchioTipoOlio = categoriaScelta(CmbVecchioTipoOlio);
    op.NuovoTipoOlio = categoriaScelta(CmbNuovoTipoOlio);
    op.IDPosturaSLetta = m_scaricoLetto;
    op.IDPosturaCLetta = m_caricoLetto;
    const Esito esito = Salva(archivio(), op, Ambiente::adesso().time(), Messaggi::corrente());
    switch (esito.stato) {
    case Esito::Stato::Salvata:
        // For a new operation m_id was still -1; without the stored ID, Aggiungi would return -1
        // even after a save.
        m_id = esito.id;
        m_confermato = true;
        QDialog::done(QDialog::Accepted);
        break;
    case Esito::Stato::Scomparsa:
        m_confermato = false;
        QDialog::done(QDialog::Rejected);
        break;
    case Esito::Stato::Rifiutata:
    case Esito::Stato::Annullata:
        break;
    }
}

void FrmOperazioniPostureEdit::CmdAnnulla_Click()
{
    m_confermato = false;
    // reject() is overridden to do nothing, so the window has to be closed through done().
    QDialog::done(QDialog::Rejected);
}

// QDialog sends both Esc and a close request through reject(), so the empty body blocks both.
void FrmOperazioniPostureEdit::reject() {}

// ActivationChange comes both when the window gains and when it loses activation; isActiveWindow
// keeps the first case alone.
void FrmOperazioniPostureEdit::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Back from the chooser or another window: the tank boxes are checked again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Guardia::esegui(objectName(), QStringLiteral("Form_Activate"), [this] {
            ValidaPosturaCarico();
            ValidaPosturaScarico();
        });
}

bool FrmOperazioniPostureEdit::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (oggetto == TxtIDPosturaC)
            Guardia::esegui(objectName(), QStringLiteral("TxtIDPosturaC_LostFocus"),
                            [this] { ValidaPosturaCarico(); });
        else if (oggetto == TxtIDPosturaS)
            Guardia::esegui(objectName(), QStringLiteral("TxtIDPosturaS_LostFocus"),
                            [this] { ValidaPosturaScarico(); });
    }
    // The event is passed on in every case, so the box still does its own focus-out work.
    return QDialog::eventFilter(oggetto, evento);
}
