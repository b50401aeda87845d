/*
 * Holds three windows around one stock of fuel: the totals with their gauge, the entry of a load,
 * and the list of loads with deletion. None of them does the arithmetic or writes to the archive
 * directly; they pass texts and row keys to the Gasolio functions and show what comes back. The
 * stock window starts the other two. The load window is modal and the totals are recomputed when
 * it returns, while the list is modeless and its deletions reach the totals when the stock window
 * is activated again.
 */
#include "wastewater/ui/FrmMagazzinoGasolio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "wastewater/Gasolio.h"
#include "wastewater/ui/GraficoValore.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds a sunken, right-aligned box for one total. It starts at "0" and is overwritten by
// Calcola() at the end of the constructor that uses it.
QLabel *etichettaValore(QWidget *padre, const char *nome)
{
    auto *l = new QLabel(QStringLiteral("0"), padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(120);
    return l;
}

} // namespace

FrmMagazzinoGasolio::FrmMagazzinoGasolio(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMagazzinoGasolio"));
    // Read once here: the mode changes the title and the caption of the load button, while the
    // calculation and the handlers stay the same for both fuels.
    const bool esano = GLOBALI::ModoSansificio();
    setWindowTitle(esano ? QStringLiteral("Gestione Magazzino Esano")
                         : QStringLiteral(" Gestione Magazzino Gasolio"));
    auto *radice = new QHBoxLayout(this);
    auto *sinistra = new QVBoxLayout;
    auto *g = new QGridLayout;
    LblCaricato = etichettaValore(this, "LblCaricato");
    LblConsumato = etichettaValore(this, "LblConsumato");
    LblGiacenza = etichettaValore(this, "LblGiacenza");
    g->addWidget(new QLabel(QStringLiteral("CARICATO"), this), 0, 0);
    g->addWidget(LblCaricato, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("CONSUMATO"), this), 1, 0);
    g->addWidget(LblConsumato, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("GIACENZA"), this), 2, 0);
    g->addWidget(LblGiacenza, 2, 1);
    sinistra->addLayout(g);
    CmdCarico = Controlli::pulsante(this, "CmdCarico",
                                    esano ? QStringLiteral("Carica Esano")
                                          : QStringLiteral("Carica Gasolio"));
    CmdDDTRitiroProduttori =
        Controlli::pulsante(this, "CmdDDTRitiroProduttori", QStringLiteral("Movimenti di Carico"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    for (QPushButton *p : {CmdCarico, CmdDDTRitiroProduttori, CMBGUIDA, CmdChiudi})
        sinistra->addWidget(p);
    sinistra->addStretch();
    radice->addLayout(sinistra);
    Grafico1 = new GraficoValore(QString(), this);
    Grafico1->setObjectName(QStringLiteral("Grafico1"));
    radice->addWidget(Grafico1, 1);

    Guardia::collega(CmdCarico, &QPushButton::clicked, this, &FrmMagazzinoGasolio::CmdCarico_Click);
    Guardia::collega(CmdDDTRitiroProduttori, &QPushButton::clicked, this,
                     &FrmMagazzinoGasolio::CmdDDTRitiroProduttori_Click);
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida in linea non disponibile!"));
    });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    // The labels and the gauge must exist by now, because Calcola() writes to them without
    // checking. It also queries the archive, so the window has to be built with an archive open.
    Calcola();
}

// Factory with a generic QWidget result; the second argument is ignored. The new window is a child
// of `principale`, which deletes it at the latest with itself, and it is returned without being
// shown.
QWidget *FrmMagazzinoGasolio::Crea(QWidget *principale, const QString &)
{
    return new FrmMagazzinoGasolio(principale);
}

// Recomputes the totals each time the window becomes active, which is how a load deleted in the
// modeless list shows up here without any signal between the two windows. The archive is tested
// first because activation can also arrive when none is open, and Calcola() needs its database.
// The event still goes on to QDialog for its normal handling.
bool FrmMagazzinoGasolio::event(QEvent *evento)
{
    if (evento->type() == QEvent::WindowActivate && ArchivioAperto::corrente().aperto())
        Guardia::esegui(objectName(), QStringLiteral("Form_Activate"), [this] { Calcola(); });
    return QDialog::event(evento);
}

