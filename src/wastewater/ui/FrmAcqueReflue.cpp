/*
 * Shows how much water the two waste-water tanks hold and opens the documents, lists and register
 * that go with them. Calcola refreshes the balance in m_bilancio and everything drawn from it; it
 * runs at construction, after each document or list, and when the window becomes active again.
 * CalcolaDettagliMese does the same for the month table, which takes the place of the storage
 * panel on request. Comando is the way in: it keeps one instance and runs it either as an MDI
 * sub-window, a plain window or a modal one. Because the window may sit inside a QMdiSubWindow,
 * hiding and showing go through contenitore.
 */
#include "wastewater/ui/FrmAcqueReflue.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Pulsanti.h"
#include "wastewater/DDTAcqueReflue.h"
#include "wastewater/ui/FrmDDTScaricoAcqueReflue.h"
#include "wastewater/ui/FrmElencoDDTAcqueReflue.h"
#include "wastewater/ui/GraficoValore.h"

#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Nome = QStringLiteral("FrmAcqueReflue");
const QString Registro = QStringLiteral("FrmRegistroAcqueReflue");

// The one open window. QPointer turns null by itself when the window is destroyed, so a window
// deleted on close leaves no dangling pointer behind.
QPointer<FrmAcqueReflue> &istanza()
{
    static QPointer<FrmAcqueReflue> f;
    return f;
}

// Makes a sunken, right-aligned figure box that starts at "0". The object name lets the label be
// found from outside the class.
QLabel *cifra(QWidget *padre, const QString &nome)
{
    auto *l = new QLabel(QStringLiteral("0"), padre);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

db::Database &archivio()
{
    return ArchivioAperto::corrente().database();
}

} // namespace

// The widgets must exist before the first Calcola, which writes straight into the labels and
// charts.
FrmAcqueReflue::FrmAcqueReflue(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral(" Gestione Acque Reflue"));
    costruisci();
    Calcola();
}

// Gives the open window, or null when there is none.
FrmAcqueReflue *FrmAcqueReflue::aperta()
{
    return istanza().data();
}

