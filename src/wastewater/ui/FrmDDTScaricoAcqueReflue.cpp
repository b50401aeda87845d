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
#include <QVBoxLayout>

using namespace DDTAcqueReflue;

namespace {

db::Database &archivio()
{
    return ArchivioAperto::corrente().database();
}

const QString Modulo = QStringLiteral("FrmDDTScaricoAcqueReflue");

} // namespace

FrmDDTScaricoAcqueReflue::FrmDDTScaricoAcqueReflue(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(Modulo);
    setWindowTitle(QStringLiteral(" Nuovo DDT scarico acque reflue di vegetazione"));
    setModal(true);
    costruisci();
    caricaElenchi();
}

void FrmDDTScaricoAcqueReflue::costruisci()
{
    const auto testo = [this](const char *nome, int lunghezza = 0) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nome));
        if (lunghezza > 0)
            t->setMaxLength(lunghezza);
        return t;
    };
    const auto sola = [&](const char *nome) {
        QLineEdit *t = testo(nome);
        t->setReadOnly(true);
        return t;
    };
    const auto etichetta = [this](const QString &t) {
        return new QLabel(t, this);
    };
    auto *radice = new QVBoxLayout(this);

    // Number, date, recipient.
    auto *testa = new QGridLayout;
    TxtNddt = testo("TxtNddt");
    Txtdata = testo("Txtdata");
    Txtdata->setInputMask(QStringLiteral("99/99/9999"));
    Txtdata->setMinimumWidth(
        Txtdata->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")));
    ChkVascaStoccaggio = new QCheckBox(QStringLiteral("Vasca Stoccaggio"), this);
    ChkVascaStoccaggio->setObjectName(QStringLiteral("ChkVascaStoccaggio"));
    LblCodice = etichetta(QStringLiteral("Codice :"));
    txtcodice = testo("txtcodice");
    CmdNuovo = Controlli::pulsante(this, "CmdNuovo", QStringLiteral("Nuovo Cliente Esterno"));
    TxtRagioneS = sola("TxtRagioneS");
    TxtCitta = sola("TxtCitta");
    TxtProv = sola("TxtProv");
    TxtCap = sola("TxtCap");
    TxtPIVA = sola("TxtPIVA");
    TXTCF = sola("TXTCF");
    testa->addWidget(etichetta(QStringLiteral("N° DDT :")), 0, 0);
    testa->addWidget(TxtNddt, 0, 1);
    testa->addWidget(etichetta(QStringLiteral("Data DDT :")), 0, 2);
    testa->addWidget(Txtdata, 0, 3);
    testa->addWidget(ChkVascaStoccaggio, 0, 4);
    testa->addWidget(LblCodice, 1, 0);
    testa->addWidget(txtcodice, 1, 1);
    testa->addWidget(CmdNuovo, 1, 2);
    testa->addWidget(etichetta(QStringLiteral("Ragione Sociale :")), 2, 0);
    testa->addWidget(TxtRagioneS, 2, 1, 1, 3);
    testa->addWidget(etichetta(QStringLiteral("Comune  :")), 3, 0);
    testa->addWidget(TxtCitta, 3, 1);
    testa->addWidget(etichetta(QStringLiteral("Prov :")), 3, 2);
    testa->addWidget(TxtProv, 3, 3);
    testa->addWidget(etichetta(QStringLiteral("Cap :")), 3, 4);
    testa->addWidget(TxtCap, 3, 5);
    testa->addWidget(etichetta(QStringLiteral("Partita Iva :")), 4, 0);
    testa->addWidget(TxtPIVA, 4, 1);
    testa->addWidget(etichetta(QStringLiteral("C.F.:")), 4, 2);
    testa->addWidget(TXTCF, 4, 3);
    radice->addLayout(testa);

    // The parcel.
    SezioneTerreno = new QGroupBox(QStringLiteral("TERRENO"), this);
    SezioneTerreno->setObjectName(QStringLiteral("SezioneTerreno"));
    auto *gt = new QGridLayout(SezioneTerreno);
    txtTerreno = new QComboBox(this);
    txtTerreno->setObjectName(QStringLiteral("txtTerreno"));
    txtTerreno->setEditable(true);
    txtTerreno->setInsertPolicy(QComboBox::NoInsert);
    txtFoglio = sola("txtFoglio");
    txtParticella = sola("txtParticella");
    txtSubParticella = sola("txtSubParticella");
    txtSuperficie = sola("txtSuperficie");
    TxtCapacitaTerreno = sola("TxtCapacitaTerreno");
    txtQtaInviata = sola("txtQtaInviata");
    gt->addWidget(etichetta(QStringLiteral("Terreno Spandimento:")), 0, 0);
    gt->addWidget(txtTerreno, 0, 1, 1, 5);
    const std::pair<const char *, QLineEdit *> dati[] = {{"Foglio", txtFoglio},
                                                         {"Particella", txtParticella},
                                                         {"SubParticella", txtSubParticella},
                                                         {"Superficie", txtSuperficie},
                                                         {"Cap. (m3)", TxtCapacitaTerreno},
                                                         {"Q.tà Inv. (m3)", txtQtaInviata}};
    int c = 0;
    for (const auto &[nome, campo] : dati) {
        gt->addWidget(etichetta(QString::fromUtf8(nome)), 1, c);
        gt->addWidget(campo, 2, c);
        ++c;
    }
    radice->addWidget(SezioneTerreno);

    // Goods, transport, spreading.
    auto *g = new QGridLayout;
    txtdescrizionemerci = testo("txtdescrizionemerci");
    txtdescrizionemerci->setMinimumWidth(txtdescrizionemerci->fontMetrics().horizontalAdvance(
        QStringLiteral("Acque Reflue di Vegetazione  ")));
    TxtUm = testo("TxtUm");
    TxtQta = testo("TxtQta");
    ConvenzioniTastiera::segnaNumerico(TxtQta);
    LblGiacenza = new QLabel(QStringLiteral("0"), this);
    LblGiacenza->setObjectName(QStringLiteral("LblGiacenza"));
    TxtCausale = testo("TxtCausale");
    TxtDestinazioneMerci = testo("TxtDestinazioneMerci");
    CMBAMezzo = new QComboBox(this);
    CMBAMezzo->setObjectName(QStringLiteral("CMBAMezzo"));
    CMBAMezzo->addItems(
        {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"), QStringLiteral("VETTORE")});
    DCMBVettore = new QComboBox(this);
    DCMBVettore->setObjectName(QStringLiteral("DCMBVettore"));
    DCMBVettore->setEnabled(false);
    CmbTarga = new QComboBox(this);
    CmbTarga->setObjectName(QStringLiteral("CmbTarga"));
    CmbTarga->setEditable(true);
    CmbTarga->setInsertPolicy(QComboBox::NoInsert);
    txtMezzoTrasporto = testo("txtMezzoTrasporto", 50);
    txtDataSpandimento = testo("txtDataSpandimento");
    txtDataSpandimento->setInputMask(QStringLiteral("99/99/9999"));
    txtQtaApplicata = testo("txtQtaApplicata");
    ConvenzioniTastiera::segnaNumerico(txtQtaApplicata);
    txtEstremiComunicazione = testo("txtEstremiComunicazione", 50);
    TxtAnnotazioni = testo("TxtAnnotazioni");
    int r = 0;
    const auto coppia = [&](const QString &t1, QWidget *w1, const QString &t2, QWidget *w2) {
        g->addWidget(etichetta(t1), r, 0);
        g->addWidget(w1, r, 1);
        if (w2) {
            g->addWidget(etichetta(t2), r, 2);
            g->addWidget(w2, r, 3);
        }
        ++r;
    };
    coppia(QStringLiteral("Descrizione Merci :"), txtdescrizionemerci, QStringLiteral("UM :"),
           TxtUm);
    coppia(QStringLiteral("Quantita :"), TxtQta, QStringLiteral("Acqua Resid. (hl) :"),
           LblGiacenza);
    coppia(QStringLiteral("Causale :"), TxtCausale, QStringLiteral("Destinazion. Merci :"),
           TxtDestinazioneMerci);
    coppia(QStringLiteral("Trasporto :"), CMBAMezzo, QStringLiteral("Vettore :"), DCMBVettore);
    coppia(QStringLiteral("Targa :"), CmbTarga, QStringLiteral("Mezzo di Trasporto:"),
           txtMezzoTrasporto);
    coppia(QStringLiteral("Data Spandimento:"), txtDataSpandimento,
           QStringLiteral("Quantità applicata al terreno (hl):"), txtQtaApplicata);
    coppia(QStringLiteral("Estremi Comunicazione:"), txtEstremiComunicazione,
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
    Guardia::collega(CmdNuovo, &QPushButton::clicked, this,
                     &FrmDDTScaricoAcqueReflue::CmdNuovo_Click);
    Guardia::collega(ChkVascaStoccaggio, &QCheckBox::clicked, this,
                     &FrmDDTScaricoAcqueReflue::ChkVascaStoccaggio_Click);
    Guardia::collega(CMBAMezzo, &QComboBox::currentTextChanged, this,
                     &FrmDDTScaricoAcqueReflue::CMBAMezzo_Click);
    Guardia::collega(txtcodice, &QLineEdit::editingFinished, this,
                     &FrmDDTScaricoAcqueReflue::txtcodice_Validate);
    Guardia::collega(txtTerreno, &QComboBox::activated, this,
                     &FrmDDTScaricoAcqueReflue::TxtTerreno_Validate);
    Guardia::collega(TxtQta, &QLineEdit::editingFinished, this,
                     &FrmDDTScaricoAcqueReflue::TxtQta_Validate);
    Guardia::collega(CmbTarga, &QComboBox::currentTextChanged, this,
                     &FrmDDTScaricoAcqueReflue::CmbTarga_Change);
    txtcodice->installEventFilter(this);
    txtTerreno->installEventFilter(this);
    ConvenzioniTastiera::installa(this);
}

void FrmDDTScaricoAcqueReflue::caricaElenchi()
{
    db::Database &db = archivio();
    DCMBVettore->clear();
    DCMBVettore->addItem(QString());
    DCMBVettore->addItems(vettori(db));
    m_mezzi = mezzi(db);
    const QSignalBlocker blocco(CmbTarga);
    CmbTarga->clear();
    CmbTarga->addItem(QString());
    for (const auto &[targa, tipo] : m_mezzi)
        CmbTarga->addItem(targa);
}

void FrmDDTScaricoAcqueReflue::mostra(const DDT &d)
{
    m_doc = d;
    TxtNddt->setText(d.nddt);
    Txtdata->setText(d.data);
    ChkVascaStoccaggio->setChecked(d.invioVascaStoccaggio);
    txtcodice->setText(d.invioVascaStoccaggio ? QStringLiteral("0") : d.codice);
    txtdescrizionemerci->setText(d.descrizioneMerci);
    TxtUm->setText(d.um);
    TxtQta->setText(d.quantita);
    TxtCausale->setText(d.causale);
    TxtDestinazioneMerci->setText(d.destinazioneMerci);
    CMBAMezzo->setCurrentText(d.trasporto.isEmpty() ? QStringLiteral("MITTENTE") : d.trasporto);
    DCMBVettore->setCurrentText(d.vettore);
    {
        const QSignalBlocker blocco(CmbTarga);
        CmbTarga->setCurrentText(d.targa);
    }
    txtMezzoTrasporto->setText(d.mezzoTrasporto);
    txtDataSpandimento->setText(d.dataSpandimento);
    txtQtaApplicata->setText(d.quantitaApplicata);
    txtEstremiComunicazione->setText(d.estremiComunicazione);
    TxtAnnotazioni->setText(d.annotazioni);
    txtcodice_Validate();
    // A parcel is taken only when it still exists; none carries over from another document.
    m_terreno = terreno(archivio(), d.idTerreno);
    caricaTerreni();
    mostraTerreno(m_terreno);
    CMBAMezzo_Click();
    ChkVascaStoccaggio->setVisible(!d.scaricoStoccaggio);
    ChkVascaStoccaggio_Click();
}

void FrmDDTScaricoAcqueReflue::apriNuovo(const Proposta &proposta)
{
    m_numeroProposto = proposta.ddt.nddt.toInt();
    m_residuaHl = FUNZIONI::ValoreNumerico(QVariant(proposta.residuaHl));
    m_residuaPrimaRaccolta = proposta.residuaPrimaRaccolta;
    LblGiacenza->setText(proposta.residuaHl);
    chkStampaDDT->setChecked(false);
    ChkT1Completa->setChecked(proposta.t1Completa);
    mostra(proposta.ddt);
}

bool FrmDDTScaricoAcqueReflue::apriArchiviato(qint64 id)
{
    const auto d = leggi(archivio(), id);
    if (!d)
        return false;
    m_numeroProposto = 0;
    // A stored document has no residual of its own: any positive quantity warns.
    m_residuaHl = 0;
    m_residuaPrimaRaccolta = AcqueReflue::calcolaBilancio(archivio()).residua;
    LblGiacenza->setText(QStringLiteral("0"));
    mostra(*d);
    return true;
}

DDT FrmDDTScaricoAcqueReflue::documento() const
{
    DDT d = m_doc;
    d.nddt = TxtNddt->text().trimmed();
    d.data = Txtdata->text();
    d.codice = txtcodice->text().trimmed();
    // A document that leaves the storage tank cannot go back into it.
    d.invioVascaStoccaggio = !m_doc.scaricoStoccaggio && ChkVascaStoccaggio->isChecked();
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
    d.dataSpandimento =
        txtDataSpandimento->text() == QStringLiteral("//") ? QString() : txtDataSpandimento->text();
    d.quantitaApplicata = txtQtaApplicata->text().trimmed();
    d.estremiComunicazione = txtEstremiComunicazione->text();
    d.annotazioni = TxtAnnotazioni->text();
    return d;
}

void FrmDDTScaricoAcqueReflue::txtcodice_Validate()
{
    bool ok = false;
    const qint64 codice = txtcodice->text().trimmed().toLongLong(&ok);
    const auto c = ok ? cliente(archivio(), codice) : std::nullopt;
    if (ChkVascaStoccaggio->isChecked())
        return;
    const Destinatario vuoto;
    const Destinatario &d = c ? *c : vuoto;
    TxtRagioneS->setText(d.ragioneS);
    TxtCitta->setText(d.citta);
    TxtProv->setText(d.prov);
    TxtCap->setText(d.cap);
    TxtPIVA->setText(d.piva);
    TXTCF->setText(d.cf);
    caricaTerreni();
}

void FrmDDTScaricoAcqueReflue::caricaTerreni()
{
    bool ok = false;
    const qint64 codice = txtcodice->text().trimmed().toLongLong(&ok);
    m_elencoTerreni = terreni(archivio(), ok ? codice : 0, QString());
    const QSignalBlocker blocco(txtTerreno);
    txtTerreno->clear();
    txtTerreno->addItem(QString());
    for (const DatiTerreno &t : m_elencoTerreni)
        txtTerreno->addItem(t.descrizione);
    txtTerreno->setCurrentText(m_terreno ? m_terreno->descrizione : QString());
}

void FrmDDTScaricoAcqueReflue::mostraTerreno(const std::optional<DatiTerreno> &t)
{
    txtFoglio->setText(t ? t->foglio : QString());
    txtParticella->setText(t ? t->particella : QString());
    txtSubParticella->setText(t ? t->subParticella : QString());
    txtSuperficie->setText(t ? t->superficie : QString());
    TxtCapacitaTerreno->setText(t ? Formato::testoNumero(t->capacita) : QString());
    const double inviato =
        t ? sommeTerreno(archivio(), t->id, Formato::leggiData(Txtdata->text()), m_doc.id).inviato
          : 0;
    txtQtaInviata->setText(t ? Formato::testoNumero(inviato) : QString());
    const QSignalBlocker blocco(txtTerreno);
    txtTerreno->setCurrentText(t ? t->descrizione : QString());
}

void FrmDDTScaricoAcqueReflue::TxtTerreno_Validate()
{
    const int i = txtTerreno->currentIndex() - 1;
    if (i >= 0 && i < static_cast<int>(m_elencoTerreni.size()))
        m_terreno = m_elencoTerreni[i];
    mostraTerreno(m_terreno);
    txtdescrizionemerci->setFocus();
}

void FrmDDTScaricoAcqueReflue::ChkVascaStoccaggio_Click()
{
    const bool vasca = ChkVascaStoccaggio->isChecked() && !m_doc.scaricoStoccaggio;
    for (QWidget *w :
         std::initializer_list<QWidget *>{LblCodice, txtcodice, CmdNuovo, TxtProv, TxtCap, TXTCF})
        w->setVisible(!vasca);
    if (vasca) {
        const Destinatario t = titolareStoccaggio(archivio());
        TxtRagioneS->setText(t.ragioneS);
        TxtCitta->setText(t.citta);
        TxtPIVA->setText(t.piva);
    } else {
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
    const auto codice = Anagrafiche::ClientiEsterni(this);
    if (!codice)
        return;
    txtcodice->setText(QString::number(*codice));
    txtcodice_Validate();
}

void FrmDDTScaricoAcqueReflue::TxtQta_Validate()
{
    db::Database &db = archivio();
    const DDT d = documento();
    const SommeTerreno somme = sommeTerreno(db, d.idTerreno, Formato::leggiData(d.data), m_doc.id);
    const CapacitaSuolo cap = capacitaSuolo(db);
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

bool FrmDDTScaricoAcqueReflue::Salva()
{
    db::Database &db = archivio();
    const DDT d = documento();
    const QString errore = Controllo(db, d);
    if (!errore.isEmpty()) {
        Messaggi::corrente().informazione(errore);
        return false;
    }
    const QDate dataDoc = Formato::leggiData(d.data);
    if ((d.id == 0 || dataDoc != Formato::leggiData(m_doc.data)) &&
        !Campagna::confermaDataDocumento(dataDoc, ContestoParametri::corrente(),
                                         Messaggi::corrente()))
        return false;
    if (m_terreno) {
        const SommeTerreno somme = sommeTerreno(db, m_terreno->id, dataDoc, d.id);
        if (chiedeCapacita(d, somme.inviato, static_cast<float>(m_terreno->capacita)) &&
            !Messaggi::corrente().domanda(DomandaCapacita, QStringLiteral("Torchivar"),
                                          Messaggi::Icona::Domanda))
            return false;
    }
    EsitoSalva esito;
    try {
        esito = DDTAcqueReflue::salva(db, d, m_numeroProposto);
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(ErroriDatabase::Registra(e, Modulo, QStringLiteral("Salva")));
        return false;
    }
    if (!esito.salvato) {
        Messaggi::corrente().avviso(esito.messaggio);
        return false;
    }
    if (!esito.messaggio.isEmpty())
        Messaggi::corrente().informazione(esito.messaggio);
    if (esito.avvisoIni)
        Messaggi::corrente().avviso(
            QStringLiteral("Gli estremi della comunicazione non sono stati scritti in Config.ini: "
                           "controllare che la cartella del programma sia scrivibile."));
    m_doc = d;
    m_doc.id = esito.id;
    m_doc.nddt = QString::number(esito.numero);
    TxtNddt->setText(m_doc.nddt);
    return true;
}

void FrmDDTScaricoAcqueReflue::cmdSalva_Click()
{
    if (Salva())
        accept();
}

void FrmDDTScaricoAcqueReflue::CmbDDT_Click()
{
    if (!Salva())
        return;
    db::Database &db = archivio();
    const DDT d = m_doc;
    bool stampato = true;
    if (chkStampaDDT->isChecked()) {
        const Stampa::ImpostazioniStampa imp =
            Stampa::ImpostaStampa(QStringLiteral("CAT0:DDT_SCARICO_ACQUEREFLUE"));
        DocumentoStampa doc = recordDDT(db, d);
        stampato = Stampa::StampaDDT(doc, false, imp);
    }
    const SchedaTrasporto::Lettura l =
        SchedaTrasporto::leggi(db, d, ChkT1Completa->isChecked(), m_terreno);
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
        stampato = scritto && Stampa::InviaStampa(imp) && stampato;
    }
    if (!stampato)
        Messaggi::corrente().avviso(
            QStringLiteral("DDT salvato in archivio ma non stampato: ristamparlo dall'archivio."));
    accept();
}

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
    QDialog::keyPressEvent(evento);
}

bool FrmDDTScaricoAcqueReflue::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        if (oggetto == txtcodice && tasto->key() == Qt::Key_F2) {
            Guardia::esegui(Modulo, QStringLiteral("CmdNuovo_Click"), [this] { CmdNuovo_Click(); });
            return true;
        }
        if (oggetto == txtTerreno && tasto->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}
