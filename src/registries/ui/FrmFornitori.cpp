/*
 * Sets up the suppliers' window on FrmAnagraficaSoggetti, which takes a configuration first and
 * the fields afterwards, and adds the choice of a linked producer. Entering the linked box shows
 * the producers' list, typing reruns its search, and leaving the box turns the current row into a
 * code if m_produttoreScelto says that one was chosen. CmdImporta_Click starts a new record and
 * raises m_importa; while it is up, leaving the box also copies the producer's data into the
 * fields. aggiornaStato lowers it once no new record is on show.
 */
#include "registries/ui/FrmFornitori.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ElencoRicerca.h"
#include "registries/Fornitori.h"
#include "registries/ui/Anagrafiche.h"
#include "registries/ui/SceltaComune.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A free function because it is called in the base class's initializer, when the members of
// FrmFornitori do not exist yet.
FrmAnagraficaSoggetti::Configurazione ConfigurazioneFornitori()
{
    FrmAnagraficaSoggetti::Configurazione c;
    // Only the address is kept, so the description must outlive the window.
    c.descrizione = &Fornitori::Descrizione();
    c.nomeFinestra = QStringLiteral("FrmFornitori");
    c.titolo = QStringLiteral(" Fornitori");
    c.titoloDettaglio = QStringLiteral("Anagrafica");
    c.colonne = FrmAnagraficaSoggetti::colonneSian(QStringLiteral("RagioneSociale"),
                                                   QStringLiteral("Ragione Sociale"));
    c.tastoNuovo = Qt::Key_F5;
    c.tooltipNuovo = QStringLiteral("Nuovo fornitore (F5)");
    c.tooltipSalva = QStringLiteral("Conferma i dati inseriti registrando il fornitore (F10)");
    c.tooltipElimina = QStringLiteral("Elimina il fornitore corrente");
    c.tooltipIndietro = QStringLiteral("Fornitore precedente");
    c.tooltipAvanti = QStringLiteral("Fornitore successivo");
    c.domandaElimina = QStringLiteral("Eliminare il Fornitore corrente?");
    // The choice is made once, when the window is built; a window already open does not follow a
    // later change of mode.
    c.finestraMovimenti = GLOBALI::ModoSansificio() ? QStringLiteral("FrmFornitori_MovimentiCarico")
                                                    : QStringLiteral("FrmFornitori_Movimenti");
    c.guida = true;
    c.messaggioPartitaIva = QStringLiteral("Partita IVA non corretta !");
    return c;
}

// These are names of fields of the record as well as of boxes. comuneTrovato fills the first one;
// the other four are left to the user.
const char *const kProvinceProduzione[] = {"ProvProduzione", "ProvProduzione1", "ProvProduzione2",
                                           "ProvProduzione3", "ProvProduzione4"};

} // namespace

