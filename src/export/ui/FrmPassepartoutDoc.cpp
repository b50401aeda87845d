/*
 * Turns the window's dates, paths and ticks into one GiornaleContabile request, and the outcome
 * into messages. CaselleSezioni ties each check box to a document kind by position, and the same
 * index carries through to the request. The accounting parameters are read on opening, after the
 * parameters window closes and once more before a run. During the run, blocca disables everything
 * but the progress controls, inside the inizioCorsa and fineCorsa pair. An outcome that asks for
 * missing codes can start the whole command again.
 */
#include "export/ui/FrmPassepartoutDoc.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/ComandiFinestre.h"
#include "consegna/ui/DialoghiFile.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace G = GiornaleContabile;

// One check box of the window: its object name (read as Latin-1), its label (read as UTF-8, so
// accents may be used) and whether it starts ticked.
struct CasellaSezione
{
    const char *nome;
    const char *testo;
    bool spuntata;
};

// The document kinds, in the order the export runs them.
const CasellaSezione CaselleSezioni[G::NumeroSezioni] = {
    {"Check_FattureMolitura", "Fatture di Molitura", true},
    {"Check_DocCessioneSansa", "Autofatture/Fatture Cessione Sansa", true},
    {"Check_DocAcquistoOlioProduttori", "Autofatture/Fatture Acquisto Olio da produttori", false},
    {"Check_DocAcquistoOlioTerzi", "Autofatture/Fatture Acquisto Olio da terzi", false},
    {"Check_DocAcquistoOlive", "Autofatture/Fatture Acquisto Olive", false},
    {"Check_FattureVenditaOlio", "Fatture di Vendita Olio", false},
    {"Check_FattureVenditaSansa", "Fatture di Vendita Sansa", false},
};

// Default file names: the first for the document headers ("testata"), the second for their rows
// ("righe"). The browse buttons propose them again.
const QString NomePNT = QStringLiteral("pnt1_velgari.csv");
const QString NomePNR = QStringLiteral("pnr1_velgari.csv");

} // namespace

