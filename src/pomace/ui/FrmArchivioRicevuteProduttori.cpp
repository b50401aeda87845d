/*
 * Shows one stored receipt at a time, lets its number, date and rows be corrected, and reprints
 * it. The description built by descrizioneRicevute gives the base window the queries, the deletion
 * and the correction to call; this class adds the boxes, the totals, the check and the print. The
 * boxes must exist before the first rileggi, and mostraDocumento then shows what depends on the
 * current record: producer and totals. Totals, check and print all take the rows through righe(),
 * so they work on what is on screen and not on the stored record.
 */
#include "pomace/ui/FrmArchivioRicevuteProduttori.h"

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

// Collects what the base window needs to know about receipts. Most entries are functions of
// ArchivioRicevuteProduttori passed as they are; a lambda stands where the arguments or the result
// have to be adapted.
FinestraArchivio::Descrizione descrizioneRicevute()
{
    FinestraArchivio::Descrizione d;
    d.parola = QStringLiteral("Ricevuta ");
    d.domandaElimina = QStringLiteral("Eliminare la ricevuta corrente?");
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("RicevuteProduttori"),
                                        QStringLiteral("NRicevuta"), QStringLiteral("Data")};
    // The list stays at hand on an empty archive: it is where the receipts are looked for.
    d.listaSuVuoto = true;
    d.elenco = ArchivioRicevuteProduttori::elenco;
    d.perNumero = [](db::Database &db, const QVariant &numero) {
        return ArchivioRicevuteProduttori::perNumero(
            db, static_cast<qint64>(FUNZIONI::ValoreNumerico(numero)));
    };
    d.elimina = ArchivioRicevuteProduttori::elimina;
    // The chosen row is found by ID, the same key the constructor gives to ArchivioSchede, so the
    // list and the window agree on the record.
    d.lista = [](db::Database &) {
        FinestraArchivio::Descrizione::Lista l;
        l.apertura.tipo = 11;
        l.apertura.sql = ArchivioRicevuteProduttori::lista();
        l.apertura.colonne = {
            {0, {}, {}, false}, {945, {}, {}, false}, {945, {}, {}, false}, {3915, {}, {}, false}};
        l.perChiave(QStringLiteral("ID"));
        return l;
    };
    // The number and date fields named here are the same two as in d.ricerca above: rename one and
    // the other must follow.
    d.numerazione = FinestraArchivio::Descrizione::Numerazione::perModulo(
        QStringLiteral("NRicevuta"), QStringLiteral("Data"),
        QStringLiteral("La ricevuta non è più in archivio: chiudere e riaprire l'archivio."),
        ArchivioRicevuteProduttori::registraCorrezione);
    return d;
}

} // namespace

FrmArchivioRicevuteProduttori::FrmArchivioRicevuteProduttori(QWidget *parent)
    : FinestraArchivioSansa(
          ArchivioSchede(QStringLiteral("RICEVUTEPRODUTTORI"), QStringLiteral("ID")),
          descrizioneRicevute(), parent)
{
    setObjectName(ModuloRicevuteProduttori);
    setWindowTitle(QStringLiteral(" Archivio Produttori C/Ricevute"));
    // ImpostaStampa runs inside the lambda, so the settings are taken afresh for each print; only
    // the preview flag comes from the call.
    stampa = [](DocumentoStampa &d, bool stampaNumero, bool anteprima) {
        auto imp = Stampa::ImpostaStampa(RicevuteProduttori::CodiceStampa);
        imp.ModoAnteprima = anteprima;
        return Stampa::StampaRicevutaProduttore(d, stampaNumero, imp);
    };
    costruisci();
    // Cannot move into the base constructor: a virtual call made there would not reach this
    // class's mostraDocumento, and the boxes would still be null.
    rileggi();
}

// Gives back null when no archive is open, so the caller must be ready for no window. The argument
// is ignored.
QWidget *FrmArchivioRicevuteProduttori::Crea(QWidget *principale, const QString &)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmArchivioRicevuteProduttori(principale);
}

