/*
 * Browses, corrects and prints the invoices of the FattureMolitura table, and adds the dialog that
 * prints one invoice or a run of them. The window binds its boxes to the record fields and
 * recomputes the totals with FatturaMolitura::totali, once for the label and once before a
 * correction is written. Printing starts in comandoStampa, which opens the dialog; the dialog then
 * works on the window itself, moving it from invoice to invoice and calling StampaDocumento. The
 * paper is filled from the stored row, not from the boxes.
 */
#include "invoicing/ui/FrmArchivioFattureMolitura.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ArchivioFattureMolitura.h"
#include "invoicing/FatturaMolitura.h"
#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/LettureFattura.h"
#include "printing/ImpostazioniStampa.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A value of "0" means no series, the same as an empty one. The trim comes before the comparison,
// so " 0 " is caught as well, and " A " becomes "A".
QString serieFatture()
{
    const QString s = FUNZIONI::TestoNonNullo(ContestoParametri::corrente().valore(
                                                  QStringLiteral("Serie_FATTUREMOLITURA")))
                          .trimmed();
    return s == QLatin1String("0") ? QString() : s;
}

// Starts from the common settings for documents and adds the list, deletion and numbering of this
// archive. No search by number is set here, since trovaAvanzata does the searching with its own
// criteria.
FinestraArchivio::Descrizione descrizioneFatture()
{
    auto d = FinestraArchivio::Descrizione::documenti(
        QStringLiteral("Fattura "), QStringLiteral("Eliminare la Fattura Corrente ?"));
    d.elenco = ArchivioFattureMolitura::elenco;
    d.elimina = ArchivioFattureMolitura::elimina;
    d.lista = [](db::Database &) {
        FinestraArchivio::Descrizione::Lista l(7, ArchivioFattureMolitura::lista());
        l.apertura.filtro = true;
        l.perNumeroEData(QStringLiteral("FattureMolitura"), QStringLiteral("ID"),
                         QStringLiteral("NFattura"), QStringLiteral("Data"));
        return l;
    };
    d.numerazione = FinestraArchivio::Descrizione::Numerazione::inSerie(
        QStringLiteral("NFattura"), QStringLiteral("Data"),
        QStringLiteral("La fattura non è più in archivio."), FatturazioneMoliture::serie);
    return d;
}

} // namespace

