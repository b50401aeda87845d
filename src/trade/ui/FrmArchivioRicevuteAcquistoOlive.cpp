#include "trade/ui/FrmArchivioRicevuteAcquistoOlive.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaRicevuteAcquisto.h"
#include "trade/AcquistoOliveArchivi.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString ModuloRicevute = QStringLiteral("FrmArchivioRicevuteAcquistoOlive");

FinestraArchivio::Descrizione descrizioneRicevute()
{
    FinestraArchivio::Descrizione d;
    d.parola = QStringLiteral("Ricevuta ");
    d.domandaElimina = QStringLiteral("Eliminare la ricevuta  corrente corrente?");
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("RicevuteAcquistoOlive"),
                                        QStringLiteral("NRicevuta"), QStringLiteral("Data")};
    return d;
}

} // namespace

FrmArchivioRicevuteAcquistoOlive::FrmArchivioRicevuteAcquistoOlive(QWidget *parent)
    : FinestraArchivio(
          ArchivioSchede(QStringLiteral("RicevuteAcquistoOlive"), QStringLiteral("rowid")),
          descrizioneRicevute(), parent)
{
    setObjectName(ModuloRicevute);
    setWindowTitle(QStringLiteral(" Archivio Ricevute Acquisto Olive"));
    TxtNddt = Controlli::casella(this, QStringLiteral("TxtNddt"));
    TxtData = Controlli::casella(this, QStringLiteral("TxtData"));
    txtcodice = Controlli::casella(this, QStringLiteral("txtcodice"));
    TxtQta = Controlli::casella(this, QStringLiteral("TxtQta"));
    TxtDescrizione = Controlli::casella(this, QStringLiteral("TxtDescrizione"));
    Check1 = new QCheckBox(QStringLiteral("Fatturata"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    LblFornitore = new QLabel(this);
    LblFornitore->setObjectName(QStringLiteral("LblFornitore"));
    lega(TxtNddt, QStringLiteral("NRicevuta"));
    legaData(TxtData, QStringLiteral("Data"));
    lega(txtcodice, QStringLiteral("CodFornitore"));
    lega(TxtQta, QStringLiteral("Quantita"));
    lega(TxtDescrizione, QStringLiteral("Descrizione"));
    lega(Check1, QStringLiteral("Fatturata"));
    // The supplier and the quantity are never typed: the quantity changes through its question.
    txtcodice->setReadOnly(true);
    TxtQta->setReadOnly(true);
    TxtQta->installEventFilter(this);

    auto *testa = new QFormLayout;
    testa->addRow(QStringLiteral("N° RICEVUTA  :"), TxtNddt);
    testa->addRow(QStringLiteral("DATA  :"), TxtData);
    testa->addRow(QString(), Check1);
    auto *sogg = new QFormLayout;
    sogg->addRow(QStringLiteral("Codice :"), txtcodice);
    sogg->addRow(QStringLiteral("DESTINATARIO"), LblFornitore);
    auto *merce = new QFormLayout;
    merce->addRow(QStringLiteral("Quantità (Kg ) :"), TxtQta);
    merce->addRow(QStringLiteral("Descrizione:"), TxtDescrizione);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addLayout(testa);
    layout->addLayout(sogg);
    layout->addWidget(new QLabel(QStringLiteral("TABELLARE"), this));
    layout->addLayout(merce);
    layout->addLayout(rigaPulsanti());
    rileggi();
}

QWidget *FrmArchivioRicevuteAcquistoOlive::Crea(QWidget *principale, const QString &)
{
    return new FrmArchivioRicevuteAcquistoOlive(principale);
}

std::vector<qint64> FrmArchivioRicevuteAcquistoOlive::chiavi()
{
    return AcquistoOliveArchivi::ricevute(ArchivioAperto::corrente().database());
}

void FrmArchivioRicevuteAcquistoOlive::abilitaModifica(bool attiva)
{
    for (QLineEdit *c : {TxtNddt, TxtData, TxtDescrizione})
        c->setReadOnly(!attiva);
    Check1->setEnabled(attiva);
}

QWidget *FrmArchivioRicevuteAcquistoOlive::primoCampoModifica() const
{
    return TxtData;
}

void FrmArchivioRicevuteAcquistoOlive::mostraDocumento()
{
    QString testo;
    if (haScheda()) {
        const auto codice = Formato::leggiNumero(txtcodice->text());
        if (codice && *codice != 0)
            if (const auto f = AcquistoOlive::leggiFornitore(ArchivioAperto::corrente().database(),
                                                             static_cast<qint64>(*codice)))
                testo = f->cognome + QLatin1Char(' ') + f->nome + QLatin1Char('\n') + f->indirizzo +
                        QLatin1Char('\n') + f->cap + QStringLiteral(" - ") + f->citta +
                        QLatin1Char(' ') + f->prov + QStringLiteral("\nC.F. : ") + f->cf +
                        QStringLiteral("  P.iva : ") + f->piva;
    }
    LblFornitore->setText(testo);
}

bool FrmArchivioRicevuteAcquistoOlive::ControlloScheda(const Scheda &s, QString &MsgErr)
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
    return true;
}

EsitoScheda FrmArchivioRicevuteAcquistoOlive::scriviScheda(db::Database &db, Scheda &s,
                                                           const ArchivioSchede::Opzioni &opzioni)
{
    if (!confermaDataDocumento(s, QStringLiteral("Data")))
        return {};
    return scriviNumerata(
        db, s, opzioni, QStringLiteral("NRicevuta"),
        QStringLiteral("La ricevuta non è più in archivio."),
        [&](const Scheda &letta, const auto &scrivi) {
            return Progressivi::correggi(
                db, AcquistoOlive::serieRicevute(db),
                correzione(letta, s, QStringLiteral("Data"), QStringLiteral("NRicevuta")), scrivi);
        });
}

bool FrmArchivioRicevuteAcquistoOlive::eliminaDocumento(qint64 chiave)
{
    const QString rifiuto =
        AcquistoOliveArchivi::eliminaRicevuta(ArchivioAperto::corrente().database(), chiave);
    if (!rifiuto.isEmpty()) {
        Messaggi::corrente().informazione(rifiuto);
        return false;
    }
    return true;
}

void FrmArchivioRicevuteAcquistoOlive::dopoEliminazione()
{
    // With the lot desk open the archive gives way to it.
    if (ComandiFinestre::aperta(QStringLiteral("FrmMovimenti")))
        close();
}

void FrmArchivioRicevuteAcquistoOlive::modificaQuantita()
{
    if (!haScheda() || isNuova() || !assesta())
        return;
    const auto risposta = Messaggi::corrente().input(QStringLiteral("Nuova quantità (Kg) :"),
                                                     QStringLiteral("Modifica"), QString());
    const auto nuova =
        AcquistoOliveArchivi::quantitaDaRisposta(risposta.value_or(QString()), TxtQta->text());
    if (!nuova)
        return;
    const QVariant chiave = chiaveCorrente();
    const QString rifiuto = AcquistoOliveArchivi::cambiaQuantita(
        ArchivioAperto::corrente().database(), chiave.toLongLong(), *nuova);
    if (!rifiuto.isEmpty()) {
        Messaggi::corrente().informazione(rifiuto);
        return;
    }
    // The receipt shown again as the change left it.
    vaiA(chiave);
}

bool FrmArchivioRicevuteAcquistoOlive::stampaDocumento(bool anteprima)
{
    db::Database &db = ArchivioAperto::corrente().database();
    const auto r = AcquistoOlive::leggiRicevuta(db, chiaveCorrente().toLongLong());
    if (!r)
        return false;
    DocumentoStampa doc = AcquistoOliveArchivi::documentoRicevuta(
        *r, AcquistoOlive::leggiFornitore(db, r->fornitore).value_or(AcquistoOlive::Fornitore{}),
        AcquistoOlive::leggiFrantoio(db));
    auto imp = Stampa::ImpostaStampa(AcquistoOlive::CodiceStampaRicevutaArchivio);
    imp.ModoAnteprima = anteprima;
    return Stampa::StampaRicevutaAcquistoOlive(doc, false, imp);
}

void FrmArchivioRicevuteAcquistoOlive::apriLista()
{
    ElencoDocumenti::Apertura a;
    a.tipo = 13;
    a.sql = QStringLiteral(
        "SELECT r.NRicevuta, r.Data, COALESCE(f.Cognome, '') || ' ' || COALESCE(f.Nome, '') AS "
        "Fornitore, r.Quantita FROM RicevuteAcquistoOlive r LEFT JOIN Fornitori f ON f.Codice = "
        "r.CodFornitore ORDER BY r.Data, r.NRicevuta");
    if (haScheda())
        a.chiave = {{QStringLiteral("NRicevuta"), scheda().valore(QStringLiteral("NRicevuta"))},
                    {QStringLiteral("Data"), scheda().valore(QStringLiteral("Data"))}};
    a.colonne = {{}, {945, {}, {}}, {3915, {}, {}}};
    a.vaiA = [this](const QVariantMap &campi) {
        const QVariant id = ArchivioAperto::corrente().database().scalar(
            QStringLiteral("SELECT rowid FROM RicevuteAcquistoOlive WHERE NRicevuta = ? AND "
                           "substr(Data, 1, 10) = ? ORDER BY Data, NRicevuta LIMIT 1"),
            {campi.value(QStringLiteral("NRicevuta")),
             campi.value(QStringLiteral("Data")).toString().left(10)});
        if (!id.isNull())
            vaiADocumento(id.toLongLong());
    };
    ElencoDocumenti::apri(this, a);
}

bool FrmArchivioRicevuteAcquistoOlive::eventFilter(QObject *oggetto, QEvent *evento)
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
            Guardia::esegui(ModuloRicevute, QStringLiteral("TxtQta_KeyPress"),
                            [this] { modificaQuantita(); });
            return true;
        }
    }
    return FinestraArchivio::eventFilter(oggetto, evento);
}
