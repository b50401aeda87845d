#include "pomace/ui/FrmArchivioRicevuteProduttori.h"
#include "pomace/ui/CampiArchivioSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "invoicing/LettureFattura.h"
#include "pomace/RicevuteProduttori.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString ModuloRicevuteProduttori = QStringLiteral("FrmArchivioRicevuteProduttori");
const QString MascheraRicevute = QStringLiteral("###,###,##0.00");

db::Database &archivioRicevute()
{
    return ArchivioAperto::corrente().database();
}

FinestraArchivio::Descrizione descrizioneRicevute()
{
    FinestraArchivio::Descrizione d;
    d.parola = QStringLiteral("Ricevuta ");
    d.domandaElimina = QStringLiteral("Eliminare la ricevuta corrente corrente?");
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("RicevuteProduttori"),
                                        QStringLiteral("NRicevuta"), QStringLiteral("Data")};
    // The list stays at hand on an empty archive: it is where the receipts are looked for.
    d.listaSuVuoto = true;
    return d;
}

} // namespace

FrmArchivioRicevuteProduttori::FrmArchivioRicevuteProduttori(QWidget *parent)
    : FinestraArchivio(ArchivioSchede(QStringLiteral("RICEVUTEPRODUTTORI"), QStringLiteral("ID")),
                       descrizioneRicevute(), parent)
{
    setObjectName(ModuloRicevuteProduttori);
    setWindowTitle(QStringLiteral(" Archivio Produttori C/Ricevute"));
    stampa = [](DocumentoStampa &d, bool stampaNumero, bool anteprima) {
        auto imp = Stampa::ImpostaStampa(RicevuteProduttori::CodiceStampa);
        imp.ModoAnteprima = anteprima;
        return Stampa::StampaRicevutaProduttore(d, stampaNumero, imp);
    };
    costruisci();
    rileggi();
}

QWidget *FrmArchivioRicevuteProduttori::Crea(QWidget *principale, const QString &)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmArchivioRicevuteProduttori(principale);
}