// Builds the window in three bands: the tanks with their buttons, the current figures, and the
// footer. The buttons are connected last, when all of them have been created.
void FrmAcqueReflue::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    auto *stato = new QGroupBox(QStringLiteral(" STATO VASCA ACQUE REFLUE"), this);
    auto *hs = new QHBoxLayout(stato);

    auto *sinistra = new QVBoxLayout;
    GraficoVasca = new GraficoValore(QStringLiteral("VASCA DI PRIMA RACCOLTA. Q.TA' IN MC"), this);
    GraficoVasca->setObjectName(QStringLiteral("GraficoVasca"));
    sinistra->addWidget(GraficoVasca, 1);
    auto *ps = new QHBoxLayout;
    CmdDDT = Controlli::pulsante(this, "CmdDDT", QStringLiteral("Scarica Acque Reflue"));
    CmdArchivio = Controlli::pulsante(this, "CmdArchivio", QStringLiteral("Archivio"),
                                      QStringLiteral("Visualizza l'archivio in formato lista"));
    CmdDettagliMese = Controlli::pulsante(this, "CmdDettagliMese", QStringLiteral("Dettagli Mese"));
    ps->addWidget(CmdDDT);
    ps->addWidget(CmdArchivio);
    ps->addWidget(CmdDettagliMese);
    sinistra->addLayout(ps);
    hs->addLayout(sinistra, 1);

    // The right half: the storage tank, or the month table over it.
    auto *destra = new QVBoxLayout;
    PannelloStoccaggio = new QWidget(this);
    auto *vs = new QVBoxLayout(PannelloStoccaggio);
    vs->setContentsMargins(0, 0, 0, 0);
    GraficoStoccaggio = new GraficoValore(QStringLiteral("VASCA DI STOCCAGGIO. Q.TA' IN MC"), this);
    GraficoStoccaggio->setObjectName(QStringLiteral("GraficoStoccaggio"));
    vs->addWidget(GraficoStoccaggio, 1);
    auto *pd = new QHBoxLayout;
    CmdDDTStoccaggio =
        Controlli::pulsante(this, "CmdDDTStoccaggio", QStringLiteral("Scarica Acque Reflue"));
    CmdArchivioStoccaggio =
        Controlli::pulsante(this, "CmdArchivioStoccaggio", QStringLiteral("Archivio"),
                            QStringLiteral("Visualizza l'archivio in formato lista"));
    pd->addWidget(CmdDDTStoccaggio);
    pd->addWidget(CmdArchivioStoccaggio);
    vs->addLayout(pd);
    destra->addWidget(PannelloStoccaggio, 1);

    FrameDettagliMese = new QFrame(this);
    FrameDettagliMese->setObjectName(QStringLiteral("FrameDettagliMese"));
    FrameDettagliMese->setFrameShape(QFrame::StyledPanel);
    auto *gm = new QGridLayout(FrameDettagliMese);
    gm->setVerticalSpacing(1);
    gm->addWidget(new QLabel(QStringLiteral("MESE"), this), 0, 0);
    gm->addWidget(new QLabel(QStringLiteral("PRODOTTA (Mc)"), this), 0, 1);
    gm->addWidget(new QLabel(QStringLiteral("SCARICATA (Mc)"), this), 0, 2);
    int riga = 1;
    // The rows follow the season from September to August, but the labels are indexed by calendar
    // month: September is in row 1 and in LblProdotta[9]. CalcolaDettagliMese and eventFilter rely
    // on that index, so the order here can change without touching them.
    for (int m : {9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8}) {
        gm->addWidget(new QLabel(FUNZIONI::NomeMese(m), this), riga, 0);
        LblProdotta[m] = cifra(this, QStringLiteral("LblProdotta_%1").arg(m));
        LblScaricata[m] = cifra(this, QStringLiteral("LblScaricata_%1").arg(m));
        LblScaricata[m]->setToolTip(QStringLiteral("Fare clic per l'elenco ddt"));
        LblScaricata[m]->setCursor(Qt::PointingHandCursor);
        // QLabel has no clicked signal, so the mouse release is caught in eventFilter.
        LblScaricata[m]->installEventFilter(this);
        gm->addWidget(LblProdotta[m], riga, 1);
        gm->addWidget(LblScaricata[m], riga, 2);
        ++riga;
    }
    gm->addWidget(new QLabel(QStringLiteral("TOTALI "), this), riga, 0);
    LblTotaleProdotta = cifra(this, QStringLiteral("LblTotaleProdotta"));
    LblTotaleScaricata = cifra(this, QStringLiteral("LblTotaleScaricata"));
    gm->addWidget(LblTotaleProdotta, riga, 1);
    gm->addWidget(LblTotaleScaricata, riga, 2);
    destra->addWidget(FrameDettagliMese, 1);
    // The month table and the storage panel share the right half and just one is shown at a time.
    // The table starts hidden, and its figures are worked out only once it is opened.
    FrameDettagliMese->hide();
    hs->addLayout(destra, 1);
    radice->addWidget(stato, 1);

    // The figures.
    auto *situazione = new QGroupBox(QStringLiteral("SITUAZIONE ATTUALE IN MC"), this);
    auto *hf = new QHBoxLayout(situazione);
    // Builds the figures of one tank: the capacity on top, then a title and a box for each column,
    // storing the new labels in the members passed in. The names run in step with the columns and
    // are not checked against them, so both lists need the same length: a missing name would read
    // past the end of the list.
    const auto riquadro = [this](const QString &capacita, QLabel *&lblCapacita,
                                 const char *nomeCapacita,
                                 std::initializer_list<std::pair<QString, QLabel **>> cifre,
                                 std::initializer_list<const char *> nomi) {
        auto *g = new QGridLayout;
        g->addWidget(new QLabel(capacita, this), 0, 0, 1, 2);
        lblCapacita = cifra(this, QString::fromLatin1(nomeCapacita));
        g->addWidget(lblCapacita, 0, 2);
        int c = 0;
        auto nome = nomi.begin();
        for (const auto &[titolo, lbl] : cifre) {
            g->addWidget(new QLabel(titolo, this), 1, c);
            *lbl = cifra(this, QString::fromLatin1(*nome++));
            g->addWidget(*lbl, 2, c);
            ++c;
        }
        return g;
    };
    hf->addLayout(riquadro(QStringLiteral("Capacità vasca di prima raccolta (Mc)"), LblCapacita,
                           "LblCapacita",
                           {{QStringLiteral("PRODOTTA (Mc)"), &LblRicavata},
                            {QStringLiteral("SCARICATA (Mc)"), &LblScaricataTotale},
                            {QStringLiteral("GIACENZA (Mc)"), &LblResidua}},
                           {"LblRicavata", "LblScaricataTotale", "LblResidua"}));
    hf->addSpacing(24);
    hf->addLayout(
        riquadro(QStringLiteral("Capacità vasca di stoccaggio (Mc)"), LblCapacitaStoccaggio,
                 "LblCapacitaStoccaggio",
                 {{QStringLiteral("CARICO (Mc)"), &LblCaricoStoccaggio},
                  {QStringLiteral("SCARICO (Mc)"), &LblScaricoStoccaggio},
                  {QStringLiteral("GIACENZA (Mc)"), &LblGiacenzaStoccaggio}},
                 {"LblCaricoStoccaggio", "LblScaricoStoccaggio", "LblGiacenzaStoccaggio"}));
    radice->addWidget(situazione);

    auto *piede = new QHBoxLayout;
    CmdRegistro = Controlli::pulsante(this, "CmdRegistro", QStringLiteral("Registro"));
    // The register is a window of its own, opened by name; the button stays grey when
    // ComandiFinestre does not have it.
    CmdRegistro->setEnabled(ComandiFinestre::disponibile(Registro));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    piede->addStretch();
    piede->addWidget(CmdRegistro);
    piede->addWidget(CmdChiudi);
    radice->addLayout(piede);

    Guardia::collega(CmdDDT, &QPushButton::clicked, this, &FrmAcqueReflue::CmdDDT_Click);
    Guardia::collega(CmdDDTStoccaggio, &QPushButton::clicked, this,
                     &FrmAcqueReflue::CmdDDTStoccaggio_Click);
    Guardia::collega(CmdArchivio, &QPushButton::clicked, this, &FrmAcqueReflue::CmdArchivio_Click);
    Guardia::collega(CmdArchivioStoccaggio, &QPushButton::clicked, this,
                     &FrmAcqueReflue::CmdArchivioStoccaggio_Click);
    Guardia::collega(CmdDettagliMese, &QPushButton::clicked, this,
                     &FrmAcqueReflue::CmdDettagliMese_Click);
    Guardia::collega(CmdRegistro, &QPushButton::clicked, this, &FrmAcqueReflue::CmdRegistro_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    setMinimumSize(900, 560);
}

