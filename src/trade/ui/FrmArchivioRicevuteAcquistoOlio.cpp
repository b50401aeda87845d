#include "trade/ui/FrmArchivioRicevuteAcquistoOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaRicevuteAcquisto.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioArchivi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString ModuloRicevuteOlio = QStringLiteral("FrmArchivioRicevuteAcquistoOlio");

} // namespace

FrmArchivioRicevuteAcquistoOlio::FrmArchivioRicevuteAcquistoOlio(QWidget *parent)
    : FinestraScheda(
          ArchivioSchede(QStringLiteral("RicevuteAcquistoOlio"), QStringLiteral("rowid")), parent)
{
    using Controlli::pulsante;
    setObjectName(ModuloRicevuteOlio);
    setWindowTitle(QStringLiteral(" Archivio Ricevute Acquisto Olio"));
    TxtNddt = Controlli::casella(this, QStringLiteral("TxtNddt"));
    TxtData = Controlli::casella(this, QStringLiteral("TxtData"));
    txtcodice = Controlli::casella(this, QStringLiteral("txtcodice"));
    TxtQta = Controlli::casella(this, QStringLiteral("TxtQta"));
    TxtAcidita = Controlli::casella(this, QStringLiteral("TxtAcidita"));
    CmbTipoOlio = new QComboBox(this);
    CmbTipoOlio->setObjectName(QStringLiteral("CmbTipoOlio"));
    CmbTipoOlio->setEditable(true);
    CmbTipoOlio->addItems({QStringLiteral("OLIO LAMPANTE"), QStringLiteral("OLIO VERGINE"),
                           QStringLiteral("OLIO EXTRAVERGINE")});
    Check1 = new QCheckBox(QStringLiteral("Fatturata"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    LblCurrentRecord = new QLabel(this);
    LblCurrentRecord->setObjectName(QStringLiteral("LblCurrentRecord"));
    LblProduttore = new QLabel(this);
    LblProduttore->setObjectName(QStringLiteral("LblProduttore"));
    for (QLineEdit *c : {TxtNddt, TxtData, txtcodice, TxtQta, TxtAcidita})
        Misure::adattaCasella(c, QStringLiteral("00/00/00000"));
    CmbTipoOlio->setMinimumContentsLength(24);
    lega(TxtNddt, QStringLiteral("NRicevuta"));
    legaData(TxtData, QStringLiteral("Data"));
    lega(txtcodice, QStringLiteral("IDPRODUTTORE"));
    lega(TxtQta, QStringLiteral("QUANTITA"));
    lega(TxtAcidita, QStringLiteral("ACIDITA"));
    lega(CmbTipoOlio, QStringLiteral("TIPOOLIO"));
    lega(Check1, QStringLiteral("Fatturata"));
    // The producer and the quantity are never typed: the quantity changes through its question,
    // which moves the lot's oil with it.
    txtcodice->setReadOnly(true);
    TxtQta->setReadOnly(true);
    TxtQta->installEventFilter(this);

    CmdIndietro = pulsante(this, "CmdIndietro", QStringLiteral("<"));
    CmdIndietro->setToolTip(QStringLiteral("Documento precedente"));
    CmdAvanti = pulsante(this, "CmdAvanti", QStringLiteral(">"));
    CmdAvanti->setToolTip(QStringLiteral("Documento successivo"));
    CmdRicerca = pulsante(this, "CmdRicerca", QStringLiteral("&Ricerca"));
    CmdVisualizza = pulsante(this, "CmdVisualizza", QStringLiteral("Lista"));
    CmdVisualizza->setToolTip(QStringLiteral("Visualizza l'archivio in formato lista"));
    CmdModifica = pulsante(this, "CmdModifica", QStringLiteral("&Modifica"));
    CmdModifica->setToolTip(QStringLiteral("Consente la modifica del documento corrente"));
    cmdelimina = pulsante(this, "cmdelimina", QStringLiteral("&Elimina"));
    cmdelimina->setToolTip(QStringLiteral("Elimina il documento dall'archivio"));
    CmdAnteprima = pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"));
    CmdAnteprima->setToolTip(QStringLiteral("Anteprima di stampa (F11)"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral("Stampa "));
    CmdStampa->setToolTip(QStringLiteral("Stampa il documento corrente (F12)"));
    CMBGUIDA = pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi "));

    auto *testa = new QFormLayout;
    testa->addRow(QStringLiteral("N° RICEVUTA  :"), TxtNddt);
    testa->addRow(QStringLiteral("DATA  :"), TxtData);
    testa->addRow(QString(), Check1);
    auto *sogg = new QFormLayout;
    sogg->addRow(QStringLiteral("Codice :"), txtcodice);
    sogg->addRow(QStringLiteral("DESTINATARIO"), LblProduttore);
    auto *merce = new QFormLayout;
    merce->addRow(QStringLiteral("Tipo Olio :"), CmbTipoOlio);
    merce->addRow(QStringLiteral("Quantità (Kg ) :"), TxtQta);
    merce->addRow(QStringLiteral("Acidità % :"), TxtAcidita);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {CmdIndietro, CmdAvanti, CmdRicerca, CmdVisualizza, CmdModifica,
                           cmdelimina, CmdAnteprima, CmdStampa, CMBGUIDA, CmdChiudi})
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addLayout(testa);
    layout->addLayout(sogg);
    layout->addLayout(merce);
    layout->addLayout(pulsanti);

    setPoliticaSpostamento(Politica::ControllaEScrivi);
    setPoliticaChiusura(Politica::ControllaEScrivi);
    setPulsanteChiudi(CmdChiudi);
    Guardia::collega(CmdIndietro, &QPushButton::clicked, this,
                     [this] { sposta(OrdineChiavi::Mossa::Precedente); });
    Guardia::collega(CmdAvanti, &QPushButton::clicked, this,
                     [this] { sposta(OrdineChiavi::Mossa::Successivo); });
    Guardia::collega(CmdModifica, &QPushButton::clicked, this, [this] {
        modifica(true);
        TxtData->setFocus();
    });
    Guardia::collega(cmdelimina, &QPushButton::clicked, this, [this] { elimina(); });
    Guardia::collega(CmdRicerca, &QPushButton::clicked, this, [this] { CmdRicerca_Click(); });
    Guardia::collega(CmdVisualizza, &QPushButton::clicked, this, [this] { lista(); });
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this, [this] { StampaDocumento(true); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { StampaDocumento(false); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile"));
    });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    connect(this, &FinestraScheda::schedaMostrata, this, [this] { riposiziona(); });
    rileggi({});
}

QWidget *FrmArchivioRicevuteAcquistoOlio::Crea(QWidget *principale, const QString &argomento)
{
    if (argomento.trimmed().isEmpty())
        return new FrmArchivioRicevuteAcquistoOlio(principale);
    const auto rowid =
        AcquistoOlioArchivi::ricevutaDaArgomento(ArchivioAperto::corrente().database(), argomento);
    if (!rowid) {
        Messaggi::corrente().errore(AcquistoOlioArchivi::MessaggioRicevutaAssente);
        return nullptr;
    }
    auto *w = new FrmArchivioRicevuteAcquistoOlio(principale);
    w->vaiARicevuta(*rowid);
    return w;
}

void FrmArchivioRicevuteAcquistoOlio::rileggi(const QVariant &chiave)
{
    std::vector<qint64> ids = AcquistoOlioArchivi::ricevute(ArchivioAperto::corrente().database());
    // The buttons follow the window's own receipts.
    const bool vuoto = ids.empty();
    for (QPushButton *b : {CmdStampa, CmdAnteprima, CmdModifica, cmdelimina, CmdRicerca,
                           CmdVisualizza, CmdAvanti, CmdIndietro})
        b->setEnabled(!vuoto);
    CmdVisualizza->setEnabled(!vuoto && ElencoDocumenti::disponibile());
    ricaricaOrdine(std::move(ids),
                   chiave.isValid() ? std::optional<qint64>(chiave.toLongLong()) : std::nullopt);
}

bool FrmArchivioRicevuteAcquistoOlio::vaiARicevuta(qint64 rowid)
{
    const int p = ordine().posizioneDi(rowid);
    return p >= 0 && vaiAPosizione(p);
}

qint64 FrmArchivioRicevuteAcquistoOlio::idRicevuta()
{
    return scheda().valore(QStringLiteral("ID")).toLongLong();
}

void FrmArchivioRicevuteAcquistoOlio::modifica(bool attiva)
{
    m_modifica = attiva;
    for (QLineEdit *c : {TxtNddt, TxtData, TxtAcidita})
        c->setReadOnly(!attiva);
    CmbTipoOlio->setEnabled(attiva);
    Check1->setEnabled(attiva);
}

void FrmArchivioRicevuteAcquistoOlio::riposiziona()
{
    LblCurrentRecord->setText(contatore(QStringLiteral("Ricevuta ")));
    // Once "&Modifica" is pressed the receipts stay open to corrections.
    modifica(m_modifica);
    QString testo;
    if (haScheda()) {
        const auto codice = Formato::leggiNumero(txtcodice->text());
        if (codice && *codice != 0)
            if (const auto p = AcquistoOlio::leggiProduttore(ArchivioAperto::corrente().database(),
                                                             static_cast<qint64>(*codice)))
                testo = p->ragioneSociale() + QLatin1Char('\n') + p->indirizzo + QLatin1Char('\n') +
                        p->cap + QStringLiteral(" - ") + p->citta + QStringLiteral("\nC.F. : ") +
                        p->cf + QStringLiteral("  P.iva : ") + p->piva;
    }
    LblProduttore->setText(testo);
}

bool FrmArchivioRicevuteAcquistoOlio::ControlloScheda(const Scheda &s, QString &MsgErr)
{
    if (!s.valore(QStringLiteral("Data")).toDate().isValid()) {
        MsgErr = QStringLiteral("La data della ricevuta non è valida: scriverla come gg/mm/aaaa.");
        segnalaCampo(TxtData);
        return false;
    }
    const auto lettura = Formato::leggiCasella(
        TxtNddt->text(), QStringLiteral("N° RICEVUTA"),
        {true, true, {}, 1.0, static_cast<double>(Progressivi::NumeroMassimo)});
    if (!lettura.ok()) {
        MsgErr = lettura.messaggio;
        segnalaCampo(TxtNddt);
        return false;
    }
    if (!TxtAcidita->text().trimmed().isEmpty() && !Formato::leggiNumero(TxtAcidita->text())) {
        MsgErr = QStringLiteral("Valore non numerico: %1. Scrivere un numero o lasciare vuoto.")
                     .arg(TxtAcidita->text());
        segnalaCampo(TxtAcidita);
        return false;
    }
    // A receipt listed in a document stays billed while the document lists it.
    if (!Check1->isChecked()) {
        const QString documento = AcquistoOlioArchivi::documentoCheLaComprende(
            ArchivioAperto::corrente().database(), idRicevuta());
        if (!documento.isEmpty()) {
            MsgErr = documento;
            segnalaCampo(Check1);
            return false;
        }
    }
    return true;
}

EsitoScheda FrmArchivioRicevuteAcquistoOlio::scriviScheda(db::Database &db, Scheda &s,
                                                          const ArchivioSchede::Opzioni &opzioni)
{
    if (!confermaDataDocumento(s, QStringLiteral("Data")))
        return {};
    const QVariant acidita = s.valore(QStringLiteral("ACIDITA"));
    const auto n = acidita.isNull() ? std::nullopt : Formato::leggiNumero(acidita.toString());
    s.imposta(QStringLiteral("ACIDITA"), n ? QVariant(*n) : QVariant());
    return scriviNumerata(
        db, s, opzioni, QStringLiteral("NRicevuta"),
        QStringLiteral("La ricevuta non è più in archivio."),
        [&](const Scheda &letta, const auto &scrivi) {
            const auto vecchio =
                static_cast<qint32>(letta.valore(QStringLiteral("NRicevuta")).toLongLong());
            return Progressivi::correggi(
                db, AcquistoOlio::serieRicevute(db),
                correzione(letta, s, QStringLiteral("Data"), QStringLiteral("NRicevuta")),
                [&](qint32 numero) {
                    scrivi(numero);
                    AcquistoOlioArchivi::numeroCorretto(
                        db, AcquistoOlio::Ricevuta, letta.valore(QStringLiteral("ID")).toLongLong(),
                        letta.valore(QStringLiteral("IDMovimento")).toLongLong(), vecchio, numero);
                });
        });
}

void FrmArchivioRicevuteAcquistoOlio::CmdRicerca_Click()
{
    if (ordine().vuoto() || !assesta())
        return;
    const auto numero =
        FrmArchiviRicerca::Cerca(this, {QStringLiteral("RicevuteAcquistoOlio"),
                                        QStringLiteral("NRicevuta"), QStringLiteral("Data")});
    if (!numero)
        return;
    vaiATrovata(QStringLiteral("SELECT rowid FROM RicevuteAcquistoOlio WHERE NRicevuta = ?"),
                {numero->toLongLong()});
}

void FrmArchivioRicevuteAcquistoOlio::elimina()
{
    if (!haScheda() || isNuova())
        return;
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare la ricevuta  corrente corrente?"),
                                      QStringLiteral("Eliminazione"), Messaggi::Icona::Esclamazione,
                                      true))
        return;
    scarta();
    AcquistoOlioArchivi::Esito e;
    try {
        e = AcquistoOlioArchivi::eliminaRicevuta(ArchivioAperto::corrente().database(),
                                                 idRicevuta());
    } catch (const db::DbError &err) {
        Messaggi::corrente().errore(
            ErroriDatabase::Registra(err, ModuloRicevuteOlio, QStringLiteral("cmdelimina_Click")));
        return;
    }
    if (!e.ok) {
        if (!e.messaggio.isEmpty())
            Messaggi::corrente().avviso(e.messaggio);
        return;
    }
    rileggi({});
    // With the lot desk open the archive gives way to it.
    if (ComandiFinestre::aperta(QStringLiteral("FrmMovimenti")))
        close();
}

