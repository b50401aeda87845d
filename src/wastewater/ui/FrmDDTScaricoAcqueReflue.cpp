/*
 * Builds and runs the modal window in which one waste-water transport document is entered or
 * corrected, then saved and optionally printed. It is opened through apriNuovo, with proposed
 * values, or apriArchiviato, with a stored row; both end in mostraDocumento, which sets m_doc and
 * m_terreno before the bound fields are filled, and dopoMostra then completes what binding cannot.
 * While the user works, the handlers keep the addressee, parcel and vehicle boxes in step, and
 * documento() turns the boxes back into a DDT for the checks, the warnings and the write.
 * scriviScheda asks its questions before it touches the archive, and printing starts only after a
 * successful save. m_numeroProposto, m_residuaHl and m_residuaPrimaRaccolta carry the opening
 * figures to those later steps.
 */
#include "wastewater/ui/FrmDDTScaricoAcqueReflue.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaDDT.h"
#include "printing/Uscita.h"
#include "registries/ui/Anagrafiche.h"
#include "wastewater/SchedaTrasporto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace DDTAcqueReflue;

namespace {

// Asked for again at each use, so the window itself keeps no reference to a database.
db::Database &aperto()
{
    return ArchivioAperto::corrente().database();
}

const QString Modulo = QStringLiteral("FrmDDTScaricoAcqueReflue");

} // namespace

// The order matters: costruisci() creates the widgets, caricaElenchi() fills two of the combo
// boxes, and legaCampi() ties the finished widgets to their columns.
FrmDDTScaricoAcqueReflue::FrmDDTScaricoAcqueReflue(QWidget *parent)
    : FinestraDocumentoCliente(ArchivioSchede(Tabella, QStringLiteral("ID")), Modulo, parent)
{
    setWindowTitle(QStringLiteral(" Nuovo DDT scarico acque reflue di vegetazione"));
    setModal(true);
    setPoliticaChiusura(Politica::Scarta);
    costruisci();
    caricaElenchi();
    legaCampi();
    // The follow-up hangs on the signal rather than on the two opening methods, so it runs after
    // the fields hold the record's values, whichever way the record came to be shown.
    connect(this, &FinestraScheda::schedaMostrata, this, [this] {
        Guardia::esegui(Modulo, QStringLiteral("mostra"), [this] { dopoMostra(); });
    });
}

