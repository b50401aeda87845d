/*
 * Edits a new oil transport document and the tank draws that supply it. The boxes hold most of the
 * data, but the draws live only in m_bozza: bozza() joins the two, and the grid is just a view of
 * the draws. Saving works on a second copy, m_daSalvare, which controllaBozza fills, so it must
 * run before chiediNumero and memorizzaBozza. Printing starts from the stored record's id and not
 * from the boxes.
 */
#include "trade/ui/FrmDDTVenditaOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/DataLavoro.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ui/SceltaCliente.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaDDT.h"
#include "tanks/ElencoPosture.h"
#include "trade/CausaliOlio.h"
#include "trade/LottiOlio.h"
#include "trade/TipiOlio.h"
#include "trade/ui/ElenchiOlio.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString ModuloDDTOlio = QStringLiteral("FrmDDTVenditaOlio");
const QString PrefissoTitolo = QStringLiteral("Nuovo DDT di Scarico : ");

} // namespace

FrmDDTVenditaOlio::FrmDDTVenditaOlio(QWidget *parent)
    : FinestraVenditaOlio(
          parent, {.modulo = ModuloDDTOlio,
                   .flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
                   .destinazioneCliente = false,
                   .tornaDopoIlSalvataggio = false,
                   .nonStampato = QStringLiteral(
                       "DDT salvato in archivio ma non stampato: ristamparlo dall'archivio.")})
{
    // The opening title carries a fixed caption; CausaleScarico_Validate replaces the part after
    // the prefix with the caption of the causale entered.
    setWindowTitle(QStringLiteral(" ") + PrefissoTitolo + QStringLiteral("CESSIONE A TERZI"));

    creaCausaleScarico();
    TxtNddt = creaNumeroData("TxtNddt");

    FrameDestinatario = riquadroCliente(QStringLiteral("DESTINATARIO"));

    // Qt's default Tab order follows the order in which widgets are created, so moving these
    // creation lines can change how Tab walks the boxes, even with the grid positions below
    // untouched.
    auto *dettagli = new QGroupBox(QStringLiteral("TABELLARE"), this);
    TxtVettore = creaTrasporto(dettagli, false, "TxtVettore");
    CmbDescrizione = Controlli::elenco(dettagli, "CmbDescrizione");
    CmbTipoOlive = Controlli::elenco(dettagli, "CmbTipoOlive");
    TxtQta = Controlli::casella(dettagli, "TxtQta");
    CmdConvertiLitriToKg =
        Controlli::pulsante(dettagli, "CmdConvertiLitriToKg", QStringLiteral("Litri->Kg"));
    // Hidden until CausaleScarico_Validate meets a causale with litriKg set.
    CmdConvertiLitriToKg->setVisible(false);
    riquadroGiacenza(dettagli);
    txtAspettoBeni = Controlli::casella(dettagli, "txtAspettoBeni");
    txtAspettoBeni->setMaxLength(50);
    TxtNColli = Controlli::casella(dettagli, "TxtNColli");
    TxtNColli->setMaxLength(50);
    TxtAnnotazioni = Controlli::casella(dettagli, "TxtAnnotazioni");
    TxtAnnotazioni->setMaxLength(250);
    GridPosture = tabellaRighe(
        dettagli, "GridPosture",
        {QStringLiteral("Lotto"), QStringLiteral("Postura"), QStringLiteral("Quantita")}, 110);
    CmdAggiungiPostura = Controlli::pulsante(dettagli, "CmdAggiungiPostura", QStringLiteral("+"));
    CmdEliminaPostura = Controlli::pulsante(dettagli, "CmdEliminaPostura", QStringLiteral("-"));

    auto *g = new QGridLayout(dettagli);
    disponiTrasporto(g);
    g->addWidget(new QLabel(QStringLiteral("Vettore :")), 1, 0);
    g->addWidget(TxtVettore, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo Olio :")), 2, 0);
    g->addWidget(CmbDescrizione, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo Olive :")), 2, 2);
    g->addWidget(CmbTipoOlive, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Q.tà (Kg) :")), 3, 0);
    g->addWidget(TxtQta, 3, 1);
    g->addWidget(CmdConvertiLitriToKg, 3, 2);
    g->addWidget(FrameQuantita, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Aspetto Beni:")), 4, 0);
    g->addWidget(txtAspettoBeni, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("N.Colli:")), 4, 2);
    g->addWidget(TxtNColli, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("Note :")), 5, 0);
    g->addWidget(TxtAnnotazioni, 5, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Posture:")), 6, 0, Qt::AlignTop);
    // The table spans rows 6 and 7 and columns 1 to 3; the + and - buttons take column 4 over the
    // same two rows, so they stay beside it.
    g->addWidget(GridPosture, 6, 1, 2, 3);
    auto *pp = new QVBoxLayout;
    pp->addWidget(CmdAggiungiPostura);
    pp->addWidget(CmdEliminaPostura);
    pp->addStretch();
    g->addLayout(pp, 6, 4, 2, 1);

    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    // The Tab order runs from help to close, then print and save.
    QHBoxLayout *piede = rigaPulsanti(OrdinePulsanti::ChiudiPrima, CMBGUIDA);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(
        rigaTesta({}, QStringLiteral("Causale Scarico :"), 20, QStringLiteral("N°  Doc :")));
    layout->addWidget(FrameDestinatario);
    layout->addWidget(dettagli);
    layout->addLayout(piede);

    casellaQuantita(TxtQta, QStringLiteral("TxtQta_GotFocus"));
    Guardia::collega(CmdConvertiLitriToKg, &QPushButton::clicked, this,
                     &FrmDDTVenditaOlio::CmdConvertiLitriToKg_Click);
    Guardia::collega(CmdAggiungiPostura, &QPushButton::clicked, this,
                     &FrmDDTVenditaOlio::CmdAggiungiPostura_Click);
    Guardia::collega(CmdEliminaPostura, &QPushButton::clicked, this,
                     &FrmDDTVenditaOlio::CmdEliminaPostura_Click);
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(
            QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
    });
}

QWidget *FrmDDTVenditaOlio::Crea(QWidget *principale, const QString &)
{
    return apriNuovo<FrmDDTVenditaOlio>(principale);
}

// Replaces m_bozza as a whole, draws included, and then copies it into the boxes. The grid is not
// touched here; dopoNuovo redraws it.
void FrmDDTVenditaOlio::nuovaBozza(db::Database &db)
{
    m_bozza = DDTVenditaOlio::nuova(db, GLOBALI::dataLavoroOOggi());
    TxtCausaleScarico->setText(m_bozza.causaleScarico);
    TxtNddt->setText(m_bozza.numero);
    Txtdata->setText(m_bozza.data);
    TxtCausale->setCurrentText(m_bozza.causale);
    DcmbAMEZZO->setCurrentText(m_bozza.trasporto);
    TxtDestinazioneMerci->setText(m_bozza.destinazione);
    ElenchiOlio::riempiTipiOlio(db, CmbDescrizione);
    // The list must be filled before the search. If the draft's type is not in it, findData gives
    // -1, nothing is selected, and bozza() reads the type back as -1.
    CmbDescrizione->setCurrentIndex(CmbDescrizione->findData(qint64(m_bozza.tipoOlio)));
    ElenchiOlio::riempiTipiOlive(CmbTipoOlive);
    CmbTipoOlive->setCurrentIndex(0);
}

void FrmDDTVenditaOlio::dopoNuovo()
{
    // The destination is the document's: "IDEM" until a customer with one of his own is chosen.
    TxtDestinazioneMerci->setText(m_bozza.destinazione);
    mostraPrelievi();
}

// Returns the document as it stands on screen without changing m_bozza. It starts from a copy of
// m_bozza because the draws have no box to be read from; building it from an empty Bozza would
// lose them.
DDTVenditaOlio::Bozza FrmDDTVenditaOlio::bozza()
{
    DDTVenditaOlio::Bozza b = m_bozza;
    b.causaleScarico = TxtCausaleScarico->text().trimmed();
    b.numero = TxtNddt->text();
    b.data = Txtdata->text();
    b.codiceCliente = codiceClienteScelto();
    b.destinazione = TxtDestinazioneMerci->text();
    b.causale = TxtCausale->currentText();
    b.trasporto = DcmbAMEZZO->currentText();
    b.vettore = vettoreScelto();
    // With nothing selected the type is stated as -1, since converting the missing data to a
    // number would give 0.
    b.tipoOlio = CmbDescrizione->currentIndex() < 0 ? -1 : CmbDescrizione->currentData().toInt();
    b.descrizione = CmbDescrizione->currentText();
    // No selection (-1) counts as the first entry, 0, the one nuovaBozza selects.
    b.tipoOlive = std::max(0, CmbTipoOlive->currentIndex());
    b.quantita = TxtQta->text();
    b.aspettoBeni = txtAspettoBeni->text();
    b.colli = TxtNColli->text();
    b.annotazioni = TxtAnnotazioni->text();
    return b;
}

// Fits the window to the causale typed: title, recipient frame and litres button. An unknown code
// clears the caption and takes the focus back to the box, while the frame and the button stay as
// the last valid causale left them.
void FrmDDTVenditaOlio::CausaleScarico_Validate()
{
    const CausaliOlio::CausaleScarico *c =
        CausaliOlio::causaleScarico(TxtCausaleScarico->text().trimmed());
    if (!c) {
        setWindowTitle(PrefissoTitolo);
        Messaggi::corrente().informazione(
            QStringLiteral("Causale specificata non valida, fare clic sul pulsante a fianco per "
                           "selezionare le causali possibili"));
        TxtCausaleScarico->setFocus();
        return;
    }
    setWindowTitle(PrefissoTitolo + c->didascalia);
    FrameDestinatario->setVisible(c->destinatario);
    CmdConvertiLitriToKg->setVisible(c->litriKg);
}

// The box's text is taken as litres and replaced by the kilos, which bozza() then reads as the
// document's quantity.
void FrmDDTVenditaOlio::CmdConvertiLitriToKg_Click()
{
    TxtQta->setText(QString::number(DDTVenditaOlio::litriInKg(TxtQta->text())));
}

void FrmDDTVenditaOlio::CmdAggiungiPostura_Click()
{
    Messaggi &messaggi = Messaggi::corrente();
    // The boxes are taken into the draft first, so that the remaining quantity and the checks
    // below use the oil and quantity now on screen. This update stays even if the draw is given up
    // later.
    m_bozza = bozza();
    const qint64 resta = DDTVenditaOlio::daPrelevare(m_bozza);
    if (resta <= 0) {
        messaggi.informazione(DDTVenditaOlio::MessaggioGiaScaricato);
        return;
    }
    // The remainder is 64-bit but a draw holds 32 bits, so it is capped before the cast:
    // 3000000000 becomes 2147483647 instead of wrapping to a negative number.
    qint32 quantita = qint32(std::min<qint64>(resta, std::numeric_limits<qint32>::max()));
    // The selector is also given the draft's pending draws, which the archive does not hold yet.
    // An empty or non-numeric answer converts to 0 and ends the method with no draw added.
    const QString scelta = m_selettore->seleziona(quantita, ElencoPosture::Scarico, QString(),
                                                  DDTVenditaOlio::inSospeso(m_bozza));
    const qint32 idPostura = scelta.toInt();
    if (idPostura <= 0)
        return;
    db::Database &db = ArchivioAperto::corrente().database();
    // The draw is checked only if the tank itself is accepted, so the user gets one refusal at a
    // time.
    QString rifiuto = DDTVenditaOlio::controllaPostura(db, m_bozza, idPostura);
    if (rifiuto.isEmpty())
        rifiuto = DDTVenditaOlio::controllaPrelievo(db, m_bozza, idPostura, quantita);
    if (!rifiuto.isEmpty()) {
        messaggi.informazione(rifiuto);
        return;
    }
    DDTVenditaOlio::Prelievo p;
    p.idPostura = idPostura;
    p.quantita = quantita;
    p.postura =
        db.scalar(QStringLiteral("SELECT Descrizione FROM Posture WHERE ID = ?"), {idPostura})
            .toString();
    p.idLottoProposto = DDTVenditaOlio::proponiIDLotto(db, m_bozza, idPostura);
    // The proposed lot can be overwritten. Cancelling the question or clearing the text drops the
    // whole draw, so a draw added here has a lot that is not empty.
    const auto lotto = messaggi.input(QStringLiteral("Lotto:"), QStringLiteral("Torchivar"),
                                      LottiOlio::codiceLotto(p.idLottoProposto));
    if (!lotto || lotto->isEmpty())
        return;
    p.lotto = *lotto;
    m_bozza.prelievi.push_back(p);
    mostraPrelievi();
}

void FrmDDTVenditaOlio::CmdEliminaPostura_Click()
{
    // Row r of the grid shows prelievi[r], so the row number serves as index; mostraPrelievi must
    // follow each change to keep that true. With no current row the value is -1, and nothing is
    // removed.
    const int riga = GridPosture->currentRow();
    if (riga < 0 || riga >= int(m_bozza.prelievi.size()))
        return;
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare?"), QStringLiteral("Elimina DDT"),
                                      Messaggi::Icona::Esclamazione, true))
        return;
    m_bozza.prelievi.erase(m_bozza.prelievi.begin() + riga);
    mostraPrelievi();
}

