#include "pomace/ui/FrmArchivioCessioneSansa.h"
#include "pomace/ui/CampiArchivioSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/LettureFattura.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString MascheraCessione = QStringLiteral("###,###,##0.00");

db::Database &archivioCessione()
{
    return ArchivioAperto::corrente().database();
}

QString campagnaCessione()
{
    return FUNZIONI::TestoNonNullo(
        ContestoParametri::corrente().valore(QStringLiteral("CampagnaOlearia")));
}

QString suffissoRiga(int i)
{
    return i == 0 ? QString() : QString::number(i + 1);
}

FinestraArchivio::Descrizione descrizioneCessione(ArchivioCessioneSansa::Archivio archivio)
{
    const auto &c = ArchivioCessioneSansa::configurazione(archivio);
    FinestraArchivio::Descrizione d;
    d.invioAvanza = true;
    d.parola = c.parola;
    d.domandaElimina = c.domandaElimina;
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("DocCessioneSansa"), QStringLiteral("NDOC"),
                                        QStringLiteral("DATADOC")};
    d.testoGuida = QStringLiteral("Guida in linea non disponibile");
    d.fineModifica = FinestraArchivio::Descrizione::FineModifica::Documento;
    return d;
}

} // namespace

FrmArchivioCessioneSansa::FrmArchivioCessioneSansa(Archivio archivio, QWidget *parent)
    : FinestraArchivio(ArchivioSchede(QStringLiteral("DocCessioneSansa"), QStringLiteral("rowid")),
                       descrizioneCessione(archivio), parent)
    , m_archivio(archivio)
{
    const auto &c = ArchivioCessioneSansa::configurazione(archivio);
    setObjectName(c.nome);
    setWindowTitle(c.titolo);
    stampa = [](DocumentoStampa &d, CessioneSansa::Tipo tipo, bool ivaInclusa, bool anteprima) {
        auto imp = Stampa::ImpostaStampa(CessioneSansa::codiceStampa(tipo));
        imp.ModoAnteprima = anteprima;
        if (tipo == CessioneSansa::Tipo::Fattura)
            return Stampa::StampaFattura(d, false, true, ivaInclusa, imp);
        return Stampa::StampaAutofattura(d, true, ivaInclusa, true,
                                         tipo == CessioneSansa::Tipo::Ricevuta, imp);
    };
    costruisci();
    rileggi();
}

QWidget *FrmArchivioCessioneSansa::CreaAutofatture(QWidget *principale, const QString &)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmArchivioCessioneSansa(Archivio::Autofatture, principale);
}

QWidget *FrmArchivioCessioneSansa::CreaFatture(QWidget *principale, const QString &)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmArchivioCessioneSansa(Archivio::Fatture, principale);
}

