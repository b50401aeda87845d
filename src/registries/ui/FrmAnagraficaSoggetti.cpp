/*
 * Builds and runs the window shared by the registries: a search list on the left, the fields of
 * the current row on the right and a row of buttons below, all driven by a Configurazione and the
 * registry description it points to. The constructor makes the frame, the list and the buttons;
 * the aggiungi methods then add and bind the fields, and completa() must come last, since it looks
 * those fields up. From then on a row being shown, created, saved or deleted leads to
 * aggiornaStato(), which alone decides most enabling, while eventFilter() watches the fields for
 * entry, exit and F9.
 */
#include "registries/ui/FrmAnagraficaSoggetti.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/Soggetti.h"
#include "registries/ui/FrmCodiceFiscale.h"
#include "registries/ui/SceltaComune.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

using Controlli::pulsante;

// The cast holds only for a focus event: eventFilter() tests for FocusOut before it calls this.
bool uscitaVera(const QEvent *evento)
{
    // Focus lost to another window or a popup (the town list, a message) is no leaving.
    const auto motivo = static_cast<const QFocusEvent *>(evento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

} // namespace

// A preset for registries without exit checks: the Save button works on new rows only and the code
// cannot be typed. It leaves `descrizione` for the caller to set, and the constructor dereferences
// that pointer at once. The VAT number is still checked on leaving its field, because
// lasciaCampo() does that before it looks at controlliUscita.
FrmAnagraficaSoggetti::Configurazione FrmAnagraficaSoggetti::ConfigurazioneSenzaControlli()
{
    FrmAnagraficaSoggetti::Configurazione c;
    c.tooltipSalva = QStringLiteral("Conferma i dati inseriti registrando il produttore (F10)");
    c.guida = true;
    c.salvaSoloNuovo = true;
    c.codiceDigitabile = false;
    c.controlliUscita = false;
    return c;
}

// The base class needs the archive before m_conf exists, so it is taken from the parameter. m_conf
// keeps the pointer to the description, not a copy, so the description has to outlive the window.
FrmAnagraficaSoggetti::FrmAnagraficaSoggetti(const Configurazione &configurazione, QWidget *parent)
    : FinestraScheda(configurazione.descrizione->archivio(), parent)
    , m_conf(configurazione)
{
    setObjectName(m_conf.nomeFinestra);
    setWindowTitle(m_conf.titolo);

    auto *corpo = new QHBoxLayout;
    auto *pannelloRicerca = new QWidget(this);
    pannelloRicerca->setObjectName(QStringLiteral("FrameRicerca"));
    costruisciRicerca(pannelloRicerca);
    corpo->addWidget(pannelloRicerca, 1);
    // Without a search the panel is only hidden: the list inside it is still built, because
    // setElenco() and the Back and Forward buttons work through it.
    pannelloRicerca->setVisible(m_conf.conRicerca);

    FrameDettaglio = new QFrame(this);
    FrameDettaglio->setObjectName(QStringLiteral("FrameDettaglio"));
    FrameDettaglio->setFrameShape(QFrame::StyledPanel);
    auto *dettaglio = new QVBoxLayout(FrameDettaglio);
    auto *titolo = new QLabel(m_conf.titoloDettaglio, FrameDettaglio);
    titolo->setObjectName(QStringLiteral("LblAnagrafica"));
    dettaglio->addWidget(titolo);
    m_grigliaDettaglio = new QGridLayout;
    dettaglio->addLayout(m_grigliaDettaglio);
    dettaglio->addStretch();
    corpo->addWidget(FrameDettaglio, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    // This creates m_barra, so it has to run before the bar is added to the layout.
    costruisciPulsanti();
    layout->addLayout(m_barra);

    setElenco(m_ricerca);
    // Each time the base class shows a record the buttons are set again, so moving through the
    // list needs no call of its own.
    connect(this, &FinestraScheda::schedaMostrata, this, &FrmAnagraficaSoggetti::aggiornaStato);
}

void FrmAnagraficaSoggetti::costruisciRicerca(QWidget *pannello)
{
    auto *v = new QVBoxLayout(pannello);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(QStringLiteral("Ricerca "), pannello));
    v->addWidget(new QLabel(QStringLiteral("Codice o Ragione Sociale "), pannello));
    m_ricerca = new ElencoRicerca(pannello);
    m_ricerca->setObjectName(QStringLiteral("DBGrid1"));
    m_ricerca->setStatementi(m_conf.descrizione->ricerca);
    m_ricerca->setColonne(m_conf.colonne);
    m_ricerca->setCampiSpunta({QStringLiteral("TrasmessoSIAN"), QStringLiteral("TrasmessoSian")});
    // The longest texts the registries' lists show: codes, a company's name, a plate.
    const QString nome = QStringLiteral("SOCIETA' AGRICOLA OLIVICOLA ROSSI");
    m_ricerca->setCampioni({{QStringLiteral("Codice"), QStringLiteral("000000")},
                            {QStringLiteral("RagioneS"), nome},
                            {QStringLiteral("RagioneSociale"), nome},
                            {QStringLiteral("Targa"), QStringLiteral("MM 000 MM")},
                            {QStringLiteral("CodiceSoggettoSIAN"), QStringLiteral("0000000000")}});
    // The search box belongs to the list; here it only gets a name.
    Text1 = m_ricerca->casella();
    Text1->setObjectName(QStringLiteral("Text1"));
    CmdVisualizzaTutti =
        pulsante(pannello, "CmdVisualizzaTutti", QStringLiteral("&Visualizza Tutti"));
    v->addWidget(CmdVisualizzaTutti);
    v->addWidget(new QLabel(QStringLiteral("Risultati:"), pannello));
    v->addWidget(m_ricerca, 1);

    Guardia::collega(m_ricerca, &ElencoRicerca::intestazioneCliccata, this,
                     &FrmAnagraficaSoggetti::intestazione, QStringLiteral("DBGrid1"));
    Guardia::collega(CmdVisualizzaTutti, &QPushButton::clicked, this,
                     [this] { m_ricerca->mostraTutti(); });
}

void FrmAnagraficaSoggetti::costruisciPulsanti()
{
    m_barra = new QHBoxLayout;
    CmdNuovo = pulsante(this, "CmdNuovo", QStringLiteral("Nuovo "), m_conf.tooltipNuovo);
    CmdSalva = pulsante(this, "CmdSalva", QStringLiteral(" Salva "), m_conf.tooltipSalva);
    CmdElimina = pulsante(this, "CmdElimina", QStringLiteral("&Elimina"), m_conf.tooltipElimina);
    CmdIndietro =
        pulsante(this, "CmdIndietro", QStringLiteral("&Indietro"), m_conf.tooltipIndietro);
    CmdAvanti = pulsante(this, "CmdAvanti", QStringLiteral("&Avanti"), m_conf.tooltipAvanti);
    for (QPushButton *p : {CmdNuovo, CmdSalva, CmdElimina, CmdIndietro, CmdAvanti})
        m_barra->addWidget(p);
    // Windows with no movements window configured have no such button, which is why
    // aggiornaStato() tests CmdMovimenti before using it.
    if (!m_conf.finestraMovimenti.isEmpty()) {
        CmdMovimenti = pulsante(this, "CmdMovimenti", m_conf.testoMovimenti);
        m_barra->addWidget(CmdMovimenti);
        Guardia::collega(CmdMovimenti, &QPushButton::clicked, this, [this] {
            const QString codice = campo(QStringLiteral("Codice"))->text();
            // Two forms of argument: with no name field configured the code goes alone, as "12";
            // otherwise code and name go together, separated by a tab, as "12", tab, "ROSSI". In
            // the second form a code that is not above 0 opens nothing.
            if (m_conf.campoNomeMovimenti.isEmpty()) {
                ComandiFinestre::apri(m_conf.finestraMovimenti, this, codice);
                return;
            }
            if (FUNZIONI::ValoreNumerico2(codice) <= 0)
                return;
            ComandiFinestre::apri(m_conf.finestraMovimenti, this,
                                  codice.trimmed() + QLatin1Char('\t') +
                                      campo(m_conf.campoNomeMovimenti)->text());
        });
    }
    m_barra->addStretch();
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"),
                         QStringLiteral("Chiude la schermata (ESC)"));
    m_barra->addWidget(CmdChiudi);
    if (m_conf.guida) {
        CmdGuida =
            pulsante(this, "CmdGuida", QStringLiteral("&Guida"), QStringLiteral("Guida in linea"));
        m_barra->addWidget(CmdGuida);
        Guardia::collega(CmdGuida, &QPushButton::clicked, this,
                         &FrmAnagraficaSoggetti::CmdGuida_Click);
    }
    Guardia::collega(CmdNuovo, &QPushButton::clicked, this, &FrmAnagraficaSoggetti::CmdNuovo_Click);
    Guardia::collega(CmdSalva, &QPushButton::clicked, this, &FrmAnagraficaSoggetti::CmdSalva_Click);
    Guardia::collega(CmdElimina, &QPushButton::clicked, this,
                     &FrmAnagraficaSoggetti::CmdElimina_Click);
    Guardia::collega(CmdIndietro, &QPushButton::clicked, this, [this] { m_ricerca->indietro(); });
    Guardia::collega(CmdAvanti, &QPushButton::clicked, this, [this] { m_ricerca->avanti(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this,
                     &FrmAnagraficaSoggetti::CmdChiudi_Click);
    // Esc is the Close button, as its tooltip says.
    setPulsanteChiudi(CmdChiudi);
}

// Puts the label in `colonna` and the box in the next one, spanning `larghezza` columns, then
// binds the box to the record. Two names come from the field: the object name drops blanks, so
// "Destinazione Merci" gives "TxtDestinazioneMerci", while the key in m_campi keeps them and goes
// in lower case, "destinazione merci". The event filter is what brings entry, exit and F9 to this
// class.
QLineEdit *FrmAnagraficaSoggetti::aggiungiCampo(const QString &nomeCampo, const QString &etichetta,
                                                int riga, int colonna, int larghezza)
{
    auto *box = new QLineEdit(FrameDettaglio);
    QString nome = QStringLiteral("Txt") + nomeCampo;
    nome.remove(QLatin1Char(' '));
    box->setObjectName(nome);
    if (!etichetta.isEmpty())
        m_grigliaDettaglio->addWidget(new QLabel(etichetta, FrameDettaglio), riga, colonna);
    m_grigliaDettaglio->addWidget(box, riga, colonna + 1, 1, larghezza);
    lega(box, nomeCampo);
    m_campi.insert(nomeCampo.toLower(), box);
    box->installEventFilter(this);
    return box;
}

// The field name comes from the archive, so this box is bound to the registry's key. Click focus
// keeps it out of the Tab order, and aggiornaStato() decides when it can be typed in.
QLineEdit *FrmAnagraficaSoggetti::aggiungiCodice(const QString &etichetta, int riga, int colonna)
{
    m_codice = aggiungiCampo(archivio().campoChiave(), etichetta, riga, colonna);
    m_codice->setFocusPolicy(Qt::ClickFocus);
    QPalette p = m_codice->palette();
    p.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    m_codice->setPalette(p);
    ConvenzioniTastiera::segnaNumerico(m_codice);
    return m_codice;
}

QLineEdit *FrmAnagraficaSoggetti::aggiungiIstat(const QString &etichetta, int riga, int colonna)
{
    QLineEdit *istat = aggiungiCampo(QStringLiteral("ISTAT"), etichetta, riga, colonna);
    istat->setAlignment(Qt::AlignCenter);
    istat->setFocusPolicy(Qt::ClickFocus);
    return istat;
}

// Both controls take focus by click only, so Tab passes over them; proponiNuova() fills them on a
// new row.
void FrmAnagraficaSoggetti::aggiungiSian(int riga)
{
    aggiungiCampo(QStringLiteral("CodiceSoggettoSIAN"), QStringLiteral("Codice SIAN"), riga, 0)
        ->setFocusPolicy(Qt::ClickFocus);
    ChkTrasmessoSIAN = new QCheckBox(QStringLiteral("Trasmesso al SIAN"), FrameDettaglio);
    ChkTrasmessoSIAN->setObjectName(QStringLiteral("ChkTrasmessoSIAN"));
    ChkTrasmessoSIAN->setFocusPolicy(Qt::ClickFocus);
    m_grigliaDettaglio->addWidget(ChkTrasmessoSIAN, riga, 2, 1, 2);
    lega(ChkTrasmessoSIAN, QStringLiteral("TrasmessoSIAN"));
}

// The fields of a company, laid out on a grid where each takes a label column and the box columns
// after it. The company name has its label in column 0 and its box in columns 1 to 3, so the code
// goes in columns 4 and 5 of the same row. Qt's default Tab order follows creation, so the order
// of these calls matters as well as their positions; the code, ISTAT and SIAN controls, added
// last, are left out of it by their click focus.
void FrmAnagraficaSoggetti::campiAzienda(const QString &etichettaProv,
                                         const QString &etichettaIstat, bool stabilimento)
{
    aggiungiCampo(QStringLiteral("RagioneS"), QStringLiteral("Ragione Sociale"), 0, 0, 3);
    aggiungiCampo(QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo"), 1, 0, 3);
    aggiungiComune(QStringLiteral("Città"), 2, 0);
    aggiungiCampo(QStringLiteral("Prov"), etichettaProv, 2, 2);
    aggiungiCampo(QStringLiteral("Cap"), QStringLiteral("CAP"), 3, 0);
    aggiungiCampo(QStringLiteral("Destinazione Merci"), QStringLiteral("Destinazione Merci"), 4, 0,
                  3);
    aggiungiCampo(QStringLiteral("PIVA"), QStringLiteral("Partita IVA"), 5, 0);
    aggiungiCampo(QStringLiteral("CF"), QStringLiteral("Codice Fiscale"), 5, 2);
    aggiungiCampo(QStringLiteral("Telefono"), QStringLiteral("Telefono"), 6, 0);
    aggiungiCampo(QStringLiteral("Fax"), QStringLiteral("Fax"), 6, 2);
    aggiungiCampo(QStringLiteral("CodPassepartout"), QStringLiteral("Cod. Passepartout"), 7, 0);
    if (stabilimento)
        aggiungiCampo(QStringLiteral("Stabilimento"), QStringLiteral("Stabilimento"), 7, 2);
    aggiungiCodice(QStringLiteral("Codice"), 0, 4);
    aggiungiIstat(etichettaIstat, 3, 2);
    aggiungiSian(8);
}

QList<QPair<QString, QString>> FrmAnagraficaSoggetti::colonneSian(const QString &campoNome,
                                                                  const QString &intestazioneNome)
{
    return {{QStringLiteral("Codice"), QStringLiteral("Codice")},
            {campoNome, intestazioneNome},
            {QStringLiteral("TrasmessoSIAN"), QStringLiteral("SIAN")},
            {QStringLiteral("CodiceSoggettoSIAN"), QStringLiteral("Codice SIAN")}};
}

// The town is bound to the field "Citta", without the accent its label may carry. It is not
// entered in m_campi, so the entry and exit handling of eventFilter() does not reach it; its two
// signals do that work, filling the fields that depend on the town or moving to the province.
SceltaComune *FrmAnagraficaSoggetti::aggiungiComune(const QString &etichetta, int riga, int colonna,
                                                    int larghezza)
{
    CmbComune = new SceltaComune(FrameDettaglio);
    CmbComune->setObjectName(QStringLiteral("CmbComune"));
    m_grigliaDettaglio->addWidget(new QLabel(etichetta, FrameDettaglio), riga, colonna);
    m_grigliaDettaglio->addWidget(CmbComune, riga, colonna + 1, 1, larghezza);
    lega(CmbComune, QStringLiteral("Citta"));
    Guardia::collega(CmbComune, &SceltaComune::comuneTrovato, this,
                     &FrmAnagraficaSoggetti::comuneTrovato);
    Guardia::collega(CmbComune, &SceltaComune::comuneNonTrovato, this,
                     [this] { comuneNonTrovato(); });
    return CmbComune;
}

QPushButton *FrmAnagraficaSoggetti::aggiungiPulsante(const char *nome, const QString &testo,
                                                     const QString &tooltip)
{
    auto *p = pulsante(this, nome, testo, tooltip);
    // Inserting at the position of Close puts the new button just before it, to the right of the
    // stretch. Several calls keep their order, since each one pushes Close one place further.
    m_barra->insertWidget(m_barra->indexOf(CmdChiudi), p);
    m_pulsantiPropri << p;
    return p;
}

// The last step of building a window, to be called once its fields are added: it installs the
// keys, limits the tax code to 16 characters and the VAT number to 11, and fills the list. A field
// added afterwards would miss the limits and the calculation button.
void FrmAnagraficaSoggetti::completa()
{
    tasto(m_conf.tastoNuovo, [this] { CmdNuovo_Click(); });
    tasto(Qt::Key_F10, [this] { CmdSalva_Click(); });
    if (QLineEdit *cf = campo(QStringLiteral("CF"))) {
        cf->setMaxLength(16);
        Misure::adattaCodiceFiscale(cf);
        CmdCF = pulsante(FrameDettaglio, "CmdCF", QStringLiteral("C.F."),
                         QStringLiteral("Calcolo del codice fiscale"));
        CmdCF->setFocusPolicy(Qt::ClickFocus);
        const int indice = m_grigliaDettaglio->indexOf(cf);
        int riga, colonna, righe, colonne;
        m_grigliaDettaglio->getItemPosition(indice, &riga, &colonna, &righe, &colonne);
        // The button goes in the first column after the box: a box at column 3 spanning 1 column
        // puts it in column 4.
        m_grigliaDettaglio->addWidget(CmdCF, riga, colonna + colonne);
        Guardia::collega(CmdCF, &QPushButton::clicked, this, &FrmAnagraficaSoggetti::CmdCF_Click);
    }
    if (QLineEdit *piva = campo(QStringLiteral("PIVA")))
        piva->setMaxLength(11);
    ConvenzioniTastiera::installa(this);
    // The list is filled only while an archive is open; otherwise the window comes up empty and
    // aggiornaStato() below still sets the buttons.
    if (ArchivioAperto::corrente().aperto())
        m_ricerca->mostraTutti();
    aggiornaStato();
}

// Makes five shortcuts for one key: plain, with Shift, Ctrl, Alt, and Ctrl with Shift. F10 thus
// also saves as Ctrl+F10. Another shortcut of the window on one of these combinations would be
// ambiguous to Qt, and neither would fire its normal activation.
void FrmAnagraficaSoggetti::tasto(int tasto, const std::function<void()> &azione)
{
    // The window sees its keys before its controls, whatever modifier is held.
    for (int modificatori : {0, int(Qt::ShiftModifier), int(Qt::ControlModifier),
                             int(Qt::AltModifier), int(Qt::ControlModifier | Qt::ShiftModifier)}) {
        auto *s = new QShortcut(QKeySequence(tasto | modificatori), this);
        s->setContext(Qt::WindowShortcut);
        Guardia::collega(s, &QShortcut::activated, this, azione, QKeySequence(tasto).toString());
    }
}

bool FrmAnagraficaSoggetti::Controllo(QString &MsgErr)
{
    return ControlloScheda(scheda(), MsgErr);
}

bool FrmAnagraficaSoggetti::ControlloScheda(const Scheda &s, QString &MsgErr)
{
    // A description without a check accepts every record.
    return m_conf.descrizione->controllo ? m_conf.descrizione->controllo(s, MsgErr) : true;
}

// Fills a new record before it is shown. The proposed SIAN number is kept in m_sianProposto as
// well as in the record, because opzioniSalvataggio() hands it to the save together with the
// record's own value. It is cleared first, so a proposal from an earlier new row is not passed on.
bool FrmAnagraficaSoggetti::proponiNuova(db::Database &db, Scheda &s)
{
    Soggetti::CodiciContabiliProposti(s);
    m_sianProposto = {};
    if (m_conf.descrizione->codiceSian) {
        m_sianProposto = Progressivi::ProgressivoCodiceSian(db);
        s.imposta(QStringLiteral("CodiceSoggettoSIAN"), m_sianProposto);
    }
    // Tables without this field are left alone; the others start as not transmitted.
    if (s.contiene(QStringLiteral("TrasmessoSIAN")))
        s.imposta(QStringLiteral("TrasmessoSIAN"), false);
    return true;
}

ArchivioSchede::Opzioni FrmAnagraficaSoggetti::opzioniSalvataggio() const
{
    ArchivioSchede::Opzioni o;
    o.codiceOccupato = m_conf.descrizione->codiceOccupato;
    o.messaggioDuplicato = m_conf.descrizione->messaggioDuplicato;
    o.codiceSian = m_conf.descrizione->codiceSian;
    o.sianProposto = m_sianProposto;
    return o;
}

std::vector<Riferimento> FrmAnagraficaSoggetti::riferimenti() const
{
    return m_conf.descrizione->riferimenti;
}

// Three states matter. With no row on show the details, Delete and Save are all off. On a new row
// Save is on and Delete off, as there is nothing stored to delete. On a stored row Delete is on,
// and Save is on unless salvaSoloNuovo keeps it for new rows.
void FrmAnagraficaSoggetti::aggiornaStato()
{
    const bool nuova = isNuova();
    const bool mostrata = rigaInVista();
    FrameDettaglio->setEnabled(mostrata);
    CmdElimina->setEnabled(mostrata && !nuova);
    CmdSalva->setEnabled(m_conf.salvaSoloNuovo ? nuova && mostrata : mostrata);
    // The code can be typed only on a new row, and only where the configuration allows it; a
    // stored row keeps its key.
    if (m_codice)
        m_codice->setReadOnly(!(nuova && m_conf.codiceDigitabile));
    if (CmdMovimenti)
        CmdMovimenti->setEnabled(mostrata && !nuova &&
                                 ComandiFinestre::disponibile(m_conf.finestraMovimenti));
}

// A heading listed in `ordinamenti` switches the list to that statement. Another heading only
// refreshes it, provided the registry has some orderings; with none at all the click does nothing.
void FrmAnagraficaSoggetti::intestazione(int colonna)
{
    const auto &ordinamenti = m_conf.descrizione->ordinamenti;
    if (ordinamenti.contains(colonna))
        m_ricerca->setStatemento(ordinamenti.value(colonna));
    else if (!ordinamenti.isEmpty())
        m_ricerca->aggiorna();
}

// The first of these fields that the window has: the company name, else the surname, else the
// type. With none of them the result is null, and CmdNuovo_Click() leaves the focus where it is.
QWidget *FrmAnagraficaSoggetti::primoCampo() const
{
    for (const char *nome : {"RagioneS", "Cognome", "Tipo"})
        if (QLineEdit *c = campo(QString::fromLatin1(nome)))
            return c;
    return nullptr;
}

void FrmAnagraficaSoggetti::CmdNuovo_Click()
{
    // When no new record is started, the buttons and the focus stay as they were.
    if (!nuovo())
        return;
    aggiornaStato();
    if (QWidget *c = primoCampo())
        c->setFocus();
}

bool FrmAnagraficaSoggetti::rigaInVista() const
{
    return haScheda();
}

void FrmAnagraficaSoggetti::CmdSalva_Click()
{
    // F10 saves whether or not the button is enabled, but only a row on show.
    if (!rigaInVista())
        return;
    if (!salva())
        return;
    aggiornaStato();
    // Qt gives no focus to a disabled button, so it is enabled first. Focus on New lets the next
    // subject be started straight from the keyboard.
    CmdNuovo->setEnabled(true);
    CmdNuovo->setFocus();
}

void FrmAnagraficaSoggetti::CmdElimina_Click()
{
    elimina(m_conf.domandaElimina, m_conf.titoloElimina);
    // The outcome of the deletion is not looked at: the buttons are set again from whatever row is
    // on show now.
    aggiornaStato();
}

void FrmAnagraficaSoggetti::CmdChiudi_Click()
{
    // The stored row on show is the choice; a new row never saved is no subject to hand back.
    std::optional<qint64> codice;
    // The key is read before scarta(), which could change what is on show. With stored row 12 open
    // and half edited, the edits are discarded and 12 is still returned.
    if (haScheda() && !isNuova())
        codice = chiaveCorrente().toLongLong();
    if (modificata() || isNuova())
        scarta();
    // Closing without a stored row hands back nothing, and the shared CodiceScelto then keeps its
    // former value.
    setCodiceScelto(codice);
    if (codice)
        GLOBALI::stato().CodiceScelto = QString::number(*codice);
    accept();
}

void FrmAnagraficaSoggetti::CmdGuida_Click()
{
    Messaggi::corrente().informazione(
        QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
}

void FrmAnagraficaSoggetti::CmdCF_Click()
{
    FrmCodiceFiscale::Preimpostazione dati;
    dati.Cognome = cognomePerCalcolo();
    dati.Nome = nomePerCalcolo();
    dati.Comune = CmbComune ? CmbComune->testo() : QString();
    // Leaving the calculation without a code changes nothing. A code that comes back goes through
    // impostaCampo(), so it counts as an edit of the record.
    if (const auto codice = FrmCodiceFiscale::Apri(this, dati))
        impostaCampo(QStringLiteral("CF"), *codice);
}

// Writes a field on the user's behalf. A field the window does not have is skipped, which lets
// callers such as comuneTrovato() serve every layout; a text already equal is left alone, so no
// edit is signalled for it.
void FrmAnagraficaSoggetti::impostaCampo(const QString &nomeCampo, const QString &testo)
{
    QLineEdit *c = campo(nomeCampo);
    if (!c || c->text() == testo)
        return;
    c->setText(testo);
    // What the window fills counts as typed.
    Q_EMIT c->textEdited(testo);
}

// Copies the town's province, postcode and ISTAT code over what the fields held, then moves on to
// the goods destination, where entraCampo() may propose a text.
void FrmAnagraficaSoggetti::comuneTrovato(const Comuni::Comune &comune)
{
    impostaCampo(QStringLiteral("Prov"), comune.SiglaProv);
    impostaCampo(QStringLiteral("Cap"), comune.CAP);
    impostaCampo(QStringLiteral("ISTAT"), comune.ISTAT);
    if (QLineEdit *destinazione = campo(QStringLiteral("Destinazione Merci")))
        destinazione->setFocus();
}

void FrmAnagraficaSoggetti::comuneNonTrovato()
{
    if (QLineEdit *prov = campo(QStringLiteral("Prov")))
        prov->setFocus();
}

// Entering an empty goods destination proposes "IDEM", selected so that typing replaces it.
void FrmAnagraficaSoggetti::entraCampo(QLineEdit *c)
{
    if (m_conf.controlliUscita && c == campo(QStringLiteral("Destinazione Merci")) &&
        c->text().isEmpty()) {
        impostaCampo(QStringLiteral("Destinazione Merci"), QStringLiteral("IDEM"));
        c->selectAll();
    }
}

// These checks only inform: the value stays and the focus is not brought back. The VAT number
// comes first because it is checked in every window, while the postcode and tax code checks depend
// on controlliUscita. An empty VAT number or tax code passes without a message.
void FrmAnagraficaSoggetti::lasciaCampo(QLineEdit *c)
{
    auto &messaggi = Messaggi::corrente();
    if (c == campo(QStringLiteral("PIVA"))) {
        if (!c->text().isEmpty() && !FUNZIONI::PartitaIvaValida(c->text()))
            messaggi.informazione(m_conf.messaggioPartitaIva);
        return;
    }
    if (!m_conf.controlliUscita)
        return;
    if (c == campo(QStringLiteral("Cap")) && c->text().isEmpty()) {
        messaggi.informazione(QStringLiteral("Inserire il capoluogo del cliente per continuare"));
    } else if (c == campo(QStringLiteral("CF")) && !c->text().isEmpty()) {
        // A copy is checked, because CodiceFiscaleValido() may change the text it is given.
        QString codice = c->text();
        if (!Soggetti::CodiceFiscaleValido(codice)) {
            Messaggi::Messaggio m;
            m.testo = QStringLiteral("Codice fiscale formalmente errato");
            messaggi.mostra(m);
        }
        // The check puts a person's code in capitals, the form it is stored in.
        impostaCampo(QStringLiteral("CF"), codice);
    }
}

// Handles only the boxes added by aggiungiCampo(). Focus events go on to the base class after
// being acted on, so the box still reacts normally; F9 in the tax code is consumed, as it has
// opened the calculation. The isVisible() test keeps a hidden or closing window from showing
// messages when its field loses the focus.
bool FrmAnagraficaSoggetti::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *c = qobject_cast<QLineEdit *>(oggetto);
    if (c && m_campi.values().contains(c)) {
        if (evento->type() == QEvent::FocusIn)
            Guardia::esegui(objectName(), c->objectName(), [&] { entraCampo(c); });
        else if (evento->type() == QEvent::FocusOut && uscitaVera(evento) && isVisible())
            Guardia::esegui(objectName(), c->objectName(), [&] { lasciaCampo(c); });
        else if (evento->type() == QEvent::KeyPress && c == campo(QStringLiteral("CF")) &&
                 static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F9 && CmdCF) {
            Guardia::esegui(objectName(), QStringLiteral("CmdCF"), [&] { CmdCF_Click(); });
            return true;
        }
    }
    return FinestraScheda::eventFilter(oggetto, evento);
}

void FrmAnagraficaSoggetti::showEvent(QShowEvent *evento)
{
    FinestraScheda::showEvent(evento);
    // With nothing to save, as on a stored row in a window that saves new rows only, the focus
    // starts on New.
    if (!CmdSalva->isEnabled())
        CmdNuovo->setFocus();
}