// Takes the snapshot that the later saving steps use, so the data stored comes from the data
// checked here and not from a new reading of the boxes. The date goes back through dataDoc, the
// objection through the return value.
QString FrmDDTVenditaOlio::controllaBozza(db::Database &db, QString &dataDoc)
{
    m_daSalvare = bozza();
    dataDoc = m_daSalvare.data;
    return DDTVenditaOlio::controllo(db, m_daSalvare);
}

bool FrmDDTVenditaOlio::chiediNumero(db::Database &db)
{
    return DDTVenditaOlio::chiediNumero(db, m_daSalvare, Messaggi::corrente());
}

// The packaging questions come before memorizza because the lambda saves m_daSalvare, which must
// already hold the destination tank and its lot. A causale that is not found skips them.
bool FrmDDTVenditaOlio::memorizzaBozza(db::Database &db)
{
    const CausaliOlio::CausaleScarico *causale =
        CausaliOlio::causaleScarico(m_daSalvare.causaleScarico);
    if (causale && causale->confezionamento)
        chiediConfezionamento();
    return memorizza([&] { return DDTVenditaOlio::salva(db, m_daSalvare); });
}

void FrmDDTVenditaOlio::chiediConfezionamento()
{
    // A packaging document must name the tank that receives the oil.
    QString scelta;
    // Leaving the choice without a tank gives an id of 0 and opens it again, so the loop ends only
    // with an id above 0. The quantity is worked out afresh on each round.
    do {
        // The quantity is rounded to a whole number for the selector, so 1250.4 is offered as
        // 1250; text that cannot be read counts as 0. m_daSalvare.quantita keeps its text.
        qint32 quantita =
            qint32(Formato::arrotonda(Formato::leggiNumero(m_daSalvare.quantita).value_or(0), 0));
        scelta = m_selettore->seleziona(quantita, ElencoPosture::Carico,
                                        QStringLiteral("Seleziona postura per confezionamento"));
    } while (scelta.toInt() <= 0);
    m_daSalvare.posturaDestinazione = scelta.toInt();
    // Unlike the tank, the lot may stay blank: cancelling the question stores an empty string and
    // the save goes on.
    m_daSalvare.lottoConfezionato =
        Messaggi::corrente()
            .input(QStringLiteral("Lotto:"), QStringLiteral("Torchivar"), QString())
            .value_or(QString());
}