// Works out the balance again, handing the previous one to the calculation, and writes it to the
// labels and both charts. The figures in the balance are texts, so the charts take them through
// AcqueReflue::valore.
void FrmAcqueReflue::Calcola()
{
    m_bilancio = AcqueReflue::calcolaBilancio(archivio(), m_bilancio);
    const AcqueReflue::Bilancio &b = m_bilancio;
    LblCapacita->setText(b.capacita);
    LblRicavata->setText(b.ricavata);
    LblRicavata->setToolTip(b.dettaglioRicavata);
    LblScaricataTotale->setText(b.scaricataTotale);
    LblResidua->setText(b.residua);
    LblCapacitaStoccaggio->setText(b.capacitaStoccaggio);
    LblCaricoStoccaggio->setText(b.caricoStoccaggio);
    LblScaricoStoccaggio->setText(b.scaricoStoccaggio);
    LblGiacenzaStoccaggio->setText(b.giacenzaStoccaggio);
    GraficoVasca->imposta(AcqueReflue::valore(b.residua), AcqueReflue::valore(b.capacita));
    GraficoStoccaggio->imposta(AcqueReflue::valore(b.giacenzaStoccaggio),
                               AcqueReflue::valore(b.capacitaStoccaggio));
}

void FrmAcqueReflue::CalcolaDettagliMese()
{
    const AcqueReflue::TabellaMesi t = AcqueReflue::calcolaMesi(
        archivio(),
        ContestoParametri::corrente().valore(QStringLiteral("CampagnaOlearia")).toString());
    // Kept for LblScaricata_Click, which needs the whole month record and not just the figure on
    // the label.
    m_mesi = t.mesi;
    for (const AcqueReflue::Mese &m : t.mesi) {
        LblProdotta[m.mese]->setText(m.prodotta);
        LblScaricata[m.mese]->setText(m.scaricata);
    }
    LblTotaleProdotta->setText(t.totaleProdotta);
    LblTotaleScaricata->setText(t.totaleScaricata);
}