FrmFornitori::FrmFornitori(QWidget *parent)
    : FrmAnagraficaSoggetti(ConfigurazioneFornitori(), parent)
{
    aggiungiCampo(QStringLiteral("Cognome"), QStringLiteral("Cognome o Ragione Sociale"), 0, 0, 3);
    aggiungiCampo(QStringLiteral("Nome"), QStringLiteral("Nome"), 1, 0, 3);
    aggiungiCampo(QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo"), 2, 0, 3);
    aggiungiComune(QStringLiteral("Città"), 3, 0);
    aggiungiCampo(QStringLiteral("Prov"), QStringLiteral("Prov"), 3, 2);
    aggiungiCampo(QStringLiteral("Cap"), QStringLiteral("CAP"), 4, 0);
    auto *province = new QHBoxLayout;
    // The five boxes share one row. Each is made in the same grid cell, which ties it to its
    // field, then taken out of the grid and put in the horizontal layout; removeWidget ends only
    // its place in the layout, not the box. The label is added once, below, for all five.
    for (const char *nome : kProvinceProduzione) {
        QLineEdit *p = aggiungiCampo(QString::fromLatin1(nome), {}, 5, 0);
        p->setAlignment(Qt::AlignCenter);
        grigliaDettaglio()->removeWidget(p);
        province->addWidget(p);
    }
    grigliaDettaglio()->addWidget(
        new QLabel(QStringLiteral("Provincia di Produzione "), FrameDettaglio), 5, 0);
    grigliaDettaglio()->addLayout(province, 5, 1, 1, 3);
    aggiungiCampo(QStringLiteral("Destinazione Merci"), QStringLiteral("Destinazione Merci"), 6, 0,
                  3);
    aggiungiCampo(QStringLiteral("PIVA"), QStringLiteral("Partita IVA"), 7, 0);
    aggiungiCampo(QStringLiteral("CF"), QStringLiteral("Codice Fiscale"), 7, 2);
    aggiungiCampo(QStringLiteral("Telefono"), QStringLiteral("Telefono"), 8, 0);
    aggiungiCampo(QStringLiteral("Fax"), QStringLiteral("Fax"), 8, 2);
    TxtCodProdCollegato =
        aggiungiCampo(QStringLiteral("CodProdCollegato"), QStringLiteral("Prod. collegato"), 9, 0);
    aggiungiCodice(QStringLiteral("Codice"), 0, 4);
    aggiungiCampo(QStringLiteral("CodPassepartout"), QStringLiteral("Cod. Passepartout"), 10, 0);
    aggiungiCampo(QStringLiteral("Stabilimento"), QStringLiteral("Stabilimento"), 10, 2);
    aggiungiIstat(QStringLiteral("ISTAT"), 4, 2);
    // Built by hand because it is a combo box and not a line edit, so it also has to be tied to
    // its field and watched here. It is editable, so any text can be typed, and
    // autofattura_LostFocus has to check it.
    CmbAutofattura = new QComboBox(FrameDettaglio);
    CmbAutofattura->setObjectName(QStringLiteral("CmbAutofattura"));
    CmbAutofattura->setEditable(true);
    CmbAutofattura->addItems({QStringLiteral("SI"), QStringLiteral("NO")});
    grigliaDettaglio()->addWidget(new QLabel(QStringLiteral("Autofattura"), FrameDettaglio), 9, 2);
    grigliaDettaglio()->addWidget(CmbAutofattura, 9, 3);
    lega(CmbAutofattura, QStringLiteral("Autofattura"));
    CmbAutofattura->installEventFilter(this);
    aggiungiSian(11);

    // Has to come after TxtCodProdCollegato is made, because it connects to that box's signal.
    costruisciProduttori();

    CmdImporta = aggiungiPulsante("CmdImporta", QStringLiteral("&Importa"));
    Guardia::collega(CmdImporta, &QPushButton::clicked, this, &FrmFornitori::CmdImporta_Click);
    // Called last, when the window's own fields and button are in place.
    completa();
}

void FrmFornitori::costruisciProduttori()
{
    FrameProduttori = new QWidget(FrameDettaglio);
    FrameProduttori->setObjectName(QStringLiteral("FrameProduttori"));
    auto *v = new QVBoxLayout(FrameProduttori);
    v->setContentsMargins(0, 0, 0, 0);
    DataProduttori = new ElencoRicerca(FrameProduttori);
    DataProduttori->setObjectName(QStringLiteral("DataProduttori"));
    // The linked-producer box is this list's search box.
    DataProduttori->casella()->hide();
    DataProduttori->setColonne(
        {{QStringLiteral("Codice"), QStringLiteral("Cod.")},
         {QStringLiteral("Cognome"), QStringLiteral("    Cognome")},
         {QStringLiteral("Nome"), QStringLiteral("       Nome")},
         {QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo")},
         {QStringLiteral("DataNascita"), QStringLiteral("Data di Nascita")}});
    // Names and addresses show whole.
    DataProduttori->setCampioni(
        {{QStringLiteral("Codice"), QStringLiteral("000000")},
         {QStringLiteral("Cognome"), QStringLiteral("OLEIFICIO BIANCHI SRL")},
         {QStringLiteral("Nome"), QStringLiteral("MARIA GIOVANNA")},
         {QStringLiteral("Indirizzo"), QStringLiteral("VIA DEGLI OLIVETI 120")},
         {QStringLiteral("DataNascita"), QStringLiteral("00/00/0000")}});
    // A click in the list leaves the focus in the box, so that leaving the box still links.
    DataProduttori->griglia()->setFocusPolicy(Qt::NoFocus);
    v->addWidget(DataProduttori);
    grigliaDettaglio()->addWidget(FrameProduttori, 12, 0, 1, 5);
    // A hidden widget takes no room in the grid, so the form has no gap here until the linked box
    // is entered.
    FrameProduttori->hide();

    Guardia::collega(TxtCodProdCollegato, &QLineEdit::textEdited, this,
                     &FrmFornitori::produttoreCollegato_Change);
    Guardia::collega(DataProduttori->griglia(), &QTableView::doubleClicked, this, [this] {
        const QVariant codice = DataProduttori->chiaveCorrente();
        // With no current row the box gets "0".
        TxtCodProdCollegato->setText(codice.isNull() ? QStringLiteral("0") : codice.toString());
        // setText does not send textEdited, so it is sent by hand and a double click reaches the
        // same listeners as typing does.
        Q_EMIT TxtCodProdCollegato->textEdited(TxtCodProdCollegato->text());
        FrameProduttori->hide();
        m_produttoreScelto = true;
    });
}

void FrmFornitori::produttoreCollegato_GotFocus()
{
    FrameProduttori->show();
    // Entering the box is not yet a choice: leaving it again without typing or moving in the list
    // keeps the code that was there.
    m_produttoreScelto = false;
    TxtCodProdCollegato->selectAll();
    // The search starts from an empty text and not from the code in the box, so that the linked
    // producer can then be found among the others and made current.
    const StatementoRicerca tutti = Fornitori::RicercaProduttore({});
    DataProduttori->setStatemento(tutti.sql, tutti.parametri);
    bool numero = false;
    // An empty or non-numeric text fails to convert, and the list stays where it opened.
    const qint64 codice = TxtCodProdCollegato->text().toLongLong(&numero);
    if (numero)
        DataProduttori->posiziona(codice);
}

// While the list is hidden the typed text stays as it is and no search runs.
void FrmFornitori::produttoreCollegato_Change(const QString &testo)
{
    if (!FrameProduttori->isVisible())
        return;
    // Typing makes the list's current row the choice, and emptying the box takes the choice back,
    // so leaving an emptied box does not fill it again.
    m_produttoreScelto = !testo.isEmpty();
    const StatementoRicerca st = Fornitori::RicercaProduttore(testo);
    DataProduttori->setStatemento(st.sql, st.parametri);
}

// Puts the code of the current row in place of what was typed. If the user types "BIA" and the row
// at hand is producer 12, the box holds "12" after leaving it.
void FrmFornitori::produttoreCollegato_LostFocus()
{
    if (!FrameProduttori->isVisible())
        return;
    // Hidden before the other tests, so the list closes even when there is nothing to link.
    FrameProduttori->hide();
    if (!m_produttoreScelto)
        return;
    // No producer matches: the typed text stays, and nothing is copied.
    const QVariant codice = DataProduttori->chiaveCorrente();
    if (codice.isNull())
        return;
    impostaCampo(QStringLiteral("CodProdCollegato"), codice.toString());
    // In ordinary editing only the link changes; the supplier's name and address are replaced just
    // while an import is pending.
    if (m_importa)
        produttoreScelto();
}

// The producer's data goes into a scratch record and from there into the boxes, so the user can
// still correct it before saving. If the producer cannot be taken over, the boxes stay as they
// are.
void FrmFornitori::produttoreScelto()
{
    Scheda dati = Scheda::nuova(Fornitori::Tabella);
    if (!Fornitori::ImportaProduttore(
            ArchivioAperto::corrente().database(),
            campo(QStringLiteral("CodProdCollegato"))->text().toLongLong(), dati))
        return;
    // The town has its own control and goes there by setTesto. For the other fields a null value
    // is skipped, so it does not wipe what the box already holds, such as a value from
    // proponiNuova, and a field without a box is passed over.
    for (const QString &nome : dati.campi()) {
        if (nome.compare(QStringLiteral("Citta"), Qt::CaseInsensitive) == 0)
            CmbComune->setTesto(dati.testo(nome));
        else if (!dati.valore(nome).isNull() && campo(nome))
            impostaCampo(nome, dati.testo(nome));
    }
}

void FrmFornitori::CmdImporta_Click()
{
    // This may end without a new record on show, hence the test that follows: an import must not
    // be raised over a stored supplier.
    CmdNuovo_Click();
    if (!haScheda() || !isNuova())
        return;
    // Raised only now because aggiornaStato lowers it whenever the record on show is not a new
    // one. The call below then turns off both the import and the new button.
    m_importa = true;
    aggiornaStato();
    // Entering the box is what opens the producers' list, by way of eventFilter.
    TxtCodProdCollegato->setFocus();
}

void FrmFornitori::autofattura_LostFocus()
{
    const QString testo = CmbAutofattura->currentText();
    // The comparison is exact, so "si" in small letters or an empty text is refused and the focus
    // goes back to the box.
    if (testo == QLatin1String("SI") || testo == QLatin1String("NO"))
        return;
    Messaggi::corrente().informazione(QStringLiteral("Specificare il parametro autofattura"));
    CmbAutofattura->setFocus();
}

// The town's province is also proposed as the first province of production, and the focus lands
// there so that the user can change it. Values already in these four boxes are overwritten.
void FrmFornitori::comuneTrovato(const Comuni::Comune &comune)
{
    impostaCampo(QStringLiteral("Prov"), comune.SiglaProv);
    impostaCampo(QStringLiteral("Cap"), comune.CAP);
    impostaCampo(QStringLiteral("ISTAT"), comune.ISTAT);
    impostaCampo(QStringLiteral("ProvProduzione"), comune.SiglaProv);
    campo(QStringLiteral("ProvProduzione"))->setFocus();
}

// Read from the box and not from the record, so a surname just typed counts before it is saved.
// nomePerCalcolo does the same for the first name.
QString FrmFornitori::cognomePerCalcolo() const
{
    return campo(QStringLiteral("Cognome"))->text().toUpper();
}

QString FrmFornitori::nomePerCalcolo() const
{
    return campo(QStringLiteral("Nome"))->text().toUpper();
}

// The base class goes first, so what is set here for the new button has the last word.
void FrmFornitori::aggiornaStato()
{
    FrmAnagraficaSoggetti::aggiornaStato();
    const bool nuova = haScheda() && isNuova();
    // Once the new record is saved or dropped the import is over. Otherwise choosing a producer
    // for a stored supplier would overwrite that supplier's data.
    if (!nuova)
        m_importa = false;
    CmdImporta->setEnabled(!nuova);
    CmdNuovo->setEnabled(!m_importa);
}

bool FrmFornitori::proponiNuova(db::Database &db, Scheda &scheda)
{
    // If the base class makes no proposal, the record gets no defaults either.
    if (!FrmAnagraficaSoggetti::proponiNuova(db, scheda))
        return false;
    // "NO" is one of the two values that autofattura_LostFocus accepts, so leaving the combo box
    // untouched raises no message.
    scheda.imposta(QStringLiteral("Autofattura"), QStringLiteral("NO"));
    // The goods go to the supplier's own address unless the user writes another.
    scheda.imposta(QStringLiteral("Destinazione Merci"), QStringLiteral("IDEM"));
    return true;
}

// An empty first name, as with a company written whole in the surname, is stored as one space and
// not as an empty text.
void FrmFornitori::primaDiScrivere(Scheda &scheda)
{
    if (scheda.testo(QStringLiteral("Nome")).isEmpty())
        scheda.imposta(QStringLiteral("Nome"), QStringLiteral(" "));
}

bool FrmFornitori::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == TxtCodProdCollegato) {
        if (evento->type() == QEvent::FocusIn) {
            Guardia::esegui(objectName(), QStringLiteral("TxtCodProdCollegato"),
                            [this] { produttoreCollegato_GotFocus(); });
        } else if (evento->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent *>(evento)->reason() != Qt::ActiveWindowFocusReason) {
            // Switching to another window does not count as leaving the box, so the list stays
            // open and nothing is linked meanwhile.
            Guardia::esegui(objectName(), QStringLiteral("TxtCodProdCollegato"),
                            [this] { produttoreCollegato_LostFocus(); });
        } else if (evento->type() == QEvent::KeyPress) {
            // The keys move the list's row while the focus stays in the box, and moving counts as
            // choosing. Returning true keeps them from the box and the base class.
            switch (static_cast<QKeyEvent *>(evento)->key()) {
            case Qt::Key_PageUp:
            case Qt::Key_Up:
                DataProduttori->indietro();
                m_produttoreScelto = true;
                return true;
            case Qt::Key_PageDown:
            case Qt::Key_Down:
                DataProduttori->avanti();
                m_produttoreScelto = true;
                return true;
            case Qt::Key_F2:
                // Only shows the list again: its rows and the choice made so far stay, unlike on
                // entering the box.
                FrameProduttori->show();
                return true;
            default:
                break;
            }
        }
    } else if (oggetto == CmbAutofattura && evento->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent *>(evento)->reason() != Qt::ActiveWindowFocusReason &&
               static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason &&
               isVisible()) {
        // Reached only when the user really leaves the combo box. Opening its own drop-down,
        // switching windows and closing this window also take the focus away, and the message
        // would be out of place there.
        Guardia::esegui(objectName(), QStringLiteral("CmbAutofattura"),
                        [this] { autofattura_LostFocus(); });
    }
    return FrmAnagraficaSoggetti::eventFilter(oggetto, evento);
}

std::optional<qint64> Anagrafiche::Fornitori(QWidget *principale)
{
    FrmFornitori finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    finestra.exec();
    // The choice has to be read here, after exec() has ended and before the window goes out of
    // scope.
    return finestra.codiceScelto();
}
