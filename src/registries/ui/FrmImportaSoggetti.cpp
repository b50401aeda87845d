/*
 * A single dialog imports people and firms from three file formats; m_tracciato, fixed when it is
 * built, decides titles, proposed file and visible choices. CmdImporta_Click gathers the options,
 * locks the controls and calls ImportaSoggetti::Importa, which reports back through avanzamento
 * while it runs. That callback moves the bar and lets waiting events through, so the cancel
 * button, Esc and the close box still work. These only set m_annullaChiesto; the callback then
 * asks the user and tells the import whether to go on.
 */
#include "registries/ui/FrmImportaSoggetti.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "consegna/ui/DialoghiFile.h"
#include "foundation/ui/Pulsanti.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using ImportaSoggetti::Tracciato;

namespace {

// One value shared by all these windows. Being local to a function, it is made at the first call,
// so it can be registered early without depending on the start-up order of other globals. It
// starts empty, and CmdImporta_Click then uses an ordinary message.
FrmImportaSoggetti::MostraMessaggi &mostraMessaggi()
{
    static FrmImportaSoggetti::MostraMessaggi mostra;
    return mostra;
}

// Starts with the real file dialog. It is called without a test for emptiness, so whatever
// replaces it must be callable.
FrmImportaSoggetti::SceltaFile &sceltaFile()
{
    static FrmImportaSoggetti::SceltaFile scelta = [](QWidget *padre, const QString &proposto,
                                                      const QString &filtro) {
        return DialoghiFile::apri(padre, QString(), proposto, filtro);
    };
    return scelta;
}

// The proposed file name of each format.
QString fileProposto(Tracciato tracciato)
{
    switch (tracciato) {
    case Tracciato::Pressaverde:
        return QStringLiteral("pressaverde.csv");
    case Tracciato::Brivo:
        return QStringLiteral("PROD.txt");
    case Tracciato::Sian:
        // Leaves the switch for the return below, which gives every path a value.
        break;
    }
    return QStringLiteral("soggetti_sian.csv");
}

} // namespace