// The boxes are created and bound first and the records are loaded at the very end, because
// mostraDocumento reads the code box and fills both labels.
FrmArchivioFattureMolitura::FrmArchivioFattureMolitura(QWidget *parent)
    : FinestraArchivio(ArchivioSchede(QStringLiteral("FattureMolitura"), QStringLiteral("ID")),
                       descrizioneFatture(), parent)
{
    setObjectName(QStringLiteral("FrmArchivioFattureMolitura"));
    setWindowTitle(QStringLiteral(" Archivio Fatture di Molitura"));
    TxtNDoc = Controlli::casella(this, QStringLiteral("TxtNDoc"));
    TxtData = Controlli::casella(this, QStringLiteral("TxtData"));
    txtcodice = Controlli::casella(this, QStringLiteral("txtcodice"));
    LblDestinatario = new QLabel(this);
    LblDestinatario->setObjectName(QStringLiteral("LblDestinatario"));
    LblTotali = new QLabel(this);
    LblTotali->setObjectName(QStringLiteral("LblTotali"));
    auto *corpo = new QGridLayout;
    corpo->addWidget(new QLabel(QStringLiteral("Quantità (Kg)"), this), 0, 0);
    corpo->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 0, 1);
    corpo->addWidget(new QLabel(QStringLiteral("Prezzo U"), this), 0, 2);
    corpo->addWidget(new QLabel(QStringLiteral("IVA"), this), 0, 3);
    // All eleven rows have a description, but only the first four have quantity, price and rate,
    // so the other arrays must not be indexed beyond 3. Field names count from 1: i = 3 gives
    // Quantita4, while i = 4 gives only Descrizione5. The grid row is i + 1 because row 0 holds
    // the headings.
    for (int i = 0; i < 11; ++i) {
        const QString n = QString::number(i + 1);
        TxtDescrizione[i] = Controlli::casella(this, QStringLiteral("TxtDescrizione") + n);
        corpo->addWidget(TxtDescrizione[i], i + 1, 1);
        if (i < 4) {
            TxtQta[i] = Controlli::casella(this, QStringLiteral("TxtQta") + n);
            TxtPrezzoU[i] = Controlli::casella(this, QStringLiteral("TxtPrezzoU") + n);
            TxtAliquota[i] = Controlli::casella(this, QStringLiteral("TxtAliquota") + n);
            corpo->addWidget(TxtQta[i], i + 1, 0);
            corpo->addWidget(TxtPrezzoU[i], i + 1, 2);
            corpo->addWidget(TxtAliquota[i], i + 1, 3);
            lega(TxtQta[i], QStringLiteral("Quantita") + n);
            lega(TxtPrezzoU[i], QStringLiteral("PrezzoU") + n);
            lega(TxtAliquota[i], QStringLiteral("Aliquota") + n);
        }
        lega(TxtDescrizione[i], QStringLiteral("Descrizione") + n);
        Misure::adattaCasella(TxtDescrizione[i],
                              QStringLiteral("MOLITURA OLIVE BIOLOGICHE - OLIO CORR. IN NATURA"));
    }
    // The description takes the width the row has to spare.
    corpo->setColumnStretch(1, 1);
    TxtRigaDescrittiva = Controlli::casella(this, QStringLiteral("TxtRigaDescrittiva"));
    TxtAnnotazioni = new QPlainTextEdit(this);
    TxtAnnotazioni->setObjectName(QStringLiteral("TxtAnnotazioni"));
    lega(TxtNDoc, QStringLiteral("NFattura"));
    legaData(TxtData, QStringLiteral("Data"));
    lega(txtcodice, QStringLiteral("ProduttoreID"));
    lega(TxtRigaDescrittiva, QStringLiteral("Riga_Descrittiva"));
    lega(TxtAnnotazioni, QStringLiteral("Note"));

    auto *testa = new QFormLayout;
    testa->addRow(QStringLiteral("N° Fattura :"), TxtNDoc);
    testa->addRow(QStringLiteral("Data :"), TxtData);
    testa->addRow(QStringLiteral("Codice :"), txtcodice);
    testa->addRow(QStringLiteral("DESTINATARIO"), LblDestinatario);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addLayout(testa);
    layout->addWidget(TxtRigaDescrittiva);
    layout->addLayout(corpo);
    layout->addWidget(new QLabel(QStringLiteral("Annotazioni"), this));
    layout->addWidget(TxtAnnotazioni);
    layout->addWidget(LblTotali);
    layout->addLayout(rigaPulsanti());

    rileggi();
}

QWidget *FrmArchivioFattureMolitura::Crea(QWidget *principale, const QString &)
{
    return new FrmArchivioFattureMolitura(principale);
}

// cerca receives the keys in display order with the current position and answers with an index
// into those keys, which is turned back into a key here. With the keys 7, 9 and 12, an answer of 2
// gives 12. An empty result means that nothing matched.
std::optional<qint64>
FrmArchivioFattureMolitura::trovaAvanzata(const RicercaArchivi::Criteri &criteri)
{
    const auto trovata =
        ArchivioFattureMolitura::cerca(database(), ordine().chiavi(), posizione(),
                                       {criteri.Numero, criteri.Data, criteri.CodiceProduttore});
    if (!trovata)
        return std::nullopt;
    return ordine().chiavi()[static_cast<std::size_t>(*trovata)];
}

// Goes through every line edit found in the window, so a new box follows the edit mode without a
// change here. The notes box is a QPlainTextEdit, which that search does not return, so it is
// switched separately.
void FrmArchivioFattureMolitura::abilitaModifica(bool attiva)
{
    for (QLineEdit *c : findChildren<QLineEdit *>())
        c->setReadOnly(!attiva);
    TxtAnnotazioni->setReadOnly(!attiva);
}

