/*
 * Stages tanks or subjects in a TEMP table, shows them in a grid and exports them as a
 * fixed-layout text file; one class serves both kinds, and the `Genere` given at construction
 * picks the table, columns, counter and layout. The constructor builds the grid and the panel,
 * then a timer runs `Prepara`, which fills the staging table and reloads the grid.
 * `CmdEsporta_Click` reads the rows back from the database, so it depends on that staging having
 * run. It passes them through the checks, has the lines encoded and hands them to
 * `InviiAnagrafici::Invia` with the next counter. Both steps work on the current archive's
 * database, while the grid reads through the window's connection.
 */
#include "sian/ui/FrmSianInvioAnagrafico.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/schede/ArchivioSchede.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "consegna/ui/DialoghiFile.h"
#include "foundation/ui/ModelloSorgenteModificabile.h"
#include "sian/FileSian.h"
#include "sian/InviiAnagrafici.h"
#include "sian/RegistroOli.h"
#include "sian/ui/MessaggiSian.h"
#include "sian/ui/PannelloInvio.h"

#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using TracciatiSian::Tracciato;

// These names serve as SQL column names in the SELECT and the UPDATE and as keys for the headings,
// so each must match a staged column exactly. The order is the grid's: entry 0 appears in model
// column 1, because `rowid` comes first in the SELECT.
const QStringList CampiPosture = {"cuaa_impresa",
                                  "id_stabilimento",
                                  "codice_silos",
                                  "capacita",
                                  "flag_affitto",
                                  "cf_locatore",
                                  "data_fine_contratto",
                                  "giacenza_iniziale",
                                  "data_giacenza_iniziale",
                                  "categoria_olio",
                                  "origine_macroarea",
                                  "origine_specifica",
                                  "prima_spremitura_freddo",
                                  "estratto_freddo",
                                  "biologico",
                                  "in_conversione",
                                  "tipologia_recipiente"};
// Same use as the tank list, except that no UPDATE is built from it: the subjects' grid is
// read-only.
const QStringList CampiAnagrafiche = {"cuaa_impresa",    "stato",           "cf",
                                      "codice_soggetto", "denominazione",   "indirizzo",
                                      "codice_nazione",  "istat_provincia", "istat_comune"};

const QString MessaggioIdDeposito =
    QStringLiteral("Attenzione! Per procedere è necessario impostare l'id deposito(SIAN) dal "
                   "menù Campagna->Anagrafica Frantoio");

} // namespace