void FrmArchivioCessioneSansa::costruisci()
{
    const auto &conf = ArchivioCessioneSansa::configurazione(m_archivio);
    auto *radice = new QVBoxLayout(this);
    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    auto *corpo = new QVBoxLayout(Frame);
    corpo->setContentsMargins(0, 0, 0, 0);
    auto casella = [this](const QString &nome, QWidget *padre) {
        auto *t = new QLineEdit(padre);
        t->setObjectName(nome);
        t->installEventFilter(this);
        return t;
    };

    auto *testa = new QHBoxLayout;
    auto *documento = new QGroupBox(Frame);
    auto *gDoc = new QGridLayout(documento);
    TxtNDoc = casella(QStringLiteral("TxtNDoc"), documento);
    TxtData = casella(QStringLiteral("TxtData"), documento);
    gDoc->addWidget(new QLabel(conf.etichettaNumero, documento), 0, 0);
    gDoc->addWidget(TxtNDoc, 0, 1);
    gDoc->addWidget(new QLabel(QStringLiteral("Data :"), documento), 1, 0);
    gDoc->addWidget(TxtData, 1, 1);
    gDoc->addWidget(LblCurrentRecord, 2, 0, 1, 2);
    lega(TxtNDoc, QStringLiteral("NDOC"));
    legaData(TxtData, QStringLiteral("DATADOC"));
    testa->addWidget(documento);

    auto *destinatario = new QGroupBox(QStringLiteral("DESTINATARIO"), Frame);
    auto *gDest = new QGridLayout(destinatario);
    txtcodice = casella(QStringLiteral("txtcodice"), destinatario);
    TxtCognome = casella(QStringLiteral("TxtCognome"), destinatario);
    TxtNome = casella(QStringLiteral("TxtNome"), destinatario);
    txtindirizzo = casella(QStringLiteral("txtindirizzo"), destinatario);
    TxtCap = casella(QStringLiteral("TxtCap"), destinatario);
    TxtCitta = casella(QStringLiteral("TxtCitta"), destinatario);
    txtprov = casella(QStringLiteral("txtprov"), destinatario);
    TXTCF = casella(QStringLiteral("TXTCF"), destinatario);
    TxtPiva = casella(QStringLiteral("TxtPiva"), destinatario);
    const std::pair<const char *, QLineEdit *> campiDest[] = {
        {"Codice :", txtcodice},       {"Cognome :", TxtCognome}, {"Nome :", TxtNome},
        {"Indirizzo :", txtindirizzo}, {"Cap :", TxtCap},         {"Città :", TxtCitta},
        {"Prov :", txtprov},           {"C.F. :", TXTCF},         {"P.iva :", TxtPiva}};
    // The producer as the registry holds him: shown, never edited here.
    CampiArchivioSansa::disponiCoppie(gDest, destinatario, campiDest, txtcodice);
    lega(txtcodice, QStringLiteral("ProduttoreID"));
    testa->addWidget(destinatario, 1);
    corpo->addLayout(testa);

    auto *righe = new QGroupBox(Frame);
    auto *gRighe = new QGridLayout(righe);
    gRighe->setVerticalSpacing(1);
    const char *titoli[] = {"Descrizione", "Quantità (Kg)", "Prezzo Unitario", "IVA"};
    for (int k = 0; k < 4; ++k)
        gRighe->addWidget(new QLabel(QString::fromUtf8(titoli[k]), righe), 0, k);
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        TxtTipoOlio[i] = casella(QStringLiteral("TxtTipoOlio") + n, righe);
        TxtQta[i] = casella(QStringLiteral("TxtQta") + n, righe);
        TxtPrezzoU[i] = casella(QStringLiteral("TxtPrezzoU") + n, righe);
        TxtAliquota[i] = casella(QStringLiteral("TxtAliquota") + n, righe);
        gRighe->addWidget(TxtTipoOlio[i], i + 1, 0);
        gRighe->addWidget(TxtQta[i], i + 1, 1);
        gRighe->addWidget(TxtPrezzoU[i], i + 1, 2);
        gRighe->addWidget(TxtAliquota[i], i + 1, 3);
        lega(TxtTipoOlio[i], QStringLiteral("Descrizione") + suffissoRiga(i));
        lega(TxtQta[i], QStringLiteral("Quantita") + suffissoRiga(i));
        lega(TxtPrezzoU[i], QStringLiteral("PrezzoU") + suffissoRiga(i));
        lega(TxtAliquota[i], QStringLiteral("IVA") + suffissoRiga(i));
        for (QLineEdit *t : {TxtQta[i], TxtPrezzoU[i], TxtAliquota[i]})
            // Typed edits only: a document being loaded is read once it is whole.
            connect(t, &QLineEdit::textEdited, this, [this] { CalcolaTotali(); });
    }
    for (int i = 4; i <= 10; ++i) {
        TxtDescrizione[size_t(i)] =
            casella(QStringLiteral("TxtDescrizione") + QString::number(i), righe);
        gRighe->addWidget(TxtDescrizione[size_t(i)], i, 0, 1, 4);
        lega(TxtDescrizione[size_t(i)], QStringLiteral("Descrizione") + QString::number(i));
    }
    gRighe->setColumnStretch(0, 1);
    corpo->addWidget(righe);

    auto *totali = new QHBoxLayout;
    TxtTotImponibile = casella(QStringLiteral("TxtTotImponibile"), Frame);
    TxtTotIva = casella(QStringLiteral("TxtTotIva"), Frame);
    TxtTotAutofattura = casella(QStringLiteral("TxtTotAutofattura"), Frame);
    const std::pair<QString, QLineEdit *> campiTot[] = {
        {QStringLiteral("Tot. Imponibile :"), TxtTotImponibile},
        {QStringLiteral("Tot. Iva :"), TxtTotIva},
        {conf.etichettaTotale, TxtTotAutofattura}};
    totali->addStretch();
    for (const auto &[etichetta, w] : campiTot) {
        // The printed figures of the rows: computed, stored with a correction.
        w->setReadOnly(true);
        w->setAlignment(Qt::AlignRight);
        totali->addWidget(new QLabel(etichetta, Frame));
        totali->addWidget(w);
    }
    corpo->addLayout(totali);
    radice->addWidget(Frame, 1);
    Frame->setEnabled(false);

    radice->addLayout(rigaPulsanti());
}

