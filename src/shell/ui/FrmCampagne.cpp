/*
 * Shows the mill's seasons as icons and opens the chosen one in the main window. A timer fills the
 * list shortly after construction, with the current season first and the closed ones after it.
 * Items carry their archive name as hidden data, which a click turns into m_selezionato; nothing
 * is opened at that point. The activate button hands m_selezionato to the parent, which has to be
 * an MDI for anything to happen.
 */
#include "shell/ui/FrmCampagne.h"

#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/ui/Pulsanti.h"
#include "shell/Campagne.h"
#include "shell/ui/MDI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Controlli::pulsante;

// RuoloArchivio is set on all items, RuoloChiave on the current season's alone. The visible text
// is never used to find an archive.
constexpr int RuoloChiave = Qt::UserRole;
constexpr int RuoloArchivio = Qt::UserRole + 1;
const QString Corrente = QStringLiteral("CORRENTE");

// The season's icon: green for the current season, grey for a closed one.
QIcon icona(bool corrente)
{
    // The circle is 12 pixels wide with a margin of 2 on both sides: 2 + 12 + 2 fills the 16
    // pixels.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter disegno(&p);
    disegno.setRenderHint(QPainter::Antialiasing);
    disegno.setBrush(corrente ? QColor(0, 160, 60) : QColor(150, 150, 150));
    disegno.setPen(Qt::NoPen);
    disegno.drawEllipse(2, 2, 12, 12);
    return QIcon(p);
}

} // namespace

FrmCampagne::FrmCampagne(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCampagne"));
    setWindowTitle(QStringLiteral(" Gestione campagne olearie"));
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setMovement(QListView::Static);
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setSpacing(8);
    CmdAttiva = pulsante(this, "CmdAttiva", QStringLiteral("&ATTIVA"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CMBGUIDA = pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CMBGUIDA);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdAttiva);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Campagne Disponibili :"), this));
    layout->addWidget(ListView1);
    layout->addWidget(new QLabel(
        QStringLiteral("Nota : l'icona in colore verde contraddistingue la campagna corrente."),
        this));
    layout->addLayout(pulsanti);
    resize(520, 320);

    // Until an item is clicked, "&ATTIVA" opens the archive open now again.
    m_selezionato = ArchivioAperto::corrente().scelta();
    // The flag for a closed season is taken from the working state, replacing whatever scelta()
    // put there.
    m_selezionato.storico = GLOBALI::stato().CampagnaStorica;

    // The archives are read from the event loop, 50 ms after construction, so the constructor
    // itself does not wait for them.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(50);
    Guardia::collega(Timer1, &QTimer::timeout, this, &FrmCampagne::Timer1_Timer);
    Guardia::collega(ListView1, &QListWidget::itemClicked, this, &FrmCampagne::ListView1_ItemClick);
    Guardia::collega(CmdAttiva, &QPushButton::clicked, this, &FrmCampagne::CmdAttiva_Click);
    connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, &FrmCampagne::CMBGUIDA_Click);
    Timer1->start();
}

QWidget *FrmCampagne::Crea(QWidget *principale, const QString &)
{
    return new FrmCampagne(principale);
}

QString FrmCampagne::chiave(const QListWidgetItem *item)
{
    // An item without a key holds an invalid QVariant, which converts to an empty string; that is
    // how a closed season is recognised.
    return item->data(RuoloChiave).toString();
}

void FrmCampagne::Timer1_Timer()
{
    // A single-shot timer has already stopped when it fires. The call matters when this public
    // method is run directly, since the pending timeout would otherwise fill the list again.
    Timer1->stop();
    ListView1->clear();
    const auto &stato = GLOBALI::stato();
    const QString frantoio = ArchivioAperto::corrente().aperto()
                                 ? ArchivioAperto::corrente().nomeFrantoio()
                                 : stato.NomeFrantoio;
    const ArchivioAperto::Scelta corrente =
        Campagne::SceltaCorrente(stato.PercorsoArchivi, frantoio);
    // Both texts outlive the block below, whose end releases the read-only connection before the
    // closed seasons are looked up.
    QString testo;
    QString campagna;
    {
        // The mill's current archive on a connection of its own, whichever season is open.
        auto db = db::Database::open(stato.PercorsoArchivi + corrente.archivio,
                                     db::Database::OpenMode::ReadOnly);
        testo = Campagne::TestoCorrente(*db);
        campagna = Campagne::Campagna(*db);
    }
    // Giving the list as parent adds the item to it and makes the list its owner, so no addItem is
    // needed and clear() deletes the items on a refill.
    auto *item = new QListWidgetItem(icona(true), testo, ListView1);
    item->setData(RuoloChiave, Corrente);
    item->setData(RuoloArchivio, corrente.archivio);
    for (const Campagne::Stagione &s :
         Campagne::ElencoChiuse(stato.PercorsoArchivi, frantoio, campagna)) {
        auto *chiusa = new QListWidgetItem(icona(false), s.testo, ListView1);
        chiusa->setData(RuoloArchivio, s.archivio);
    }
}

void FrmCampagne::ListView1_ItemClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString frantoio = ArchivioAperto::corrente().aperto()
                                 ? ArchivioAperto::corrente().nomeFrantoio()
                                 : GLOBALI::stato().NomeFrantoio;
    const QString archivio = item->data(RuoloArchivio).toString();
    // A key of "CORRENTE" builds the choice directly from the mill and archive names; an empty key
    // leaves it to SceltaChiusa, which also needs the archives' folder.
    m_selezionato =
        chiave(item) == Corrente
            ? ArchivioAperto::Scelta{frantoio, archivio, false}
            : Campagne::SceltaChiusa(GLOBALI::stato().PercorsoArchivi, frantoio, archivio);
}

void FrmCampagne::CmdAttiva_Click()
{
    // The cast gives null for a missing parent as well as for one of another class, and the button
    // then does nothing.
    auto *principale = qobject_cast<MDI *>(parentWidget());
    if (!principale)
        return;
    // On failure the dialog stays open with its choice unchanged, so the user can try again or
    // pick another season.
    if (!principale->apriArchivio(m_selezionato))
        return;
    Messaggi::corrente().informazione(QStringLiteral("Campagna olearia attiva in gestione!"),
                                      QStringLiteral("Torchivar -  Gestione Campagne"));
    // The main window is the parent and outlives this dialog, so it can still be called through
    // the local pointer after accept().
    accept();
    principale->AggiornaStatoCampagna();
}

void FrmCampagne::CMBGUIDA_Click()
{
    Messaggi::corrente().informazione(
        QStringLiteral("Guida sensibile al contesto non disponibile"));
}