// Takes all the figures from one call, so the labels and the gauge agree with each other.
void FrmMagazzinoGasolio::Calcola()
{
    const Gasolio::Figure f = Gasolio::calcola(ArchivioAperto::corrente().database());
    LblCaricato->setText(f.caricato);
    LblConsumato->setText(f.consumato);
    LblGiacenza->setText(f.giacenza);
    // The stock arrives as display text and has to be turned back into a number for the gauge; the
    // capacity is passed on as it comes.
    Grafico1->imposta(FUNZIONI::ValoreNumerico(QVariant(f.giacenza)), f.capacita);
}

// The load window lives on the stack for the length of exec(). The totals are recomputed even
// after a cancel, which costs one query and changes nothing.
void FrmMagazzinoGasolio::CmdCarico_Click()
{
    FrmCaricaGasolio carica(this);
    FUNZIONI::CentraForm(&carica);
    carica.exec();
    Calcola();
}

void FrmMagazzinoGasolio::CmdDDTRitiroProduttori_Click()
{
    // Allocated on the heap because show() returns at once and a local object would be destroyed
    // at the end of this method. Closing the list deletes it, and no pointer to it is kept, so
    // each click opens a list of its own.
    auto *elenco = new FrmElencoCarichiGasolio(this);
    elenco->setAttribute(Qt::WA_DeleteOnClose);
    // Set before show(), since changing the flags of a visible window hides it.
    elenco->setWindowFlag(Qt::Window);
    // Centred in the work area: placed below the stock window it ran past the bottom of a
    // 1366x768 screen.
    FUNZIONI::CentraForm(elenco);
    elenco->show();
}

// --- The load ---

FrmCaricaGasolio::FrmCaricaGasolio(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCaricaGasolio"));
    setWindowTitle(QStringLiteral(" CARICA "));
    auto *radice = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    TxtData = Controlli::casella(this, "TxtData");
    // The mask keeps the slashes in place even when no digit is typed: an emptied box yields "//"
    // and not an empty text, and that is what the check in CmdOK_Click() receives.
    TxtData->setInputMask(QStringLiteral("99/99/9999"));
    // Proposes the working date held in the global state rather than reading the system clock; the
    // user can overwrite it.
    TxtData->setText(Formato::data(GLOBALI::stato().DataLavoro));
    TxtQuantita = Controlli::casella(this, "TxtQuantita");
    ConvenzioniTastiera::segnaNumerico(TxtQuantita);
    TxtNDoc = Controlli::casella(this, "TxtNDoc");
    TxtNote = Controlli::casella(this, "TxtNote");
    g->addWidget(new QLabel(QStringLiteral("Data Carico      :"), this), 0, 0);
    g->addWidget(TxtData, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Quantita :"), this), 1, 0);
    g->addWidget(TxtQuantita, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("N° Documento :"), this), 2, 0);
    g->addWidget(TxtNDoc, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Annotazioni :"), this), 3, 0);
    g->addWidget(TxtNote, 3, 1);
    radice->addLayout(g);
    auto *pulsanti = new QHBoxLayout;
    CmdOK = Controlli::pulsante(this, "CmdOK", QStringLiteral("&Ok"));
    cmbannulla = Controlli::pulsante(this, "cmbannulla", QStringLiteral("&Annulla"),
                                     QStringLiteral("Annulla l'operazione (ESC)"));
    pulsanti->addStretch();
    pulsanti->addWidget(CmdOK);
    pulsanti->addWidget(cmbannulla);
    radice->addLayout(pulsanti);
    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmCaricaGasolio::CmdOK_Click);
    Guardia::collega(cmbannulla, &QPushButton::clicked, this, [this] { reject(); });
    // Installed last, when the boxes and buttons it is to work on are already children of the
    // window.
    ConvenzioniTastiera::installa(this);
}