void FrmArchivioFattureMolitura::mostraDocumento()
{
    if (!haScheda()) {
        LblDestinatario->clear();
        LblTotali->clear();
        return;
    }
    // The addressee as the registry holds it now, and the totals as the print computes them
    // from the rows shown: nothing is written by looking.
    db::Database &db = database();
    const Scheda &s = scheda();
    const auto p = Formato::leggiNumero(txtcodice->text());
    // Stays empty when the code is not a number or finds no producer, and setting it below then
    // wipes the addressee of the previous invoice from the label.
    QString destinatario;
    if (p) {
        if (const auto prod = LettureFattura::produttore(db, static_cast<qint64>(*p)))
            destinatario = prod->cognome + QLatin1Char(' ') + prod->nome + QLatin1Char('\n') +
                           prod->indirizzo + QLatin1Char('\n') + prod->cap + QStringLiteral(" - ") +
                           prod->citta + QLatin1Char(' ') + prod->prov +
                           QStringLiteral("\nC.F. : ") + prod->cf + QStringLiteral("  P.iva : ") +
                           prod->piva;
    }
    LblDestinatario->setText(destinatario);
    FatturaMolitura::Fattura f;
    // The amounts are taken from the record, not from the boxes. Only the first four rows can have
    // any, so the remaining descriptions play no part in the totals.
    for (int i = 0; i < 4; ++i) {
        const QVariant q = s.valore(QStringLiteral("Quantita") + QString::number(i + 1));
        // Keeps an empty quantity apart from a stored 0: null or empty text makes the row absent,
        // while 0 leaves it present.
        f.righe[i].presente = !q.isNull() && !q.toString().isEmpty();
        f.righe[i].quantita = FUNZIONI::ValoreNumerico(q);
        f.righe[i].prezzoU =
            FUNZIONI::ValoreNumerico(s.valore(QStringLiteral("PrezzoU") + QString::number(i + 1)));
        f.righe[i].aliquota =
            FUNZIONI::ValoreNumerico(s.valore(QStringLiteral("Aliquota") + QString::number(i + 1)));
    }
    const auto t = FatturaMolitura::totali(f);
    const QString maschera = QStringLiteral("###,###,##0.00");
    LblTotali->setText(QStringLiteral("Tot. Imponibile : %1   Tot. Iva : %2   Tot. Fattura : %3")
                           .arg(Formato::numero(t.imponibile, maschera),
                                Formato::numero(t.iva, maschera),
                                Formato::numero(t.documento, maschera)));
}

// Checks date, number, producer and amounts in this order and returns at the first failure with
// the message set and the box marked. The date is taken from the record, the other values from the
// boxes.
bool FrmArchivioFattureMolitura::ControlloScheda(const Scheda &s, QString &MsgErr)
{
    if (!s.valore(QStringLiteral("Data")).toDate().isValid()) {
        MsgErr = QStringLiteral("La data della fattura non è valida.");
        segnalaCampo(TxtData);
        return false;
    }
    const auto n = Formato::leggiNumero(TxtNDoc->text());
    // The cast to qint64 and back drops the fraction, so 12.5 becomes 12 and is refused as
    // different. The upper limit is the largest signed 32-bit value; numeriDaCorrente relies on it
    // when it narrows the stored numbers to qint32.
    if (!n || *n < 1 || *n != static_cast<double>(static_cast<qint64>(*n)) || *n > 2147483647.0) {
        MsgErr =
            QStringLiteral("Il numero della fattura deve essere un numero intero maggiore di 0.");
        segnalaCampo(TxtNDoc);
        return false;
    }
    const auto p = Formato::leggiNumero(txtcodice->text());
    // The producer is looked up at every check, even when the code box was not touched, so a
    // correction is refused as long as the registry does not hold the invoice's producer.
    if (!p || !LettureFattura::produttore(database(), static_cast<qint64>(*p))) {
        MsgErr =
            QStringLiteral("Il produttore %1 non è in archivio.").arg(txtcodice->text().trimmed());
        segnalaCampo(txtcodice);
        return false;
    }
    // Four rows of three boxes, twelve in all; the descriptions are free text and are left out.
    std::vector<QLineEdit *> importi;
    for (int i = 0; i < 4; ++i)
        importi.insert(importi.end(), {TxtQta[i], TxtPrezzoU[i], TxtAliquota[i]});
    return campiNumerici(importi, MsgErr);
}

// Works on the record it receives, which is the one about to be written, and changes only its
// three totals.
void FrmArchivioFattureMolitura::primaDiScrivere(Scheda &s)
{
    // The totals as the print computes them from the rows as corrected.
    FatturaMolitura::Fattura f;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        f.righe[i].presente = !s.valore(QStringLiteral("Quantita") + n).isNull();
        f.righe[i].quantita = FUNZIONI::ValoreNumerico(s.valore(QStringLiteral("Quantita") + n));
        f.righe[i].prezzoU = FUNZIONI::ValoreNumerico(s.valore(QStringLiteral("PrezzoU") + n));
        f.righe[i].aliquota = FUNZIONI::ValoreNumerico(s.valore(QStringLiteral("Aliquota") + n));
    }
    const auto t = FatturaMolitura::totali(f);
    // The totals appear only in a label and are bound to no box, so without these calls the record
    // would keep the totals from before the correction.
    s.imposta(QStringLiteral("TotImponibile"), t.imponibile);
    s.imposta(QStringLiteral("TotIVA"), t.iva);
    s.imposta(QStringLiteral("TotDoc"), t.documento);
}

