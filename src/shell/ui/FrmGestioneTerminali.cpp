/*
 * Edits the terminal aliases of the base archive in a grid. The model reaches the archive through
 * the functions given to it here, which call AliasTerminali on m_base, while the grid link handles
 * the editing and the question before a deletion. Closing by the button, the title bar or Escape
 * passes through puoChiudere, which first concludes the row being edited and can keep the window
 * open.
 */
#include "shell/ui/FrmGestioneTerminali.h"

#include "foundation/CartellaArchivi.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CollegamentoModificabile.h"
#include "foundation/ui/ModelloModificabile.h"
#include "foundation/ui/Pulsanti.h"
#include "shell/ImpostazioniPostazione.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using Controlli::pulsante;
} // namespace

// The connection is opened before the model is created, so a failure leaves the constructor before
// any child exists.
FrmGestioneTerminali::FrmGestioneTerminali(const QString &percorsoBase, QWidget *parent)
    : QDialog(parent)
    , m_base(db::Database::open(percorsoBase))
    , m_modello(new ModelloModificabile(this))
{
    setObjectName(QStringLiteral("FrmGestioneTerminali"));
    setWindowTitle(QStringLiteral(" Gestione Terminali "));
    m_modello->setObjectName(QStringLiteral("DataTerminaliAlias"));
    // The column order is a contract with the functions below: value 0 is the terminal number and
    // value 1 its alias.
    m_modello->setColonne(
        {{QStringLiteral(" Terminale"), true}, {QStringLiteral("Alias Terminale"), true}});
    m_modello->setPermessi(true, true, true);
    m_modello->setFunzioni(
        [this] {
            std::vector<RigaGriglia> righe;
            // The number goes in twice, as the row's own field and as its first cell. Rowid 7,
            // number 3 and alias "Cassa" give {7, 3, {3, "Cassa"}}.
            for (const auto &r : AliasTerminali::Leggi(*m_base))
                righe.push_back({r.rowid, r.numero, {r.numero, r.alias}});
            return righe;
        },
        [this](RigaGriglia &riga) {
            AliasTerminali::Riga r{riga.id, riga.valori.value(0), riga.valori.value(1)};
            const EsitoScheda esito = AliasTerminali::Scrivi(*m_base, r);
            // After a successful write the grid row is rebuilt from r, so it shows what Scrivi
            // left there, rowid included. A refused row is not touched.
            if (esito.ok)
                riga = {r.rowid, r.numero, {r.numero, r.alias}};
            return esito;
        },
        [this](const RigaGriglia &riga) { return AliasTerminali::Elimina(*m_base, riga.id); });

    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_griglia = new CollegamentoModificabile(TDBGrid1, m_modello);
    m_griglia->setDomandaEliminazione([] {
        return Messaggi::corrente().domanda(QStringLiteral("Eliminare la riga selezionata?"),
                                            QStringLiteral("Torchivar"), Messaggi::Icona::Domanda,
                                            true);
    });
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1->setColumnWidth(0, 110);

    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdGuida = pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdGuida);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TDBGrid1);
    layout->addLayout(pulsanti);
    resize(460, 360);

    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().mostra({QStringLiteral("Guida in linea non disponibile"),
                                     QStringLiteral("Torchivar"), Messaggi::Icona::Informazione});
    });

    // The rows can be loaded only after setFunzioni, and must be there before a first cell can
    // become current.
    m_modello->ricarica();
    TDBGrid1->setCurrentIndex(m_modello->index(0, 0));
}

FrmGestioneTerminali::~FrmGestioneTerminali() = default;

QWidget *FrmGestioneTerminali::Crea(QWidget *principale, const QString &)
{
    return new FrmGestioneTerminali(
        CartellaArchivi::ArchivioBase(GLOBALI::stato().PercorsoProgramma), principale);
}

bool FrmGestioneTerminali::puoChiudere()
{
    // Closing leaves the row being edited: it is written, or the window stays with it.
    bool chiudi = true;
    // The answer starts as true and only concludi() changes it, so an error raised before it
    // returns leaves the value at true.
    Guardia::esegui(objectName(), QStringLiteral("Form_Unload"),
                    [&] { chiudi = m_griglia->concludi(); });
    return chiudi;
}

void FrmGestioneTerminali::closeEvent(QCloseEvent *evento)
{
    if (!puoChiudere()) {
        evento->ignore();
        return;
    }
    // While the window is visible QDialog::closeEvent calls the virtual reject(), so puoChiudere
    // runs a second time on this path; concluding twice has to be harmless.
    QDialog::closeEvent(evento);
}

// Escape calls reject() without a close event, so the row being edited has to be concluded here as
// well.
void FrmGestioneTerminali::reject()
{
    if (puoChiudere())
        QDialog::reject();
}
