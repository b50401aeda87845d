/*
 * Shows the oil and olive situation of one producer: this season beside the previous one,
 * production, custody oil carried over, and sales. The figures come from SituazioneProduttore and
 * are read-only, except the opening custody oil, which is bound to the producer's record.
 * AggiornaMagazzino() computes the figures and keeps them in m_figure; TxtEsistenzaI_Change()
 * combines them with the typed opening figure, so it depends on that earlier step. The constructor
 * builds and binds the widgets, loads the record, opens the previous season's archive and then
 * runs the first computation. Buttons that open other windows compute again on return, and a small
 * dialog splits the figures by province.
 */
#include "registries/ui/FrmProduttori_Dettagli.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Parametri.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/CollegamentoGriglia.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/Produttori.h"
#include "registries/ui/AperturaLati.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Makes a read-only figure box that starts at "0". The parent owns it, and the object name is the
// one the label can be found by.
QLabel *cifra(QWidget *padre, const char *nome)
{
    auto *l = new QLabel(QStringLiteral("0"), padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(110);
    return l;
}

QString testo(double v)
{
    return Formato::testoNumero(v);
}

} // namespace

// Needs an open archive, since it reads the producer's row and computes the figures before
// returning. `conPulsanti` decides whether the sales, archive and province buttons are seen.
FrmProduttori_Dettagli::FrmProduttori_Dettagli(qint64 codProduttore, bool conPulsanti,
                                               QWidget *parent)
    : FinestraScheda(Produttori::Archivio(), parent)
    , m_codice(codProduttore)
{
    setObjectName(QStringLiteral("FrmProduttori_Dettagli"));
    setWindowTitle(QStringLiteral(" Dettagli"));
    setPoliticaSpostamento(Politica::ControllaEScrivi);
    // There is no save button here: the opening figure typed by the user is checked by
    // ControlloScheda() and written when the window closes.
    setPoliticaChiusura(Politica::ControllaEScrivi);

    LblSitauzioneOlio = new QLabel(QStringLiteral("SITUAZIONE OLIO"), this);
    LblSitauzioneOlio->setObjectName(QStringLiteral("LblSitauzioneOlio"));
    QFont grassetto = LblSitauzioneOlio->font();
    grassetto.setBold(true);
    LblSitauzioneOlio->setFont(grassetto);

    auto *campagne = new QGroupBox(this);
    auto *gc = new QGridLayout(campagne);
    gc->addWidget(new QLabel(QStringLiteral("CAMPAGNA"), campagne), 0, 0);
    gc->addWidget(new QLabel(QStringLiteral("Precedente"), campagne), 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Corrente"), campagne), 0, 2);
    TxtCP_Olive = cifra(campagne, "TxtCP_Olive");
    TxtCP_Olio = cifra(campagne, "TxtCP_Olio");
    TxtCP_Sansa = cifra(campagne, "TxtCP_Sansa");
    LblOlive = cifra(campagne, "LblOlive");
    LblOlio = cifra(campagne, "LblOlio");
    LblSansa = cifra(campagne, "LblSansa");
    // Pairs each caption with its previous and current figure, so a row cannot mix two products.
    const std::tuple<const char *, QLabel *, QLabel *> righe[] = {{"OLIVE", TxtCP_Olive, LblOlive},
                                                                  {"OLIO", TxtCP_Olio, LblOlio},
                                                                  {"SANSA", TxtCP_Sansa, LblSansa}};
    // Row 0 holds the column headings, so the olives go in row 1, the oil in row 2 and the pomace
    // in row 3.
    int r = 1;
    for (const auto &[nome, precedente, corrente] : righe) {
        gc->addWidget(new QLabel(QString::fromLatin1(nome), campagne), r, 0);
        gc->addWidget(precedente, r, 1);
        gc->addWidget(corrente, r, 2);
        ++r;
    }

    auto *produzione = new QGroupBox(QStringLiteral("PRODUZIONE"), this);
    auto *gp = new QGridLayout(produzione);
    LblOlioProdotto = cifra(produzione, "LblOlioProdotto");
    LblOlioMolenda = cifra(produzione, "LblOlioMolenda");
    LblOlioRitirato = cifra(produzione, "LblOlioRitirato");
    LblOlioCDeposito = cifra(produzione, "LblOlioCDeposito");
    LblOlioAcquistato = cifra(produzione, "LblOlioAcquistato");
    const std::pair<const char *, QLabel *> voci[] = {
        {"Prodotto", LblOlioProdotto},
        {"Molenda", LblOlioMolenda},
        {"Ritirato", LblOlioRitirato},
        {"C/Deposito", LblOlioCDeposito},
        {"Acquistato dal Frantoio", LblOlioAcquistato}};
    r = 0;
    for (const auto &[nome, etichetta] : voci) {
        gp->addWidget(new QLabel(QString::fromLatin1(nome), produzione), r, 0);
        // The increment sits in the second call, so caption and figure share a row and the next
        // pair goes one lower.
        gp->addWidget(etichetta, r++, 1);
    }

    // The custody oil he left at the mill over the season close: its opening figure (typed by
    // hand in an archive closed by an older version), what he withdrew of it and what is left.
    auto *riportato = new QGroupBox(QStringLiteral("C/DEPOSITO RIPORTATO"), this);
    riportato->setObjectName(QStringLiteral("FrameRiportato"));
    auto *gr = new QGridLayout(riportato);
    TxtEsistenzaI = new QLineEdit(riportato);
    TxtEsistenzaI->setObjectName(QStringLiteral("TxtEsistenzaI"));
    TxtEsistenzaI->setAlignment(Qt::AlignRight);
    ConvenzioniTastiera::segnaNumerico(TxtEsistenzaI);
    LblRiportatoRitirato = cifra(riportato, "LblRiportatoRitirato");
    LblRiportatoResiduo = cifra(riportato, "LblRiportatoResiduo");
    gr->addWidget(new QLabel(QStringLiteral("Esistenza Iniziale"), riportato), 0, 0);
    gr->addWidget(TxtEsistenzaI, 0, 1);
    gr->addWidget(new QLabel(QStringLiteral("Ritirato"), riportato), 1, 0);
    gr->addWidget(LblRiportatoRitirato, 1, 1);
    gr->addWidget(new QLabel(QStringLiteral("In C/Deposito"), riportato), 2, 0);
    gr->addWidget(LblRiportatoResiduo, 2, 1);

    auto *vendite = new QGroupBox(QStringLiteral("VENDITE"), this);
    auto *gv = new QGridLayout(vendite);
    LblCarico = cifra(vendite, "LblCarico");
    LblScarico = cifra(vendite, "LblScarico");
    LblGiacenza = cifra(vendite, "LblGiacenza");
    LblRicavo = cifra(vendite, "LblRicavo");
    const std::pair<const char *, QLabel *> vociVendite[] = {{"Carico", LblCarico},
                                                             {"Scarico", LblScarico},
                                                             {"Giacenza", LblGiacenza},
                                                             {"Ricavo", LblRicavo}};
    r = 0;
    for (const auto &[nome, etichetta] : vociVendite) {
        gv->addWidget(new QLabel(QString::fromLatin1(nome), vendite), r, 0);
        gv->addWidget(etichetta, r++, 1);
    }

    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"),
                                    QStringLiteral("Chiude la schermata produttori"));
    CmdFatturaVendita =
        Controlli::pulsante(this, "CmdFatturaVendita", QStringLiteral("Fattura Vendita Olio"));
    CmdArchivio = Controlli::pulsante(this, "CmdArchivio", QStringLiteral("&Archivio"));
    CmdPerProv = Controlli::pulsante(this, "CmdPerProv", QStringLiteral("Dett. Prov"));
    // The buttons are hidden instead of left out, so the layout and the connections below can use
    // their pointers in both cases.
    for (QPushButton *p : {CmdFatturaVendita, CmdArchivio, CmdPerProv})
        p->setVisible(conPulsanti);
    // Asked once, while the window is built; a change in availability shows only in a window
    // opened later.
    CmdFatturaVendita->setEnabled(AperturaLati::documentiVenditaDisponibili());
    CmdArchivio->setEnabled(AperturaLati::documentiVenditaDisponibili());

    auto *colonne = new QHBoxLayout;
    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(LblSitauzioneOlio);
    sinistra->addWidget(campagne);
    sinistra->addWidget(produzione);
    colonne->addLayout(sinistra);
    auto *destra = new QVBoxLayout;
    destra->addWidget(riportato);
    destra->addWidget(vendite);
    destra->addStretch();
    colonne->addLayout(destra);
    auto *barra = new QHBoxLayout;
    for (QPushButton *p : {CmdFatturaVendita, CmdArchivio, CmdPerProv})
        barra->addWidget(p);
    barra->addStretch();
    barra->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(colonne);
    layout->addLayout(barra);

    // Bound before mostra() below, so that showing the record also fills this field.
    lega(TxtEsistenzaI, QStringLiteral("Olio_EsistenzaI"));

    // close() and not accept(), so the button takes the same road as the close box and the closing
    // policy set above applies.
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    Guardia::collega(CmdFatturaVendita, &QPushButton::clicked, this,
                     &FrmProduttori_Dettagli::CmdFatturaVendita_Click);
    Guardia::collega(CmdArchivio, &QPushButton::clicked, this,
                     &FrmProduttori_Dettagli::CmdArchivio_Click);
    Guardia::collega(CmdPerProv, &QPushButton::clicked, this,
                     &FrmProduttori_Dettagli::CmdPerProv_Click);
    // Connected before the record is shown, so loading it can already run the handler while the
    // figures are not yet computed; AggiornaMagazzino() at the end of the constructor puts the
    // balances right.
    Guardia::collega(TxtEsistenzaI, &QLineEdit::textChanged, this,
                     &FrmProduttori_Dettagli::TxtEsistenzaI_Change);
    ConvenzioniTastiera::installa(this);

    db::Database &db = ArchivioAperto::corrente().database();
    // With no row for this code nothing is shown in the bound field, but the figures are still
    // computed from the code.
    if (auto riga = archivio().leggi(db, m_codice))
        mostra(*riga);
    const QString posizione = FUNZIONI::TestoNonNullo(
        ContestoParametri::corrente().valore(QStringLiteral("PosizioneArchivi_AnnoPrecedente")));
    // Says that a location is set, not that the archive there could be opened. AggiornaMagazzino()
    // needs the difference: not set means zeros, set but without figures means keeping the stored
    // ones.
    m_precedenteConfigurato = !posizione.isEmpty();
    if (m_precedenteConfigurato)
        m_precedente =
            SituazioneProduttore::ApriAnnoPrecedente(SituazioneProduttore::PercorsoAnnoPrecedente(
                GLOBALI::stato().PercorsoArchivi, GLOBALI::stato().ArchivioCampagna, posizione));
    // Without a readable previous archive the figures stay as stored.
    if (auto memorizzato = SituazioneProduttore::PrecedenteMemorizzato(db, m_codice);
        memorizzato && m_precedenteConfigurato) {
        TxtCP_Olive->setText(testo(memorizzato->olive));
        TxtCP_Olio->setText(testo(memorizzato->olio));
        TxtCP_Sansa->setText(testo(memorizzato->sansa));
    }
    // Comes last: it needs the previous archive opened above, and it overwrites the stored figures
    // just shown when it gets fresh ones.
    AggiornaMagazzino();
}

