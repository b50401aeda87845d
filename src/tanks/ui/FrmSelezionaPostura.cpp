/*
 * Lists the tanks in a grid and hands back the one the user picks, with a quantity check that
 * depends on the mode. An opening runs preparaSelezione, which sets the statement, mode and
 * quantity, then AggiornaPosture, which has the cached stock columns computed before rileggi reads
 * them, and then the window is shown. The button handlers find their tank through idCorrente, and
 * those that change data read the list again. CmdOK_Click and CmdAnnulla_Click leave the outcome
 * in m_scelta and m_quantita, which risultato and quantita return once the window has closed.
 */
#include "tanks/ui/FrmSelezionaPostura.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/CollegamentoGriglia.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "foundation/ui/Misure.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"
#include "tanks/ElencoPosture.h"
#include "tanks/ui/FrmPostura.h"
#include "tanks/ui/MovimentiPostura.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString TitoloPredefinito = QStringLiteral("Seleziona Postura");
const QString NomeOperazioni = QStringLiteral("FrmOperazioniPosture");

// Columns of the list's statement (ElencoPosture::SqlElenco).
enum Colonna {
    // The values are column positions, so their order must follow the columns of the statement and
    // the headings given to setHeaders. An entry added in the middle shifts the formatters and
    // widths of the columns after it.
    ColID,
    ColDescrizione,
    ColTipoOlio,
    ColConf,
    ColPSF,
    ColEF,
    ColBio,
    ColCapacita,
    ColCarico,
    ColScarico,
    ColGiacenza,
    ColSIAN,
    ColCapacitaResidua
};

QLabel *etichettaTotale(QWidget *padre, const char *nome)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