std::vector<qint64> FrmArchivioCessioneSansa::chiavi()
{
    return ArchivioCessioneSansa::elenco(archivioCessione(), m_archivio);
}

void FrmArchivioCessioneSansa::mostraDocumento()
{
    mostraProduttore();
    CalcolaTotali();
}

void FrmArchivioCessioneSansa::mostraProduttore()
{
    const CampiArchivioSansa::Produttore campi{TxtCognome, TxtNome, txtindirizzo, TxtCap,
                                               TxtCitta,   txtprov, TXTCF,        TxtPiva};
    // Code 0 is the mill itself: no producer is shown for it.
    if (haScheda())
        campi.mostra(archivioCessione(), txtcodice->text());
    else
        campi.pulisci();
}

CessioneSansa::Tipo FrmArchivioCessioneSansa::tipoCorrente()
{
    if (!haScheda())
        return m_archivio == Archivio::Fatture ? CessioneSansa::Tipo::Fattura
                                               : CessioneSansa::Tipo::Autofattura;
    return CessioneSansa::daTesto(scheda().valore(QStringLiteral("TIPODOC")).toString());
}

ArchivioCessioneSansa::Testi FrmArchivioCessioneSansa::testi()
{
    ArchivioCessioneSansa::Testi t;
    t.tipo = tipoCorrente();
    t.numero = TxtNDoc->text();
    t.data = TxtData->text();
    t.codice = txtcodice->text();
    for (std::size_t i = 0; i < 3; ++i)
        t.righe[i] = {TxtTipoOlio[i]->text(), TxtQta[i]->text(), TxtPrezzoU[i]->text(),
                      TxtAliquota[i]->text()};
    for (int i = 4; i <= 10; ++i)
        t.descrizioni[size_t(i)] = TxtDescrizione[size_t(i)]->text();
    if (haScheda())
        for (int i = 1; i <= 5; ++i)
            t.intestazioni[size_t(i)] = FUNZIONI::TestoNonNullo(
                scheda().valore(QStringLiteral("Header") + QString::number(i)));
    return t;
}

CessioneSansa::Documento FrmArchivioCessioneSansa::documentoMostrato()
{
    return ArchivioCessioneSansa::documento(
        testi(), CessioneSansa::prezzoSansaIvaInclusa(ContestoParametri::corrente()));
}

void FrmArchivioCessioneSansa::CalcolaTotali()
{
    if (!haScheda()) {
        const QString zero = Formato::numero(0, MascheraCessione);
        for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, TxtTotAutofattura})
            t->setText(m_archivio == Archivio::Fatture ? zero : QString());
        return;
    }
    const auto d = documentoMostrato();
    TxtTotImponibile->setText(Formato::numero(d.totImponibile, MascheraCessione));
    TxtTotIva->setText(Formato::numero(d.totIva, MascheraCessione));
    TxtTotAutofattura->setText(Formato::numero(d.totDoc, MascheraCessione));
}

void FrmArchivioCessioneSansa::abilitaModifica(bool attiva)
{
    Frame->setEnabled(attiva);
}

QWidget *FrmArchivioCessioneSansa::primoCampoModifica() const
{
    return TxtNDoc;
}

bool FrmArchivioCessioneSansa::confermaEliminazione(qint64 rowid)
{
    return !ArchivioCessioneSansa::esportato(archivioCessione(), rowid) ||
           Messaggi::corrente().domanda(
               QStringLiteral(
                   "Il documento è già stato esportato in contabilità. Eliminarlo comunque?"),
               QStringLiteral("Eliminazione"), Messaggi::Icona::Esclamazione, true);
}

bool FrmArchivioCessioneSansa::eliminaDocumento(qint64 rowid)
{
    ArchivioCessioneSansa::elimina(archivioCessione(), rowid);
    return true;
}

std::vector<qint64> FrmArchivioCessioneSansa::trovaNumero(const QVariant &numero)
{
    // Only a document of this archive.
    if (const auto r = ArchivioCessioneSansa::perNumero(
            archivioCessione(), m_archivio, static_cast<qint64>(FUNZIONI::ValoreNumerico(numero))))
        return {*r};
    return {};
}

