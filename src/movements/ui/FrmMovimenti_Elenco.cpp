// The lot desk's list, producer search and choice, and header.
#include "movements/ui/FrmMovimenti.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "lots/ContestoLotto.h"
#include "movements/IntestazioneBanco.h"
#include "movements/RicercaProduttori.h"
#include "movements/ui/ModelloLotti.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <utility>

namespace {

// Sets a box's text without it counting as typing.
void imposta(QLineEdit *casella, const QString &testo)
{
    QSignalBlocker blocco(casella);
    casella->setText(testo);
}

} // namespace

// Rebuilds the desk with no producer chosen, from the current state filter and order. It ends in
// one of three states: the list of all lots, the producer search, or an empty desk.
void FrmMovimenti::RicaricaElenco()
{
    // Cancels a start still pending from filtro or mostraTutti, since this run already uses what
    // they set.
    TimerFocus->stop();
    imposta(txtcodice, QStringLiteral("*"));
    TxtRagioneS->clear();
    TXTCF->clear();
    FrameVisualizza->show();
    m_produttoreScelto = false;
    // The context keeps the current lot current when it is still listed.
    m_contesto.mostraTutti(m_filtroStato, m_ordinamento);
    m_modello->impostaColonne(false, GLOBALI::ModoSansificio(m_contesto.parametri()));

    const QString accesso =
        FUNZIONI::TestoNonNullo(m_contesto.parametri().valore(QStringLiteral("AccessoMovimenti")))
            .trimmed()
            .toUpper();
    const bool righe = m_contesto.conteggio() > 0;
    // "VISUALIZZA TUTTI I MOVIMENTI" shows the list of all lots whatever the access setting.
    const bool tutti = std::exchange(m_mostraTutti, false);
    // With "MOLITURE" and 5 lots the list is shown. With "MOLITURE" and no lots the search opens
    // if the filter is Tutti, otherwise the desk says "Nessun movimento". Any other setting opens
    // the search, unless all lots were asked for and there are some. That request is cleared when
    // read, so the next reload follows the setting again.
    if ((accesso == QLatin1String("MOLITURE") || tutti) && righe) {
        // The list of all lots, the row boxes following the current lot's producer.
        imposta(txtcodice, QString());
        const auto &giorno = m_contesto.filtroGiorno();
        LblMovimenti->setText(giorno ? giorno->titolo : QStringLiteral("Lista Movimenti"));
        FrameRicerca->hide();
        AggiornaIntestazioneRiga();
        DBGrid1->setFocus();
    } else if (accesso != QLatin1String("MOLITURE") ||
               (!righe && m_filtroStato == ElencoLotti::Stato::Tutti)) {
        // Producers access, and an archive whose access was never set (a new installation's):
        // the desk is worked producer by producer, starting from the whole producer list.
        mostraRigaProduttore(false);
        AvviaRicerca();
        txtcodice->setFocus();
    } else {
        for (QLineEdit *t : {TxtCodice2, TxtRagioneS2, TxtCF2, TxtProvProduzione2})
            t->clear();
        FrameRicerca->hide();
        LblMovimenti->setText(QStringLiteral("Nessun movimento"));
    }
    Timer1->start();
    Pulsantiera_Enable(false);
}

void FrmMovimenti::AvviaRicerca()
{
    // The search starts on the producer chosen last.
    double codice = 0;
    // The code has to be read before "*" replaces it. Text that is not a number is remembered as
    // 0.
    m_codiceRicordato =
        RicercaProduttori::numerico(txtcodice->text(), &codice) ? qint64(codice) : 0;
    mostraRigaProduttore(false);
    // Typing searches again from here on; a choice had suspended it. The "*" is set without
    // signals, so the list is loaded once, by the explicit call below.
    m_ricercaSospesa = false;
    imposta(txtcodice, QStringLiteral("*"));
    txtcodice->selectAll();
    m_contesto.ricercaProduttore(QStringLiteral("*"));
    FrameRicerca->show();
    FrameRicerca->raise();
    caricaRicerca(RicercaProduttori::perTesto(QStringLiteral("*")));
    // When the remembered code is not in the list, the first row stays current, as caricaRicerca
    // left it.
    for (int r = 0; r < m_ricerca->rowCount(); ++r)
        if (m_ricerca->item(r, RicercaProduttori::Codice)->data(Qt::UserRole).toLongLong() ==
            m_codiceRicordato) {
            DBGrid2->setCurrentIndex(m_ricerca->index(r, 0));
            break;
        }
}

