/*
 * Takes an oil sale from an empty draft to a stored document, leaving to the derived window what
 * depends on the kind of document. Nuovo fills the boxes, focus events and combo signals keep the
 * dependent ones in step, and both save buttons end in salvaDocumento. The methods that build the
 * boxes must run before Nuovo, which uses the carrier list and the customer picker they create.
 * The static helpers work only on the boxes passed to them, so windows of another class can call
 * them too.
 */
#include "trade/ui/FinestraVenditaOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ui/SceltaCliente.h"
#include "movements/DDTRitiro.h"
#include "registries/ui/Anagrafiche.h"
#include "tanks/ElencoPosture.h"
#include "tanks/ui/FrmSelezionaPostura.h"
#include "trade/TipiOlio.h"
#include "trade/ui/FrmCausaliOlio.h"
#include "trade/ui/RiquadroGiacenza.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <algorithm>
#include <utility>

FinestraVenditaOlio::FinestraVenditaOlio(QWidget *parent, Descrizione descrizione)
    : QDialog(parent, descrizione.flags)
    , m_descrizione(std::move(descrizione))
{
    setObjectName(m_descrizione.modulo);
    // The window owns this default chooser; m_selettore only points at the one in use.
    // impostaSelettore takes no ownership, so a chooser given there must stay alive as long as the
    // window may call it.
    m_selettoreFinestra = std::make_unique<SelettoreFinestra>(this);
    m_selettore = m_selettoreFinestra.get();
    // reject is virtual, so this pointer reaches the override below: when the signal comes, the
    // window leaves as it does by "&Chiudi".
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, &QDialog::reject);
}

bool FinestraVenditaOlio::tipoDaPostura(db::Database &db, const QLineEdit *postura,
                                        QComboBox *tipoOlio)
{
    bool ok = false;
    // Text such as " 12 " gives 12; an empty box or "12a" fails the conversion and the category
    // stays as it is.
    const qint64 id = postura->text().trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    const QVariant tipo =
        db.scalar(QStringLiteral("SELECT IDTipoOlio FROM Posture WHERE ID = ?"), {id});
    if (tipo.isNull())
        return false;
    // The entry whose value is the tank's category; none when no entry has it.
    tipoOlio->setCurrentIndex(tipoOlio->findData(tipo.toLongLong()));
    return true;
}

void FinestraVenditaOlio::proponiPrezzo(db::Database &db, const QComboBox *tipoOlio,
                                        const QComboBox *tipoOlive, QLineEdit *prezzo)
{
    if (tipoOlio->currentIndex() < 0)
        return;
    // Index 1 is the second olive kind, the one riempiTipiOlive takes from TipoOliveB; index 0 and
    // no choice (-1) both pass false.
    const auto p = TipiOlio::prezzoVendita(db, tipoOlio->currentData().toLongLong(),
                                           tipoOlive->currentIndex() == 1);
    prezzo->setText(p ? Formato::testoNumero(*p) : QString());
}

bool FinestraVenditaOlio::scegliPostura(SelettorePostura &selettore, const QLineEdit *quantita,
                                        QLineEdit *postura, const PrelieviInSospeso &inSospeso)
{
    // Unreadable text counts as 0 and a negative quantity is raised to 0, while 3000000000 is cut
    // to 2147483647. The clamp comes before the cast because converting a double outside the range
    // of qint32 is undefined.
    qint32 kg =
        qint32(std::clamp(Formato::arrotonda(Formato::leggiNumero(quantita->text()).value_or(0), 0),
                          0.0, 2147483647.0));
    const QString scelta = selettore.seleziona(kg, ElencoPosture::Scarico, QString(), inSospeso);
    if (scelta.toInt() <= 0)
        return false;
    postura->setText(scelta);
    return true;
}

