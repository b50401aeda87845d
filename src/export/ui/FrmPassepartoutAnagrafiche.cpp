/*
 * Builds the two-tab address book window and runs its two commands. Both commands trim their path,
 * read the accounting parameters afresh from the open archive, leave the file format and the
 * registers to RubricaContabile, and turn what it hands back into messages. The import runs
 * between inizioCorsa and fineCorsa with the tabs disabled, and can be stopped. The export runs
 * straight through, and calls itself again once the user has supplied missing codes.
 */
#include "export/ui/FrmPassepartoutAnagrafiche.h"

#include "export/RubricaContabile.h"
#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/ComandiFinestre.h"
#include "consegna/ui/DialoghiFile.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Both paths start from this name, and the browse dialogs propose it again in place of whatever
// file name the box holds.
const QString NomeRubrica = QStringLiteral("rubr_velgari.csv");

// The object name is set equal to the member's name, as for the other controls here, so a control
// can be looked up by it at run time.
QCheckBox *casellaRubrica(QWidget *padre, const char *nome, const QString &testo, bool spuntata)
{
    auto *c = new QCheckBox(testo, padre);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(spuntata);
    return c;
}

} // namespace

FrmPassepartoutAnagrafiche::FrmPassepartoutAnagrafiche(QWidget *parent)
    : FinestraPassepartout(parent)
{
    using Controlli::pulsante;
    setObjectName(QStringLiteral("FrmPassepartoutAnagrafiche"));
    setWindowTitle(QStringLiteral("Passepartout Anagrafiche"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto *importa = new QWidget(SSTab1);
    TxtPercorsoImporta = new QLineEdit(importa);
    TxtPercorsoImporta->setObjectName(QStringLiteral("TxtPercorsoImporta"));
    CmdSfogliaImporta = pulsante(importa, "CmdSfogliaImporta", QStringLiteral("Sfoglia"));
    CmdImporta = pulsante(importa, "CmdImporta", QStringLiteral("Importa"));
    auto *gi = new QGridLayout(importa);
    gi->addWidget(new QLabel(QStringLiteral("File Sorgente"), importa), 0, 0);
    gi->addWidget(TxtPercorsoImporta, 0, 1);
    gi->addWidget(CmdSfogliaImporta, 0, 2);
    gi->addWidget(CmdImporta, 1, 2);
    gi->setRowStretch(2, 1);
    gi->setColumnStretch(1, 1);

    auto *esporta = new QWidget(SSTab1);
    auto *riquadro = new QFrame(esporta);
    riquadro->setObjectName(QStringLiteral("Shape2"));
    riquadro->setFrameShape(QFrame::Box);
    ChkProduttori = casellaRubrica(riquadro, "ChkProduttori", QStringLiteral("Produttori"), true);
    ChkClienti = casellaRubrica(riquadro, "ChkClienti", QStringLiteral("Clienti"), true);
    ChkFornitori = casellaRubrica(riquadro, "ChkFornitori", QStringLiteral("Fornitori"), false);
    ChkSansifici = casellaRubrica(riquadro, "ChkSansifici", QStringLiteral("Sansifici"), false);
    auto *caselle = new QVBoxLayout(riquadro);
    for (QCheckBox *c : {ChkProduttori, ChkClienti, ChkFornitori, ChkSansifici})
        caselle->addWidget(c);
    TxtPercorsoEsporta = new QLineEdit(esporta);
    TxtPercorsoEsporta->setObjectName(QStringLiteral("TxtPercorsoEsporta"));
    CmdSfogliaEsporta = pulsante(esporta, "CmdSfogliaEsporta", QStringLiteral("Sfoglia"));
    CmdEsporta = pulsante(esporta, "CmdEsporta", QStringLiteral("Esporta"));
    auto *ge = new QGridLayout(esporta);
    ge->addWidget(riquadro, 0, 0, 1, 3);
    ge->addWidget(new QLabel(QStringLiteral("File Destinazione"), esporta), 1, 0);
    ge->addWidget(TxtPercorsoEsporta, 1, 1);
    ge->addWidget(CmdSfogliaEsporta, 1, 2);
    ge->addWidget(CmdEsporta, 2, 2);
    ge->setColumnStretch(1, 1);
    SSTab1->addTab(importa, QStringLiteral("Importa"));
    SSTab1->addTab(esporta, QStringLiteral("Esporta"));
    for (QLineEdit *c : {TxtPercorsoImporta, TxtPercorsoEsporta})
        Misure::adattaCasella(c, QStringLiteral("C:\\Programmi\\Torchivar\\rubr_velgari.csv"));

    // The layout below takes CmdGuida, CmdChiudi and FrameProgresso from the base class, so the
    // calls that prepare them have to come before it.
    creaChiudi();
    creaGuida();
    CmdParametriContabilita =
        pulsante(this, "CmdParametriContabilita", QStringLiteral("Parametri Contabilità"));
    creaProgresso();
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdGuida);
    pulsanti->addWidget(CmdParametriContabilita);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addWidget(FrameProgresso);
    layout->addLayout(pulsanti);

    // Only the folder of the current path is kept: with "D:/conti/vecchio.csv" in the box and
    // D:/conti present, the dialog opens on "D:/conti/rubr_velgari.csv". When the folder does not
    // exist the bare name is passed, and the starting folder is left to the dialog.
    const auto sfoglia = [this](QLineEdit *casella, bool apri) {
        const QFileInfo attuale(casella->text());
        const QString iniziale =
            attuale.dir().exists() ? attuale.dir().filePath(NomeRubrica) : NomeRubrica;
        const QString filtro = QStringLiteral("CSV File (*.csv)");
        const QString scelto = apri ? DialoghiFile::apri(this, QString(), iniziale, filtro)
                                    : DialoghiFile::salva(this, QString(), iniziale, filtro);
        // A cancelled dialog leaves the path as it was.
        if (!scelto.isEmpty())
            casella->setText(QDir::toNativeSeparators(scelto));
    };
    // The slots hold their own copy of sfoglia, because the clicks arrive after the constructor
    // has returned and its locals are gone.
    Guardia::collega(CmdSfogliaImporta, &QPushButton::clicked, this,
                     [this, sfoglia] { sfoglia(TxtPercorsoImporta, true); });
    Guardia::collega(CmdSfogliaEsporta, &QPushButton::clicked, this,
                     [this, sfoglia] { sfoglia(TxtPercorsoEsporta, false); });
    Guardia::collega(CmdImporta, &QPushButton::clicked, this, [this] { CmdImporta_Click(); });
    Guardia::collega(CmdEsporta, &QPushButton::clicked, this, [this] { CmdEsporta_Click(); });
    Guardia::collega(CmdParametriContabilita, &QPushButton::clicked, this,
                     [this] { ComandiFinestre::apri(QStringLiteral("FrmParametriExport"), this); });

    // Both boxes get the same path, so a file exported with the defaults is the one the import tab
    // will read.
    const QString percorso = QDir(Ambiente::cartellaProgramma()).filePath(NomeRubrica);
    TxtPercorsoImporta->setText(percorso);
    TxtPercorsoEsporta->setText(percorso);
    // Index 0 is "Importa", the first tab added above.
    SSTab1->setCurrentIndex(0);
}

// The new window gets principale as its parent; the argument has no use here and stays unnamed.
QWidget *FrmPassepartoutAnagrafiche::Crea(QWidget *principale, const QString &)
{
    return new FrmPassepartoutAnagrafiche(principale);
}

// Returns true only once the export has succeeded. A path made of blanks counts as empty, and is
// refused before the archive is touched.
bool FrmPassepartoutAnagrafiche::CmdEsporta_Click()
{
    Messaggi &m = Messaggi::corrente();
    if (TxtPercorsoEsporta->text().trimmed().isEmpty()) {
        m.avviso(QStringLiteral("Specificare il file di destinazione"));
        return false;
    }
    db::Database &db = ArchivioAperto::corrente().database();
    RubricaContabile::Contenuto c;
    // The result comes back in two parts: the returned text is empty on success and otherwise says
    // why the export was refused, while c carries the row count, the altered subjects and the
    // clashing codes. The four ticks are passed by position (producers, customers, suppliers,
    // sansifici), and being all booleans a swapped pair would compile without a word.
    const QString errore = RubricaContabile::esporta(
        db,
        {ChkProduttori->isChecked(), ChkClienti->isChecked(), ChkFornitori->isChecked(),
         ChkSansifici->isChecked()},
        GiornaleContabile::leggiParametri(db), TxtPercorsoEsporta->text().trimmed(), c);
    // The repeat goes through the whole method again, so ticks, path and parameters are read anew.
    // It ends as soon as offriCodiciContabili returns false or the export no longer reports
    // clashing codes.
    if (!errore.isEmpty()) {
        // Subjects without a code share the prefix's "00000" account: once given their own,
        // the export is repeated.
        if (!c.codiciDoppi.isEmpty())
            return offriCodiciContabili(errore) && CmdEsporta_Click();
        m.avviso(errore);
        return false;
    }
    m.informazione(RubricaContabile::messaggioEsportati(c.righe));
    // This warning does not change the result: the export has succeeded, and the user only learns
    // whose data differ from the registers.
    if (!c.corretti.isEmpty())
        m.avviso(QStringLiteral("Nei dati di questi soggetti il punto e virgola è stato scritto "
                                "come virgola e gli a capo come spazi:\n") +
                 c.corretti.join(QLatin1Char('\n')));
    return true;
}

// Returns true when the import was carried through, even if some rows were discarded; a refused
// file, a cancelled run and a database error give false.
bool FrmPassepartoutAnagrafiche::CmdImporta_Click()
{
    // A second start during a run is turned away without a message.
    if (inCorso())
        return false;
    Messaggi &m = Messaggi::corrente();
    // An empty path fails to open as well, so it needs no check of its own. The file is read whole
    // and closed before the run begins.
    QFile f(TxtPercorsoImporta->text().trimmed());
    if (!f.open(QIODevice::ReadOnly)) {
        m.avviso(QStringLiteral("Il file specificato non esiste"));
        return false;
    }
    const QByteArray dati = f.readAll();
    f.close();
    db::Database &db = ArchivioAperto::corrente().database();
    inizioCorsa();
    SSTab1->setEnabled(false);
    RubricaContabile::Importazione esito;
    // The catch block only clears this flag instead of returning, because the tabs must be enabled
    // again and fineCorsa called after a failure too.
    bool riuscito = true;
    try {
        // The importer asks the first callback whether the user has cancelled, and reports its
        // position and total through the second.
        esito = RubricaContabile::importa(
            db, dati, GiornaleContabile::leggiParametri(db), [this] { return annullato(); },
            [this](int posizione, int totale) { avanzamento(posizione, totale); });
    } catch (const db::DbError &errore) {
        riuscito = false;
        m.errore(Messaggi::conMotivo(
            QStringLiteral("Nessuna anagrafica è stata importata"),
            ErroriDatabase::Registra(errore, objectName(), QStringLiteral("CmdImporta_Click"))));
    }
    SSTab1->setEnabled(true);
    fineCorsa();
    if (!riuscito)
        return false;
    // A refusal and a cancellation come back as ordinary results, not as exceptions, and must be
    // ruled out before the count of imported subjects is shown.
    if (!esito.rifiuto.isEmpty()) {
        m.avviso(esito.rifiuto);
        return false;
    }
    if (esito.annullata) {
        m.avviso(QStringLiteral("Importazione annullata: nessuna anagrafica è stata modificata."));
        return false;
    }
    m.informazione(RubricaContabile::messaggioImportati(esito));
    if (!esito.scartate.empty()) {
        QStringList righe;
        // The row number is filled in before the reason, so a "%1" inside the reason text is not
        // taken for a placeholder. Row 12 with reason "X" gives "Riga 12: X".
        for (const RubricaContabile::RigaScartata &s : esito.scartate)
            righe << QStringLiteral("Riga %1: %2").arg(s.riga).arg(s.motivo);
        m.avviso(QStringLiteral("Righe non importate:\n") + righe.join(QLatin1Char('\n')));
    }
    return true;
}