FrmImportaSoggetti::FrmImportaSoggetti(Tracciato tracciato, QWidget *parent)
    : QDialog(parent)
    , m_tracciato(tracciato)
{
    const bool brivo = tracciato == Tracciato::Brivo;
    switch (tracciato) {
    case Tracciato::Sian:
        setObjectName(QStringLiteral("FrmImportaSoggettiSian"));
        setWindowTitle(QStringLiteral("Importazione Soggetti SIAN"));
        break;
    case Tracciato::Pressaverde:
        setObjectName(QStringLiteral("FrmImportaPressaverde"));
        setWindowTitle(QStringLiteral("Importazione Pressaverde"));
        break;
    case Tracciato::Brivo:
        setObjectName(QStringLiteral("FrmImportaBrivo"));
        setWindowTitle(QStringLiteral("Importazione Brivo"));
        break;
    }

    FraDestinazione = new QGroupBox(QStringLiteral("Importa in"), this);
    OptProduttori = new QRadioButton(QStringLiteral("Produttori"), FraDestinazione);
    OptProduttori->setObjectName(QStringLiteral("OptProduttori"));
    OptFornitori = new QRadioButton(QStringLiteral("Fornitori"), FraDestinazione);
    OptFornitori->setObjectName(QStringLiteral("OptFornitori"));
    OptClienti = new QRadioButton(QStringLiteral("Clienti"), FraDestinazione);
    OptClienti->setObjectName(QStringLiteral("OptClienti"));
    // For Brivo the group is hidden, so this default is what CmdImporta_Click reads: the import
    // goes to the producers.
    OptProduttori->setChecked(true);
    auto *opzioni = new QHBoxLayout(FraDestinazione);
    opzioni->addWidget(OptProduttori);
    opzioni->addWidget(OptFornitori);
    opzioni->addWidget(OptClienti);

    LblPagamento = new QLabel(QStringLiteral("Pagamento"), this);
    CmbPagamento = new QComboBox(this);
    CmbPagamento->setObjectName(QStringLiteral("CmbPagamento"));
    CmbPagamento->addItems({QStringLiteral("DENARO"), QStringLiteral("NATURA")});
    // Index 0 is "DENARO", which is also what a Brivo import passes on, since its box is hidden.
    CmbPagamento->setCurrentIndex(0);

    auto *lblPercorso = new QLabel(brivo ? QStringLiteral("Percorso file prod.txt")
                                         : QStringLiteral("Percorso file csv"),
                                   this);
    TxtPercorsoImporta = new QLineEdit(this);
    TxtPercorsoImporta->setObjectName(QStringLiteral("TxtPercorsoImporta"));
    TxtPercorsoImporta->setMinimumWidth(420);
    // Folder and name are joined as they are, so PercorsoProgramma has to end with a separator.
    // For Pressaverde the box starts empty.
    if (tracciato != Tracciato::Pressaverde)
        TxtPercorsoImporta->setText(GLOBALI::stato().PercorsoProgramma + fileProposto(tracciato));
    lblPercorso->setBuddy(TxtPercorsoImporta);
    CmdSfogliaImporta = Controlli::pulsante(this, "CmdSfogliaImporta", QStringLiteral("Sfoglia"));
    CmdImporta = Controlli::pulsante(this, "CmdImporta", QStringLiteral("Importa"));
    CmdAnnulla = Controlli::pulsante(this, "CmdAnnulla", QStringLiteral("Annulla"),
                                     QStringLiteral("Interrompe l'importazione senza registrare "
                                                    "nulla"));
    // Enabled only while an import runs; blocca switches it.
    CmdAnnulla->setEnabled(false);
    Avanzamento = new QProgressBar(this);
    Avanzamento->setObjectName(QStringLiteral("Avanzamento"));
    // The bar counts thousandths of the file, so its range does not depend on the file's size.
    Avanzamento->setRange(0, 1000);
    Avanzamento->setValue(0);

    auto *griglia = new QGridLayout;
    griglia->addWidget(lblPercorso, 0, 0, 1, 2);
    griglia->addWidget(TxtPercorsoImporta, 1, 0);
    griglia->addWidget(CmdSfogliaImporta, 1, 1);
    auto *pagamento = new QHBoxLayout;
    pagamento->addWidget(LblPagamento);
    pagamento->addWidget(CmbPagamento);
    pagamento->addStretch();
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Avanzamento, 1);
    pulsanti->addWidget(CmdImporta);
    pulsanti->addWidget(CmdAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FraDestinazione);
    layout->addLayout(pagamento);
    layout->addLayout(griglia);
    layout->addLayout(pulsanti);
    // The Brivo file only ever goes to the producers, paying in money.
    FraDestinazione->setVisible(!brivo);
    LblPagamento->setVisible(!brivo);
    CmbPagamento->setVisible(!brivo);

    Guardia::collega(CmdSfogliaImporta, &QPushButton::clicked, this,
                     &FrmImportaSoggetti::CmdSfogliaImporta_Click);
    Guardia::collega(CmdImporta, &QPushButton::clicked, this,
                     &FrmImportaSoggetti::CmdImporta_Click);
    // Only leaves a request: the import is still running further up the stack, and avanzamento
    // deals with it after handling events.
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, [this] { m_annullaChiesto = true; });
}

// The window is returned without being shown. With a parent, Qt deletes it along with that parent
// if nobody has done so before.
QWidget *FrmImportaSoggetti::CreaSian(QWidget *principale, const QString &)
{
    return new FrmImportaSoggetti(Tracciato::Sian, principale);
}

QWidget *FrmImportaSoggetti::CreaPressaverde(QWidget *principale, const QString &)
{
    return new FrmImportaSoggetti(Tracciato::Pressaverde, principale);
}

QWidget *FrmImportaSoggetti::CreaBrivo(QWidget *principale, const QString &)
{
    return new FrmImportaSoggetti(Tracciato::Brivo, principale);
}

void FrmImportaSoggetti::registraMessaggi(MostraMessaggi mostra)
{
    // The function is looked up at the moment of use, so windows already open follow the change
    // too. The same holds for impostaSceltaFile.
    mostraMessaggi() = std::move(mostra);
}

void FrmImportaSoggetti::impostaSceltaFile(SceltaFile scelta)
{
    sceltaFile() = std::move(scelta);
}

void FrmImportaSoggetti::CmdSfogliaImporta_Click()
{
    const QString proposto = fileProposto(m_tracciato);
    const QString filtro = m_tracciato == Tracciato::Brivo ? QStringLiteral("File di testo (*.txt)")
                                                           : QStringLiteral("File CSV (*.csv)");
    const QString scelto = sceltaFile()(this, proposto, filtro);
    // A cancelled dialog leaves the proposed bare name in the box.
    TxtPercorsoImporta->setText(scelto.isEmpty() ? proposto : scelto);
}