void FrmArchivioRicevuteAcquistoOlio::modificaQuantita()
{
    if (!haScheda() || isNuova() || !assesta())
        return;
    const auto risposta = Messaggi::corrente().input(
        QStringLiteral("Modifica Quantita di olio acquistato:"), QStringLiteral("Modifica"), {});
    if (!risposta)
        return;
    AcquistoOlioArchivi::Esito e;
    try {
        e = AcquistoOlioArchivi::modificaQuantita(ArchivioAperto::corrente().database(),
                                                  idRicevuta(), *risposta);
    } catch (const db::DbError &err) {
        Messaggi::corrente().errore(
            ErroriDatabase::Registra(err, ModuloRicevuteOlio, QStringLiteral("TxtQta_KeyPress")));
        return;
    }
    if (!e.ok) {
        if (!e.messaggio.isEmpty())
            Messaggi::corrente().avviso(e.messaggio);
        return;
    }
    // The receipt shown again as the change left it.
    vaiA(chiaveCorrente());
}

bool FrmArchivioRicevuteAcquistoOlio::StampaDocumento(bool anteprima)
{
    if (!haScheda() || isNuova() || ordine().vuoto() || !assesta())
        return false;
    db::Database &db = ArchivioAperto::corrente().database();
    const auto d = AcquistoOlio::leggiDocumento(db, AcquistoOlio::Ricevuta, idRicevuta());
    if (!d)
        return false;
    const QString provincia = FUNZIONI::TestoNonNullo(db.scalar(
        QStringLiteral("SELECT Prov FROM Produttori WHERE Codice = ? LIMIT 1"), {d->produttore}));
    DocumentoStampa doc = AcquistoOlio::documentoStampa(
        *d, AcquistoOlio::leggiProduttore(db, d->produttore).value_or(AcquistoOlio::Produttore{}),
        AcquistoOlio::leggiFrantoio(db), provincia);
    auto imp = Stampa::ImpostaStampa(AcquistoOlio::CodiceStampaRicevuta);
    imp.ModoAnteprima = anteprima;
    return Stampa::StampaRicevutaAcquistoOlio(doc, false, imp);
}