// The window flags leave a title bar without a close button, so the user leaves through OK,
// Annulla or Esc. The constructor sets the plain list statement; preparaSelezione replaces it at
// an opening.
FrmSelezionaPostura::FrmSelezionaPostura(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmSelezionaPostura"));
    setWindowTitle(TitoloPredefinito);

    DataPosture = new db::DataSource(this);
    DataPosture->setObjectName(QStringLiteral("DataPosture"));
    DataPosture->setDatabase(ConnessioneFinestra());
    DataPosture->setKeyField(QStringLiteral("ID"));
    DataPosture->setRecordSource(ElencoPosture::SqlElenco());

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    auto *collegamento = new CollegamentoGriglia(DBGrid1, DataPosture);
    auto *modello = collegamento->modello();
    modello->setHeaders({QStringLiteral("N°"), QStringLiteral("Descrizione"),
                         QStringLiteral("Tipo Olio"), QStringLiteral("Conf"), QStringLiteral("PSF"),
                         QStringLiteral("EF"), QStringLiteral("Bio"),
                         QStringLiteral("Capacità (Kg)"), QStringLiteral("Carico (Kg)"),
                         QStringLiteral("Scarico (Kg)"), QStringLiteral("Giacenza (Kg)"),
                         QStringLiteral("SIAN"), QString()});
    const auto siNo = [](const QVariant &v) {
        return !v.isNull() && v.toLongLong() != 0 ? QStringLiteral("Sì") : QStringLiteral("No");
    };
    // A NULL quantity leaves the cell blank, which keeps it apart from a real 0.
    const auto kg = [](const QVariant &v) {
        return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
    };
    for (int c : {ColConf, ColPSF, ColEF, ColBio, ColSIAN})
        modello->setFormatter(c, siNo);
    for (int c : {ColCapacita, ColCarico, ColScarico, ColGiacenza})
        modello->setFormatter(c, kg);
    // Each column as wide as its heading and the longest text it holds (a tank's name, an oil
    // category's, a season's kilograms), set again whenever the list is read anew, since a new
    // read gives the columns back their default width.
    const auto adattaColonne = [this] {
        // The residual capacity is read with the list because CmdOK_Click needs it for its check,
        // but the user does not see it. Hiding it is part of this lambda so that it is applied
        // again after a model reset.
        DBGrid1->setColumnHidden(ColCapacitaResidua, true);
        Misure::adattaColonna(DBGrid1, ColID, QStringLiteral("9999"));
        Misure::adattaColonna(DBGrid1, ColDescrizione, QStringLiteral("SILOS 10 EXTRAVERGINE BIO"));
        Misure::adattaColonna(DBGrid1, ColTipoOlio, QStringLiteral("NON CLASSIFICATO"));
        for (int c : {ColConf, ColPSF, ColEF, ColBio, ColSIAN})
            Misure::adattaColonna(DBGrid1, c, QStringLiteral("No"));
        for (int c : {ColCapacita, ColCarico, ColScarico, ColGiacenza})
            Misure::adattaColonna(DBGrid1, c, QStringLiteral("9.999.999"));
    };
    adattaColonne();
    connect(modello, &QAbstractItemModel::modelReset, this, adattaColonne);

    // The footers of the four quantity columns.
    LblTotCapacita = etichettaTotale(this, "LblTotCapacita");
    LblTotCarico = etichettaTotale(this, "LblTotCarico");
    LblTotScarico = etichettaTotale(this, "LblTotScarico");
    LblTotGiacenza = etichettaTotale(this, "LblTotGiacenza");
    auto *piede = new QHBoxLayout;
    piede->addStretch();
    for (auto [testo, etichetta] :
         {std::pair{"Capacita (Kg)", LblTotCapacita}, std::pair{"Carico (Kg)", LblTotCarico},
          std::pair{"Scarico (Kg)", LblTotScarico}, std::pair{"Giacenza (Kg)", LblTotGiacenza}}) {
        piede->addWidget(new QLabel(QString::fromUtf8(testo), this));
        piede->addWidget(etichetta);
    }

    FrameQuantita = new QFrame(this);
    FrameQuantita->setObjectName(QStringLiteral("FrameQuantita"));
    auto *quantita = new QHBoxLayout(FrameQuantita);
    quantita->addWidget(new QLabel(QStringLiteral("Quantità da scaricare:"), FrameQuantita));
    TxtQuantita = new QLineEdit(FrameQuantita);
    TxtQuantita->setObjectName(QStringLiteral("TxtQuantita"));
    quantita->addWidget(TxtQuantita);
    quantita->addStretch();
    FrameQuantita->setVisible(false);

    const auto pulsante = [this](const QString &testo, const char *nome) {
        auto *p = new QPushButton(testo, this);
        p->setObjectName(QString::fromLatin1(nome));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // one of them while the user is in the grid or the quantity box.
        p->setAutoDefault(false);
        return p;
    };
    CmdOK = pulsante(QStringLiteral("OK"), "CmdOK");
    CmdAnnulla = pulsante(QStringLiteral("&Annulla"), "CmdAnnulla");
    CmdAggiungi = pulsante(QStringLiteral("Aggiungi"), "CmdAggiungi");
    CmdModifica = pulsante(QStringLiteral("&Modifica"), "CmdModifica");
    CmdElimina = pulsante(QStringLiteral("&Elimina"), "CmdElimina");
    CmdMovimenti = pulsante(QStringLiteral("Movimenti"), "CmdMovimenti");
    CmdOperazioniPosture = pulsante(QStringLiteral("Operazioni"), "CmdOperazioniPosture");
    CmdStampe = pulsante(QStringLiteral("&Stampe"), "CmdStampe");
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p :
         {CmdAggiungi, CmdModifica, CmdElimina, CmdMovimenti, CmdOperazioniPosture, CmdStampe})
        pulsanti->addWidget(p);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdOK);
    pulsanti->addWidget(CmdAnnulla);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(piede);
    layout->addWidget(FrameQuantita);
    layout->addLayout(pulsanti);
    resize(1000, 520);

    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmSelezionaPostura::CmdOK_Click);
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this,
                     &FrmSelezionaPostura::CmdAnnulla_Click);
    Guardia::collega(CmdAggiungi, &QPushButton::clicked, this,
                     &FrmSelezionaPostura::CmdAggiungi_Click);
    Guardia::collega(CmdModifica, &QPushButton::clicked, this,
                     &FrmSelezionaPostura::CmdModifica_Click);
    Guardia::collega(DBGrid1, &QTableView::doubleClicked, this,
                     &FrmSelezionaPostura::CmdModifica_Click);
    Guardia::collega(CmdElimina, &QPushButton::clicked, this,
                     &FrmSelezionaPostura::CmdElimina_Click);
    Guardia::collega(CmdMovimenti, &QPushButton::clicked, this,
                     &FrmSelezionaPostura::CmdMovimenti_Click);
    Guardia::collega(CmdOperazioniPosture, &QPushButton::clicked, this,
                     &FrmSelezionaPostura::CmdOperazioniPosture_Click);
    Guardia::collega(CmdStampe, &QPushButton::clicked, this, &FrmSelezionaPostura::CmdStampe_Click);
}