void FrmArchivioRicevuteProduttori::costruisci()
{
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
    TxtNddt = casella(QStringLiteral("TxtNddt"), documento);
    TxtData = casella(QStringLiteral("TxtData"), documento);
    gDoc->addWidget(new QLabel(QStringLiteral("N° RICEVUTA  :"), documento), 0, 0);
    gDoc->addWidget(TxtNddt, 0, 1);
    gDoc->addWidget(new QLabel(QStringLiteral("DATA  :"), documento), 1, 0);
    gDoc->addWidget(TxtData, 1, 1);
    gDoc->addWidget(LblCurrentRecord, 2, 0, 1, 2);
    lega(TxtNddt, QStringLiteral("NRicevuta"));
    legaData(TxtData, QStringLiteral("Data"));
    testa->addWidget(documento);

    auto *produttore = new QGroupBox(QStringLiteral("DESTINATARIO"), Frame);
    auto *gProd = new QGridLayout(produttore);
    txtcodice = casella(QStringLiteral("txtcodice"), produttore);
    TxtCognome = casella(QStringLiteral("TxtCognome"), produttore);
    TxtNome = casella(QStringLiteral("TxtNome"), produttore);
    txtindirizzo = casella(QStringLiteral("txtindirizzo"), produttore);
    TxtCap = casella(QStringLiteral("TxtCap"), produttore);
    TxtCitta = casella(QStringLiteral("TxtCitta"), produttore);
    txtprov = casella(QStringLiteral("txtprov"), produttore);
    TXTCF = casella(QStringLiteral("TXTCF"), produttore);
    TxtPiva = casella(QStringLiteral("TxtPiva"), produttore);
    const std::pair<const char *, QLineEdit *> campi[] = {
        {"Codice :", txtcodice},       {"Cognome :", TxtCognome}, {"Nome :", TxtNome},
        {"Indirizzo :", txtindirizzo}, {"Cap :", TxtCap},         {"Città :", TxtCitta},
        {"Prov :", txtprov},           {"C.F. :", TXTCF},         {"P.iva :", TxtPiva}};
    // The producer of a receipt is the one it paid; his data are the registry's.
    CampiArchivioSansa::disponiCoppie(gProd, produttore, campi, nullptr);
    lega(txtcodice, QStringLiteral("CodProduttore"));
    testa->addWidget(produttore, 1);
    corpo->addLayout(testa);

    auto *righe = new QGroupBox(QStringLiteral("TABELLARE"), Frame);
    auto *gRighe = new QGridLayout(righe);
    gRighe->setVerticalSpacing(1);
    const char *titoli[] = {"Quantità (Kg)", "Descrizione", "Prezzo Unitario", "IVA"};
    for (int k = 0; k < 4; ++k)
        gRighe->addWidget(new QLabel(QString::fromUtf8(titoli[k]), righe), 0, k);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        TxtQta[size_t(i)] = casella(QStringLiteral("TxtQta") + n, righe);
        TxtTipoOlio[size_t(i)] = casella(QStringLiteral("TxtTipoOlio") + n, righe);
        TxtPrezzoU[size_t(i)] = casella(QStringLiteral("TxtPrezzoU") + n, righe);
        TxtAliquota[size_t(i)] = casella(QStringLiteral("TxtAliquota") + n, righe);
        gRighe->addWidget(TxtQta[size_t(i)], i + 1, 0);
        gRighe->addWidget(TxtTipoOlio[size_t(i)], i + 1, 1);
        gRighe->addWidget(TxtPrezzoU[size_t(i)], i + 1, 2);
        gRighe->addWidget(TxtAliquota[size_t(i)], i + 1, 3);
        lega(TxtQta[size_t(i)], QStringLiteral("Quantita") + n);
        lega(TxtTipoOlio[size_t(i)], QStringLiteral("Descrizione") + n);
        lega(TxtPrezzoU[size_t(i)], QStringLiteral("Prezzo") + n);
        lega(TxtAliquota[size_t(i)], QStringLiteral("Aliquota") + n);
    }
    gRighe->setColumnStretch(1, 1);
    corpo->addWidget(righe);

    auto *totali = new QHBoxLayout;
    TxtTotImponibile = casella(QStringLiteral("TxtTotImponibile"), Frame);
    TxtTotIva = casella(QStringLiteral("TxtTotIva"), Frame);
    TxtTotRicevuta = casella(QStringLiteral("TxtTotRicevuta"), Frame);
    const std::pair<const char *, QLineEdit *> campiTot[] = {
        {"Tot. Imponibile :", TxtTotImponibile},
        {"Tot. Iva :", TxtTotIva},
        {"Tot. Fattura :", TxtTotRicevuta}};
    CampiArchivioSansa::disponiTotali(totali, Frame, campiTot);
    corpo->addLayout(totali);
    radice->addWidget(Frame, 1);
    Frame->setEnabled(false);

    radice->addLayout(rigaPulsanti());
}

std::vector<qint64> FrmArchivioRicevuteProduttori::chiavi()
{
    return ArchivioRicevuteProduttori::elenco(archivioRicevute());
}

void FrmArchivioRicevuteProduttori::mostraDocumento()
{
    mostraProduttore();
    CalcolaTotali();
}

void FrmArchivioRicevuteProduttori::mostraProduttore()
{
    const CampiArchivioSansa::Produttore campi{TxtCognome, TxtNome, txtindirizzo, TxtCap,
                                               TxtCitta,   txtprov, TXTCF,        TxtPiva};
    // Code 0 is the mill itself: no producer is shown for it.
    if (haScheda())
        campi.mostra(archivioRicevute(), txtcodice->text());
    else
        campi.pulisci();
}

std::array<ArchivioRicevuteProduttori::Riga, 4> FrmArchivioRicevuteProduttori::righe() const
{
    std::array<ArchivioRicevuteProduttori::Riga, 4> r;
    for (std::size_t i = 0; i < 4; ++i)
        r[i] = {TxtQta[i]->text(), TxtTipoOlio[i]->text(), TxtPrezzoU[i]->text(),
                TxtAliquota[i]->text()};
    return r;
}

void FrmArchivioRicevuteProduttori::CalcolaTotali()
{
    const auto t = ArchivioRicevuteProduttori::totali(
        haScheda() ? righe() : std::array<ArchivioRicevuteProduttori::Riga, 4>{});
    TxtTotImponibile->setText(Formato::numero(t.imponibile, MascheraRicevute));
    TxtTotIva->setText(Formato::numero(t.iva, MascheraRicevute));
    TxtTotRicevuta->setText(Formato::numero(t.totale, MascheraRicevute));
}