void FrmArchivioRicevuteAcquistoOlio::lista()
{
    if (ordine().vuoto() || !assesta())
        return;
    ElencoDocumenti::Apertura a;
    a.tipo = 14;
    a.sql = QStringLiteral(
        "SELECT r.NRicevuta, r.Data, COALESCE(p.Cognome, '') || ' ' || COALESCE(p.Nome, '') AS "
        "Produttore, r.QUANTITA AS Quantita FROM RicevuteAcquistoOlio r LEFT JOIN Produttori p ON "
        "p.Codice = r.IDPRODUTTORE ORDER BY r.Data, r.NRicevuta");
    if (haScheda())
        a.chiave = {{QStringLiteral("NRicevuta"), scheda().valore(QStringLiteral("NRicevuta"))},
                    {QStringLiteral("Data"), scheda().valore(QStringLiteral("Data"))}};
    a.colonne = {{}, {945, {}, {}}, {3915, {}, {}}};
    a.vaiA = [this](const QVariantMap &campi) {
        const QVariant id = ArchivioAperto::corrente().database().scalar(
            QStringLiteral("SELECT rowid FROM RicevuteAcquistoOlio WHERE NRicevuta = ? AND "
                           "substr(Data, 1, 10) = ? ORDER BY Data, NRicevuta LIMIT 1"),
            {campi.value(QStringLiteral("NRicevuta")),
             campi.value(QStringLiteral("Data")).toString().left(10)});
        if (!id.isNull())
            vaiARicevuta(id.toLongLong());
    };
    ElencoDocumenti::apri(this, a);
}

bool FrmArchivioRicevuteAcquistoOlio::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == TxtQta && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_F11:
        case Qt::Key_F12:
            break;
        default:
            // Only once "&Modifica" has opened the receipt to corrections.
            if (m_modifica)
                Guardia::esegui(ModuloRicevuteOlio, QStringLiteral("TxtQta_KeyPress"),
                                [this] { modificaQuantita(); });
            return true;
        }
    }
    return FinestraScheda::eventFilter(oggetto, evento);
}

void FrmArchivioRicevuteAcquistoOlio::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12) {
        if (CmdStampa->isEnabled())
            CmdStampa->click();
        return;
    }
    if (e->key() == Qt::Key_F11) {
        if (CmdAnteprima->isEnabled())
            CmdAnteprima->click();
        return;
    }
    FinestraScheda::keyPressEvent(e);
}