// Swaps the right half between the storage tank and the month table. The button names what the
// next click will show: "Vasca" while the table is open, "Dettagli Mese" while it is closed.
void FrmAcqueReflue::CmdDettagliMese_Click()
{
    if (FrameDettagliMese->isVisible()) {
        FrameDettagliMese->hide();
        PannelloStoccaggio->show();
        CmdDettagliMese->setText(QStringLiteral("Dettagli Mese"));
        return;
    }
    PannelloStoccaggio->hide();
    FrameDettagliMese->show();
    CmdDettagliMese->setText(QStringLiteral("Vasca"));
    CalcolaDettagliMese();
}

// Asks a yes/no question without letting the return of the focus set off a recalculation. The flag
// has to be raised before the question opens, because event uses it up at the next activation.
bool FrmAcqueReflue::domandaPropria(const QString &testo)
{
    // The window comes back active after the question: that is no reason to recompute.
    m_saltaAttivazione = true;
    const bool si = Messaggi::corrente().domanda(testo, QStringLiteral("Torchivar"),
                                                 Messaggi::Icona::Esclamazione);
    return si;
}

void FrmAcqueReflue::CmdDDT_Click()
{
    NuovoDDTScarico(false);
}

void FrmAcqueReflue::CmdDDTStoccaggio_Click()
{
    NuovoDDTScarico(true);
}

// Opens a new document for one of the tanks. An empty or negative stock does not block it but has
// to be confirmed. The proposal is made from m_bilancio as last calculated, before the window is
// hidden, and mostraDiNuovo then recalculates the balance whether or not the document was stored.
void FrmAcqueReflue::NuovoDDTScarico(bool stoccaggio)
{
    const QString giacenza = stoccaggio ? m_bilancio.giacenzaStoccaggio : m_bilancio.residua;
    if (AcqueReflue::valore(giacenza) <= 0 &&
        !domandaPropria(QStringLiteral("Impossibile emettere ddt di scarico, Acqua residua = 0. "
                                       "Continuare ugualmente?")))
        return;
    const DDTAcqueReflue::Proposta proposta =
        DDTAcqueReflue::proponi(archivio(), stoccaggio, m_bilancio, GLOBALI::stato().DataLavoro,
                                DDTAcqueReflue::estremiSalvati());
    // The main window is the parent, not this one, which is hidden while the document is open.
    FrmDDTScaricoAcqueReflue documento(principale());
    documento.apriNuovo(proposta);
    nascondi();
    FUNZIONI::CentraForm(&documento);
    documento.exec();
    mostraDiNuovo();
    // The month table is worked out again only after a first-collection document; mostraDiNuovo
    // has refreshed the balance but not the months.
    if (!stoccaggio && FrameDettagliMese->isVisible())
        CalcolaDettagliMese();
}