void FrmArchivioRicevuteProduttori::abilitaModifica(bool attiva)
{
    Frame->setEnabled(attiva);
}

QWidget *FrmArchivioRicevuteProduttori::primoCampoModifica() const
{
    return TxtData;
}

bool FrmArchivioRicevuteProduttori::eliminaDocumento(qint64 chiave)
{
    ArchivioRicevuteProduttori::elimina(archivioRicevute(), chiave);
    return true;
}

std::vector<qint64> FrmArchivioRicevuteProduttori::trovaNumero(const QVariant &numero)
{
    if (const auto id = ArchivioRicevuteProduttori::perNumero(
            archivioRicevute(), static_cast<qint64>(FUNZIONI::ValoreNumerico(numero))))
        return {*id};
    return {};
}

void FrmArchivioRicevuteProduttori::apriLista()
{
    ElencoDocumenti::Apertura a;
    a.tipo = 11;
    a.sql = ArchivioRicevuteProduttori::lista();
    if (haScheda())
        a.chiave = {{QStringLiteral("ID"), chiaveCorrente()}};
    a.colonne = {
        {0, {}, {}, false}, {945, {}, {}, false}, {945, {}, {}, false}, {3915, {}, {}, false}};
    a.vaiA = [this](const QVariantMap &campi) {
        vaiATrovata({campi.value(QStringLiteral("ID")).toLongLong()});
    };
    ElencoDocumenti::apri(this, a);
}

bool FrmArchivioRicevuteProduttori::stampaDocumento(bool anteprima)
{
    DocumentoStampa d = ArchivioRicevuteProduttori::documento(
        archivioRicevute(), TxtNddt->text(), Formato::leggiData(TxtData->text()),
        static_cast<qint64>(Formato::leggiNumeroIniziale(txtcodice->text())), righe());
    // The archive's reprint never prints the number line.
    return stampa(d, false, anteprima);
}

bool FrmArchivioRicevuteProduttori::ControlloScheda(const Scheda &, QString &MsgErr)
{
    const auto rifiuto = ArchivioRicevuteProduttori::controlla(
        TxtNddt->text(), TxtData->text(), righe(),
        FUNZIONI::TestoNonNullo(
            ContestoParametri::corrente().valore(QStringLiteral("CampagnaOlearia"))));
    if (rifiuto.messaggio.isEmpty())
        return true;
    MsgErr = rifiuto.messaggio;
    if (QWidget *w = widgetDi(rifiuto.campo))
        segnalaCampo(w);
    return false;
}

EsitoScheda FrmArchivioRicevuteProduttori::scriviScheda(db::Database &db, Scheda &s,
                                                        const ArchivioSchede::Opzioni &opzioni)
{
    if (!confermaDataDocumento(s, QStringLiteral("Data")))
        return {};
    return scriviNumerata(
        db, s, opzioni, QStringLiteral("NRicevuta"),
        QStringLiteral("La ricevuta non è più in archivio: chiudere e riaprire l'archivio."),
        [&](const Scheda &letta, const auto &scrivi) {
            const Progressivi::Correzione c{
                Formato::giorno(letta.valore(QStringLiteral("Data"))),
                static_cast<qint32>(letta.valore(QStringLiteral("NRicevuta")).toLongLong()),
                Formato::giorno(s.valore(QStringLiteral("Data"))),
                static_cast<qint32>(s.valore(QStringLiteral("NRicevuta")).toLongLong())};
            return ArchivioRicevuteProduttori::registraCorrezione(db, c, scrivi);
        });
}

bool FrmArchivioRicevuteProduttori::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        auto *t = qobject_cast<QLineEdit *>(oggetto);
        const bool seleziona =
            t && std::find(TxtQta.begin(), TxtQta.end(), t) == TxtQta.end() &&
            std::find(TxtTipoOlio.begin(), TxtTipoOlio.end(), t) == TxtTipoOlio.end() &&
            std::find(TxtPrezzoU.begin(), TxtPrezzoU.end(), t) == TxtPrezzoU.end() &&
            std::find(TxtAliquota.begin(), TxtAliquota.end(), t) == TxtAliquota.end();
        if (seleziona)
            QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return FinestraArchivio::eventFilter(oggetto, evento);
}
