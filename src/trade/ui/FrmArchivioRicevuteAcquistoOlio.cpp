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
#include "foundation/ui/Pulsanti.h"
#include "foundation/ui/Misure.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaRicevuteAcquisto.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioArchivi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString ModuloRicevuteOlio = QStringLiteral("FrmArchivioRicevuteAcquistoOlio");

FinestraArchivio::Descrizione descrizioneRicevuteOlio()
{
    FinestraArchivio::Descrizione d;
    d.parola = QStringLiteral("Ricevuta ");
    d.domandaElimina = QStringLiteral("Eliminare la ricevuta  corrente corrente?");
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("RicevuteAcquistoOlio"),
                                        QStringLiteral("NRicevuta"), QStringLiteral("Data")};
    return d;
}

} // namespace

FrmArchivioRicevuteAcquistoOlio::FrmArchivioRicevuteAcquistoOlio(QWidget *parent)
    : FinestraArchivio(
          ArchivioSchede(QStringLiteral("RicevuteAcquistoOlio"), QStringLiteral("rowid")),
          descrizioneRicevuteOlio(), parent)
{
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
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addLayout(testa);
    layout->addLayout(sogg);
    layout->addLayout(merce);
    layout->addLayout(rigaPulsanti());

    rileggi();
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
    w->vaiADocumento(*rowid);
    return w;
}

std::vector<qint64> FrmArchivioRicevuteAcquistoOlio::chiavi()
{
    return AcquistoOlioArchivi::ricevute(ArchivioAperto::corrente().database());
}

qint64 FrmArchivioRicevuteAcquistoOlio::idRicevuta()
{
    return scheda().valore(QStringLiteral("ID")).toLongLong();
}

void FrmArchivioRicevuteAcquistoOlio::abilitaModifica(bool attiva)
{
    for (QLineEdit *c : {TxtNddt, TxtData, TxtAcidita})
        c->setReadOnly(!attiva);
    CmbTipoOlio->setEnabled(attiva);
    Check1->setEnabled(attiva);
}

QWidget *FrmArchivioRicevuteAcquistoOlio::primoCampoModifica() const
{
    return TxtData;
}

void FrmArchivioRicevuteAcquistoOlio::mostraDocumento()
{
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

bool FrmArchivioRicevuteAcquistoOlio::eliminaDocumento(qint64)
{
    AcquistoOlioArchivi::Esito e;
    try {
        e = AcquistoOlioArchivi::eliminaRicevuta(ArchivioAperto::corrente().database(),
                                                 idRicevuta());
    } catch (const db::DbError &err) {
        Messaggi::corrente().errore(
            ErroriDatabase::Registra(err, ModuloRicevuteOlio, QStringLiteral("cmdelimina_Click")));
        return false;
    }
    if (!e.ok && !e.messaggio.isEmpty())
        Messaggi::corrente().avviso(e.messaggio);
    return e.ok;
}

void FrmArchivioRicevuteAcquistoOlio::dopoEliminazione()
{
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

bool FrmArchivioRicevuteAcquistoOlio::stampaDocumento(bool anteprima)
{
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

void FrmArchivioRicevuteAcquistoOlio::apriLista()
{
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
            vaiADocumento(id.toLongLong());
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
            if (inModifica())
                Guardia::esegui(ModuloRicevuteOlio, QStringLiteral("TxtQta_KeyPress"),
                                [this] { modificaQuantita(); });
            return true;
        }
    }
    return FinestraArchivio::eventFilter(oggetto, evento);
}