// Runs a document list for the given choice. The result of exec is not looked at: the figures are
// worked out again however the list was closed, and the months only when they are on view.
void FrmAcqueReflue::apriElenco(const AcqueReflue::SceltaElenco &scelta)
{
    FrmElencoDDTAcqueReflue elenco(scelta, this);
    FUNZIONI::CentraForm(&elenco);
    elenco.exec();
    Calcola();
    if (FrameDettagliMese->isVisible())
        CalcolaDettagliMese();
}

void FrmAcqueReflue::CmdArchivio_Click()
{
    apriElenco({AcqueReflue::Selezione::PrimaRaccolta, {}});
}

void FrmAcqueReflue::CmdArchivioStoccaggio_Click()
{
    apriElenco({AcqueReflue::Selezione::Stoccaggio, {}});
}

// Opens the list of the month clicked. The month record is looked up by its calendar number in
// m_mesi, which is filled first if no calculation has been made yet. A month that is not there
// does nothing.
void FrmAcqueReflue::LblScaricata_Click(int mese)
{
    if (m_mesi.empty())
        CalcolaDettagliMese();
    for (const AcqueReflue::Mese &m : m_mesi)
        if (m.mese == mese) {
            apriElenco({AcqueReflue::Selezione::Mese, m});
            // The loop must end here: apriElenco may have run CalcolaDettagliMese, which replaces
            // m_mesi and leaves the iterator and m invalid.
            return;
        }
}

void FrmAcqueReflue::CmdRegistro_Click()
{
    // Looked up before the close, while this window still has its place among its parents. The
    // window is deleted on close, so nothing after that uses its members.
    QWidget *p = principale();
    close();
    ComandiFinestre::apri(Registro, p);
}

// Finds the main window for either way of opening. A separate window has it as its parent, or null
// when it was opened without one; an MDI sub-window is not a window in Qt's sense, so the
// top-level widget around it is taken.
QWidget *FrmAcqueReflue::principale()
{
    QWidget *w = contenitore();
    return w->isWindow() ? w->parentWidget() : w->window();
}

// QMdiArea::addSubWindow puts the dialog inside a QMdiSubWindow. The frame is then what has to be
// hidden, shown or centred: hiding the dialog alone would leave an empty frame on the screen.
QWidget *FrmAcqueReflue::contenitore()
{
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sotto;
    return this;
}

void FrmAcqueReflue::nascondi()
{
    // Hidden without ending a modal run: the run is this window's own loop, not QDialog's.
    contenitore()->hide();
}

// Undoes nascondi, centres the window and recalculates, since a document may have been stored in
// the meantime.
void FrmAcqueReflue::mostraDiNuovo()
{
    contenitore()->show();
    FUNZIONI::CentraForm(contenitore());
    Calcola();
}

// Recalculates when the window becomes active again. The event reaches QDialog in every case, also
// when the recalculation is skipped.
bool FrmAcqueReflue::event(QEvent *evento)
{
    if (evento->type() == QEvent::WindowActivate) {
        // Reads the flag of domandaPropria and clears it in one step, so that one activation is
        // skipped and the next recalculates as usual.
        if (std::exchange(m_saltaAttivazione, false))
            return QDialog::event(evento);
        // An activation can arrive with no archive open, and the calculation needs its database.
        if (ArchivioAperto::corrente().aperto())
            Guardia::esegui(Nome, QStringLiteral("Form_Activate"), [this] { Calcola(); });
    }
    return QDialog::event(evento);
}

// Turns a mouse release on one of the twelve unloaded-water labels into LblScaricata_Click for its
// month. Returning true keeps the event from the label; everything else goes on to QDialog.
bool FrmAcqueReflue::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        for (int m = 1; m <= 12; ++m)
            if (oggetto == LblScaricata[m]) {
                Guardia::esegui(Nome, QStringLiteral("LblScaricata_Click"),
                                [this, m] { LblScaricata_Click(m); });
                return true;
            }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Opens the window or brings the open one forward. The argument "MODALE", in any case, asks for a