// The dialog opens only if prontaStampa agrees. It is a temporary object: exec blocks until the
// user closes it, and it is destroyed at the end of the statement, while this window, its parent,
// lives on.
void FrmArchivioFattureMolitura::comandoStampa()
{
    if (prontaStampa(false))
        FrmArchivioFattureMolituraStampa(this).exec();
}

// Reads the invoice from the database by the current key, so text in the boxes that has not been
// written does not reach the paper. If the row no longer exists, the method returns false and
// prints nothing.
bool FrmArchivioFattureMolitura::stampaDocumento(bool anteprima)
{
    db::Database &db = database();
    const auto m = ArchivioFattureMolitura::leggi(db, chiaveCorrente().toLongLong());
    if (!m)
        return false;
    DocumentoStampa d = ArchivioFattureMolitura::documento(db, *m, serieFatture());
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(FatturaMolitura::CodiceStampa);
    // imp is local to this call, so the preview choice applies to this print alone.
    imp.ModoAnteprima = anteprima;
    return FatturaMolitura::stampa(d, imp);
}

// Lists the invoice numbers from the current one to the last in display order, with one query for
// each key. With invoices 10, 11, 12 and 13 and the window on 11, the result is 11, 12, 13.
// Element 0 is thus the current invoice, and CmdStampa_Click depends on this when it adds an
// offset to the position.
std::vector<qint32> FrmArchivioFattureMolitura::numeriDaCorrente()
{
    std::vector<qint32> numeri;
    db::Database &db = database();
    const std::vector<qint64> &ids = ordine().chiavi();
    // A negative position would turn into a huge index in the cast to size_t, so it is raised to 0
    // first. With no keys the loop does not run and the result is empty.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, posizione())); i < ids.size(); ++i)
        numeri.push_back(static_cast<qint32>(
            db.scalar(
                  QStringLiteral("SELECT \"NFattura\" FROM \"FattureMolitura\" WHERE \"ID\" = ?"),
                  {ids[i]})
                .toLongLong()));
    return numeri;
}

// The archive window is both the parent and m_archivio, so the pointer stays valid as long as the
// dialog exists. The two radio buttons exclude each other because they have the same parent,
// although they sit in different layouts.
FrmArchivioFattureMolituraStampa::FrmArchivioFattureMolituraStampa(
    FrmArchivioFattureMolitura *archivio)
    : QDialog(archivio)
    , m_archivio(archivio)
{
    setObjectName(QStringLiteral("FrmArchivioFattureMolituraStampa"));
    setWindowTitle(QStringLiteral("Stampa Fatture"));
    OptCorrente = new QRadioButton(QStringLiteral("Fattura Corrente"), this);
    OptCorrente->setObjectName(QStringLiteral("OptCorrente"));
    OptCorrente->setChecked(true);
    OptIntervallo =
        new QRadioButton(QStringLiteral("Dalla Fattura Corrente alla Fattura Numero:"), this);
    OptIntervallo->setObjectName(QStringLiteral("OptIntervallo"));
    TxtFinale = new QLineEdit(this);
    TxtFinale->setObjectName(QStringLiteral("TxtFinale"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(OptCorrente);
    auto *riga = new QHBoxLayout;
    riga->addWidget(OptIntervallo);
    riga->addWidget(TxtFinale);
    layout->addLayout(riga);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    layout->addLayout(pulsanti);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this,
                     &FrmArchivioFattureMolituraStampa::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// Prints the current invoice alone, or the run from the current invoice to the number typed.
void FrmArchivioFattureMolituraStampa::CmdStampa_Click()
{
    if (OptCorrente->isChecked()) {
        m_archivio->StampaDocumento(false);
        accept();
        return;
    }
    // intervallo compares the typed number with those from the current invoice on and answers with
    // a count or an error text. After an error the dialog stays open, so the number can be typed
    // again.
    const auto r =
        ArchivioFattureMolitura::intervallo(m_archivio->numeriDaCorrente(), TxtFinale->text());
    if (!r.errore.isEmpty()) {
        Messaggi::corrente().informazione(r.errore);
        return;
    }
    // Saved before the loop because vaiAPosizione changes the position. Starting from 4, the run
    // visits 4, 5 and 6; reading the position again at each turn would give 4, 5 and 7.
    const int inizio = m_archivio->posizione();
    for (int i = 0; i < r.quante; ++i) {
        m_archivio->vaiAPosizione(inizio + i);
        // The first invoice that does not print ends the run, so no later one is printed after a
        // gap, and the window stays on the invoice that stopped it.
        if (!m_archivio->StampaDocumento(false))
            break;
    }
    accept();
}