FrmProduttori_Dettagli::~FrmProduttori_Dettagli() = default;

// Builds the caption from the code and the name. A code without a row still gives a title: for 12
// it is "Magazzino produttore : 12" followed by two blanks.
QString FrmProduttori_Dettagli::Titolo(db::Database &db, qint64 codProduttore)
{
    db::Statement s = db.query(
        QStringLiteral("SELECT Cognome, Nome FROM Produttori WHERE Codice = ?"), {codProduttore});
    QString cognome, nome;
    if (s.next()) {
        cognome = FUNZIONI::TestoNonNullo(s.value(0));
        nome = FUNZIONI::TestoNonNullo(s.value(1));
    }
    return QStringLiteral("Magazzino produttore : ") + QString::number(codProduttore) +
           QLatin1Char(' ') + cognome + QLatin1Char(' ') + nome;
}

QWidget *FrmProduttori_Dettagli::Crea(QWidget *principale, const QString &argomento)
{
    // The argument is the producer's code as text: "12" opens producer 12, while an empty or
    // unreadable text gives code 0.
    const qint64 codice = qint64(Formato::leggiNumero(argomento).value_or(0));
    // Opened this way the window has no sales, archive or province buttons; Apri() is the way that
    // shows them.
    auto *f = new FrmProduttori_Dettagli(codice, false, principale);
    f->setWindowTitle(Titolo(ArchivioAperto::corrente().database(), codice));
    return f;
}