FrmPassepartoutDoc::FrmPassepartoutDoc(QWidget *parent)
    : FinestraPassepartout(parent)
{
    using Controlli::pulsante;
    setObjectName(QStringLiteral("FrmPassepartoutDoc"));
    setWindowTitle(QStringLiteral(" Passepartout Documenti"));
    TxtDataFrom = Controlli::casella(this, "TxtDataFrom");
    TxtDataTo = Controlli::casella(this, "TxtDataTo");
    TxtDataRegistrazione = Controlli::casella(this, "TxtDataRegistrazione");
    for (QLineEdit *c : {TxtDataFrom, TxtDataTo, TxtDataRegistrazione}) {
        // With this mask a blank box still returns its slashes, "//", as text. A test with isEmpty
        // would therefore not notice a missing date, and the export goes through DataValida
        // instead.
        c->setInputMask(QStringLiteral("99/99/9999"));
        Misure::adattaCasella(c, QStringLiteral("00/00/00000"));
    }
    TxtPercorsoPNT = Controlli::casella(this, "TxtPercorsoPNT");
    TxtPercorsoPNR = Controlli::casella(this, "TxtPercorsoPNR");
    for (QLineEdit *c : {TxtPercorsoPNT, TxtPercorsoPNR})
        Misure::adattaCasella(c, QStringLiteral("C:\\Programmi\\Torchivar\\pnt1_velgari.csv"));
    // CmdSfoglia browses for the headers file and SSCommand1 for the rows file; the two carry the
    // same label and differ only by the box beside them.
    CmdSfoglia = pulsante(this, "CmdSfoglia", QStringLiteral("&Sfoglia"));
    SSCommand1 = pulsante(this, "SSCommand1", QStringLiteral("&Sfoglia"));
    auto *sezioni = new QGroupBox(this);
    auto *colonna = new QVBoxLayout(sezioni);
    // The index is the only link between a box and its document kind: row i fills Check[i], which
    // later fills r.sezioni[i]. "Fatture di Vendita Olio" is row 5, so its tick travels as
    // sezioni[5]. Rows must therefore keep the order of the kinds in GiornaleContabile. If
    // NumeroSezioni grew without a new row here, the last box would appear unticked and without a
    // label.
    for (int i = 0; i < G::NumeroSezioni; ++i) {
        Check[size_t(i)] = new QCheckBox(QString::fromUtf8(CaselleSezioni[i].testo), sezioni);
        Check[size_t(i)]->setObjectName(QString::fromLatin1(CaselleSezioni[i].nome));
        Check[size_t(i)]->setChecked(CaselleSezioni[i].spuntata);
        colonna->addWidget(Check[size_t(i)]);
    }
    // Left unticked, so documents are marked as exported only when the user asks for it.
    checkContrassegna =
        new QCheckBox(QStringLiteral("Contrassegna documenti come esportati        "), this);
    checkContrassegna->setObjectName(QStringLiteral("checkContrassegna"));
    CmdEsporta = pulsante(this, "CmdEsporta", QStringLiteral("Esporta"));
    CmdParametriContabilita =
        pulsante(this, "CmdParametriContabilita", QStringLiteral("Parametri Contabilità"));
    // The base class's buttons and progress frame are placed in the layouts below, so they are
    // prepared first.
    creaGuida();
    creaChiudi();
    creaProgresso();

    auto *date = new QFormLayout;
    date->addRow(QStringLiteral("Esporta documenti dalla data "), TxtDataFrom);
    date->addRow(QStringLiteral("alla data"), TxtDataTo);
    date->addRow(QStringLiteral("Data di Registrazione "), TxtDataRegistrazione);
    auto *percorsi = new QGridLayout;
    percorsi->addWidget(new QLabel(QStringLiteral("Percorso  testata :"), this), 0, 0);
    percorsi->addWidget(TxtPercorsoPNT, 0, 1);
    percorsi->addWidget(CmdSfoglia, 0, 2);
    percorsi->addWidget(new QLabel(QStringLiteral("Percorso  righe:"), this), 1, 0);
    percorsi->addWidget(TxtPercorsoPNR, 1, 1);
    percorsi->addWidget(SSCommand1, 1, 2);
    percorsi->setColumnStretch(1, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdGuida);
    pulsanti->addWidget(CmdParametriContabilita);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdEsporta);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(date);
    layout->addLayout(percorsi);
    layout->addWidget(sezioni);
    layout->addWidget(checkContrassegna);
    layout->addWidget(FrameProgresso);
    layout->addLayout(pulsanti);

    Guardia::collega(CmdEsporta, &QPushButton::clicked, this, [this] { CmdEsporta_Click(); });
    Guardia::collega(CmdSfoglia, &QPushButton::clicked, this,
                     [this] { CmdSfoglia_Click(TxtPercorsoPNT, NomePNT); });
    Guardia::collega(SSCommand1, &QPushButton::clicked, this,
                     [this] { CmdSfoglia_Click(TxtPercorsoPNR, NomePNR); });
    Guardia::collega(CmdParametriContabilita, &QPushButton::clicked, this,
                     &FrmPassepartoutDoc::CmdParametriContabilita_Click);

    const QString cartella = Ambiente::cartellaProgramma();
    TxtPercorsoPNT->setText(QDir(cartella).filePath(NomePNT));
    TxtPercorsoPNR->setText(QDir(cartella).filePath(NomePNR));
    // All three dates start from the program's working date, not from the system clock, so
    // untouched boxes describe a span of that single day.
    const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
    for (QLineEdit *c : {TxtDataRegistrazione, TxtDataFrom, TxtDataTo})
        c->setText(oggi);
    m_parametri = G::leggiParametri(ArchivioAperto::corrente().database());
}