DocumentoVenditaOlio::RigaTesto FinestraVenditaOlio::rigaTesto(const QLineEdit *postura,
                                                               const QLineEdit *quantita,
                                                               const QLineEdit *prezzo,
                                                               const QComboBox *tipoOlive,
                                                               const QComboBox *tipoOlio)
{
    DocumentoVenditaOlio::RigaTesto t;
    t.postura = postura->text();
    t.quantita = quantita->text();
    t.prezzo = prezzo->text();
    t.tipoOlive = tipoOlive->currentIndex();
    // The olive kind travels as a list index, the oil category as the id stored with its entry.
    // With nothing chosen currentData is invalid and would convert to 0, which could pass for an
    // id, hence the explicit -1.
    t.tipoOlio = tipoOlio->currentIndex() < 0 ? -1 : tipoOlio->currentData().toInt();
    t.descTipoOlive = tipoOlive->currentText();
    t.descTipoOlio = tipoOlio->currentText();
    return t;
}

void FinestraVenditaOlio::mostraGiacenza(db::Database &db, const QLineEdit *postura,
                                         const std::vector<DocumentoVenditaOlio::Riga> &bozza,
                                         QLabel *giacenza, QFrame *riquadro)
{
    bool ok = false;
    const qint32 id = postura->text().trimmed().toInt(&ok);
    // The stock is asked only for a positive whole number; for an empty box, "abc" or 0 the label
    // is cleared, yet the frame is still shown.
    const auto g =
        ok && id > 0 ? DocumentoVenditaOlio::giacenzaPostura(db, id, bozza) : std::nullopt;
    giacenza->setText(g ? QString::number(*g) : QString());
    riquadro->setVisible(true);
}

void FinestraVenditaOlio::mostraTotali(const DocumentoVenditaOlio::Totali &t, QLineEdit *imponibile,
                                       QLineEdit *iva, QLineEdit *documento)
{
    const QString maschera = QStringLiteral("###,###,##0.00");
    imponibile->setText(Formato::numero(t.imponibile, maschera));
    iva->setText(Formato::numero(t.iva, maschera));
    documento->setText(Formato::numero(t.documento, maschera));
}

void FinestraVenditaOlio::creaCausaleScarico()
{
    TxtCausaleScarico = Controlli::casella(this, QStringLiteral("TxtCausaleScarico"));
    TxtCausaleScarico->setMaxLength(4);
    // The reason codes are capitals: what is typed is shown so.
    connect(TxtCausaleScarico, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText sends the cursor to the end, so after a letter typed in the middle of the code
        // the position has to be put back. It does not emit textEdited, so the handler does not
        // call itself.
        const int pos = TxtCausaleScarico->cursorPosition();
        TxtCausaleScarico->setText(t.toUpper());
        TxtCausaleScarico->setCursorPosition(pos);
    });
    TxtCausaleScarico->installEventFilter(this);
    CmdSelezionaCausale = Controlli::pulsante(this, "CmdSelezionaCausale", QStringLiteral("..."));
    Guardia::collega(CmdSelezionaCausale, &QPushButton::clicked, this,
                     &FinestraVenditaOlio::CmdSelezionaCausale_Click);
}

QLineEdit *FinestraVenditaOlio::creaNumeroData(const char *nomeNumero)
{
    m_numero = Controlli::casella(this, nomeNumero);
    Txtdata = Controlli::casella(this, "Txtdata");
    // With this mask the text of an empty box is still "//", so isEmpty cannot tell whether a date
    // was typed.
    Txtdata->setInputMask(QStringLiteral("99/99/9999"));
    return m_numero;
}

QHBoxLayout *FinestraVenditaOlio::rigaTesta(std::initializer_list<QWidget *> prima,
                                            const QString &didascaliaCausale, int spazio,
                                            const QString &didascaliaNumero)
{
    // creaCausaleScarico and creaNumeroData must have run: the row only places the boxes they
    // made. The layout and its labels have no parent until the caller installs the row in the
    // window.
    auto *riga = new QHBoxLayout;
    for (QWidget *w : prima)
        riga->addWidget(w);
    riga->addWidget(new QLabel(didascaliaCausale));
    riga->addWidget(TxtCausaleScarico);
    riga->addWidget(CmdSelezionaCausale);
    if (spazio > 0)
        riga->addSpacing(spazio);
    riga->addWidget(new QLabel(didascaliaNumero));
    riga->addWidget(m_numero);
    riga->addWidget(new QLabel(QStringLiteral("Data :")));
    riga->addWidget(Txtdata);
    riga->addStretch();
    return riga;
}