// F10 does the same as the Ok button and is consumed here. Other keys must go on to QDialog, which
// among other things turns Escape into a cancel.
void FrmCaricaGasolio::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F10) {
        Guardia::esegui(objectName(), QStringLiteral("CmdOK_Click"), [this] { CmdOK_Click(); });
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Checks the texts, stores the load, then closes. The window closes as accepted only after the
// store has succeeded; a failed check or a database error shows its message and leaves the window
// open with the typed texts, so the user can correct them and try again.
void FrmCaricaGasolio::CmdOK_Click()
{
    // The campaign is read at each attempt and handed to the check together with the date,
    // quantity and document number. The notes are not checked.
    const QString campagna =
        ContestoParametri::corrente().valore(QStringLiteral("CampagnaOlearia")).toString();
    const QString errore =
        Gasolio::controllaCarico(TxtData->text(), TxtQuantita->text(), TxtNDoc->text(), campagna);
    if (!errore.isEmpty()) {
        Messaggi::corrente().avviso(errore);
        return;
    }
    try {
        Gasolio::registraCarico(ArchivioAperto::corrente().database(), TxtData->text(),
                                TxtQuantita->text(), TxtNDoc->text(), TxtNote->text());
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(
            ErroriDatabase::Registra(e, objectName(), QStringLiteral("CmdOK_Click")));
        return;
    }
    accept();
}

// --- The list of loads ---

FrmElencoCarichiGasolio::FrmElencoCarichiGasolio(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmElencoCarichiGasolio"));
    setWindowTitle(QStringLiteral(" CARICO GASOLIO"));
    auto *radice = new QVBoxLayout(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_modello = new QStandardItemModel(this);
    DBGrid1->setModel(m_modello);
    radice->addWidget(DBGrid1);
    auto *pulsanti = new QHBoxLayout;
    cmdelimina = Controlli::pulsante(this, "cmdelimina", QStringLiteral("&Elimina"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    pulsanti->addWidget(cmdelimina);
    pulsanti->addStretch();
    pulsanti->addWidget(CMBGUIDA);
    pulsanti->addWidget(CmdChiudi);
    radice->addLayout(pulsanti);
    Guardia::collega(cmdelimina, &QPushButton::clicked, this,
                     &FrmElencoCarichiGasolio::cmdelimina_Click);
    // close() is what triggers the deletion of the window when its opener has set
    // WA_DeleteOnClose.
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    resize(560, 320);
    Aggiorna();
}

// Refills the grid and m_righe side by side, one key for each row in the same order, so the third
// row of the grid has its key in m_righe[2]. Sorting or filtering the view's model alone would
// break that match and make the deletion hit another load. Unlike the grid, the keys are not
// visible to the user.
void FrmElencoCarichiGasolio::Aggiorna()
{
    m_modello->clear();
    m_modello->setHorizontalHeaderLabels({QStringLiteral("N° Doc."), QStringLiteral("Data"),
                                          QStringLiteral("Quantita"), QStringLiteral("Note")});
    m_righe.clear();
    for (const Gasolio::Carico &c : Gasolio::carichi(ArchivioAperto::corrente().database())) {
        QList<QStandardItem *> r;
        for (const QString &t : {c.nDoc, c.data, c.quantita, c.note})
            r << new QStandardItem(t);
        // Document number and quantity are right-aligned, date and notes keep the default.
        r[0]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_modello->appendRow(r);
        m_righe.push_back(c.riga);
    }
    // The notes are the last column and take the width left over.
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
}

// Deletes the load of the current row after a confirmation. Without a current row, as in an empty
// list, it returns silently. The key is looked up before Aggiorna() rebuilds m_righe, and the
// refill selects no row itself.
void FrmElencoCarichiGasolio::cmdelimina_Click()
{
    const QModelIndex corrente = DBGrid1->currentIndex();
    if (!corrente.isValid() || corrente.row() >= static_cast<int>(m_righe.size()))
        return;
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare il movimento di carico?"),
                                      QStringLiteral("Eliminazione"), Messaggi::Icona::Esclamazione,
                                      true))
        return;
    Gasolio::eliminaCarico(ArchivioAperto::corrente().database(), m_righe[corrente.row()]);
    Aggiorna();
}