// modal run that returns only when the window is closed; otherwise the call returns at once. An
// open window is reused for a normal opening but closed first for a modal one, and if it refuses
// to close nothing is opened.
void FrmAcqueReflue::Comando(QWidget *principale, const QString &argomento)
{
    const bool modale = argomento.compare(QLatin1String("MODALE"), Qt::CaseInsensitive) == 0;
    if (FrmAcqueReflue *aperta = istanza().data()) {
        if (!modale) {
            // Inside an MDI area the frame has to be activated and restored as well, since it may
            // be minimised or behind another sub-window.
            if (auto *sotto = qobject_cast<QMdiSubWindow *>(aperta->parentWidget())) {
                if (QMdiArea *area = sotto->mdiArea())
                    area->setActiveSubWindow(sotto);
                sotto->showNormal();
            }
            aperta->show();
            aperta->raise();
            aperta->activateWindow();
            aperta->Calcola();
            return;
        }
        // The modal opening replaces the open sub-window.
        if (!aperta->close())
            return;
        // With delete-on-close the object is destroyed later, from the event loop, so the QPointer
        // would still hold the closed window at this point.
        istanza() = nullptr;
    }
    QWidget *radice = principale ? principale->window() : nullptr;
    if (modale) {
        auto *f = new FrmAcqueReflue(radice);
        istanza() = f;
        f->setWindowModality(Qt::ApplicationModal);
        f->setAttribute(Qt::WA_DeleteOnClose);
        FUNZIONI::CentraForm(f, radice);
        // A local loop takes the place of QDialog::exec, which would return as soon as the window
        // is hidden. NuovoDDTScarico hides it while a document is open, and this loop goes on
        // until the dialog has finished.
        QEventLoop ciclo;
        QObject::connect(f, &QDialog::finished, &ciclo, &QEventLoop::quit);
        // Also ends the loop if the window is destroyed without sending finished, which would
        // otherwise leave the caller waiting.
        QObject::connect(f, &QObject::destroyed, &ciclo, &QEventLoop::quit);
        f->show();
        ciclo.exec();
        return;
    }
    // Created without a parent, because its place is decided below: the MDI area of the main
    // window if it has one, else a separate window owned by the main window.
    auto *f = new FrmAcqueReflue;
    istanza() = f;
    f->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea *area = radice ? radice->findChild<QMdiArea *>() : nullptr;
    if (area) {
        QMdiSubWindow *sotto = area->addSubWindow(f);
        sotto->setAttribute(Qt::WA_DeleteOnClose);
        // The frame does not go away by itself with its content: when the dialog is destroyed,
        // this closes it, and delete-on-close then frees it.
        QObject::connect(f, &QObject::destroyed, sotto, &QWidget::close);
        // Back from another sub-window: the figures may have changed meanwhile.
        QObject::connect(area, &QMdiArea::subWindowActivated, f, [f, sotto](QMdiSubWindow *w) {
            // The signal comes for every sub-window, and with null when none is active, so only
            // this window's own frame counts. The dialog is the connection's context object, so
            // the lambda is not called once it has been destroyed.
            if (w == sotto && ArchivioAperto::corrente().aperto())
                Guardia::esegui(Nome, QStringLiteral("Form_Activate"), [f] { f->Calcola(); });
        });
        sotto->adjustSize();
    } else if (radice) {
        // setParent without flags would drop Qt::Window and embed the dialog in the main window as
        // a child widget; adding the flag keeps it a window of its own.
        f->setParent(radice, f->windowFlags() | Qt::Window);
    }
    FUNZIONI::CentraForm(f, radice);
    f->show();
    f->raise();
    f->activateWindow();
}