// Replaces the rows of the search list with the result of a query. Each cell carries both the text
// to show and, under Qt::UserRole, the raw value, which is what the code comparisons elsewhere
// read.
void FrmMovimenti::caricaRicerca(const RicercaProduttori::Interrogazione &q)
{
    // Removing the rows, rather than clearing the model, keeps the column headers.
    m_ricerca->removeRows(0, m_ricerca->rowCount());
    db::Statement st = m_contesto.database().query(q.sql, q.parametri);
    QList<QList<QStandardItem *>> righe;
    while (st.next()) {
        QList<QStandardItem *> riga;
        for (int c = 0; c < 6; ++c) {
            const QVariant v = st.value(c);
            QString t = FUNZIONI::TestoNonNullo(v);
            if (c == RicercaProduttori::DataNascita) {
                // Only the first ten characters count, so "1961-03-05 00:00:00" is read as
                // 1961-03-05. Text that is not an ISO date is shown unchanged.
                const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
                if (d.isValid())
                    t = Formato::data(d);
            }
            auto *cella = new QStandardItem(t);
            cella->setData(v, Qt::UserRole);
            riga << cella;
        }
        righe << riga;
    }
    for (auto &riga : righe)
        m_ricerca->appendRow(riga);
    // The F5 key relies on this flag. With no rows there is no current index either, and
    // sceltaDaRicerca then does nothing.
    m_ricercaTrovata = m_ricerca->rowCount() > 0;
    if (m_ricercaTrovata)
        DBGrid2->setCurrentIndex(m_ricerca->index(0, 0));
}

void FrmMovimenti::txtcodice_Change()
{
    // Once a producer is chosen, changes to the box no longer search until AvviaRicerca lifts the
    // suspension.
    if (m_ricercaSospesa)
        return;
    FrameFrantOio->hide();
    FrameRicerca->show();
    FrameRicerca->raise();
    m_contesto.ricercaProduttore(txtcodice->text());
    caricaRicerca(RicercaProduttori::perTesto(txtcodice->text()));
}

bool FrmMovimenti::spostaRicerca(int passo)
{
    // Up on the first producer or Down on the last stays put.
    const int r = DBGrid2->currentIndex().row() + passo;
    if (r < 0 || r >= m_ricerca->rowCount())
        return false;
    DBGrid2->setCurrentIndex(m_ricerca->index(r, 0));
    if (txtcodice->text().isEmpty()) {
        // The code and the name must be taken before the reload, which removes the rows they come
        // from. The row is found again by its code because its position may differ in the full
        // list.
        const qint64 codice =
            m_ricerca->item(r, RicercaProduttori::Codice)->data(Qt::UserRole).toLongLong();
        imposta(txtcodice, m_ricerca->item(r, RicercaProduttori::Cognome)->text() +
                               QLatin1Char(' ') +
                               m_ricerca->item(r, RicercaProduttori::Nome)->text());
        // Every producer again, standing on the one reached.
        caricaRicerca(RicercaProduttori::tutti());
        for (int i = 0; i < m_ricerca->rowCount(); ++i)
            if (m_ricerca->item(i, RicercaProduttori::Codice)->data(Qt::UserRole).toLongLong() ==
                codice) {
                DBGrid2->setCurrentIndex(m_ricerca->index(i, 0));
                break;
            }
    }
    txtcodice->selectAll();
    return true;
}

void FrmMovimenti::sceltaDaRicerca()
{
    const int r = DBGrid2->currentIndex().row();
    if (r < 0)
        return;
    // The code of the current row goes into the box, and txtcodice_Validate finds the same row
    // again by that number, so a click and a typed code share one path.
    m_ricercaSospesa = true;
    imposta(txtcodice, m_ricerca->item(r, RicercaProduttori::Codice)->text());
    txtcodice_Validate();
}

