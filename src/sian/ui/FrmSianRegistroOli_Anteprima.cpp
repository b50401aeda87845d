/*
 * Shows the staged operations in an editable grid and writes the ticked ones to a file. Edits and
 * ticks go straight to the database through the model, so the export reads its rows from there and
 * not from the grid. The counter box is bound to the Parametri row before that row is loaded, and
 * closing the window writes it back. The export passes through a chain of checks, each of which
 * ends it with a message and leaves the window open; once a file is saved, the user's answer
 * decides whether the submission is recorded or the file removed, and the window closes.
 */
#include "sian/ui/FrmSianRegistroOli_Anteprima.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/schede/ArchivioSchede.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "consegna/ui/DialoghiFile.h"
#include "foundation/ui/ModelloSorgenteModificabile.h"
#include "foundation/ui/Pulsanti.h"
#include "sian/FileSian.h"
#include "sian/RegistroOli.h"
#include "sian/ui/MessaggiSian.h"
#include "sian/ui/PannelloInvio.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using TracciatiSian::Tracciato;

// The grid's columns after the hidden key, in the preview's order; their headings are the
// ones the file checks name.
const QStringList &colonneGriglia()
{
    // Built once and returned by reference. The order fixes the grid's column numbers: "invia" at
    // index 0 here becomes column 1, after the key, and the constructor relies on that when it
    // singles out column 1.
    static const QStringList c = {
        "invia",
        "cuaa_impresa",
        "id_stabilimento_deposito",
        "numero_operazione",
        "data_operazione",
        "ora_operazione",
        "numero_doc",
        "data_doc",
        "codice_operazione",
        "id_fornitore_cliente_terzista",
        "id_committente",
        "carico_olive_giornaliero",
        "scarico_olive",
        "id_recipiente",
        "id_recipiente_dest",
        "id_stabilimento_prov_dest",
        "categoria_olio",
        "categoria_olio_fo",
        "origine_macroarea",
        "origine_specifica",
        "origine_macroarea_fo",
        "origine_specifica_fo",
        "carico_sansa",
        "scarico_sansa",
        "carico_olio_sfuso",
        "scarico_olio_sfuso",
        "carico_olio_conf",
        "scarico_olio_conf",
        "perdite_cali",
        "lotto",
        "note",
        "flag_conto_terzi",
        "flag_PSF",
        "flag_PSF_fo",
        "flag_EF",
        "flag_EF_fo",
        "flag_bio",
        "flag_bio_fo",
        "flag_in_conversione",
        "flag_in_conversione_fo",
        "flag_non_etichettato",
        "flag_non_etichettato_fo",
        "data_raccolta_olive",
        "ora_raccolta_olive",
        "data_molitura_olive",
        "ora_molitura_olive",
        "annata",
        "serie_collarini_dal",
        "serie_collarini_al",
        "capacita_confezione",
        "data_certificato",
        "numero_certificato",
        "tipo_record",
    };
    return c;
}

// The caption doubles as the button's state: CmdSelDesel_Click compares it with this text to
// choose what to do.
const QString Deseleziona = QStringLiteral("Deseleziona Tutti");
const QString Seleziona = QStringLiteral("Seleziona Tutti");

} // namespace