// The dialog lives on the stack for one opening, and the answer is taken after exec returns. Qta
// is written back in unload mode even after Annulla, but m_quantita then still holds the figure
// preparaSelezione stored, so the caller gets its own number again.
QString FrmSelezionaPostura::Seleziona(qint32 &Qta, qint32 ModalitaSel, QWidget *principale,
                                       const QString &titolo, const PrelieviInSospeso &inSospeso)
{
    FrmSelezionaPostura finestra(principale);
    if (!titolo.isEmpty())
        finestra.setWindowTitle(titolo);
    finestra.preparaSelezione(ModalitaSel, Qta, inSospeso);
    // The cached columns the warnings read are those of this opening.
    finestra.AggiornaPosture();
    FUNZIONI::CentraForm(&finestra, principale);
    finestra.exec();
    if (ModalitaSel == ElencoPosture::Scarico)
        Qta = finestra.quantita();
    return finestra.risultato();
}

// Builds the window without showing it and hands it to the caller. Text that is not a number, the
// empty text included, opens it in browse mode: "1" gives mode 1, "abc" gives Consultazione.
QWidget *FrmSelezionaPostura::Crea(QWidget *principale, const QString &argomento)
{
    auto *finestra = new FrmSelezionaPostura(principale);
    bool ok = false;
    const int modalita = argomento.toInt(&ok);
    finestra->preparaSelezione(ok ? modalita : ElencoPosture::Consultazione, 0);
    finestra->AggiornaPosture();
    return finestra;
}

// Must run before the list is read, because the pending draws go into the statement itself.
// Resetting m_scelta keeps an earlier choice from being returned by a new opening.
void FrmSelezionaPostura::preparaSelezione(qint32 modalita, qint32 quantita,
                                           const PrelieviInSospeso &inSospeso)
{
    QVariantList parametri;
    const QString sql = ElencoPosture::SqlElenco(inSospeso, parametri);
    DataPosture->setRecordSource(sql, parametri);
    m_modalita = modalita;
    m_inSospeso = inSospeso;
    m_quantita = quantita;
    m_scelta = 0;
    FrameQuantita->setVisible(modalita == ElencoPosture::Scarico);
    if (modalita == ElencoPosture::Scarico)
        TxtQuantita->setText(QString::number(quantita));
}

QString FrmSelezionaPostura::risultato() const
{
    // 0 (nothing chosen in browse mode) and -1 (Annulla) both mean no tank.
    return m_scelta > 0 ? QString::number(m_scelta) : QStringLiteral("-1");
}

// Checked at each showing rather than in the constructor, because the operations window may be
// opened or closed in between.
void FrmSelezionaPostura::showEvent(QShowEvent *e)
{
    // The operations list cannot be opened again from a chooser that its edit window opened.
    CmdOperazioniPosture->setEnabled(ComandiFinestre::disponibile(NomeOperazioni) &&
                                     !ComandiFinestre::aperta(NomeOperazioni));
    QDialog::showEvent(e);
}