// Opens the window modally with its buttons and the caller's title, and returns once it is closed.
void FrmProduttori_Dettagli::Apri(QWidget *parent, qint64 codProduttore, const QString &titolo)
{
    FrmProduttori_Dettagli f(codProduttore, true, parent);
    f.setWindowTitle(titolo);
    FUNZIONI::CentraForm(&f, parent);
    f.exec();
}

// Computes the figures again and refreshes the labels. It runs at the end of the constructor and
// after each button that opens another window, so it must not depend on being the first run.
void FrmProduttori_Dettagli::AggiornaMagazzino()
{
    db::Database &db = ArchivioAperto::corrente().database();
    // The previous archive may be a null pointer here, when no location is set or it could not be
    // opened; `m.precedente` then tells whether there are figures to show.
    const SituazioneProduttore::Magazzino m =
        SituazioneProduttore::AggiornaMagazzino(db, m_precedente.get(), m_codice);
    if (!m_precedenteConfigurato) {
        // No previous season: it shows 0 and nothing is stored.
        for (QLabel *l : {TxtCP_Olive, TxtCP_Olio, TxtCP_Sansa})
            l->setText(QStringLiteral("0"));
    } else if (m.precedente) {
        TxtCP_Olive->setText(testo(m.precedente->olive));
        TxtCP_Olio->setText(testo(m.precedente->olio));
        TxtCP_Sansa->setText(testo(m.precedente->sansa));
        // Stored in the current archive, so the constructor can still show them on a later opening
        // when the previous archive cannot be read.
        SituazioneProduttore::ScriviPrecedente(db, m_codice, *m.precedente);
    }
    // Kept in the member before the labels are filled, because TxtEsistenzaI_Change() reads it,
    // both at the end of this method and at every later keystroke.
    m_figure = m.corrente;
    LblOlive->setText(testo(m_figure.olive));
    LblOlio->setText(testo(m_figure.olio));
    // The oil of the season and the oil produced are one figure shown in two boxes; copying the
    // text keeps them equal.
    LblOlioProdotto->setText(LblOlio->text());
    LblSansa->setText(testo(m_figure.sansa));
    LblOlioAcquistato->setText(testo(m_figure.acquistato));
    LblOlioMolenda->setText(testo(m_figure.molenda));
    LblOlioCDeposito->setText(testo(m_figure.cDeposito));
    LblOlioRitirato->setText(testo(m_figure.ritirato));
    LblScarico->setText(testo(m_figure.scarico));
    LblRicavo->setText(Formato::numero(m_figure.ricavo, QStringLiteral("###,###,#0.00")));
    LblCarico->setText(testo(SituazioneProduttore::Carico(m_figure)));
    // Called by hand: the stock and carried-over labels also depend on the new figures, and
    // textChanged does not fire when the opening figure itself stays the same.
    TxtEsistenzaI_Change();
}