FrmSianRegistroOli_Anteprima::FrmSianRegistroOli_Anteprima(QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("Parametri"), QStringLiteral("rowid")), parent)
{
    setObjectName(QStringLiteral("FrmSianRegistroOli_Anteprima"));
    setWindowTitle(QStringLiteral("Registro degli Oli - Anteprima"));
    // Closing goes through the base window's check and write, which is how the bound counter gets
    // saved.
    setPoliticaChiusura(Politica::ControllaEScrivi);
    // The counter typed in the box is written on close: the settings read it again.
    connect(this, &FinestraScheda::salvata, this, [] { ContestoParametri::corrente().ricarica(); });

    db::Database &db = ArchivioAperto::corrente().database();
    // Comes before the query and the count below, as both read the prepared table.
    RegistroOli::PreparaTabella(db);
    // Three lists grow in step so that one index serves them all: `campi` holds the plain names
    // used for writing, `letti` the expressions to select, `intestazioni` the headings. Index 0 is
    // the row key with an empty heading, 1 is "invia", 2 is "cuaa_impresa". A column added to one
    // list alone would send edits to the wrong field.
    QStringList campi{QStringLiteral("rowid")};
    QStringList letti = campi;
    QStringList intestazioni{QString()};
    for (const QString &colonna : colonneGriglia()) {
        campi << colonna;
        // The tick shows the send mark, which is kept apart from the staged row.
        letti << (colonna == QLatin1String("invia")
                      ? RegistroOli::Invia() + QStringLiteral(" AS invia")
                      : colonna);
        intestazioni << TracciatiSian::intestazione(Tracciato::Operazioni, colonna);
    }
    DataRegistroOliTel = new db::DataSource(this);
    DataRegistroOliTel->setDatabase(ConnessioneFinestra());
    // Unqualified: the connection's own TEMP table hides the archive's one of that name.
    DataRegistroOliTel->setRecordSource(
        QStringLiteral("SELECT %1 FROM RegistroOliTel ORDER BY id").arg(letti.join(", ")));
    DataRegistroOliTel->refresh();
    // The callback gets the row key, the grid column and the new value, and writes that single
    // cell at once. `campi` is captured by value because the model keeps the callback after the
    // constructor has returned. It supplies the plain name, so an edit in column 1 is written as
    // "invia" and not as the expression it was selected with.
    m_modello = new ModelloSorgenteModificabile(
        DataRegistroOliTel,
        [campi](const QVariant &chiave, int colonna, const QVariant &valore) {
            RegistroOli::AggiornaCella(ArchivioAperto::corrente().database(), chiave.toLongLong(),
                                       campi.at(colonna), valore);
            return true;
        },
        this);
    // Every column from 1 on can be edited; the key at 0 stays out, since the writes find their
    // row by it. The {1} marks out the "invia" column.
    QSet<int> modificabili;
    for (int i = 1; i < campi.size(); ++i)
        modificabili.insert(i);
    m_modello->setModificabili(modificabili, {1});
    m_modello->setHeaders(intestazioni);

    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(m_modello);
    // Hidden but kept in the model, which needs the key for each write.
    TDBGrid1->setColumnHidden(0, true);
    TDBGrid1->verticalHeader()->setDefaultSectionSize(22);

    CmdSelDesel = Controlli::pulsante(this, "CmdSelDesel", Deseleziona);
    Pannello = new PannelloInvio(this);
    // Bound before mostra() below, so that loading the row fills the box.
    lega(Pannello->TxtProgressivoInvio, QStringLiteral("SIANREGISTRO_PROGINVIO"));

    auto *basso = new QHBoxLayout;
    basso->addWidget(CmdSelDesel);
    basso->addWidget(Pannello, 1);
    LblRiepilogo = new QLabel(this);
    LblRiepilogo->setObjectName(QStringLiteral("LblRiepilogo"));
    // Starts with no excluded rows; the window that ran the generation passes the real number
    // before exec().
    impostaEscluse(0);
    auto *l = new QVBoxLayout(this);
    l->addWidget(LblRiepilogo);
    l->addWidget(TDBGrid1, 1);
    l->addLayout(basso);

    // Joins folder and name for the dialog's proposal: "reg" and "a.txt" give "reg/a.txt", while
    // with no folder the name stands alone, without a leading slash.
    sceltaFile = [this](const QString &cartella, const QString &nome) {
        return DialoghiFile::salva(this, QStringLiteral("Esporta"),
                                   cartella.isEmpty() ? nome : cartella + "/" + nome,
                                   QStringLiteral("File di testo (*.txt)"));
    };
    Guardia::collega(CmdSelDesel, &QPushButton::clicked, this,
                     &FrmSianRegistroOli_Anteprima::CmdSelDesel_Click);
    Guardia::collega(Pannello->CmdEsporta, &QPushButton::clicked, this,
                     &FrmSianRegistroOli_Anteprima::CmdEsporta_Click);

    // Loads the first Parametri row, or a new one if the table is empty. The counter is adjusted
    // only afterwards, as loading the row would overwrite it; when no current archive is returned,
    // the loaded value stands.
    mostra(archivio().primaRiga(db).value_or(archivio().nuova()));
    // A closed season's copy sends on the series of the mill's current archive.
    if (const db::DatabasePtr corrente = ArchivioAperto::corrente().apriCorrenteDelFrantoio())
        Pannello->TxtProgressivoInvio->setText(RegistroOli::ProgressivoDellaSerie(
            Pannello->TxtProgressivoInvio->text(), corrente.get()));
    // Every column with its heading as wide as it needs and some fifteen rows: the screen bounds
    // the window when it is placed, and the grid scrolls to the columns it cannot show.
    const QSize griglia =
        GrigliaSian::adattaColonne(TDBGrid1, Tracciato::Operazioni, colonneGriglia(), 1, 15);
    const QMargins margini = l->contentsMargins();
    // The vertical layout stacks three items, summary, grid and bottom row, hence two spacings
    // between them plus the margins.
    resize(griglia.width() + margini.left() + margini.right(),
           LblRiepilogo->sizeHint().height() + griglia.height() + 2 * l->spacing() +
               basso->sizeHint().height() + margini.top() + margini.bottom());
    FUNZIONI::CentraForm(this);
}