// The new window gets principale as its parent; the argument is ignored.
QWidget *FrmPassepartoutDoc::Crea(QWidget *principale, const QString &)
{
    return new FrmPassepartoutDoc(principale);
}

// Serves both paths, with a save dialog because both files are written by the export. Only the
// folder of the current path survives: "D:/conti/marzo.csv" proposes "D:/conti/" plus nome when
// that folder exists, and nome alone otherwise.
void FrmPassepartoutDoc::CmdSfoglia_Click(QLineEdit *percorso, const QString &nome)
{
    const QFileInfo attuale(percorso->text());
    const QString iniziale = attuale.dir().exists() ? attuale.dir().filePath(nome) : nome;
    const QString scelto =
        DialoghiFile::salva(this, QString(), iniziale, QStringLiteral("CSV File (*.csv)"));
    // A cancelled dialog leaves the path as it was.
    if (!scelto.isEmpty())
        percorso->setText(QDir::toNativeSeparators(scelto));
}

void FrmPassepartoutDoc::CmdParametriContabilita_Click()
{
    ComandiFinestre::apri(QStringLiteral("FrmParametriExport"), this);
    // The window was modal: read what it stored.
    m_parametri = G::leggiParametri(ArchivioAperto::corrente().database());
}

// Returns true also when there was nothing to export or some documents were left out. False stands
// for a refused check, a database error, codes not supplied, or another outcome that is not
// Esportato.
bool FrmPassepartoutDoc::CmdEsporta_Click()
{
    // F10 starts the export too, so a run in progress is checked here besides disabling the
    // button.
    if (inCorso())
        return false;
    Messaggi &m = Messaggi::corrente();
    // Shows the refusal, moves the focus to the box at fault and returns false, so that each check
    // can end the method in one statement. The box is null when the fault is not in this window.
    const auto rifiuta = [&m](const QString &testo, QLineEdit *casella) {
        m.avviso(testo);
        if (casella)
            casella->setFocus();
        return false;
    };
    // The order of the two tests matters: DataInCampagna is asked only about a text that
    // DataValida has accepted. The two dates of the span are tested the same way.
    if (!FUNZIONI::DataValida(TxtDataRegistrazione->text()) ||
        !FUNZIONI::DataInCampagna(TxtDataRegistrazione->text()))
        return rifiuta(QStringLiteral("Data di Registrazione non valida!"), TxtDataRegistrazione);
    // When both paths are empty the focus goes to the headers box; otherwise it goes to the empty
    // one.
    if (TxtPercorsoPNT->text().trimmed().isEmpty() || TxtPercorsoPNR->text().trimmed().isEmpty())
        return rifiuta(QStringLiteral("Digitare la posizione su disco in cui salvare il file "
                                      "esportato. Fare clic sul tasto sfoglia."),
                       TxtPercorsoPNT->text().trimmed().isEmpty() ? TxtPercorsoPNT
                                                                  : TxtPercorsoPNR);
    if (!FUNZIONI::DataValida(TxtDataFrom->text()) ||
        !FUNZIONI::DataInCampagna(TxtDataFrom->text()))
        return rifiuta(QStringLiteral("Data iniziale non valida!"), TxtDataFrom);
    if (!FUNZIONI::DataValida(TxtDataTo->text()) || !FUNZIONI::DataInCampagna(TxtDataTo->text()))
        return rifiuta(QStringLiteral("Data finale non valida!"), TxtDataTo);
    // The two dates are compared only after each has passed its own checks.
    if (!FUNZIONI::DataMaggioreUguale(TxtDataFrom->text(), TxtDataTo->text()))
        return rifiuta(QStringLiteral("Data finale maggiore di quella iniziale"), TxtDataTo);

    db::Database &db = ArchivioAperto::corrente().database();
    // Read again so that the run works on what the archive holds now. A parameter that cannot be
    // written to the files stops the export before the window is locked, and no box gets the focus
    // because its value is edited in another window.
    m_parametri = G::leggiParametri(db);
    if (const auto campo = G::parametroNonScrivibile(m_parametri))
        return rifiuta(G::messaggioParametro(*campo), nullptr);

    // The request takes copies of all the choices, so the run does not read the controls. The
    // paths are trimmed as in the check above, which tested them in that form.
    G::Richiesta r;
    r.dal = Formato::leggiData(TxtDataFrom->text());
    r.al = Formato::leggiData(TxtDataTo->text());
    r.registrazione = Formato::leggiData(TxtDataRegistrazione->text());
    for (int i = 0; i < G::NumeroSezioni; ++i)
        r.sezioni[size_t(i)] = Check[size_t(i)]->isChecked();
    r.contrassegna = checkContrassegna->isChecked();
    r.percorsoTestate = TxtPercorsoPNT->text().trimmed();
    r.percorsoRighe = TxtPercorsoPNR->text().trimmed();

    inizioCorsa();
    // Locking comes after inizioCorsa and unlocking before fineCorsa; the two pairs must stay
    // matched on the database error path as well.
    blocca(true);
    G::Esito e;
    // A database error leaves e as it was built, with no outcome to read. The flag keeps that
    // apart from a real result, and lets the unlocking below run before the method returns.
    bool riuscito = true;
    try {
        // The document kind passed to the progress callback is dropped: the bar shows just the
        // position and total it is given.
        e = G::esporta(
            db, r, m_parametri, [this] { return annullato(); },
            [this](G::Sezione, int posizione, int totale) { avanzamento(posizione, totale); });
    } catch (const db::DbError &errore) {
        riuscito = false;
        m.errore(Messaggi::conMotivo(
            QStringLiteral("L'esportazione non è stata eseguita e nessun documento è stato "
                           "contrassegnato"),
            ErroriDatabase::Registra(errore, objectName(), QStringLiteral("CmdEsporta_Click"))));
    }
    blocca(false);
    fineCorsa();
    if (!riuscito)
        return false;
    // An earlier run found interrupted is told first, whatever this run did.
    if (!e.avviso.isEmpty())
        m.avviso(e.avviso);
    // Having nothing to export is told as information, not as a warning, and goes on to the list
    // below: if documents were discarded, their reasons explain the empty result.
    if (e.stato == G::Esito::NienteDaEsportare) {
        m.informazione(e.errore);
    } else if (e.stato == G::Esito::SoggettiSenzaConto) {
        // Once given, every subject has a code: the run repeated is not offered them again.
        return offriCodiciContabili(e.errore) && CmdEsporta_Click();
    } else if (e.stato != G::Esito::Esportato) {
        m.avviso(e.errore);
        return false;
    } else {
        // The note about earlier documents is added on a second line, and only when there is one,
        // so the message never ends in an empty line.
        const QString precedenti = G::messaggioPrecedenti(e);
        m.informazione(G::messaggioEsportati(e.documenti) +
                       (precedenti.isEmpty() ? QString() : QStringLiteral("\n") + precedenti));
    }
    // Reached both after an export and when there was nothing to export. Discarded documents are
    // listed one reason per line and do not turn the result into a failure.
    if (!e.scartati.empty()) {
        QStringList righe;
        for (const G::Scartato &s : e.scartati)
            righe << s.motivo;
        m.avviso(QStringLiteral("Documenti non esportati:\n") + righe.join(QLatin1Char('\n')));
    }
    return true;
}

// Only direct children are switched, since Qt disables what they contain along with them: the
// group box takes its seven check boxes with it. The progress frame, bar and "Annulla" are left
// alone so that the run can still be stopped. Unlocking enables every direct child without
// remembering its earlier state, so a control that was disabled for another reason would come back
// enabled.
void FrmPassepartoutDoc::blocca(bool blocca)
{
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == FrameProgresso || w == Bar1 || w == CmdAnnulla || w->parentWidget() != this)
            continue;
        w->setEnabled(!blocca);
    }
}