void FrmImportaSoggetti::CmdImporta_Click()
{
    // avanzamento handles events while an import runs, so this handler could be entered again; a
    // second import must not start inside the first.
    if (m_inCorso)
        return;
    const QString percorso = TxtPercorsoImporta->text();
    QFile file(percorso);
    // isFile() also turns away folders and an empty path. A file that exists but cannot be opened
    // gets the same message as a missing one.
    if (!QFileInfo(percorso).isFile() || !file.open(QIODevice::ReadOnly)) {
        Messaggi::corrente().informazione(ImportaSoggetti::MessaggioFileMancante);
        return;
    }
    ImportaSoggetti::Opzioni opzioni;
    opzioni.tracciato = m_tracciato;
    // Whatever is not suppliers or customers falls to the producers.
    opzioni.registro = OptFornitori->isChecked() ? ImportaSoggetti::Registro::Fornitori
                       : OptClienti->isChecked() ? ImportaSoggetti::Registro::Clienti
                                                 : ImportaSoggetti::Registro::Produttori;
    opzioni.pagamento = CmbPagamento->currentText();
    // The return value steers the import: true goes on, false stops it.
    opzioni.avanzamento = [this](qint64 letti, qint64 totale) {
        return avanzamento(letti, totale);
    };

    ImportaSoggetti::Risultato esito;
    blocca(true);
    try {
        esito = ImportaSoggetti::Importa(ArchivioAperto::corrente().database(), file, opzioni);
    } catch (...) {
        // The controls must be freed before the exception goes on. With m_inCorso left true,
        // closeEvent would refuse to close the window from then on.
        blocca(false);
        throw;
    }
    blocca(false);

    switch (esito.stato) {
    case ImportaSoggetti::Risultato::Stato::Completata:
        // The messages gathered on the way come first and the closing summary after them. Without
        // a registered function they are joined, one to a line, in a single box.
        if (!esito.messaggi.isEmpty()) {
            if (mostraMessaggi())
                mostraMessaggi()(esito.messaggi);
            else
                Messaggi::corrente().informazione(esito.messaggi.join(QLatin1Char('\n')),
                                                  QStringLiteral("Messaggi"));
        }
        Messaggi::corrente().informazione(ImportaSoggetti::MessaggioCompletata(m_tracciato, esito));
        break;
    case ImportaSoggetti::Risultato::Stato::Annullata:
        Messaggi::corrente().informazione(ImportaSoggetti::MessaggioAnnullata);
        break;
    case ImportaSoggetti::Risultato::Stato::Fallita:
        Messaggi::corrente().errore(esito.errore);
        break;
    }
}

bool FrmImportaSoggetti::avanzamento(qint64 letti, qint64 totale)
{
    // With 3 read out of 8 the bar stands at 3000 / 8 = 375. A total of zero shows a full bar and
    // avoids the division, and qMin holds the value at 1000 if the count runs past the total.
    Avanzamento->setValue(totale > 0 ? int(qMin<qint64>(1000, letti * 1000 / totale)) : 1000);
    // Clicks and keys pressed since the last call are delivered here, so the request has to be
    // tested after this line.
    QCoreApplication::processEvents();
    if (!m_annullaChiesto)
        return true;
    // Lowered before asking, so that answering no lets the import continue without the question
    // coming back at the next call.
    m_annullaChiesto = false;
    // A yes to the question gives false, which stops the import.
    return !Messaggi::corrente().domanda(ImportaSoggetti::DomandaAnnulla, windowTitle(),
                                         Messaggi::Icona::Domanda, true);
}

void FrmImportaSoggetti::blocca(bool inCorso)
{
    m_inCorso = inCorso;
    // Cleared at both ends of a run, so a request that came too late for one import does not stop
    // the next.
    m_annullaChiesto = false;
    // The element type is written out because the controls are of different classes and the
    // compiler could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{
             FraDestinazione, CmbPagamento, TxtPercorsoImporta, CmdSfogliaImporta, CmdImporta})
        w->setEnabled(!inCorso);
    CmdAnnulla->setEnabled(inCorso);
    // Only the start resets the bar; afterwards it stays where the import left it.
    if (inCorso)
        Avanzamento->setValue(0);
}

void FrmImportaSoggetti::closeEvent(QCloseEvent *e)
{
    // While an import runs the window stays: "Annulla" stops it.
    if (m_inCorso) {
        // Closing counts as a request to cancel, which avanzamento puts to the user at its next
        // call. The window must outlive the import, whose callback holds a pointer to it.
        m_annullaChiesto = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void FrmImportaSoggetti::keyPressEvent(QKeyEvent *e)
{
    // QDialog answers Esc by rejecting itself, which would hide the window in the middle of the
    // import. The key is taken here and becomes a request to cancel.
    if (m_inCorso && e->key() == Qt::Key_Escape) {
        m_annullaChiesto = true;
        return;
    }
    QDialog::keyPressEvent(e);
}