// Turns the text of the code box into the desk's producer. False means that none was chosen, and
// eventFilter uses it to keep the focus in the box. An empty box is accepted and leads back to the
// general list.
bool FrmMovimenti::txtcodice_Validate()
{
    const QString testo = txtcodice->text();
    if (testo.isEmpty()) {
        TimerFocus->start();
        return true;
    }
    if (m_ricerca->rowCount() == 0) {
        m_produttoreScelto = false;
        TxtRagioneS->clear();
        TXTCF->clear();
        {
            // Clearing the combo box would otherwise signal a change of province that the user
            // never made.
            QSignalBlocker blocco(TxtProvProduzione);
            TxtProvProduzione->clear();
        }
        m_contesto.nessunProduttore(testo);
        LblMovimenti->setText(QStringLiteral("Nessun Produttore selezionato"));
        Pulsantiera_Enable(false);
        Timer1->start();
        AggiornaIntestazioneRiga();
        txtcodice->setFocus();
        return false;
    }
    double numero = 0;
    // The row current in the search list is the fallback, used for names and for numbers not
    // found. A number takes the row with exactly that code: for "12" with rows 112 and 12, row 1
    // wins even if row 0 is current.
    int riga = DBGrid2->currentIndex().isValid() ? DBGrid2->currentIndex().row() : 0;
    if (RicercaProduttori::numerico(testo, &numero)) {
        for (int r = 0; r < m_ricerca->rowCount(); ++r)
            if (m_ricerca->item(r, RicercaProduttori::Codice)->data(Qt::UserRole).toDouble() ==
                numero) {
                riga = r;
                break;
            }
    }
    const qint64 codice =
        m_ricerca->item(riga, RicercaProduttori::Codice)->data(Qt::UserRole).toLongLong();
    // A click on a column header sets the flag just before calling this method. Without it the
    // order just clicked would be replaced by the per-producer one. It is cleared at once, so the
    // next choice starts from the default order.
    if (!m_ordineDaIntestazione)
        m_ordinamento = ElencoLotti::ordinePerProduttore();
    m_ordineDaIntestazione = false;
    // The header is read from the context, so this must succeed before mostraProduttore. On
    // failure the header and m_produttoreScelto stay as they were.
    if (!m_contesto.scegliProduttore(codice, m_ordinamento))
        return false;
    m_produttoreScelto = true;
    m_ricercaSospesa = true;
    mostraProduttore();
    Pulsantiera_Enable(true);

    // The mill has its own columns and is left out of the automatic intake below. That intake also
    // requires the Tutti filter, because under any other a count of 0 may only mean that the
    // producer's lots are filtered out.
    const bool frantoio = m_contesto.intestazione().codice.trimmed() == QLatin1String("0");
    m_modello->impostaColonne(frantoio, GLOBALI::ModoSansificio(m_contesto.parametri()));
    CmdListaMovimenti->show();
    FrameVisualizza->hide();
    FrameRicerca->hide();
    // A producer with no lot at all starts with an intake.
    if (m_filtroStato == ElencoLotti::Stato::Tutti && !frantoio && m_contesto.conteggio() == 0)
        esegui(AzioniBanco::Azione::Carico);
    DBGrid1->setFocus();
    Timer1->start();
    return true;
}

void FrmMovimenti::mostraProduttore()
{
    const ContestoLotto::Intestazione &in = m_contesto.intestazione();
    imposta(txtcodice, in.codice);
    const bool frantoio = in.codice.trimmed() == QLatin1String("0");
    if (frantoio) {
        // The labels are enabled for a chosen mill, while AggiornaIntestazioneRiga disables them
        // when the mill is merely the producer of the current row.
        LblFrantOio->setEnabled(true);
        LblAnagraficaFrantoio->setEnabled(true);
        LblFrantOio->setText(QStringLiteral("Movimenti del Frantoio"));
        LblAnagraficaFrantoio->setText(in.ragioneSociale);
        FrameFrantOio->show();
    } else {
        FrameFrantOio->hide();
    }
    TxtRagioneS->setText(in.ragioneSociale);
    TXTCF->setText(in.codiceFiscale);
    {
        // Filling the combo box changes its current entry, which must not pass for a choice by the
        // user.
        QSignalBlocker blocco(TxtProvProduzione);
        TxtProvProduzione->clear();
        TxtProvProduzione->addItems(in.province);
        TxtProvProduzione->setCurrentIndex(0);
    }
    LblMovimenti->setText(QStringLiteral("Produttore : ") + TxtRagioneS->text());
}

// Follows the current lot when the list of all lots is shown, that is, with an empty code box.
// With a producer chosen, only the supplier line below is refreshed.
void FrmMovimenti::AggiornaIntestazioneRiga()
{
    if (txtcodice->text().isEmpty()) {
        mostraRigaProduttore(true);
        m_ricercaSospesa = true;
        if (const auto r = IntestazioneBanco::riga(m_contesto)) {
            TxtCodice2->setText(r->codice);
            if (r->frantoio) {
                LblFrantOio->setText(QStringLiteral("Movimenti del Frantoio"));
                LblFrantOio->setEnabled(false);
                LblAnagraficaFrantoio->setEnabled(false);
                LblAnagraficaFrantoio->setText(r->ragioneSociale);
                FrameFrantOio->show();
            } else {
                FrameFrantOio->hide();
                TxtRagioneS2->setText(r->ragioneSociale);
            }
            TxtCF2->setText(r->codiceFiscale);
            TxtProvProduzione2->setText(r->provProduzione);
        }
        // The lot actions follow the lot now current and its producer.
        aggiornaPulsanti();
    }
    IntestazioneFornitore();
}