// Returns -1 in two cases, no current row and a current row without an ID. The second test matters
// after rileggi, which can leave the position past the last row.
qint32 FrmSelezionaPostura::idCorrente() const
{
    if (DataPosture->currentRow() < 0)
        return -1;
    const QVariant id = DataPosture->value(QStringLiteral("ID"));
    return id.isNull() ? -1 : qint32(id.toLongLong());
}

// Reads the list and the footers again, then makes the tank with ID posizionaSu current. Zero, a
// negative number or an ID no longer in the list leaves no tank current. With IDs 3, 5 and 8 and
// posizionaSu 5 the loop stops at row 1; with 9 it runs through and riga keeps the value 3, one
// past the end.
void FrmSelezionaPostura::rileggi(qint32 posizionaSu)
{
    DataPosture->refresh();
    CalcolaTotali();
    int riga = DataPosture->rowCount(); // past the end: no tank is current
    if (posizionaSu > 0) {
        for (int r = 0; r < DataPosture->rowCount(); ++r) {
            // idCorrente reads the current row, so the search has to move it; that is why the
            // final position is set again after the loop.
            DataPosture->setCurrentRow(r);
            if (idCorrente() == posizionaSu) {
                riga = r;
                break;
            }
        }
    }
    DataPosture->setCurrentRow(riga);
    // A grid with no current row makes its first row current when it takes the focus (as the
    // window opens, it is the first control): the clerk would then confirm a tank he never
    // chose. Setting "no row" on the grid itself keeps it so until a row is clicked or moved to.
    if (riga >= DataPosture->rowCount())
        DBGrid1->setCurrentIndex(QModelIndex());
}

// The database is brought up to date first and read afterwards; in the other order the grid would
// show the old stocks. No tank is current when it returns, so a handler that wants its tank back
// calls rileggi with the ID next.
void FrmSelezionaPostura::AggiornaPosture()
{
    ElencoPosture::AggiornaPosture(ArchivioAperto::corrente().database());
    rileggi(-1);
}

void FrmSelezionaPostura::CalcolaTotali()
{
    const ElencoPosture::TotaliElenco t =
        ElencoPosture::CalcolaTotali(ArchivioAperto::corrente().database());
    if (t.righe == 0)
        return; // the footers keep their text
    LblTotCapacita->setText(Formato::testoNumero(t.Capacita));
    LblTotCarico->setText(Formato::testoNumero(t.Carico));
    LblTotScarico->setText(Formato::testoNumero(t.Scarico));
    LblTotGiacenza->setText(Formato::testoNumero(t.Giacenza));
}

// In browse mode it closes with whatever is current, even nothing. In the other modes it returns
// early, with the window still open, on a missing tank, an unreadable quantity or a refusal by
// ConfermaScelta. m_quantita and m_scelta change after the last of these tests, so a failed
// attempt leaves no trace in the result.
void FrmSelezionaPostura::CmdOK_Click()
{
    Messaggi &messaggi = Messaggi::corrente();
    if (m_modalita == ElencoPosture::Consultazione) {
        m_scelta = idCorrente();
        accept();
        return;
    }
    const qint32 id = idCorrente();
    if (id < 0) {
        messaggi.informazione(
            QStringLiteral("Selezionare una postura o crearla utilizzando l'apposito pulsante"));
        return;
    }
    qint32 quantita = m_quantita;
    if (m_modalita == ElencoPosture::Scarico) {
        const std::optional<qint32> letta = ElencoPosture::LeggiQuantita(TxtQuantita->text());
        if (!letta) {
            messaggi.avviso(QStringLiteral("Quantità non valida"));
            TxtQuantita->setFocus();
            return;
        }
        quantita = *letta;
    }
    ElencoPosture::RigaScelta riga;
    riga.ID = id;
    riga.CapacitaResidua = DataPosture->value(QStringLiteral("CapacitaResidua"));
    riga.Giacenza = DataPosture->value(QStringLiteral("Giacenza"));
    riga.Descrizione = DataPosture->value(QStringLiteral("Descrizione")).toString();
    // count comes before at, because at throws for a tank that is not in the map. A tank with 0 kg
    // pending counts as having none.
    riga.conRigheInSospeso = m_inSospeso.count(id) > 0 && m_inSospeso.at(id) > 0;
    if (!ElencoPosture::ConfermaScelta(m_modalita, quantita, riga, messaggi))
        return;
    m_quantita = quantita;
    m_scelta = id;
    accept();
}

