/*
 * Runs typed SQL against the open archive and shows the result of a query in a grid that can write
 * rows back. Command1_Click stores the result in m_risultato, and the model's three callbacks
 * read, write and delete through that same member, so it must be replaced before the model is
 * reloaded. CmdEsegui_Click runs a statement without touching the grid. A row still being edited
 * is settled before a new query or a close, except when the archive itself is closing.
 */
#include "shell/ui/FrmManagerDB.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CollegamentoModificabile.h"
#include "foundation/ui/ModelloModificabile.h"
#include "foundation/ui/Pulsanti.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using Controlli::pulsante;

} // namespace

FrmManagerDB::FrmManagerDB(QWidget *parent)
    : QDialog(parent)
    , m_modello(new ModelloModificabile(this))
{
    setObjectName(QStringLiteral("FrmManagerDB"));
    setWindowTitle(QStringLiteral("UTILITA' TORCHIVAR  :  DBMANAGER"));
    m_modello->setObjectName(QStringLiteral("Data1"));
    // Nothing can be edited until a query has run; Command1_Click then sets the permissions from
    // its result.
    m_modello->setPermessi(false, false, false);
    // The three functions, in order, load the rows, write one and delete one. They capture this
    // and look up m_risultato and the current database at each call, so they follow every new
    // query without being set again.
    m_modello->setFunzioni(
        [this] {
            std::vector<RigaGriglia> righe;
            righe.reserve(m_risultato.righe.size());
            for (const auto &r : m_risultato.righe)
                righe.push_back({r.id, {}, r.valori});
            return righe;
        },
        [this](RigaGriglia &riga) {
            ManagerDB::Riga r{riga.id, riga.valori};
            const EsitoScheda esito =
                ManagerDB::ScriviRiga(ArchivioAperto::corrente().database(), m_risultato, r);
            // The id and values are copied back only after a successful write, since ScriviRiga
            // works on the copy r. On failure the grid's row keeps its id and what was typed.
            if (esito.ok) {
                riga.id = r.id;
                riga.valori = r.valori;
            }
            return esito;
        },
        [this](const RigaGriglia &riga) {
            return ManagerDB::EliminaRiga(ArchivioAperto::corrente().database(), m_risultato,
                                          {riga.id, riga.valori});
        });

    TxtQuery = new QPlainTextEdit(this);
    TxtQuery->setObjectName(QStringLiteral("TxtQuery"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    TxtQuery->setFont(courier);
    TxtQuery->setTabChangesFocus(true);
    auto *etichetta = new QLabel(QStringLiteral("SQL."), this);
    etichetta->setBuddy(TxtQuery);

    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_griglia = new CollegamentoModificabile(TDBGrid1, m_modello);
    m_griglia->setDomandaEliminazione([] {
        return Messaggi::corrente().domanda(QStringLiteral("Eliminare la riga selezionata?"),
                                            QStringLiteral("Torchivar"),
                                            Messaggi::Icona::Esclamazione, true);
    });

    Command1 = pulsante(this, "Command1", QStringLiteral("Visualizza"));
    CmdEsegui = pulsante(this, "CmdEsegui", QStringLiteral("Query di Esecuzione"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    Guardia::collega(Command1, &QPushButton::clicked, this, &FrmManagerDB::Command1_Click);
    Guardia::collega(CmdEsegui, &QPushButton::clicked, this, &FrmManagerDB::CmdEsegui_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });

    auto *testo = new QHBoxLayout;
    testo->addWidget(etichetta, 0, Qt::AlignTop);
    testo->addWidget(TxtQuery);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(CmdEsegui);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(testo, 1);
    layout->addWidget(TDBGrid1, 3);
    layout->addLayout(pulsanti);
    resize(900, 600);

    // Another archive is opening: the rows shown belong to the old one.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, [this] {
        // The flag goes first because close() passes through puoChiudere, which would otherwise
        // try to write the pending row. The edit is then dropped, and the close cannot be refused.
        m_chiusuraArchivio = true;
        m_modello->annullaInSospeso();
        close();
    });
}

void FrmManagerDB::Command1_Click()
{
    // The row being edited belongs to the rows shown now: written first, or kept as typed.
    if (!m_griglia->concludi())
        return;
    // An empty optional leaves m_risultato, the columns and the rows of the previous query on
    // screen.
    auto risultato = ManagerDB::Visualizza(ArchivioAperto::corrente().database(),
                                           TxtQuery->toPlainText(), Messaggi::corrente());
    if (!risultato)
        return;
    m_risultato = std::move(*risultato);
    std::vector<ModelloModificabile::Colonna> colonne;
    // A column is editable only if its entry in campi is not empty, so campi needs an entry for
    // each column. With campi {"A", ""} the first column can be edited and the second cannot.
    for (int i = 0; i < m_risultato.colonne.size(); ++i)
        colonne.push_back({m_risultato.colonne[i], !m_risultato.campi[i].isEmpty()});
    m_modello->setColonne(std::move(colonne));
    // One answer governs all three permissions: the result as a whole is either open to changes or
    // read-only.
    const bool scrivibile = m_risultato.modificabile();
    m_modello->setPermessi(scrivibile, scrivibile, scrivibile);
    m_modello->ricarica();
    TDBGrid1->resizeColumnsToContents();
}

void FrmManagerDB::CmdEsegui_Click()
{
    const auto &stato = GLOBALI::stato();
    ManagerDB::Postazione postazione;
    postazione.terminale = stato.NumeroTerminale;
    postazione.archivio = ArchivioAperto::corrente().database().path();
    postazione.fileRegistro = Ambiente::percorsoProgramma(QStringLiteral("GestioneArchivi.log"));
    // The grid is not read again: the rows shown stay as they were read.
    ManagerDB::Esegui(ArchivioAperto::corrente().database(), TxtQuery->toPlainText(), postazione,
                      Messaggi::corrente());
}

// Only a false from concludi keeps the window open, as chiudi starts out true.
bool FrmManagerDB::puoChiudere()
{
    if (m_chiusuraArchivio)
        return true;
    bool chiudi = true;
    Guardia::esegui(objectName(), QStringLiteral("Form_Unload"),
                    [&] { chiudi = m_griglia->concludi(); });
    return chiudi;
}

void FrmManagerDB::closeEvent(QCloseEvent *evento)
{
    if (!puoChiudere()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// Esc arrives here without a close event, so the check is needed in this place too. Closing by the
// title bar passes through both, because QDialog::closeEvent calls reject on a visible dialog.
void FrmManagerDB::reject()
{
    if (puoChiudere())
        QDialog::reject();
}