// Works only in ModoSansificio, where it takes over the labels used for the mill, so it has to run
// after the code that fills them. The name is cleared first and stays blank when no supplier is
// found.
void FrmMovimenti::IntestazioneFornitore()
{
    if (!GLOBALI::ModoSansificio(m_contesto.parametri()))
        return;
    LblFrantOio->setText(QStringLiteral("Fornitore"));
    LblAnagraficaFrantoio->clear();
    if (const auto nome = IntestazioneBanco::fornitore(m_contesto.database(), m_contesto))
        LblAnagraficaFrantoio->setText(*nome);
}

void FrmMovimenti::aggiornaPosizione()
{
    const int n = m_contesto.conteggio();
    const int p = m_contesto.posizione();
    // The position counts from 0 and the label from 1: position 4 of 12 reads "Movimento: 5 di
    // 12".
    LblNMovimento->setText(QStringLiteral("Movimento: %1 di %2").arg(p + 1).arg(n));
    // The grid moves only if it stands on another row, so a move that began in the grid is not
    // repeated. The column is kept; it is -1 when nothing is current, hence the lower bound of 0.
    if (p >= 0 && DBGrid1->currentIndex().row() != p) {
        const QModelIndex indice =
            m_modello->index(p, std::max(0, DBGrid1->currentIndex().column()));
        DBGrid1->setCurrentIndex(indice);
        DBGrid1->scrollTo(indice);
    }
}

// Hiding the row boxes also hides the mill's frame, but showing them does not bring it back: the
// caller decides that from the producer.
void FrmMovimenti::mostraRigaProduttore(bool mostra)
{
    for (QLineEdit *t : {TxtCodice2, TxtRagioneS2, TxtCF2, TxtProvProduzione2})
        t->setVisible(mostra);
    if (!mostra)
        FrameFrantOio->hide();
}

// The row boxes are not edited in place. Entering one hides them all and sends the focus to the
// code box, whose focus-in starts the search.
void FrmMovimenti::RigaProduttore_Focus(QLineEdit *casella)
{
    if (casella == TxtCodice2) {
        imposta(txtcodice, QStringLiteral("*"));
        FrameFrantOio->hide();
    }
    mostraRigaProduttore(false);
    txtcodice->setFocus();
}

// Only records the filter; RicaricaElenco reads it later, along with the current order.
void FrmMovimenti::filtro(ElencoLotti::Stato stato)
{
    m_filtroStato = stato;
    TimerFocus->start();
}

void FrmMovimenti::mostraTutti()
{
    // RicaricaElenco consumes this request, which outranks the access setting for one reload.
    m_mostraTutti = true;
    m_ordinamento = ElencoLotti::ordineIniziale();
    CmdListaMovimenti->hide();
    TimerFocus->start();
}

void FrmMovimenti::IntestazioneColonna_Click(int colonna)
{
    // The new order depends on the present one as well as on the column. With a producer chosen,
    // the choice is validated again to list that producer's lots anew; otherwise the general list
    // is reloaded.
    m_ordinamento = ElencoLotti::ordineDopoClic(m_ordinamento, colonna);
    if (!txtcodice->text().isEmpty() && m_produttoreScelto) {
        m_ordineDaIntestazione = true;
        m_ricercaSospesa = true;
        txtcodice_Validate();
    } else {
        TimerFocus->start();
    }
}

void FrmMovimenti::menuContestuale(const QPoint &punto)
{
    // The main window's menu for the lot list, when there is one; else the same entries here.
    QMenu *menu = nullptr;
    // The menu is looked up by object name, and the search ends at the first window that has it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if ((menu = w->findChild<QMenu *>(QStringLiteral("mndbgrid"))))
            break;
    if (menu) {
        menu->popup(punto);
        return;
    }
    auto *locale = new QMenu(this);
    // popup returns at once, so the menu must outlive this method; it deletes itself when closed.
    // For the same reason the entries capture their window and argument by value.
    locale->setAttribute(Qt::WA_DeleteOnClose);
    const auto voce = [this, locale](const QString &testo, const QString &finestra,
                                     const QString &argomento) {
        QAction *a = locale->addAction(testo);
        a->setEnabled(ComandiFinestre::disponibile(finestra));
        connect(a, &QAction::triggered, this,
                [this, finestra, argomento] { ComandiFinestre::apri(finestra, this, argomento); });
    };
    voce(QStringLiteral("Movimenti di &Carico"), QStringLiteral("FrmMovimenti_Carico"),
         QStringLiteral("LOTTO"));
    voce(QStringLiteral("Movimenti di &Scarico"), QStringLiteral("FrmMovimenti_Scarico"),
         QStringLiteral("LOTTO"));
    locale->addSeparator();
    voce(QStringLiteral("Dettagli riga"), QStringLiteral("FrmMovimenti.CmdVedi_Click"), {});
    locale->popup(punto);
}
