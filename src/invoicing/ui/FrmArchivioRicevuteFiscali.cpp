/*
 * Browses, corrects and prints the stored fiscal receipts, supplying the receipt-specific parts to
 * the shared archive window it derives from. The description built first tells that base how to
 * search, list, number and delete; the constructor then creates the boxes and binds them to record
 * fields. For the receipt on show, mostraDocumento() fills in what isn't bound: the addressee,
 * looked up by producer code, and the totals, worked out from the line boxes. Those same boxes
 * feed printing through ricevutaMostrata(), so screen, totals and print share one source.
 */
#include "invoicing/ui/FrmArchivioRicevuteFiscali.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/Pulsanti.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One instance, built at the first call and kept until the program ends, so the reference given to
// the base constructor stays valid for every window opened.
const ArchivioSchede &archivioRicevute()
{
    static const ArchivioSchede a(QStringLiteral("RicevuteFiscali"), QStringLiteral("ID"));
    return a;
}

FinestraArchivio::Descrizione descrizioneRicevute()
{
    FinestraArchivio::Descrizione d;
    d.parola = QStringLiteral("Ricevuta ");
    d.domandaElimina = QStringLiteral("Eliminare la ricevuta fiscale corrente?");
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("RicevuteFiscali"),
                                        QStringLiteral("NRicevuta"), QStringLiteral("Data")};
    d.elenco = ArchivioRicevuteFiscali::Elenco;
    d.perNumero = ArchivioRicevuteFiscali::PerNumero;
    d.elimina = ArchivioRicevuteFiscali::Elimina;
    // The list is described by a function, so a fresh Lista is built at each call. Its rows are
    // tied to receipts by the ID column, not by the number, which a correction can change.
    d.lista = [](db::Database &) {
        FinestraArchivio::Descrizione::Lista l(10, ArchivioRicevuteFiscali::Lista());
        l.apertura.colonne = {{}, {945, {}, {}}, {945, {}, {}}, {3915, {}, {}}};
        l.perChiave(QStringLiteral("ID"));
        return l;
    };
    // A corrected number must be free in its series: checked and registered by the numbering
    // inside the save's transaction.
    d.numerazione = FinestraArchivio::Descrizione::Numerazione::inSerie(
        QStringLiteral("NRicevuta"), QStringLiteral("Data"),
        QStringLiteral("La ricevuta non è più in archivio"), [](db::Database &db) {
            // The series is obtained from the database when this function is called, not when the
            // window is built.
            return Progressivi::serieDocumento(db, Progressivi::Famiglia::Ricevuta,
                                               QStringLiteral("RicevuteFiscali"));
        });
    return d;
}
} // namespace