// Signals are connected at the end, after the fixed items are in place: adding MITTENTE to the
// empty CMBAMezzo changes its current text and would otherwise already call the handler.
void FrmDDTScaricoAcqueReflue::costruisci()
{
    const auto etichetta = [this](const QString &t) {
        return new QLabel(t, this);
    };
    auto *radice = new QVBoxLayout(this);

    // Number, date, recipient.
    auto *testa = new QGridLayout;
    TxtNddt = Controlli::casella(this, "TxtNddt");
    Txtdata = Controlli::casella(this, "Txtdata");
    Txtdata->setInputMask(QStringLiteral("99/99/9999"));
    // The sample has eleven characters against the ten of a full date such as 31/12/2024, which
    // leaves a digit's width to spare.
    Txtdata->setMinimumWidth(
        Txtdata->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")));
    ChkVascaStoccaggio = new QCheckBox(QStringLiteral("Vasca Stoccaggio"), this);
    ChkVascaStoccaggio->setObjectName(QStringLiteral("ChkVascaStoccaggio"));
    LblCodice = etichetta(QStringLiteral("Codice :"));
    ElencoClienti = new ElencoRicerca(this);
    ElencoClienti->setObjectName(QStringLiteral("ElencoClienti"));
    ElencoClienti->setStatementi(ricercaClienti());
    ElencoClienti->setColonne({{QStringLiteral("Codice"), QStringLiteral("Cod.")},
                               {QStringLiteral("RagioneS"), QStringLiteral("Ragione Sociale")}});
    ElencoClienti->setCampioni(
        {{QStringLiteral("Codice"), QStringLiteral("000000")},
         {QStringLiteral("RagioneS"), QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM")}});
    // A few rows: the list only helps to pick.
    ElencoClienti->griglia()->setFixedHeight(ElencoClienti->griglia()->fontMetrics().height() * 6);
    // This is the search list's own edit box, not a second one. What is typed here therefore
    // drives the list, and prendiCliente() can compare the text with the list's current row.
    txtcodice = ElencoClienti->casella();
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    CmdNuovo = Controlli::pulsante(this, "CmdNuovo", QStringLiteral("Nuovo Cliente Esterno"));
    TxtRagioneS = Controlli::casella(this, "TxtRagioneS", true);
    // Has to come before the two arrays of pairs below, because they copy the address boxes'
    // pointers as they are at that moment.
    creaIndirizzo("TxtCitta", "TxtCap", "TxtProv", "TXTCF", "TxtPIVA");
    testa->addWidget(etichetta(QStringLiteral("N° DDT :")), 0, 0);
    testa->addWidget(TxtNddt, 0, 1);
    testa->addWidget(etichetta(QStringLiteral("Data DDT :")), 0, 2);
    testa->addWidget(Txtdata, 0, 3);
    testa->addWidget(ChkVascaStoccaggio, 0, 4);
    testa->addWidget(LblCodice, 1, 0, Qt::AlignTop);
    testa->addWidget(ElencoClienti, 1, 1, 1, 3);
    testa->addWidget(CmdNuovo, 1, 4, 1, 2, Qt::AlignTop);
    testa->addWidget(etichetta(QStringLiteral("Ragione Sociale :")), 2, 0);
    testa->addWidget(TxtRagioneS, 2, 1, 1, 3);
    const std::pair<const char *, QWidget *> luogo[] = {
        {"Comune  :", TxtCitta}, {"Prov :", TxtProv}, {"Cap :", TxtCap}};
    const std::pair<const char *, QWidget *> codici[] = {{"Partita Iva :", TxtPiva},
                                                         {"C.F.:", TXTCF}};
    Controlli::coppie(testa, luogo, 3, 3);
    Controlli::coppie(testa, codici, 4);
    radice->addLayout(testa);

    // The parcel.
    SezioneTerreno = new QGroupBox(QStringLiteral("TERRENO"), this);
    SezioneTerreno->setObjectName(QStringLiteral("SezioneTerreno"));
    auto *gt = new QGridLayout(SezioneTerreno);
    txtTerreno = new QComboBox(this);
    txtTerreno->setObjectName(QStringLiteral("txtTerreno"));
    // Editable so that typed text can filter the parcels. NoInsert keeps Return from adding that
    // text as a row, which would put the rows out of step with m_elencoTerreni.
    txtTerreno->setEditable(true);
    txtTerreno->setInsertPolicy(QComboBox::NoInsert);
    txtFoglio = Controlli::casella(this, "txtFoglio", true);
    txtParticella = Controlli::casella(this, "txtParticella", true);
    txtSubParticella = Controlli::casella(this, "txtSubParticella", true);
    txtSuperficie = Controlli::casella(this, "txtSuperficie", true);
    TxtCapacitaTerreno = Controlli::casella(this, "TxtCapacitaTerreno", true);
    txtQtaInviata = Controlli::casella(this, "txtQtaInviata", true);
    gt->addWidget(etichetta(QStringLiteral("Terreno Spandimento:")), 0, 0);
    gt->addWidget(txtTerreno, 0, 1, 1, 5);
    const std::pair<const char *, QLineEdit *> dati[] = {{"Foglio", txtFoglio},
                                                         {"Particella", txtParticella},
                                                         {"SubParticella", txtSubParticella},
                                                         {"Superficie", txtSuperficie},
                                                         {"Cap. (m3)", TxtCapacitaTerreno},
                                                         {"Q.tà Inv. (m3)", txtQtaInviata}};
    int c = 0;
    // Captions go in row 1 and boxes in row 2, one column for each pair. The six columns match the
    // width of row 0, where the parcel box spans columns 1 to 5 after its label.
    for (const auto &[nome, campo] : dati) {
        gt->addWidget(etichetta(QString::fromUtf8(nome)), 1, c);
        gt->addWidget(campo, 2, c);
        ++c;
    }
    radice->addWidget(SezioneTerreno);

    // Goods, transport, spreading.
    auto *g = new QGridLayout;
    txtdescrizionemerci = Controlli::casella(this, "txtdescrizionemerci");
    txtdescrizionemerci->setMinimumWidth(txtdescrizionemerci->fontMetrics().horizontalAdvance(
        QStringLiteral("Acque Reflue di Vegetazione  ")));
    TxtUm = Controlli::casella(this, "TxtUm");
    TxtQta = Controlli::casella(this, "TxtQta");
    ConvenzioniTastiera::segnaNumerico(TxtQta);
    LblGiacenza = new QLabel(QStringLiteral("0"), this);
    LblGiacenza->setObjectName(QStringLiteral("LblGiacenza"));
    TxtCausale = Controlli::casella(this, "TxtCausale");
    TxtDestinazioneMerci = Controlli::casella(this, "TxtDestinazioneMerci");
    CMBAMezzo = new QComboBox(this);
    CMBAMezzo->setObjectName(QStringLiteral("CMBAMezzo"));
    CMBAMezzo->addItems(
        {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"), QStringLiteral("VETTORE")});
    DCMBVettore = new QComboBox(this);
    DCMBVettore->setObjectName(QStringLiteral("DCMBVettore"));
    // Starts disabled; CMBAMezzo_Click() enables it once VETTORE is the chosen means of transport.
    DCMBVettore->setEnabled(false);
    CmbTarga = new QComboBox(this);
    CmbTarga->setObjectName(QStringLiteral("CmbTarga"));
    // A plate missing from the archive can be typed by hand; it is used for this document without
    // becoming a row of the list.
    CmbTarga->setEditable(true);
    CmbTarga->setInsertPolicy(QComboBox::NoInsert);
    txtMezzoTrasporto = Controlli::casella(this, "txtMezzoTrasporto");
    // The limit also holds for text set by code: a vehicle type longer than 50 characters coming
    // from CmbTarga_Change() is cut to 50.
    txtMezzoTrasporto->setMaxLength(50);
    txtDataSpandimento = Controlli::casella(this, "txtDataSpandimento");
    // With this mask an empty box does not return an empty text but the bare separators, which
    // documento() has to recognise.
    txtDataSpandimento->setInputMask(QStringLiteral("99/99/9999"));
    txtQtaApplicata = Controlli::casella(this, "txtQtaApplicata");
    ConvenzioniTastiera::segnaNumerico(txtQtaApplicata);
    txtEstremiComunicazione = Controlli::casella(this, "txtEstremiComunicazione");
    txtEstremiComunicazione->setMaxLength(50);
    TxtAnnotazioni = Controlli::casella(this, "TxtAnnotazioni");
    int r = 0;
    coppia(g, r, QStringLiteral("Descrizione Merci :"), txtdescrizionemerci, QStringLiteral("UM :"),
           TxtUm);
    coppia(g, r, QStringLiteral("Quantita :"), TxtQta, QStringLiteral("Acqua Resid. (hl) :"),
           LblGiacenza);
    coppia(g, r, QStringLiteral("Causale :"), TxtCausale, QStringLiteral("Destinazion. Merci :"),
           TxtDestinazioneMerci);
    coppia(g, r, QStringLiteral("Trasporto :"), CMBAMezzo, QStringLiteral("Vettore :"),
           DCMBVettore);
    coppia(g, r, QStringLiteral("Targa :"), CmbTarga, QStringLiteral("Mezzo di Trasporto:"),
           txtMezzoTrasporto);
    coppia(g, r, QStringLiteral("Data Spandimento:"), txtDataSpandimento,
           QStringLiteral("Quantità applicata al terreno (hl):"), txtQtaApplicata);
    coppia(g, r, QStringLiteral("Estremi Comunicazione:"), txtEstremiComunicazione,
           QStringLiteral("Annotazioni :"), TxtAnnotazioni);
    radice->addLayout(g);

    auto *piede = new QHBoxLayout;
    chkStampaDDT = new QCheckBox(QStringLiteral("STAMPA DDT"), this);
    chkStampaDDT->setObjectName(QStringLiteral("chkStampaDDT"));
    ChkT1Completa = new QCheckBox(QStringLiteral("STAMPA T1 COMPLETA"), this);
    ChkT1Completa->setObjectName(QStringLiteral("ChkT1Completa"));
    CmbDDT = Controlli::pulsante(this, "CmbDDT", QStringLiteral("&Stampa"),
                                 QStringLiteral("Stampa e salva il ddt corrente"));
    cmdSalva = Controlli::pulsante(this, "cmdSalva", QStringLiteral("&Salva"),
                                   QStringLiteral("Registra il DDT"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"),
                                    QStringLiteral("Annulla l'operazione e chiude la schermata"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"),
                                   QStringLiteral("Guida in linea"));
    piede->addWidget(chkStampaDDT);
    piede->addWidget(ChkT1Completa);
    piede->addStretch();
    for (QPushButton *p : {CmbDDT, cmdSalva, CmdChiudi, CMBGUIDA})
        piede->addWidget(p);
    radice->addLayout(piede);

    Guardia::collega(cmdSalva, &QPushButton::clicked, this,
                     &FrmDDTScaricoAcqueReflue::cmdSalva_Click);
    Guardia::collega(CmbDDT, &QPushButton::clicked, this, &FrmDDTScaricoAcqueReflue::CmbDDT_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile!"));
    });
    // Setting the text from code moves no focus, so the FocusOut path that normally looks the
    // customer up does not run; the lookup is called by hand.
    collegaNuovoCliente(txtcodice, CmdNuovo, [this](qint64 codice) {
        txtcodice->setText(QString::number(codice));
        txtcodice_Validate();
    });
    // clicked comes from the user's action and not from setChecked(), so dopoMostra() must call
    // the handler itself after a record has been loaded.
    Guardia::collega(ChkVascaStoccaggio, &QCheckBox::clicked, this,
                     &FrmDDTScaricoAcqueReflue::ChkVascaStoccaggio_Click);
    Guardia::collega(CMBAMezzo, &QComboBox::currentTextChanged, this,
                     &FrmDDTScaricoAcqueReflue::CMBAMezzo_Click);
    // activated is emitted for a choice made by the user, not for a change of index by code, so
    // refilling the list never picks a parcel.
    Guardia::collega(txtTerreno, &QComboBox::activated, this,
                     &FrmDDTScaricoAcqueReflue::TxtTerreno_Validate);
    // Typing in the parcel box lists the parcels whose alias begins with the text.
    Guardia::collega(txtTerreno->lineEdit(), &QLineEdit::textEdited, this,
                     [this](const QString &alias) { caricaTerreni(alias); });
    // Fires on Return or when the box loses focus, so the warnings judge a finished quantity and
    // not each digit typed.
    Guardia::collega(TxtQta, &QLineEdit::editingFinished, this,
                     &FrmDDTScaricoAcqueReflue::TxtQta_Validate);
    // Fires on a choice, on typing and also when a record fills the box. The last case is why
    // legaCampi() has to bind the plate ahead of the vehicle.
    Guardia::collega(CmbTarga, &QComboBox::currentTextChanged, this,
                     &FrmDDTScaricoAcqueReflue::CmbTarga_Change);
    txtcodice->installEventFilter(this);
    txtTerreno->installEventFilter(this);
    ConvenzioniTastiera::installa(this);
}

// The parcel has no binding here: it lives in m_terreno and reaches the row through documento(). A
// new bound column needs its line here and its counterpart in documento(), because the checks and
// the write work from the latter.
void FrmDDTScaricoAcqueReflue::legaCampi()
{
    lega(TxtNddt, QStringLiteral("NDDT"));
    legaData(Txtdata, QStringLiteral("Data"));
    lega(ChkVascaStoccaggio, QStringLiteral("InvioVascaStoccaggio"));
    lega(txtcodice, QStringLiteral("IdClienteEsterno"));
    lega(txtdescrizionemerci, QStringLiteral("DescrizioneMerci"));
    lega(TxtUm, QStringLiteral("UM"));
    lega(TxtQta, QStringLiteral("Quantita"));
    lega(TxtCausale, QStringLiteral("Causale"));
    lega(TxtDestinazioneMerci, QStringLiteral("DestinazioneMerci"));
    lega(CMBAMezzo, QStringLiteral("TrasportoAMezzo"));
    lega(DCMBVettore, QStringLiteral("Vettore"));
    // The plate before the vehicle: a stored vehicle wins over the plate's own type.
    lega(CmbTarga, QStringLiteral("Targa"));
    lega(txtMezzoTrasporto, QStringLiteral("MezzoTrasporto"));
    legaData(txtDataSpandimento, QStringLiteral("DATASPANDIMENTO"));
    lega(txtQtaApplicata, QStringLiteral("QUANTITAAPPLICATA"));
    lega(txtEstremiComunicazione, QStringLiteral("EstremiComunicazione"));
    lega(TxtAnnotazioni, QStringLiteral("Annotazioni"));
}

void FrmDDTScaricoAcqueReflue::caricaElenchi()
{
    db::Database &db = aperto();
    DCMBVettore->clear();
    // The blank first row stands for no carrier, so a document without one has something to
    // select.
    DCMBVettore->addItem(QString());
    DCMBVettore->addItems(vettori(db));
    m_mezzi = mezzi(db);
    // CmbTarga is already connected at this point. Without the blocker, clearing and refilling it
    // would call CmbTarga_Change() for intermediate states of the list.
    const QSignalBlocker blocco(CmbTarga);
    CmbTarga->clear();
    CmbTarga->addItem(QString());
    for (const auto &[targa, tipo] : m_mezzi)
        CmbTarga->addItem(targa);
}

// m_doc and m_terreno must be in place before mostra(), because dopoMostra() reads both as soon as
// the record has been shown.
void FrmDDTScaricoAcqueReflue::mostraDocumento(const DDT &d, const Scheda &scheda)
{
    m_doc = d;
    // A parcel is taken only when it still exists; none carries over from another document.
    m_terreno = terreno(aperto(), d.idTerreno);
    mostra(scheda);
}

void FrmDDTScaricoAcqueReflue::dopoMostra()
{
    if (!haScheda())
        return;
    // The storage tank as addressee is stored as customer -1: the box shows the mill.
    if (ChkVascaStoccaggio->isChecked() || txtcodice->text().trimmed() == QLatin1String("-1"))
        txtcodice->setText(QStringLiteral("0"));
    // The index is negative when nothing is selected, for example when the record's text is none
    // of the three fixed choices; the mill as sender is then the default.
    if (CMBAMezzo->currentIndex() < 0)
        CMBAMezzo->setCurrentText(QStringLiteral("MITTENTE"));
    // The customer comes first because this call refills the parcel list; mostraTerreno() then
    // fills the parcel's detail boxes from the m_terreno set by mostraDocumento().
    txtcodice_Validate();
    mostraTerreno(m_terreno);
    CMBAMezzo_Click();
    // A document that discharges the storage tank does not offer that tank as its addressee. The
    // handler below runs last, since it settles which boxes are visible and enabled from both
    // flags.
    ChkVascaStoccaggio->setVisible(!m_doc.scaricoStoccaggio);
    ChkVascaStoccaggio_Click();
}

// Everything here comes from the proposal, and nothing is written to the archive until the user
// saves. The residual is kept twice: as text for the label and as a number for the warnings of
// TxtQta_Validate().
void FrmDDTScaricoAcqueReflue::apriNuovo(const Proposta &proposta)
{
    // toInt() gives 0 when the proposed number is not a plain integer.
    m_numeroProposto = proposta.ddt.nddt.toInt();
    m_residuaHl = FUNZIONI::ValoreNumerico(QVariant(proposta.residuaHl));
    m_residuaPrimaRaccolta = proposta.residuaPrimaRaccolta;
    LblGiacenza->setText(proposta.residuaHl);
    chkStampaDDT->setChecked(false);
    ChkT1Completa->setChecked(proposta.t1Completa);
    Scheda s = FinestraScheda::archivio().nuova();
    riempiScheda(s, proposta.ddt);
    // The proposals are no edit of the user's.
    s.setNuova(true);
    s.segnaAllineata();
    mostraDocumento(proposta.ddt, s);
}

// Reads the document both as a DDT, for the logic, and as a raw row, for the bound fields. If
// either is missing it returns false before changing anything in the window, so the caller must
// test the result before showing it.
bool FrmDDTScaricoAcqueReflue::apriArchiviato(qint64 id)
{
    const auto d = leggi(aperto(), id);
    const auto riga = FinestraScheda::archivio().leggi(aperto(), id);
    if (!d || !riga)
        return false;
    m_numeroProposto = 0;
    // A stored document has no residual of its own: any positive quantity warns.
    m_residuaHl = 0;
    m_residuaPrimaRaccolta = AcqueReflue::calcolaBilancio(aperto()).residua;
    LblGiacenza->setText(QStringLiteral("0"));
    mostraDocumento(*d, *riga);
    return true;
}

// Starts from a copy of m_doc, so that values without a box of their own, such as the id and
// scaricoStoccaggio, survive; the boxes then overwrite the rest. It only reads, so it can be
// called at any moment, even with half-typed contents.
DDT FrmDDTScaricoAcqueReflue::documento() const
{
    DDT d = m_doc;
    d.nddt = TxtNddt->text().trimmed();
    d.data = Txtdata->text();
    d.codice = txtcodice->text().trimmed();
    // A document that leaves the storage tank cannot go back into it.
    d.invioVascaStoccaggio = !m_doc.scaricoStoccaggio && ChkVascaStoccaggio->isChecked();
    // 0 means no parcel. The id comes from m_terreno and not from the text in the combo box, which
    // may be just a filter being typed.
    d.idTerreno = m_terreno ? m_terreno->id : 0;
    d.descrizioneMerci = txtdescrizionemerci->text();
    d.um = TxtUm->text();
    d.quantita = TxtQta->text().trimmed();
    d.causale = TxtCausale->text();
    d.destinazioneMerci = TxtDestinazioneMerci->text();
    d.trasporto = CMBAMezzo->currentText();
    d.vettore = DCMBVettore->currentText();
    d.targa = CmbTarga->currentText();
    d.mezzoTrasporto = txtMezzoTrasporto->text();
    // An untouched masked box yields the two slashes alone; they become an empty text, so that a
    // missing spreading date is not taken for a value.
    d.dataSpandimento =
        txtDataSpandimento->text() == QStringLiteral("//") ? QString() : txtDataSpandimento->text();
    d.quantitaApplicata = txtQtaApplicata->text().trimmed();
    d.estremiComunicazione = txtEstremiComunicazione->text();
    d.annotazioni = TxtAnnotazioni->text();
    return d;
}

// Runs when the customer box loses focus. If the user typed part of a name and the list stands on
// customer 12, the box becomes 12 before the lookup; a box left empty stays empty, so a customer
// can be cleared.
void FrmDDTScaricoAcqueReflue::prendiCliente()
{
    const QVariant codice = ElencoClienti->chiaveCorrente();
    if (!codice.isNull() && !txtcodice->text().trimmed().isEmpty() &&
        txtcodice->text().trimmed() != codice.toString())
        txtcodice->setText(codice.toString());
    txtcodice_Validate();
}

// An empty or non-numeric code counts as no customer: the name and address are cleared instead of
// keeping those of the previous one.
void FrmDDTScaricoAcqueReflue::txtcodice_Validate()
{
    bool ok = false;
    const qint64 codice = txtcodice->text().trimmed().toLongLong(&ok);
    const auto c = ok ? cliente(aperto(), codice) : std::nullopt;
    // With the storage tank as addressee, ChkVascaStoccaggio_Click() has filled the name, town and
    // VAT number. Going on would replace them with the customer's.
    if (ChkVascaStoccaggio->isChecked())
        return;
    TxtRagioneS->setText(c ? c->ragioneS : QString());
    mostraIndirizzo(
        c ? std::optional<Indirizzo>(Indirizzo{c->citta, c->cap, c->prov, c->cf, c->piva})
          : std::nullopt);
    caricaTerreni();
}

// Serves two callers: the customer lookup, with an empty alias, and typing in the parcel box, with
// the text so far. A code that is not a number is searched as customer 0.
void FrmDDTScaricoAcqueReflue::caricaTerreni(const QString &alias)
{
    bool ok = false;
    const qint64 codice = txtcodice->text().trimmed().toLongLong(&ok);
    m_elencoTerreni = terreni(aperto(), ok ? codice : 0, alias);
    // Keeps the combo box silent while its rows are replaced. Writing the text back at the end
    // starts no new search either, because textEdited is emitted only for the user's own typing.
    const QSignalBlocker blocco(txtTerreno);
    txtTerreno->clear();
    // The blank row comes first, so row n of the box is element n - 1 of m_elencoTerreni;
    // TxtTerreno_Validate() relies on this shift.
    txtTerreno->addItem(QString());
    for (const DatiTerreno &t : m_elencoTerreni)
        txtTerreno->addItem(t.descrizione);
    // While typing the box keeps the text typed; otherwise it shows the parcel chosen.
    txtTerreno->setCurrentText(alias.isEmpty() ? (m_terreno ? m_terreno->descrizione : QString())
                                               : alias);
}

// Without a parcel every box is emptied, so no figure of an earlier parcel stays visible.
void FrmDDTScaricoAcqueReflue::mostraTerreno(const std::optional<DatiTerreno> &t)
{
    txtFoglio->setText(t ? t->foglio : QString());
    txtParticella->setText(t ? t->particella : QString());
    txtSubParticella->setText(t ? t->subParticella : QString());
    txtSuperficie->setText(t ? t->superficie : QString());
    TxtCapacitaTerreno->setText(t ? Formato::testoNumero(t->capacita) : QString());
    // The quantity already sent is not stored with the parcel. It is summed at each call from the
    // parcel, the date now in Txtdata and this document's id.
    const double inviato =
        t ? sommeTerreno(aperto(), t->id, Formato::leggiData(Txtdata->text()), m_doc.id).inviato
          : 0;
    txtQtaInviata->setText(t ? Formato::testoNumero(inviato) : QString());
    const QSignalBlocker blocco(txtTerreno);
    txtTerreno->setCurrentText(t ? t->descrizione : QString());
}

void FrmDDTScaricoAcqueReflue::TxtTerreno_Validate()
{
    // Removes the blank first row: row 1 gives element 0, row 3 gives element 2. The blank row
    // itself gives -1, as an unselected box gives -2, and the range test keeps both from being
    // used as an index.
    const int i = txtTerreno->currentIndex() - 1;
    if (i >= 0 && i < static_cast<int>(m_elencoTerreni.size()))
        m_terreno = m_elencoTerreni[i];
    mostraTerreno(m_terreno);
    txtdescrizionemerci->setFocus();
}

// Switches the window between a customer and the mill's own storage tank as addressee. It is run
// after each load as well as on a click, so it must set both states in full and not just toggle
// them.
void FrmDDTScaricoAcqueReflue::ChkVascaStoccaggio_Click()
{
    // The same rule as in documento(): a discharge from the storage tank is never treated as sent
    // to it, whatever the box says.
    const bool vasca = ChkVascaStoccaggio->isChecked() && !m_doc.scaricoStoccaggio;
    // The list type is spelled out because the pointers are of different widget classes, and a
    // bare braced list could not deduce a common one.
    for (QWidget *w :
         std::initializer_list<QWidget *>{LblCodice, txtcodice, CmdNuovo, TxtProv, TxtCap, TXTCF})
        w->setVisible(!vasca);
    if (vasca) {
        const Destinatario t = titolareStoccaggio(aperto());
        TxtRagioneS->setText(t.ragioneS);
        TxtCitta->setText(t.citta);
        TxtPiva->setText(t.piva);
    } else {
        // The box is unchecked or does not apply here; the lookup puts the customer's name and
        // address back over the tank owner's and reloads the parcels.
        txtcodice_Validate();
    }
    SezioneTerreno->setEnabled(!vasca);
    txtDataSpandimento->setEnabled(!vasca);
    txtQtaApplicata->setEnabled(!vasca);
    ChkT1Completa->setVisible(!vasca);
}

void FrmDDTScaricoAcqueReflue::CMBAMezzo_Click()
{
    if (CMBAMezzo->currentText() == QLatin1String("VETTORE"))
        DCMBVettore->setEnabled(true);
}

// Needs an exact match with a known plate. For a partly typed or unknown plate the loop ends
// without a match and the vehicle stays as it is, so a description typed by hand is kept.
void FrmDDTScaricoAcqueReflue::CmbTarga_Change()
{
    for (const auto &[targa, tipo] : m_mezzi)
        if (targa == CmbTarga->currentText()) {
            txtMezzoTrasporto->setText(tipo);
            return;
        }
}

void FrmDDTScaricoAcqueReflue::CmdNuovo_Click()
{
    nuovoCliente();
}

// These are warnings only: each is shown in turn and none blocks the quantity or the save. They
// are worked out from documento(), so the date, parcel and quantity are those on screen, not those
// stored.
void FrmDDTScaricoAcqueReflue::TxtQta_Validate()
{
    db::Database &db = aperto();
    const DDT d = documento();
    const SommeTerreno somme = sommeTerreno(db, d.idTerreno, Formato::leggiData(d.data), m_doc.id);
    const CapacitaSuolo cap = capacitaSuolo(db);
    // The area is held as text and is converted for the calculation; without a parcel it counts as
    // 0.
    const double superficie =
        m_terreno ? FUNZIONI::ValoreNumerico(QVariant(m_terreno->superficie)) : 0;
    for (const Avviso &a : avvisiQuantita(d, m_residuaHl, m_residuaPrimaRaccolta, somme, superficie,
                                          cap.giornaliera, cap.annuale)) {
        Messaggi::Messaggio m;
        m.testo = a.testo;
        m.titolo = a.titolo;
        m.icona = Messaggi::Icona::Esclamazione;
        Messaggi::corrente().mostra(m);
    }
}

// Judges the window's contents through documento() and ignores the record passed in. An empty
// message means that the document may be saved.
bool FrmDDTScaricoAcqueReflue::ControlloScheda(const Scheda &, QString &MsgErr)
{
    MsgErr = Controllo(aperto(), documento());
    return MsgErr.isEmpty();
}

// Copies the whole document into the record, including the parcel, which no bound field would
// bring along.
void FrmDDTScaricoAcqueReflue::primaDiScrivere(Scheda &scheda)
{
    riempiScheda(scheda, documento());
}

// Asks about the date, the number and the parcel's capacity in that order, and a refusal at any of
// them returns before scriviDocumento() is reached. The document is taken once at the start, so
// the questions and the write concern the same contents.
EsitoScheda FrmDDTScaricoAcqueReflue::scriviScheda(db::Database &db, Scheda &scheda,
                                                   const ArchivioSchede::Opzioni &opzioni)
{
    DDT d = documento();
    // The questions come before anything is written, each asked once.
    if (!confermaDataDocumento(scheda, QStringLiteral("Data")))
        return {};
    // Only a new document has its number questioned. d is a local copy whose nddt is read back
    // after a refusal, to put that number in the box.
    if (scheda.isNuova() && !chiediNumero(db, d, m_numeroProposto, Messaggi::corrente())) {
        mostraNumeroLibero(d.nddt.toInt());
        // The user's own answer: nothing to say, the number box offers the next number.
        EsitoScheda no;
        no.campo = QStringLiteral("NDDT");
        return no;
    }
    // Without a parcel there is no capacity to compare, so the question is skipped.
    if (m_terreno) {
        const SommeTerreno somme =
            sommeTerreno(db, m_terreno->id, Formato::leggiData(d.data), d.id);
        // The user is asked only when the first test holds, since && stops at a false left side.
        // The capacity is passed in single precision: 12.3 arrives as about 12.3000002, which can
        // matter for a quantity right at the limit.
        if (chiedeCapacita(d, somme.inviato, static_cast<float>(m_terreno->capacita)) &&
            !Messaggi::corrente().domanda(DomandaCapacita, QStringLiteral("Torchivar"),
                                          Messaggi::Icona::Domanda))
            return {};
    }
    // The callbacks below report back through these two variables. Their starting values mean no
    // warning and no number to offer, which is right if a callback never runs.
    bool estremiScritti = true;
    qint32 numeroLibero = 0;
    // Noted before the write, because the steps after it still have to know which of the two cases
    // this was.
    const bool nuovo = scheda.isNuova();
    EsitoScheda esito = scriviDocumento(
        db, scheda, opzioni, QStringLiteral("NDDT"),
        [&] {
            // A new document: its number checked again and its ID drawn inside the store.
            const EsitoSalva e = DDTAcqueReflue::salva(db, d, m_numeroProposto);
            // avvisoIni is true when there is something to warn about, hence the negation.
            // prossimo is kept aside because Memorizzato has no place for it here, and the window
            // needs it if the store fails.
            estremiScritti = !e.avvisoIni;
            numeroLibero = e.prossimo;
            return Memorizzato{e.salvato, e.id, e.messaggio};
        },
        // A stored document: its number corrected in its tank's series with the row.
        [&](const Scheda &letta, const std::function<void(qint32)> &scrivi) {
            // correzione() is given both the row as read and the record to be written, with the
            // names of the date and number columns, so that the correction can be derived from the
            // two.
            return correggi(
                db, d, correzione(letta, scheda, QStringLiteral("Data"), QStringLiteral("NDDT")),
                scrivi);
        });
    // When the store failed but named a free number, it is put in the box, so that the user can
    // simply save again.
    if (!esito.ok) {
        if (numeroLibero > 0)
            mostraNumeroLibero(numeroLibero);
        return esito;
    }
    // For a new document the store has already dealt with these details and reported through
    // avvisoIni. For a stored one they are written here, and only once the row itself has been
    // saved.
    if (!nuovo)
        estremiScritti = scriviEstremi(d.estremiComunicazione);
    // Added as a notice to a successful result: the document stays saved even though the settings
    // file could not be written.
    if (!estremiScritti)
        esito.avvisi << QStringLiteral(
            "Gli estremi della comunicazione non sono stati scritti in Config.ini: controllare "
            "che la cartella del programma sia scrivibile.");
    return esito;
}

// Changes the remembered proposal and the box together. With 57 taken and 58 free, both become 58,
// and the next attempt compares the box with the new proposal instead of the old one.
void FrmDDTScaricoAcqueReflue::mostraNumeroLibero(qint32 numero)
{
    // The series' next number, offered as the program's own proposal.
    m_numeroProposto = numero;
    TxtNddt->setText(QString::number(numero));
}

// Wraps the base window's salva(), spelled with a small s, and brings m_doc up to date afterwards
// so that printing works on the document as saved.
bool FrmDDTScaricoAcqueReflue::Salva()
{
    if (!salva())
        return false;
    // documento() starts from the old m_doc and so still carries the old id; the key of the saved
    // row has to be put in after it, or a new document would be printed without its id.
    m_doc = documento();
    m_doc.id = chiaveCorrente().toLongLong();
    m_doc.nddt = TxtNddt->text().trimmed();
    return true;
}

void FrmDDTScaricoAcqueReflue::cmdSalva_Click()
{
    if (Salva())
        accept();
}

// Saves first and prints afterwards, so a printing failure cannot cost the user the document. The
// delivery note is printed only if its box is checked, while the transport form is attempted each
// time.
void FrmDDTScaricoAcqueReflue::CmbDDT_Click()
{
    if (!Salva())
        return;
    db::Database &db = aperto();
    const DDT d = m_doc;
    bool stampato = true;
    if (chkStampaDDT->isChecked()) {
        const Stampa::ImpostazioniStampa imp =
            Stampa::ImpostaStampa(QStringLiteral("CAT0:DDT_SCARICO_ACQUEREFLUE"));
        DocumentoStampa doc = recordDDT(db, d);
        stampato = Stampa::StampaDDT(doc, false, imp);
    }
    // The chosen parcel is handed over together with the T1 option, so the form uses the m_terreno
    // of this window.
    const SchedaTrasporto::Lettura l =
        SchedaTrasporto::leggi(db, d, ChkT1Completa->isChecked(), m_terreno);
    // Without the customer the form is not printed at all. A missing carrier is merely reported,
    // and the form goes out anyway.
    if (l.clienteMancante) {
        Messaggi::corrente().informazione(QStringLiteral("Cliente non trovato"));
        stampato = false;
    } else {
        if (l.vettoreMancante)
            Messaggi::corrente().informazione(QStringLiteral("Vettore non trovato"));
        Stampa::ImpostazioniStampa imp =
            Stampa::ImpostaStampa(QStringLiteral("CAT1:SCHEDA_TRASPORTO_ACQUEREFLUE"));
        // The form is a text print only: the graphical way prints it as text.
        if (imp.TipoStampa == QLatin1String("GRAFICA"))
            imp.TipoStampa = QStringLiteral("TESTO");
        const bool scritto = Stampa::ScriviFileStampa(SchedaTrasporto::righe(l.dati), imp);
        // The order of the operands matters: nothing is sent unless the file was written, and the
        // earlier result comes last so that a failed delivery note does not stop the form. If the
        // note failed and the form succeeds, true && true && false still leads to the warning
        // below.
        stampato = scritto && Stampa::InviaStampa(imp) && stampato;
    }
    if (!stampato)
        Messaggi::corrente().avviso(
            QStringLiteral("DDT salvato in archivio ma non stampato: ristamparlo dall'archivio."));
    // The window closes even when printing failed, because the document is already in the archive.
    accept();
}

// F10 and F12 do the work of the save and print buttons. They go through Guardia::esegui because
// they call the handlers directly and not through a guarded connection.
void FrmDDTScaricoAcqueReflue::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F10) {
        Guardia::esegui(Modulo, QStringLiteral("cmdSalva_Click"), [this] { cmdSalva_Click(); });
        return;
    }
    if (evento->key() == Qt::Key_F12) {
        Guardia::esegui(Modulo, QStringLiteral("CmbDDT_Click"), [this] { CmbDDT_Click(); });
        return;
    }
    FinestraDocumentoCliente::keyPressEvent(evento);
}

bool FrmDDTScaricoAcqueReflue::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The event is only observed: it goes on to the base class below, so the edit box can still
    // handle its own loss of focus.
    if (oggetto == txtcodice && evento->type() == QEvent::FocusOut)
        Guardia::esegui(Modulo, QStringLiteral("txtcodice_Validate"), [this] { prendiCliente(); });
    if (evento->type() == QEvent::KeyPress) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        // Escape in the parcel box closes the window at once; returning true keeps the combo box
        // from handling the key as well.
        if (oggetto == txtTerreno && tasto->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return FinestraDocumentoCliente::eventFilter(oggetto, evento);
}