void FrmArchivioCessioneSansa::apriLista()
{
    const auto l = ArchivioCessioneSansa::lista(archivioCessione(), m_archivio);
    ElencoDocumenti::Apertura a;
    a.tipo = ArchivioCessioneSansa::configurazione(m_archivio).tipoLista;
    a.sql = l.sql;
    if (haScheda())
        a.chiave = {{QStringLiteral("NDoc"), scheda().valore(QStringLiteral("NDOC"))},
                    {QStringLiteral("DataDoc"), scheda().valore(QStringLiteral("DATADOC"))}};
    const int larghezze[] = {0, 945, 3915, 1844, 1785, 1695};
    for (int c = 0; c < 6; ++c)
        a.colonne.push_back(
            {larghezze[c], c >= 3 ? MascheraCessione : QString(), l.piedi.value(c)});
    // The invoice list does not position its archive.
    if (m_archivio == Archivio::Autofatture)
        a.vaiA = [this](const QVariantMap &campi) {
            if (const auto r = ArchivioCessioneSansa::perNumero(
                    archivioCessione(), m_archivio,
                    campi.value(QStringLiteral("NDoc")).toLongLong(),
                    Formato::giorno(campi.value(QStringLiteral("DataDoc")))))
                FinestraScheda::vaiA(*r);
        };
    ElencoDocumenti::apri(this, a);
}

bool FrmArchivioCessioneSansa::primaDiStampare()
{
    const auto rifiuto = ArchivioCessioneSansa::controlla(archivioCessione(), m_archivio, testi(),
                                                          campagnaCessione());
    if (!haScheda() && rifiuto.messaggio.isEmpty())
        return false;
    if (rifiuto.messaggio.isEmpty())
        return true;
    Messaggi::corrente().informazione(haScheda()
                                          ? rifiuto.messaggio
                                          : (m_archivio == Archivio::Autofatture
                                                 ? QStringLiteral("N° Autofattura Non Valido!")
                                                 : QStringLiteral("Codice Non Valido!")));
    return false;
}

bool FrmArchivioCessioneSansa::stampaCorrente(bool anteprima)
{
    if (!haScheda())
        return false;
    const CessioneSansa::Documento d = documentoMostrato();
    DocumentoStampa record = ArchivioCessioneSansa::documentoStampa(
        archivioCessione(), ContestoParametri::corrente(), d);
    return stampa(record, d.tipo,
                  CessioneSansa::prezziIvaInclusa(d.tipo, ContestoParametri::corrente()),
                  anteprima);
}

bool FrmArchivioCessioneSansa::stampaDocumento(bool anteprima)
{
    // Pending corrections were written first (or refused, and nothing shows): what shows is
    // what is stored.
    return stampaCorrente(anteprima);
}

void FrmArchivioCessioneSansa::comandoStampa()
{
    if (!prontaStampa(false))
        return;
    if (m_archivio == Archivio::Fatture)
        stampaCorrente(false);
    else
        FrmArchivioAutofattureCessioneSansaStampa(this).exec();
}

bool FrmArchivioCessioneSansa::stampaSoloCorrente()
{
    if (!assesta())
        return false;
    return stampaCorrente(false);
}

std::vector<qint32> FrmArchivioCessioneSansa::numeriDaCorrente()
{
    std::vector<qint32> numeri;
    const int p = posizione();
    if (p < 0)
        return numeri;
    db::Database &db = archivioCessione();
    for (std::size_t i = std::size_t(p); i < ordine().chiavi().size(); ++i)
        numeri.push_back(static_cast<qint32>(
            db.scalar(QStringLiteral("SELECT NDOC FROM DocCessioneSansa WHERE rowid = ?"),
                      {ordine().chiavi()[i]})
                .toLongLong()));
    return numeri;
}

bool FrmArchivioCessioneSansa::ControlloScheda(const Scheda &, QString &MsgErr)
{
    const auto rifiuto = ArchivioCessioneSansa::controlla(archivioCessione(), m_archivio, testi(),
                                                          campagnaCessione());
    if (rifiuto.messaggio.isEmpty())
        return true;
    MsgErr = rifiuto.messaggio;
    if (QWidget *w = widgetDi(rifiuto.campo))
        segnalaCampo(w);
    return false;
}

void FrmArchivioCessioneSansa::primaDiScrivere(Scheda &s)
{
    FinestraScheda::primaDiScrivere(s);
    // The stored totals are the printed figures of the corrected rows.
    const auto d = documentoMostrato();
    s.imposta(QStringLiteral("TotImponibile"), d.totImponibile);
    s.imposta(QStringLiteral("TotIVA"), d.totIva);
    s.imposta(QStringLiteral("TotDoc"), d.totDoc);
}

