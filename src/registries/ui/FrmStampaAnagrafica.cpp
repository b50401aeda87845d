/*
 * Builds the print dialog of one registry and sends its listing to preview or to print. The
 * constructor normalises the registry name once, and that name decides the description, the sort
 * orders offered and which totals box is shown. The buttons and the function keys end in the same
 * two click handlers; both go through InviaTabulato, which reads the order and the totals choice
 * from the controls at that moment and hands them to StampaAnagrafica.
 */
#include "registries/ui/FrmStampaAnagrafica.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/StampaAnagrafica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

FrmStampaAnagrafica::FrmStampaAnagrafica(const QString &tabella, QWidget *parent)
    : QDialog(parent)
    , m_tabella(StampaAnagrafica::Normalizza(tabella))
{
    // An empty result from Normalizza means an unknown registry. Throwing from the constructor
    // keeps a half-built window from reaching the caller; the message carries the name as it was
    // passed.
    if (m_tabella.isEmpty())
        throw std::invalid_argument("anagrafica sconosciuta: " + tabella.toStdString());
    setObjectName(QStringLiteral("FrmStampaAnagrafica"));
    setWindowTitle(QStringLiteral(" Stampa Anagrafica"));

    LblDescrizione = new QLabel(StampaAnagrafica::Descrizione(m_tabella), this);
    LblDescrizione->setObjectName(QStringLiteral("LblDescrizione"));
    CmbOrdina = new QComboBox(this);
    CmbOrdina->setObjectName(QStringLiteral("CmbOrdina"));
    // The order comes only from the fixed entries.
    CmbOrdina->setEditable(false);
    CmbOrdina->addItems(StampaAnagrafica::VociOrdine(m_tabella));
    // On a list that is not editable, setCurrentText only selects an entry that exists; with no
    // match the first entry stays selected.
    CmbOrdina->setCurrentText(QLatin1String(StampaAnagrafica::VoceIniziale));

    auto casella = [this](const char *nome, const QString &testo, const QString &registro) {
        auto *c = new QCheckBox(testo, this);
        c->setObjectName(QLatin1String(nome));
        // The match is exact, so at most one of the three boxes appears: "FORNITORI" shows
        // ChkFornitoreCampiCalcolati, "VETTORI" shows none.
        c->setVisible(m_tabella == registro);
        return c;
    };
    ChkTotaliProduttori =
        casella("ChkTotaliProduttori", QStringLiteral("Totale Olive Molite, Totale Olio Prodotto"),
                QStringLiteral("PRODUTTORI"));
    ChkFornitoreCampiCalcolati = casella("ChkFornitoreCampiCalcolati",
                                         QStringLiteral("Totale Olive Vendute, Olio e Sansa "
                                                        "Ottenuta"),
                                         QStringLiteral("FORNITORI"));
    ChkTotOlioAcquistato = casella("ChkTotOlioAcquistato", QStringLiteral("Totale Olio Acquistato"),
                                   QStringLiteral("CLIENTI ESTERNI"));

    CmdAnteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral(" Anteprima"),
                                       QStringLiteral("Stampa a Video (F11)"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa "),
                                    QStringLiteral("Stampa (F12)"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdGuida = Controlli::pulsante(this, "CmdGuida", QStringLiteral("&Guida"));

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdGuida);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdAnteprima);
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblDescrizione);
    layout->addWidget(CmbOrdina);
    layout->addWidget(ChkTotaliProduttori);
    layout->addWidget(ChkFornitoreCampiCalcolati);
    layout->addWidget(ChkTotOlioAcquistato);
    layout->addStretch();
    layout->addLayout(pulsanti);
    setMinimumWidth(460);

    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this,
                     &FrmStampaAnagrafica::CmdAnteprima_Click);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, &FrmStampaAnagrafica::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida in linea non disponibile"));
    });
}

QWidget *FrmStampaAnagrafica::Crea(QWidget *principale, const QString &argomento)
{
    // The parent owns the window, which is deleted with it unless someone deletes it sooner.
    return new FrmStampaAnagrafica(argomento, principale);
}

bool FrmStampaAnagrafica::InviaTabulato(bool anteprima)
{
    // isHidden() is true only for a box hidden explicitly, as the constructor does for the other
    // registries. isVisible() would not do here: it is also false for a proper box while the
    // dialog itself is not on screen.
    const bool totali =
        (ChkTotaliProduttori->isChecked() && !ChkTotaliProduttori->isHidden()) ||
        (ChkFornitoreCampiCalcolati->isChecked() && !ChkFornitoreCampiCalcolati->isHidden()) ||
        (ChkTotOlioAcquistato->isChecked() && !ChkTotOlioAcquistato->isHidden());
    return StampaAnagrafica::Invia(ArchivioAperto::corrente().database(), m_tabella,
                                   CmbOrdina->currentText(), totali,
                                   StampaAnagrafica::Impostazioni(anteprima));
}

void FrmStampaAnagrafica::CmdAnteprima_Click()
{
    InviaTabulato(true);
}

void FrmStampaAnagrafica::CmdStampa_Click()
{
    // The listing goes first, while the window is open; an exception from it skips accept() and
    // leaves the dialog up.
    InviaTabulato(false);
    accept();
}

void FrmStampaAnagrafica::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F11 || e->key() == Qt::Key_F12) {
        const bool stampa = e->key() == Qt::Key_F12;
        // A key press does not pass through the buttons' connections, so the handler is run under
        // Guardia here as well.
        Guardia::esegui(objectName(), QStringLiteral("Form_KeyDown"),
                        [this, stampa] { stampa ? CmdStampa_Click() : CmdAnteprima_Click(); });
        return;
    }
    QDialog::keyPressEvent(e);
}