// The base is built first, which is why LblCurrentRecord can be placed in this window's own grid
// below.
FrmArchivioRicevuteFiscali::FrmArchivioRicevuteFiscali(QWidget *parent)
    : FinestraArchivio(archivioRicevute(), descrizioneRicevute(), parent)
    , m_frame(new QWidget(this))
{
    setObjectName(QStringLiteral("FrmArchivioRicevuteFiscali"));
    setWindowTitle(QStringLiteral(" Archivio Ricevute Fiscali"));

    auto campo = [this](const char *nome, QWidget *padre) {
        auto *c = new QLineEdit(padre);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    auto *frame3 = new QGroupBox(m_frame);
    m_numero = campo("TxtNddt", frame3);
    m_data = campo("TxtData", frame3);
    // The mask fixes the shape only: digits in the day, month and year places. An impossible date
    // such as 31/02/2024 still fits it and is left to ControlloScheda().
    m_data->setInputMask(QStringLiteral("99/99/9999;_"));
    auto *g3 = new QGridLayout(frame3);
    g3->addWidget(new QLabel(QStringLiteral("N° RICEVUTA  :")), 0, 0);
    g3->addWidget(m_numero, 0, 1);
    g3->addWidget(new QLabel(QStringLiteral("DATA  :")), 0, 2);
    g3->addWidget(m_data, 0, 3);
    g3->addWidget(LblCurrentRecord, 0, 4);

    auto *frame2 = new QGroupBox(QStringLiteral("DESTINATARIO"), m_frame);
    m_codice = campo("txtcodice", frame2);
    m_cognome = campo("TxtCognome", frame2);
    m_nome = campo("TxtNome", frame2);
    m_indirizzo = campo("txtindirizzo", frame2);
    m_cap = campo("TxtCap", frame2);
    m_citta = campo("TxtCitta", frame2);
    m_prov = campo("txtprov", frame2);
    m_cf = campo("TXTCF", frame2);
    m_piva = campo("TxtPiva", frame2);
    auto *g2 = new QGridLayout(frame2);
    const std::pair<const char *, QLineEdit *> destinatario[] = {
        {"Codice :", m_codice},       {"Cognome :", m_cognome}, {"Nome :", m_nome},
        {"Indirizzo :", m_indirizzo}, {"Cap :", m_cap},         {"Città :", m_citta},
        {"Prov :", m_prov},           {"C.F. :", m_cf},         {"P.iva :", m_piva}};
    int n = 0;
    for (const auto &[etichetta, c] : destinatario) {
        // The addressee is the registry's: never typed here.
        c->setReadOnly(true);
        // Three label and box pairs to a row: n = 4 (Cap) goes to row 1, with its label in column
        // 2 and its box in column 3.
        g2->addWidget(new QLabel(QString::fromUtf8(etichetta)), n / 3, (n % 3) * 2);
        g2->addWidget(c, n / 3, (n % 3) * 2 + 1);
        ++n;
    }

    auto *frame1 = new QGroupBox(QStringLiteral("TABELLARE"), m_frame);
    auto *g1 = new QGridLayout(frame1);
    const char *titoli[] = {"Descrizione", "Quantità (Kg)", "Prezzo Unitario", "IVA"};
    const char *prefissi[] = {"TxtTipoOlio", "TxtQta", "TxtPrezzoU", "TxtAliquota"};
    const char *campi[] = {"Descrizione", "Quantita", "Prezzo", "Aliquota"};
    for (int c = 0; c < 4; ++c) {
        g1->addWidget(new QLabel(QString::fromUtf8(titoli[c])), 0, c);
        // The outer index is the column and the inner one the line, the order m_righe keeps. With
        // c = 1 and i = 2 the box is named TxtQta3, sits in row 3 under its title and is bound to
        // the field Quantita3.
        for (int i = 0; i < 4; ++i) {
            auto *box = new QLineEdit(frame1);
            box->setObjectName(QString::fromLatin1(prefissi[c]) + QString::number(i + 1));
            m_righe[size_t(c)][size_t(i)] = box;
            g1->addWidget(box, i + 1, c);
            lega(box, QString::fromLatin1(campi[c]) + QString::number(i + 1));
        }
    }
    const char *nomiTotali[] = {"TxtTotImponibile", "TxtTotIva", "TxtTotRicevuta"};
    const char *etichetteTotali[] = {"Tot. Imponibile :", "Tot. Iva :", "Tot. Fattura :"};
    for (int t = 0; t < 3; ++t) {
        // The totals are read-only and bound to no field; mostraDocumento() writes them.
        m_totali[size_t(t)] = new QLineEdit(this);
        m_totali[size_t(t)]->setObjectName(QString::fromLatin1(nomiTotali[t]));
        m_totali[size_t(t)]->setReadOnly(true);
        g1->addWidget(new QLabel(QString::fromLatin1(etichetteTotali[t])), 5 + t, 2);
        g1->addWidget(m_totali[size_t(t)], 5 + t, 3);
    }
    lega(m_numero, QStringLiteral("NRicevuta"));
    legaData(m_data, QStringLiteral("Data"));
    // The producer's code is the addressee's one bound box. The other eight are filled from
    // Produttori, so a change in the registry shows on old receipts too.
    lega(m_codice, QStringLiteral("CodProduttore"));

    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->addWidget(frame3);
    frameLayout->addWidget(frame2);
    frameLayout->addWidget(frame1);
    setCorniceModifica(m_frame, m_data);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addLayout(rigaPulsanti());
    // This flag is program-wide state, so a preview made elsewhere could have left it set.
    GLOBALI::stato().ModoAnteprima = false;
    // Comes last because showing a receipt needs the boxes, the totals and the bindings in place.
    rileggi();
}

QWidget *FrmArchivioRicevuteFiscali::Crea(QWidget *principale, const QString &)
{
    return new FrmArchivioRicevuteFiscali(principale);
}

// Finds the button by its object name; the result is null when no child button has that name.
QPushButton *FrmArchivioRicevuteFiscali::pulsante(const char *nome) const
{
    return findChild<QPushButton *>(QString::fromLatin1(nome));
}

void FrmArchivioRicevuteFiscali::carica()
{
    rileggi();
}

bool FrmArchivioRicevuteFiscali::avanti()
{
    return sposta(OrdineChiavi::Mossa::Successivo);
}

bool FrmArchivioRicevuteFiscali::indietro()
{
    return sposta(OrdineChiavi::Mossa::Precedente);
}

// Completes the receipt on show with the values that aren't bound to its record. It relies on the
// code and line boxes being filled already, since it reads both.
void FrmArchivioRicevuteFiscali::mostraDocumento()
{
    QLineEdit *const destinatario[] = {m_cognome, m_nome, m_indirizzo, m_cap,
                                       m_citta,   m_prov, m_cf,        m_piva};
    // Cleared first, so a receipt with code 0 or a producer no longer in the registry shows a
    // blank addressee instead of the previous receipt's.
    for (QLineEdit *c : destinatario)
        c->clear();
    const qint64 codice = m_codice->text().trimmed().toLongLong();
    if (codice != 0 && haScheda()) {
        db::Statement s = database().query(
            QStringLiteral("SELECT Cognome, Nome, Indirizzo, Cap, Citta, Prov, CF, PIVA"
                           " FROM Produttori WHERE Codice = ?"),
            {codice});
        // Column i goes into box i, so the SELECT list and the destinatario array must keep the
        // same order.
        if (s.next())
            for (int i = 0; i < 8; ++i)
                destinatario[i]->setText(s.value(i).toString());
    }
    // The totals come from the lines as the boxes show them, and are set even when there is no
    // record, so old figures don't remain.
    const ArchivioRicevuteFiscali::Totali t =
        ArchivioRicevuteFiscali::CalcolaTotali(ricevutaMostrata().righe);
    m_totali[0]->setText(t.imponibile);
    m_totali[1]->setText(t.iva);
    m_totali[2]->setText(t.totale);
}

// Turns the grid from columns of boxes into lines: line i takes element i of each of the four
// columns. Descriptions, quantities, prices and rates stay as text, while the date and the
// producer code are converted here.
ArchivioRicevuteFiscali::Ricevuta FrmArchivioRicevuteFiscali::ricevutaMostrata()
{
    ArchivioRicevuteFiscali::Ricevuta r;
    r.numero = m_numero->text().trimmed();
    r.data = Formato::leggiData(m_data->text());
    r.codProduttore = m_codice->text().trimmed().toLongLong();
    for (int i = 0; i < 4; ++i)
        r.righe[size_t(i)] = {m_righe[0][size_t(i)]->text(), m_righe[1][size_t(i)]->text(),
                              m_righe[2][size_t(i)]->text(), m_righe[3][size_t(i)]->text()};
    return r;
}

// Checks the record's own values and stops at the first one refused, marking its box and giving
// the reason in MsgErr. Whether the number is free isn't tested here; that belongs to the
// numbering set in the description.
bool FrmArchivioRicevuteFiscali::ControlloScheda(const Scheda &scheda, QString &MsgErr)
{
    const QVariant numero = scheda.valore(QStringLiteral("NRicevuta"));
    // Text that isn't a number converts to 0, so it is refused together with zero and negatives.
    if (numero.isNull() || numero.toLongLong() < 1) {
        MsgErr = QStringLiteral("Il numero della ricevuta deve essere un numero intero maggiore "
                                "di 0");
        segnalaCampo(m_numero);
        return false;
    }
    // A missing date converts to an invalid one and is refused as well.
    if (!scheda.valore(QStringLiteral("Data")).toDate().isValid()) {
        MsgErr = QStringLiteral("Data non valida");
        segnalaCampo(m_data);
        return false;
    }
    return true;
}

// The capital S matters: this calls StampaDocumento(), not the stampaDocumento() override below,
// which prints the boxes at once without writing pending corrections.
void FrmArchivioRicevuteFiscali::stampa(bool anteprima)
{
    StampaDocumento(anteprima);
}

bool FrmArchivioRicevuteFiscali::stampaDocumento(bool anteprima)
{
    // The shared flag is set before printing starts, and the same choice is also passed as an
    // argument, so the two agree.
    GLOBALI::stato().ModoAnteprima = anteprima;
    ArchivioRicevuteFiscali::StampaRicevuta(database(), ricevutaMostrata(), anteprima);
    return true;
}