void FrmSelezionaPostura::CmdAnnulla_Click()
{
    m_scelta = -1;
    // The base class version has to be named: a plain reject() would reach the override below,
    // which calls this method again without end.
    QDialog::reject();
}

void FrmSelezionaPostura::reject()
{
    CmdAnnulla_Click();
}

// AggiornaPosture computes the new tank's columns and leaves no row current; rileggi then looks
// for it. If Nuovo returns text that is no positive number, toInt gives a value at or below 0 and
// no tank becomes current.
void FrmSelezionaPostura::CmdAggiungi_Click()
{
    const QString nuovo = FrmPostura::Nuovo(this);
    AggiornaPosture();
    rileggi(nuovo.toInt());
}

void FrmSelezionaPostura::CmdModifica_Click()
{
    const qint32 id = idCorrente();
    if (id < 0)
        return;
    FrmPostura::Modifica(this, QString::number(id));
    AggiornaPosture();
    rileggi(id);
    // The focus goes back to the grid after the row is set, so the arrow keys go on from the
    // edited tank.
    DBGrid1->setFocus();
}

// References are checked before the question, so the user is not asked to confirm a delete that
// would be refused. Both refusals show the message of the result and leave the list as it is.
void FrmSelezionaPostura::CmdElimina_Click()
{
    Messaggi &messaggi = Messaggi::corrente();
    const qint32 id = idCorrente();
    if (id < 0) {
        messaggi.informazione(QStringLiteral("Selezionare una postura da eliminare"));
        return;
    }
    db::Database &db = ArchivioAperto::corrente().database();
    EsitoEliminazione esito = ElencoPosture::ControllaRiferimenti(db, id);
    if (!esito.ok) {
        messaggi.informazione(esito.messaggio);
        return;
    }
    // A delete: Enter answers No.
    if (!messaggi.domanda(QStringLiteral("Eliminare?"), QStringLiteral("Torchivar"),
                          Messaggi::Icona::Domanda, true))
        return;
    // Checked again with the delete: a document saved meanwhile keeps its tank.
    esito = ElencoPosture::Elimina(db, id);
    if (!esito.ok) {
        messaggi.informazione(esito.messaggio);
        return;
    }
    rileggi(-1);
}

void FrmSelezionaPostura::CmdMovimenti_Click()
{
    const qint32 id = idCorrente();
    if (id < 0)
        return;
    // The result is not used: with no ledger window registered the button does nothing.
    MovimentiPostura::apri(this, id, MovimentiPostura::Voce::Tutti);
}

void FrmSelezionaPostura::CmdOperazioniPosture_Click()
{
    ComandiFinestre::apri(NomeOperazioni, this);
    AggiornaPosture();
}

void FrmSelezionaPostura::CmdStampe_Click()
{
    LayoutTabulato layout = ElencoPosture::LayoutStampa();
    // The print runs its own statement, so the grid's current row and the pending draws do not
    // enter it.
    Tabulato::CreaTabulato(ArchivioAperto::corrente().database().path(), ElencoPosture::SqlStampa(),
                           layout, ElencoPosture::TitoloStampa, true, 0, true, true, true,
                           Stampa::ImpostaStampa(ElencoPosture::CodiceStampa));
}