QGroupBox *FinestraVenditaOlio::riquadroCliente(const QString &titolo)
{
    auto *riquadro = new QGroupBox(titolo, this);
    riquadro->setObjectName(QStringLiteral("FrameDestinatario"));
    Cliente = new SceltaCliente(riquadro);
    TxtCitta = Controlli::casella(riquadro, QStringLiteral("TxtCitta"), true);
    txtprov = Controlli::casella(riquadro, QStringLiteral("txtprov"), true);
    TxtCap = Controlli::casella(riquadro, QStringLiteral("TxtCap"), true);
    TXTCF = Controlli::casella(riquadro, QStringLiteral("TXTCF"), true);
    TxtPiva = Controlli::casella(riquadro, QStringLiteral("TxtPiva"), true);
    TxtDestinazioneMerci = Controlli::casella(riquadro, QStringLiteral("TxtDestinazioneMerci"));
    CmdNuovo = Controlli::pulsante(riquadro, "CmdNuovo", QStringLiteral("Nuovo Cliente Esterno"));
    auto *g = new QGridLayout(riquadro);
    g->addWidget(Cliente, 0, 0, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("Comune  :")), 1, 0);
    g->addWidget(TxtCitta, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Prov :")), 1, 2);
    g->addWidget(txtprov, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Cap :")), 1, 4);
    g->addWidget(TxtCap, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Codice Fisc :")), 2, 0);
    g->addWidget(TXTCF, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Partita Iva :")), 2, 2);
    g->addWidget(TxtPiva, 2, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Dest. Merci :")), 3, 0);
    g->addWidget(TxtDestinazioneMerci, 3, 1, 1, 4);
    g->addWidget(CmdNuovo, 3, 5);
    Guardia::collega(CmdNuovo, &QPushButton::clicked, this, &FinestraVenditaOlio::CmdNuovo_Click);
    Guardia::collega(Cliente, &SceltaCliente::confermato, this, [this] { mostraCliente(); });
    return riquadro;
}

void FinestraVenditaOlio::mostraCliente()
{
    // Cleared before the lookup, so a code that is missing or unknown does not leave the previous
    // customer's data on show. The destination is left out: it can be typed by hand and is
    // replaced only under the condition at the end.
    for (QLineEdit *t : {TxtCitta, txtprov, TxtCap, TXTCF, TxtPiva})
        t->clear();
    const auto codice = Cliente->codice();
    if (!codice)
        return;
    auto st = ArchivioAperto::corrente().database().query(
        QStringLiteral("SELECT Citta, Prov, Cap, CF, PIVA, \"Destinazione Merci\" FROM "
                       "\"Clienti Esterni\" WHERE Codice = ?"),
        {*codice});
    if (!st.next())
        return;
    TxtCitta->setText(st.value(0).toString());
    txtprov->setText(st.value(1).toString());
    TxtCap->setText(st.value(2).toString());
    TXTCF->setText(st.value(3).toString());
    TxtPiva->setText(st.value(4).toString());
    const QString destinazione = st.value(5).toString();
    if (m_descrizione.destinazioneCliente || !destinazione.trimmed().isEmpty())
        TxtDestinazioneMerci->setText(destinazione);
}

QFrame *FinestraVenditaOlio::riquadroGiacenza(QWidget *padre)
{
    const RiquadroGiacenza r = RiquadroGiacenza::crea(padre);
    FrameQuantita = r.frame;
    LblGiacenza = r.giacenza;
    return FrameQuantita;
}

void FinestraVenditaOlio::aggiornaVettore(QComboBox *mezzo, QComboBox *vettore)
{
    // The comparison is exact, so a means typed as "vettore" does not enable the list. Index 0
    // below is the blank entry Nuovo puts before the carriers, and it must stay first; on a list
    // still empty the call selects nothing.
    const bool perVettore = mezzo->currentText() == QStringLiteral("VETTORE");
    if (!perVettore)
        vettore->setCurrentIndex(0);
    vettore->setEnabled(perVettore);
}

void FinestraVenditaOlio::CmdSelezionaCausale_Click()
{
    TxtCausaleScarico->setText(FrmCausaleScaricoOlio::Scegli(this));
    CausaleScarico_Validate();
    TxtCausaleScarico->setFocus();
}

void FinestraVenditaOlio::CmdNuovo_Click()
{
    const auto codice = Anagrafiche::ClientiEsterni(this);
    if (codice)
        Cliente->imposta(*codice);
    Cliente->conferma();
}

bool FinestraVenditaOlio::cmdSalva_Click()
{
    return salvaDocumento(false);
}

void FinestraVenditaOlio::CmdStampa_Click()
{
    salvaDocumento(true);
}

// Each step before the store may stop the save, and the window then stays open with the draft.
// controllaBozza comes first because it fills `dataDoc`, which the season question reads, and
// because chiediNumero relies on a checked draft. The print works on the stored document, so it
// follows the store; its failure only warns, and the result is still true.
bool FinestraVenditaOlio::salvaDocumento(bool stampa)
{
    Messaggi &messaggi = Messaggi::corrente();
    db::Database &db = ArchivioAperto::corrente().database();
    QString dataDoc;
    const QString errore = controllaBozza(db, dataDoc);
    if (!errore.isEmpty()) {
        messaggi.informazione(errore);
        return false;
    }
    if (!Campagna::confermaDataDocumento(Formato::leggiData(dataDoc), ContestoParametri::corrente(),
                                         messaggi))
        return false;
    if (!chiediNumero(db))
        return false;
    if (!memorizzaBozza(db))
        return false;
    if (stampa && !stampaSalvato(db))
        messaggi.avviso(m_descrizione.nonStampato);
    accept();
    if (m_descrizione.tornaDopoIlSalvataggio)
        tornaAlMagazzino();
    return true;
}

// The base version is named because the plain reject() is overridden to call this method, and the
// two would call each other without end.
void FinestraVenditaOlio::CmdChiudi_Click()
{
    // The draft lives only in the window: closing writes nothing.
    QDialog::reject();
    tornaAlMagazzino();
}

QComboBox *FinestraVenditaOlio::creaTrasporto(QWidget *padre, bool mezzoDigitabile,
                                              const char *nomeVettore)
{
    TxtCausale = Controlli::elenco(padre, "TxtCausale", {}, true);
    TxtCausale->addItems({QStringLiteral("VENDITA"), QStringLiteral("CONFEZIONAMENTO")});
    DcmbAMEZZO = Controlli::elenco(padre, "DcmbAMEZZO", {}, mezzoDigitabile);
    DcmbAMEZZO->addItems(
        {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"), QStringLiteral("VETTORE")});
    QComboBox *vettore = Controlli::elenco(padre, nomeVettore);
    m_vettore = vettore;
    // Connected after the means are filled, because the first entry added becomes current and
    // would fire the signal. The text signal also follows a means typed by hand, which a change of
    // index would miss.
    Guardia::collega(DcmbAMEZZO, &QComboBox::currentTextChanged, this,
                     [this, vettore] { aggiornaVettore(DcmbAMEZZO, vettore); });
    return vettore;
}

// Needs riquadroCliente and creaTrasporto to have run. nuovaBozza goes first so that the means is
// settled when aggiornaVettore reads it; that call is explicit because a means left at the same
// text sends no signal. The customer's data is in its boxes before dopoNuovo runs.
void FinestraVenditaOlio::Nuovo()
{
    db::Database &db = ArchivioAperto::corrente().database();
    nuovaBozza(db);
    m_vettore->clear();
    m_vettore->addItem(QString());
    m_vettore->addItems(DDTRitiro::vettori(db));
    aggiornaVettore(DcmbAMEZZO, m_vettore);
    Cliente->imposta(1);
    mostraCliente();
    dopoNuovo();
}

QString FinestraVenditaOlio::codiceClienteScelto() const
{
    const auto codice = Cliente->codice();
    return codice ? QString::number(*codice) : Cliente->txtcodice()->text();
}

QString FinestraVenditaOlio::vettoreScelto() const
{
    // isEnabled is also false while a parent widget is disabled, and the carrier would then be
    // read as empty.
    return m_vettore->isEnabled() ? m_vettore->currentText() : QString();
}

void FinestraVenditaOlio::disponiTrasporto(QGridLayout *griglia)
{
    griglia->addWidget(new QLabel(QStringLiteral("Causale :")), 0, 0);
    griglia->addWidget(TxtCausale, 0, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Trasporto :")), 0, 2);
    griglia->addWidget(DcmbAMEZZO, 0, 3);
}

QHBoxLayout *FinestraVenditaOlio::rigaPulsanti(OrdinePulsanti ordine, QPushButton *guida)
{
    const auto salva = [this] {
        cmdSalva = Controlli::pulsante(this, "cmdSalva", QStringLiteral("Salva "));
    };
    const auto stampa = [this] {
        CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa"));
    };
    const auto chiudi = [this] {
        CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    };
    // Qt's default Tab order follows the order of creation, so only the making of the buttons
    // depends on `ordine`; their places in the row below are the same in both cases.
    if (ordine == OrdinePulsanti::SalvaPrima) {
        salva();
        stampa();
        chiudi();
    } else {
        chiudi();
        stampa();
        salva();
    }
    Guardia::collega(cmdSalva, &QPushButton::clicked, this, [this] { cmdSalva_Click(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FinestraVenditaOlio::CmdChiudi_Click);
    auto *riga = new QHBoxLayout;
    if (guida)
        riga->addWidget(guida);
    riga->addStretch();
    riga->addWidget(CmdStampa);
    riga->addWidget(cmdSalva);
    riga->addWidget(CmdChiudi);
    return riga;
}

QTableWidget *FinestraVenditaOlio::tabellaRighe(QWidget *padre, const char *nome,
                                                const QStringList &intestazioni, int altezza)
{
    QTableWidget *t = Controlli::tabella(padre, QString::fromLatin1(nome), intestazioni);
    t->verticalHeader()->show();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setMinimumHeight(altezza);
    return t;
}

void FinestraVenditaOlio::casellaQuantita(QLineEdit *quantita, const QString &passo)
{
    // One box at a time: a second call takes the place of the first, whose events eventFilter then
    // no longer matches.
    m_quantita = quantita;
    m_passoQuantita = passo;
    quantita->installEventFilter(this);
}

// Watches without consuming: the event goes on to QDialog, so the boxes keep their own focus
// handling. Qt sends FocusOut also when the window loses activation, so the reason is checked or
// the stock hidden then too. riquadroGiacenza must have made FrameQuantita before the quantity box
// can lose the focus.
bool FinestraVenditaOlio::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusOut && oggetto == TxtCausaleScarico)
        Guardia::esegui(m_descrizione.modulo, QStringLiteral("CausaleScarico_Validate"),
                        [this] { CausaleScarico_Validate(); });
    else if (tipo == QEvent::FocusIn && oggetto == m_quantita)
        Guardia::esegui(m_descrizione.modulo, m_passoQuantita, [this] { mostraGiacenza(); });
    else if (tipo == QEvent::FocusOut && oggetto == m_quantita)
        FrameQuantita->setVisible(false);
    return QDialog::eventFilter(oggetto, evento);
}

void FinestraVenditaOlio::tornaAlMagazzino()
{
    if (QWidget *magazzino = parentWidget()) {
        magazzino->show();
        FUNZIONI::CentraForm(magazzino);
    }
}

void FinestraVenditaOlio::reject()
{
    CmdChiudi_Click();
}

void FinestraVenditaOlio::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F10:
        Guardia::esegui(m_descrizione.modulo, QStringLiteral("F10"), [this] { cmdSalva_Click(); });
        return;
    case Qt::Key_F12:
        Guardia::esegui(m_descrizione.modulo, QStringLiteral("F12"), [this] { CmdStampa_Click(); });
        return;
    case Qt::Key_F2:
        // From the buyer's code: the customers' window, standing on the code it returns.
        if (Cliente && Cliente->isAncestorOf(focusWidget()))
            Guardia::esegui(m_descrizione.modulo, QStringLiteral("F2"),
                            [this] { CmdNuovo_Click(); });
        return;
    // Caught here because QDialog would answer Enter by pressing its default button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild(); // Enter moves on
        return;
    // Esc comes through here: QDialog answers it with reject(), which is overridden to discard the
    // draft.
    default:
        QDialog::keyPressEvent(e);
    }
}