// The base class works on the Parametri row, keyed by `rowid`; the staged rows in the grid are
// handled apart from it, through `m_sorgente`.
FrmSianInvioAnagrafico::FrmSianInvioAnagrafico(Genere genere, QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("Parametri"), QStringLiteral("rowid")), parent)
    , m_genere(genere)
{
    const bool posture = genere == Genere::Posture;
    // The name is also what the timer below passes to `Guardia::esegui` together with the
    // procedure's name, so the two kinds stay distinguishable there.
    setObjectName(posture ? QStringLiteral("FrmSianPosture")
                          : QStringLiteral("FrmSianAnagrafiche"));
    setWindowTitle(posture ? QStringLiteral("Invio dati SIAN: Posture")
                           : QStringLiteral("Invio dati SIAN: Anagrafiche"));
    setPoliticaChiusura(Politica::ControllaEScrivi);
    // The counter typed in the box is written on close: the settings read it again.
    connect(this, &FinestraScheda::salvata, this, [] { ContestoParametri::corrente().ricarica(); });

    db::Database &db = ArchivioAperto::corrente().database();
    // Comes before the data source is opened, since its SELECT names the staging table.
    InviiAnagrafici::PreparaTabelle(db);
    const QStringList campi = posture ? CampiPosture : CampiAnagrafiche;
    m_sorgente = new db::DataSource(this);
    m_sorgente->setDatabase(ConnessioneFinestra());
    // Unqualified: the connection's own TEMP table hides the archive's one of that name.
    m_sorgente->setRecordSource(
        QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
            .arg(campi.join(", "),
                 posture ? QStringLiteral("SianPosture") : QStringLiteral("SianAnagrafiche")));
    m_sorgente->refresh();
    if (posture) {
        // A staged tank may be corrected here before it is sent.
        auto *modello = new ModelloSorgenteModificabile(
            m_sorgente,
            [campi](const QVariant &chiave, int colonna, const QVariant &valore) {
                // A column name cannot be a bound parameter, so it is put into the text from the
                // fixed list, while value and key are bound. Model column 3 gives `campi.at(2)`,
                // that is `codice_silos`. The lambda holds its own copy of `campi` because it
                // outlives the constructor.
                ArchivioAperto::corrente().database().execute(
                    QStringLiteral("UPDATE temp.SianPosture SET %1 = ? WHERE rowid = ?")
                        .arg(campi.at(colonna - 1)),
                    {valore, chiave});
                return true;
            },
            this);
        // Starts from 1 to leave `rowid` out: it is the key of the UPDATE, and column 0 would ask
        // for `campi.at(-1)`.
        QSet<int> tutte;
        for (int i = 1; i <= campi.size(); ++i)
            tutte.insert(i);
        modello->setModificabili(tutte);
        m_modello = modello;
    } else {
        // Read-only: a subject is corrected in its registry and prepared again.
        m_modello = new db::DataSourceModel(m_sorgente, this);
    }
    // The empty first heading stands for the hidden `rowid` column; without it each heading would
    // sit one column too far left.
    QStringList intestazioni{QString()};
    for (const QString &campo : campi)
        intestazioni << TracciatiSian::intestazione(
            posture ? Tracciato::Posture : Tracciato::Anagrafiche, campo);
    m_modello->setHeaders(intestazioni);
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(m_modello);
    TDBGrid1->setColumnHidden(0, true);
    TDBGrid1->verticalHeader()->setDefaultSectionSize(22);

    Pannello = new PannelloInvio(this);
    // Tanks and subjects keep separate counters, each in its own Parametri column.
    lega(Pannello->TxtProgressivoInvio, posture ? QStringLiteral("SIANPOSTURE_PROGINVIO")
                                                : QStringLiteral("SIANANAGRAFICHE_PROGINVIO"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(TDBGrid1, 1);
    l->addWidget(Pannello);

    // The default choice of path: with a folder "C:/sian" and a name "a.txt" the dialog is offered
    // "C:/sian/a.txt", with no folder just "a.txt".
    sceltaFile = [this](const QString &cartella, const QString &nome) {
        return DialoghiFile::salva(this, QStringLiteral("Esporta"),
                                   cartella.isEmpty() ? nome : cartella + "/" + nome,
                                   QStringLiteral("File di testo (*.txt)"));
    };
    Guardia::collega(Pannello->CmdEsporta, &QPushButton::clicked, this,
                     &FrmSianInvioAnagrafico::CmdEsporta_Click);

    // Shown after `lega`, when the counter box is already tied to its column. An archive without a
    // Parametri row gets a new one.
    mostra(archivio().primaRiga(db).value_or(archivio().nuova()));
    // Wide enough for every column with its heading, some fifteen rows high; the screen bounds
    // it when it is placed.
    const QSize griglia = GrigliaSian::adattaColonne(
        TDBGrid1, posture ? Tracciato::Posture : Tracciato::Anagrafiche, campi, 1, 15);
    const QMargins margini = l->contentsMargins();
    // Grid and panel are stacked, so the wider of the two sets the width while their heights add
    // up, with the layout's spacing and margins on top.
    resize(std::max(griglia.width(), Pannello->sizeHint().width()) + margini.left() +
               margini.right(),
           griglia.height() + l->spacing() + Pannello->sizeHint().height() + margini.top() +
               margini.bottom());
    FUNZIONI::CentraForm(this);
    // Deferred because `Prepara` may show messages and close the window, which has to wait until
    // construction is over. Passing `this` as context drops the call if the window is destroyed
    // first.
    QTimer::singleShot(posture ? 500 : 200, this, [this] {
        Guardia::esegui(objectName(), QStringLiteral("Timer1_Timer"), [this] { Prepara(); });
    });
}

QWidget *FrmSianInvioAnagrafico::CreaPosture(QWidget *principale, const QString &)
{
    return new FrmSianInvioAnagrafico(Genere::Posture, principale);
}

QWidget *FrmSianInvioAnagrafico::CreaAnagrafiche(QWidget *principale, const QString &)
{
    return new FrmSianInvioAnagrafico(Genere::Anagrafiche, principale);
}

// Checks what the staging needs, stages, then reloads the grid. A missing prerequisite gives a
// message and closes the window before anything is staged.
void FrmSianInvioAnagrafico::Prepara()
{
    db::Database &db = ArchivioAperto::corrente().database();
    Messaggi &m = Messaggi::corrente();
    // Only the tanks need the deposit id; subjects go straight to the CUAA check.
    if (m_genere == Genere::Posture && RegistroOli::IdDeposito(db).isEmpty()) {
        m.mostra({MessaggioIdDeposito, QStringLiteral("Torchivar"), Messaggi::Icona::Critico});
        close();
        return;
    }
    m_cuaa = FileSian::CuaaImpresa(db);
    if (m_cuaa.isEmpty()) {
        m.mostra({FileSian::MessaggioCuaa});
        close();
        return;
    }
    const InviiAnagrafici::Preparazione p = m_genere == Genere::Posture
                                                ? InviiAnagrafici::PreparaPosture(db, m_cuaa)
                                                : InviiAnagrafici::PreparaAnagrafiche(db, m_cuaa);
    // The grid still holds what it read in the constructor; it is reloaded before the warnings
    // appear, so that the rows they speak of are already in it.
    m_sorgente->refresh();
    MessaggiSian::mostra(p.messaggi);
}

// Each check that fails returns with the window still open and before `Invia` is reached, so the
// user can correct and press again.
void FrmSianInvioAnagrafico::CmdEsporta_Click()
{
    db::Database &db = ArchivioAperto::corrente().database();
    Messaggi &m = Messaggi::corrente();
    const bool posture = m_genere == Genere::Posture;
    const Tracciato t = posture ? Tracciato::Posture : Tracciato::Anagrafiche;
    // Taken from the database and not from the grid's model; a corrected tank cell has already
    // been written there by the grid's UPDATE.
    const std::vector<TracciatiSian::Riga> righe =
        posture ? InviiAnagrafici::RighePosture(db) : InviiAnagrafici::RigheAnagrafiche(db);
    if (righe.empty()) {
        m.mostra({QStringLiteral("Non ci sono righe da esportare"), QStringLiteral("Torchivar"),
                  Messaggi::Icona::Esclamazione});
        return;
    }
    // Read again and not kept from `Prepara`, since the value goes into the file name and may have
    // changed while the window was open.
    m_cuaa = FileSian::CuaaImpresa(db);
    if (m_cuaa.isEmpty()) {
        m.mostra({FileSian::MessaggioCuaa});
        return;
    }
    // An empty result means date and counter are acceptable. It must come before the date text is
    // parsed for the file name below.
    const QString controllo = FileSian::ControllaInvio(Pannello->TxtDataInvio->text(),
                                                       Pannello->TxtProgressivoInvio->text());
    if (!controllo.isEmpty()) {
        m.avviso(controllo);
        return;
    }
    // One bad row refuses the whole file: the problems are listed together, followed by the
    // refusal message. The function passed in supplies the name by which a row is called in those
    // messages.
    const QStringList problemi = FileSian::Problemi(
        t, righe, posture ? &InviiAnagrafici::NomePostura : &InviiAnagrafici::NomeSoggetto);
    if (!problemi.isEmpty()) {
        MessaggiSian::mostra(problemi + QStringList{FileSian::MessaggioFileRifiutato});
        return;
    }
    // A modifiable copy, because `NomeFileInvio` may change the counter while settling the name;
    // the box is then updated to show the one really used.
    QString progressivo = Pannello->TxtProgressivoInvio->text();
    const QString percorso = FileSian::NomeFileInvio(
        m_cuaa, QDate::fromString(Pannello->TxtDataInvio->text(), QStringLiteral("dd/MM/yyyy")),
        progressivo, posture ? FileSian::Posture : FileSian::Anagrafiche, sceltaFile);
    Pannello->TxtProgressivoInvio->setText(progressivo);
    // No path means no file: nothing is written or marked, though the counter just put in the box
    // stays.
    if (percorso.isEmpty())
        return;
    QStringList linee;
    for (const auto &r : righe)
        linee << TracciatiSian::riga(t, r);
    // The file, then the marks and the counter together: the counter is stored here, not when
    // the window closes, so that the next file of the day never takes this one's name.
    const QString successivo = FileSian::ProgressivoSuccessivo(progressivo);
    // An empty string is success. On an error the window stays open and the box still shows the
    // counter that was tried.
    const QString errore = InviiAnagrafici::Invia(db, t, percorso, linee, successivo);
    if (!errore.isEmpty()) {
        m.errore(errore);
        return;
    }
    m.mostra({QStringLiteral("L'esportazione è avvenuta con successo"), QStringLiteral("Torchivar"),
              Messaggi::Icona::Informazione});
    // The stored row, counter included, shown again: nothing is left to write on close.
    mostra(archivio().primaRiga(db).value_or(archivio().nuova()));
    // The counter was stored by `Invia` and not by the window's own save, so the reload tied to
    // `salvata` cannot be relied on here.
    ContestoParametri::corrente().ricarica();
    close();
}
