/*
 * Turns one receipts' table, described by a Ricevute, into the description the archive window runs
 * on, and builds the boxes shared by the purchase receipt archives. The constructor hands the
 * table, list and numbering to the base class first, then creates the boxes and binds them to the
 * table's fields. A derived window places them with rigaTesta and rigaSoggetto. ControlloScheda
 * judges a record before the window's own checks, and the key filter on the quantity box turns
 * typing into a call to modificaQuantita.
 */
#include "trade/ui/FinestraRicevuteAcquisto.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

FinestraArchivio::Descrizione descrizioneRicevute(const FinestraRicevuteAcquisto::Ricevute &r)
{
    const QString &tabella = r.tabella;
    FinestraArchivio::Descrizione d;
    d.parola = QStringLiteral("Ricevuta ");
    d.domandaElimina = QStringLiteral("Eliminare la ricevuta corrente?");
    d.ricerca =
        RicercaArchivi::Origine{tabella, QStringLiteral("NRicevuta"), QStringLiteral("Data")};
    d.elenco = r.elenco;
    // The captures are copies, since `tabella` refers to the constructor's parameter, which does
    // not outlive construction.
    d.lista = [tipo = r.tipoLista, sql = r.sqlLista, tabella](db::Database &) {
        FinestraArchivio::Descrizione::Lista l;
        l.apertura.tipo = tipo;
        l.apertura.sql = sql;
        l.apertura.colonne = {{}, {945, {}, {}}, {3915, {}, {}}};
        l.perNumeroEData(tabella, QStringLiteral("rowid"), QStringLiteral("NRicevuta"),
                         QStringLiteral("Data"));
        return l;
    };
    d.numerazione = FinestraArchivio::Descrizione::Numerazione{
        .campoNumero = QStringLiteral("NRicevuta"),
        .campoData = QStringLiteral("Data"),
        .assente = QStringLiteral("La ricevuta non è più in archivio."),
        .registra = r.registra};
    return d;
}

} // namespace

// The base class is initialised before the members, so descrizioneRicevute reads `ricevute` while
// it is still whole; only then is it moved into m_ricevute.
FinestraRicevuteAcquisto::FinestraRicevuteAcquisto(Ricevute ricevute, QWidget *parent)
    : FinestraArchivio(ArchivioSchede(ricevute.tabella, QStringLiteral("rowid")),
                       descrizioneRicevute(ricevute), parent)
    , m_ricevute(std::move(ricevute))
{
    TxtNddt = Controlli::casella(this, QStringLiteral("TxtNddt"));
    TxtData = Controlli::casella(this, QStringLiteral("TxtData"));
    txtcodice = Controlli::casella(this, QStringLiteral("txtcodice"));
    TxtQta = Controlli::casella(this, QStringLiteral("TxtQta"));
    Check1 = new QCheckBox(QStringLiteral("Fatturata"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    for (QLineEdit *c : {TxtNddt, TxtData, txtcodice, TxtQta})
        Misure::adattaCasella(c, QStringLiteral("00/00/00000"));
    lega(TxtNddt, QStringLiteral("NRicevuta"));
    legaData(TxtData, QStringLiteral("Data"));
    // The parameter has been moved from, so the field names must come from the member.
    lega(txtcodice, m_ricevute.campoSoggetto);
    lega(TxtQta, m_ricevute.campoQuantita);
    lega(Check1, QStringLiteral("Fatturata"));
    // Each window opens its own boxes to corrections; the focus goes to the date.
    setCorniceModifica(nullptr, TxtData);
    // The subject and the quantity are never typed: the quantity changes through its question.
    txtcodice->setReadOnly(true);
    TxtQta->setReadOnly(true);
    // A read-only line edit still takes the focus and receives key presses, which is what lets the
    // filter catch them.
    TxtQta->installEventFilter(this);
}

QFormLayout *FinestraRicevuteAcquisto::rigaTesta()
{
    auto *testa = new QFormLayout;
    testa->addRow(QStringLiteral("N° RICEVUTA  :"), TxtNddt);
    testa->addRow(QStringLiteral("DATA  :"), TxtData);
    testa->addRow(QString(), Check1);
    return testa;
}

QFormLayout *FinestraRicevuteAcquisto::rigaSoggetto(QLabel *soggetto)
{
    auto *sogg = new QFormLayout;
    sogg->addRow(QStringLiteral("Codice :"), txtcodice);
    sogg->addRow(QStringLiteral("DESTINATARIO"), soggetto);
    return sogg;
}

// Stops at the first failure, with the reason in MsgErr and the box concerned marked. The date is
// taken from the record, the number from the box's own text.
bool FinestraRicevuteAcquisto::ControlloScheda(const Scheda &s, QString &MsgErr)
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
    return controlloProprio(s, MsgErr);
}

void FinestraRicevuteAcquisto::dopoEliminazione()
{
    // With the lot desk open the archive gives way to it.
    if (ComandiFinestre::aperta(QStringLiteral("FrmMovimenti")))
        close();
}

bool FinestraRicevuteAcquisto::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == TxtQta && evento->type() == QEvent::KeyPress) {
        // The keys listed go on to the base class. Shift, Ctrl and Alt are among them because each
        // sends a key press of its own: otherwise starting Shift+Tab would already ask for the
        // quantity. Other keys end at `return true`: a 5 pressed during corrections runs
        // modificaQuantita and never reaches the box, and outside corrections it is simply
        // dropped.
        switch (static_cast<QKeyEvent *>(evento)->key()) {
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
            // Only once "&Modifica" has opened the receipts to corrections.
            if (inModifica())
                Guardia::esegui(objectName(), QStringLiteral("TxtQta_KeyPress"),
                                [this] { modificaQuantita(); });
            return true;
        }
    }
    return FinestraArchivio::eventFilter(oggetto, evento);
}