void FrmArchivioRicevuteProduttori::costruisci()
{
    auto *corpo = new QVBoxLayout;
    auto casella = [this](const QString &nome, QWidget *padre) {
        return FinestraArchivioSansa::casella(nome, padre);
    };

    // The producer of a receipt is the one it paid; his data are the registry's.
    const Testata testa = testataProduttore(
        QStringLiteral("TxtNddt"), QStringLiteral("N° RICEVUTA  :"), QStringLiteral("NRicevuta"),
        QStringLiteral("DATA  :"), QStringLiteral("Data"), QStringLiteral("CodProduttore"), false);
    TxtNddt = testa.numero;
    TxtData = testa.data;
    Destinatario = testa.destinatario;
    corpo->addLayout(testa.riga);

    auto [righe, gRighe] =
        gruppoRighe(QStringLiteral("TABELLARE"),
                    {{"Quantità (Kg)", QStringLiteral("TxtQta"), TxtQta},
                     {"Descrizione", QStringLiteral("TxtTipoOlio"), TxtTipoOlio},
                     {"Prezzo Unitario", QStringLiteral("TxtPrezzoU"), TxtPrezzoU},
                     {"IVA", QStringLiteral("TxtAliquota"), TxtAliquota}},
                    1);
    // Boxes count from 0 and fields from 1: TxtQta[0] is tied to Quantita1 and TxtAliquota[3] to
    // Aliquota4.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        const std::size_t r = std::size_t(i);
        lega(TxtQta[r], QStringLiteral("Quantita") + n);
        lega(TxtTipoOlio[r], QStringLiteral("Descrizione") + n);
        lega(TxtPrezzoU[r], QStringLiteral("Prezzo") + n);
        lega(TxtAliquota[r], QStringLiteral("Aliquota") + n);
    }
    // The rows keep the caret where it falls.
    for (const auto &colonna : {TxtQta, TxtTipoOlio, TxtPrezzoU, TxtAliquota})
        senzaSelezione(colonna);
    gRighe->setColumnStretch(1, 1);
    corpo->addWidget(righe);

    // Tied to no field: the amount comes from CalcolaTotali and is never part of a correction.
    TxtTotRicevuta = casella(QStringLiteral("TxtTotRicevuta"), Frame);
    senzaSelezione(std::array{TxtTotImponibile, TxtTotIva, TxtTotRicevuta});
    corpo->addLayout(rigaTotali(TxtTotRicevuta, QStringLiteral("Tot. Fattura :")));
    disponi(corpo, TxtData, false);
}

// CalcolaTotali reads the row boxes, so these must already hold the new record when this is
// called.
void FrmArchivioRicevuteProduttori::mostraDocumento()
{
    Destinatario->mostra(database(), haScheda());
    CalcolaTotali();
}

// Hands over the text as typed, blank rows included. The values must keep the order of Riga:
// quantity, description, price, rate.
std::array<ArchivioRicevuteProduttori::Riga, 4> FrmArchivioRicevuteProduttori::righe() const
{
    std::array<ArchivioRicevuteProduttori::Riga, 4> r;
    for (std::size_t i = 0; i < 4; ++i)
        r[i] = {TxtQta[i]->text(), TxtTipoOlio[i]->text(), TxtPrezzoU[i]->text(),
                TxtAliquota[i]->text()};
    return r;
}

// Without a record four empty rows are totalled, so the amounts of the receipt shown before do not
// stay on screen.
void FrmArchivioRicevuteProduttori::CalcolaTotali()
{
    const auto t = ArchivioRicevuteProduttori::totali(
        haScheda() ? righe() : std::array<ArchivioRicevuteProduttori::Riga, 4>{});
    mostraTotali(t.imponibile, t.iva, t.totale);
}

// The document is built from the boxes; the producer's code is read from its box as a number, and
// the result of stampa is handed back.
bool FrmArchivioRicevuteProduttori::stampaDocumento(bool anteprima)
{
    DocumentoStampa d = ArchivioRicevuteProduttori::documento(
        database(), TxtNddt->text(), Formato::leggiData(TxtData->text()),
        static_cast<qint64>(Formato::leggiNumeroIniziale(Destinatario->txtcodice->text())),
        righe());
    // The archive's reprint never prints the number line.
    return stampa(d, false, anteprima);
}

// Leaves the record it is given unused and checks the boxes, together with the season from
// campagna(). A refusal carries both its message and the field at fault, and esitoControllo turns
// them into the answer.
bool FrmArchivioRicevuteProduttori::ControlloScheda(const Scheda &, QString &MsgErr)
{
    const auto rifiuto = ArchivioRicevuteProduttori::controlla(TxtNddt->text(), TxtData->text(),
                                                               righe(), campagna());
    return esitoControllo(rifiuto.messaggio, rifiuto.campo, MsgErr);
}