// Derives the labels that depend on the opening figure. It works from m_figure without reading the
// archive, so it can run at each keystroke.
void FrmProduttori_Dettagli::TxtEsistenzaI_Change()
{
    // An empty or half-typed number counts as 0 here, so the balances keep following; refusing a
    // bad text is left to ControlloScheda().
    const double esistenza = Formato::leggiNumero(TxtEsistenzaI->text()).value_or(0);
    LblGiacenza->setText(testo(SituazioneProduttore::Giacenza(esistenza, m_figure)));
    // Does not depend on the typed figure, but is set here so that the three lines of the
    // carried-over box change together.
    LblRiportatoRitirato->setText(testo(m_figure.riportatoRitirato));
    LblRiportatoResiduo->setText(
        testo(SituazioneProduttore::RiportatoResiduo(esistenza, m_figure)));
}

bool FrmProduttori_Dettagli::ControlloScheda(const Scheda &, QString &MsgErr)
{
    // Checks the text in the field, not the record passed in, which is why that parameter has no
    // name. The reason for a refusal goes into MsgErr.
    if (SituazioneProduttore::ControlloEsistenza(TxtEsistenzaI->text(), MsgErr))
        return true;
    // Points the window at the field to correct before the refusal is returned.
    segnalaCampo(TxtEsistenzaI);
    return false;
}