EsitoScheda FrmArchivioCessioneSansa::scriviScheda(db::Database &db, Scheda &s,
                                                   const ArchivioSchede::Opzioni &opzioni)
{
    if (!confermaDataDocumento(s, QStringLiteral("DATADOC")))
        return {};
    const CessioneSansa::Tipo tipo = tipoCorrente();
    return scriviNumerata(
        db, s, opzioni, QStringLiteral("NDOC"),
        QStringLiteral("Il documento non è più in archivio: chiudere e riaprire l'archivio."),
        [&](const Scheda &letta, const auto &scrivi) {
            const Progressivi::Correzione c{
                Formato::giorno(letta.valore(QStringLiteral("DATADOC"))),
                static_cast<qint32>(letta.valore(QStringLiteral("NDOC")).toLongLong()),
                Formato::giorno(s.valore(QStringLiteral("DATADOC"))),
                static_cast<qint32>(s.valore(QStringLiteral("NDOC")).toLongLong())};
            return ArchivioCessioneSansa::registraCorrezione(db, tipo, c, scrivi);
        });
}

bool FrmArchivioCessioneSansa::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut && oggetto == txtcodice)
        Guardia::esegui(objectName(), QStringLiteral("txtcodice_LostFocus"),
                        [this] { mostraProduttore(); });
    if (evento->type() == QEvent::FocusIn) {
        if (auto *t = qobject_cast<QLineEdit *>(oggetto))
            QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (evento->type() == QEvent::KeyPress) {
        // A point typed in a price is the decimal comma.
        auto *k = static_cast<QKeyEvent *>(evento);
        auto *t = qobject_cast<QLineEdit *>(oggetto);
        if (t && k->text() == QLatin1String(".") &&
            std::find(TxtPrezzoU.begin(), TxtPrezzoU.end(), t) != TxtPrezzoU.end()) {
            t->insert(QStringLiteral(","));
            return true;
        }
    }
    return FinestraArchivio::eventFilter(oggetto, evento);
}

FrmArchivioAutofattureCessioneSansaStampa::FrmArchivioAutofattureCessioneSansaStampa(
    FrmArchivioCessioneSansa *archivio)
    : QDialog(archivio)
    , m_archivio(archivio)
{
    setObjectName(QStringLiteral("FrmArchivioAutofattureCessioneSansaStampa"));
    setWindowTitle(QStringLiteral("Stampa Autofatture Cessione Sansa"));
    OptStampaSingola = new QRadioButton(QStringLiteral("Autofattura Corrente"), this);
    OptStampaSingola->setObjectName(QStringLiteral("OptStampaSingola"));
    OptStampaSingola->setChecked(true);
    OptStampaMultipla =
        new QRadioButton(QStringLiteral("Dall'Autofattura Corrente all'Autofattura Numero:"), this);
    OptStampaMultipla->setObjectName(QStringLiteral("OptStampaMultipla"));
    TxtNumeroFinale = new QLineEdit(this);
    TxtNumeroFinale->setObjectName(QStringLiteral("TxtNumeroFinale"));
    TxtNumeroFinale->setEnabled(false);
    connect(OptStampaMultipla, &QRadioButton::toggled, TxtNumeroFinale, &QLineEdit::setEnabled);
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa "));
    CmdStampa->setToolTip(QStringLiteral("Stampa il documento corrente (F12)"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(OptStampaSingola);
    auto *riga = new QHBoxLayout;
    riga->addWidget(OptStampaMultipla);
    riga->addWidget(TxtNumeroFinale);
    layout->addLayout(riga);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CMBGUIDA);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    layout->addLayout(pulsanti);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this,
                     &FrmArchivioAutofattureCessioneSansaStampa::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmArchivioAutofattureCessioneSansaStampa::CmdStampa_Click()
{
    if (OptStampaSingola->isChecked()) {
        m_archivio->stampaSoloCorrente();
        accept();
        return;
    }
    const auto r =
        ArchivioCessioneSansa::intervallo(m_archivio->numeriDaCorrente(), TxtNumeroFinale->text());
    if (!r.errore.isEmpty()) {
        Messaggi::corrente().informazione(r.errore);
        return;
    }
    const int inizio = m_archivio->posizione();
    for (int i = 0; i < r.quante; ++i) {
        if (!m_archivio->vaiAPosizione(inizio + i) || !m_archivio->stampaSoloCorrente())
            break;
    }
    accept();
}