// If compila fails, the && stops there: the print settings are not asked for, nothing is printed
// and the result is false.
bool FrmDDTVenditaOlio::stampaSalvato(db::Database &db)
{
    DocumentoStampa doc;
    return DDTVenditaOlio::compila(doc, db, idSalvato()) &&
           Stampa::StampaDDT(
               doc, false,
               Stampa::ImpostaStampa(QString::fromLatin1(DDTVenditaOlio::CodiceStampa)));
}

// Redraws the table from m_bozza. Setting the row count first drops surplus rows and makes room
// for new ones, and setItem hands each item to the table, which deletes the one it replaces.
void FrmDDTVenditaOlio::mostraPrelievi()
{
    GridPosture->setRowCount(int(m_bozza.prelievi.size()));
    for (int r = 0; r < int(m_bozza.prelievi.size()); ++r) {
        const auto &p = m_bozza.prelievi[std::size_t(r)];
        GridPosture->setItem(r, 0, new QTableWidgetItem(p.lotto));
        GridPosture->setItem(r, 1, new QTableWidgetItem(p.postura));
        GridPosture->setItem(r, 2, new QTableWidgetItem(QString::number(p.quantita)));
    }
}

// Reads the boxes through bozza(), so the figure follows the oil now chosen, even before m_bozza
// is updated. When there is no figure to give, the label is cleared.
void FrmDDTVenditaOlio::mostraGiacenza()
{
    // What the tanks of the document's oil hold, less the draws not stored yet.
    const DDTVenditaOlio::Bozza b = bozza();
    try {
        const auto g = DDTVenditaOlio::giacenzaPosture(ArchivioAperto::corrente().database(), b);
        LblGiacenza->setText(g ? QString::number(*g) : QString());
    } catch (const std::exception &) {
        // The figure shown before stays.
    }
    // Outside the try, so the frame appears even when the figure could not be worked out.
    FrameQuantita->setVisible(true);
}