void FrmProduttori_Dettagli::CmdFatturaVendita_Click()
{
    AperturaLati::ApriFatturaVendita(this, m_codice);
    // Computed again after the call, so that a sale entered there shows in the sales and custody
    // figures.
    AggiornaMagazzino();
}

void FrmProduttori_Dettagli::CmdArchivio_Click()
{
    AperturaLati::ApriArchivio(this, m_codice);
    // Same as after a sale: documents may have been changed from the archive, so the figures are
    // not trusted to be still current.
    AggiornaMagazzino();
}

void FrmProduttori_Dettagli::CmdPerProv_Click()
{
    FrmPerProv f(m_codice, this);
    // Fits the dialog to its contents, in place of the 420 by 260 set in its constructor.
    f.adjustSize();
    // A dialog is placed in screen coordinates, so the label's corner has to be converted from the
    // window's own.
    const QPoint etichetta = LblSitauzioneOlio->mapToGlobal(QPoint(0, 0));
    // At 15 twips to a pixel (1440 per inch, 96 pixels per inch) 280 / 15 = 18.7, rounded to 19,
    // and 200 / 15 = 13.3, rounded to 13.
    f.move(etichetta + QPoint(19, 13)); // 280 and 200 twips
    f.exec();
    AggiornaMagazzino();
}

// Lists one producer's olives, oil and pomace by province of production in a grid filled when the
// dialog is built.
FrmPerProv::FrmPerProv(qint64 codProduttore, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPerProv"));
    setWindowTitle(QStringLiteral("Dati per provincia di produzione"));
    Data1 = new db::DataSource(this);
    Griglia = new QTableView(this);
    Griglia->setObjectName(QStringLiteral("Griglia"));
    Griglia->verticalHeader()->hide();
    auto *collegamento = new CollegamentoGriglia(Griglia, Data1);
    Data1->setDatabase(ConnessioneFinestra());
    // The producer's code is bound as a parameter; the database and the statement are set before
    // refresh(), which needs both to fetch the rows.
    Data1->setRecordSource(SituazioneProduttore::StatementoPerProvincia(), {codProduttore});
    Data1->refresh();
    // Columns 1 to 3 are quantities and get the same number format as the main window, with a null
    // left blank instead of shown as 0. Column 0, the province, is text and needs no formatter.
    collegamento->modello()->setFormatter(1, [](const QVariant &v) {
        return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
    });
    collegamento->modello()->setFormatter(2, [](const QVariant &v) {
        return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
    });
    collegamento->modello()->setFormatter(3, [](const QVariant &v) {
        return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
    });
    // Matched by position, so the headings and the formatters above must follow the column order
    // of StatementoPerProvincia().
    collegamento->modello()->setHeaders({QStringLiteral("Prov"), QStringLiteral("Olive"),
                                         QStringLiteral("Olio"), QStringLiteral("Sansa")});
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { accept(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Griglia);
    layout->addWidget(CmdChiudi, 0, Qt::AlignRight);
    resize(420, 260);
    // If the archive starts closing while the dialog is open, the data source lets go of the
    // database first and the dialog is dismissed after, so the grid does not go on using a
    // connection that is going away. With `this` as context the link ends with the dialog.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, [this] {
        Data1->setDatabase(nullptr);
        reject();
    });
}