// The staged rows are counted in the database at each call; only the excluded number comes from
// the caller, because those rows are not in the table.
void FrmSianRegistroOli_Anteprima::impostaEscluse(qint32 escluse)
{
    LblRiepilogo->setText(RegistroOli::RiepilogoRighe(
        RegistroOli::Conta(ArchivioAperto::corrente().database()).righe, escluse));
}

void FrmSianRegistroOli_Anteprima::CmdSelDesel_Click()
{
    // Read before the caption changes. With "Deseleziona Tutti" showing, `invia` is false: the
    // marks are cleared and the caption becomes "Seleziona Tutti"; the next click does the
    // reverse.
    const bool invia = CmdSelDesel->text() != Deseleziona;
    CmdSelDesel->setText(invia ? Deseleziona : Seleziona);
    RegistroOli::SelezionaTutte(ArchivioAperto::corrente().database(), invia);
    // The same rows in the same order: the grid reads again the marks of what it shows, with no
    // new query of the whole list.
    DataRegistroOliTel->rowsChanged();
}

void FrmSianRegistroOli_Anteprima::CmdEsporta_Click()
{
    db::Database &db = ArchivioAperto::corrente().database();
    Messaggi &m = Messaggi::corrente();
    // One count answers two questions, no rows at all and rows with none ticked, each with its own
    // message.
    const RegistroOli::Conteggio conta = RegistroOli::Conta(db);
    if (conta.righe == 0) {
        m.mostra({QStringLiteral("Non ci sono righe da esportare"), QStringLiteral("Torchivar"),
                  Messaggi::Icona::Esclamazione});
        return;
    }
    if (conta.daInviare == 0) {
        m.mostra({QStringLiteral("Attenzione! Non è stato selezionato nessun movimento")});
        return;
    }
    const QString cuaa = FileSian::CuaaImpresa(db);
    if (cuaa.isEmpty()) {
        m.mostra({FileSian::MessaggioCuaa});
        return;
    }
    // Returns the text of the problem with the date or counter, empty when there is none.
    const QString controllo = FileSian::ControllaInvio(Pannello->TxtDataInvio->text(),
                                                       Pannello->TxtProgressivoInvio->text());
    if (!controllo.isEmpty()) {
        m.avviso(controllo);
        return;
    }
    // The rows are checked and laid out in one read; the lines wait for the chosen name.
    RegistroOli::Invio invio(db);
    // A single problem refuses the whole file: the list is shown with the refusal as its last
    // line, and no name is asked for.
    if (!invio.problemi().isEmpty()) {
        MessaggiSian::mostra(invio.problemi() + QStringList{FileSian::MessaggioFileRifiutato});
        return;
    }
    // A local copy goes through NomeFileInvio and back into the box before the cancel test, so a
    // counter changed there is seen even if no file is chosen.
    QString progressivo = Pannello->TxtProgressivoInvio->text();
    const QString percorso = FileSian::NomeFileInvio(
        cuaa, QDate::fromString(Pannello->TxtDataInvio->text(), QStringLiteral("dd/MM/yyyy")),
        progressivo, FileSian::Operazioni, sceltaFile);
    Pannello->TxtProgressivoInvio->setText(progressivo);
    // An empty path means no file was chosen: nothing is written and the window stays open.
    if (percorso.isEmpty())
        return;
    // An error text ends the export before the question, so a failed save cannot be recorded as a
    // submission.
    const QString errore = invio.salva(percorso);
    if (!errore.isEmpty()) {
        m.errore(errore);
        return;
    }
    if (m.domanda(QStringLiteral("L'esportazione del file operazioni di registro è avvenuta con "
                                 "successo. Vuoi salvare la data e il progressivo dell'ultimo "
                                 "invio?"))) {
        // The box must hold the next counter before the window closes, since closing writes the
        // bound box: with the old number left in it, the next submission would start from the one
        // just used. The same text goes to RegistraInvio, together with the run's end date.
        Pannello->TxtProgressivoInvio->setText(FileSian::ProgressivoSuccessivo(progressivo));
        const db::DatabasePtr corrente = ArchivioAperto::corrente().apriCorrenteDelFrantoio();
        RegistroOli::RegistraInvio(db, Pannello->TxtProgressivoInvio->text(), AllaData,
                                   corrente.get());
        ContestoParametri::corrente().ricarica();
    } else {
        // Not recorded as sent: a file left in the folder could be uploaded all the same.
        QFile::remove(percorso);
        m.informazione(FileSian::MessaggioFileNonInviato.arg(QDir::toNativeSeparators(percorso)));
    }
    // Closes after either answer. The counter is moved on only after a yes.
    close();
}
