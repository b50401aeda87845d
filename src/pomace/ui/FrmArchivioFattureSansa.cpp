/*
 * Shows the stored invoices for pomace unloading one at a time, with addressee, priced rows and
 * totals, and lets them be corrected, searched and printed. The description gives the shared
 * archive window its queries, list and number handling; the window supplies the boxes and the
 * hooks. The method righe is the common source for checks and totals: checks add the stored rows
 * beyond the visible ones, totals leave them out. A correction is checked, then saved with totals
 * computed afresh. Printing goes by rowid through stampaUna, for the current invoice or for each
 * one in a period.
 */
#include "pomace/ui/FrmArchivioFattureSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "pomace/DDTSansa.h"
#include "pomace/FattureSansa.h"
#include "pomace/ui/FrmStampaDocumenti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaFattura.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString ModuloFattureSansa = QStringLiteral("FrmArchivioFattureSansa");

FinestraArchivio::Descrizione descrizioneFatture()
{
    FinestraArchivio::Descrizione d;
    d.invioAvanza = true;
    d.parola = QStringLiteral("Fattura ");
    d.domandaElimina = QStringLiteral("Eliminare la Fattura Corrente ?");
    d.testoGuida = QStringLiteral("Guida in linea non disponibile");
    d.fineModifica = FinestraArchivio::Descrizione::FineModifica::Frecce;
    d.elenco = ArchivioFattureSansa::elenco;
    d.elimina = ArchivioFattureSansa::elimina;
    d.moduloElimina = ModuloFattureSansa;
    // The list is built when it is asked for, from the database passed in, so its query and footer
    // come from the same call and agree with each other.
    d.lista = [](db::Database &db) {
        const ArchivioFattureSansa::Lista l = ArchivioFattureSansa::lista(db);
        FinestraArchivio::Descrizione::Lista lista;
        lista.apertura.tipo = 8;
        lista.apertura.sql = l.sql;
        FinestraArchivioSansa::colonneFatture(lista.apertura, l.piedi);
        // A chosen line is identified by number and date together. Both columns must be present in
        // the query, because the lookup below reads them by these names.
        lista.chiave = {{QStringLiteral("NFattura"), QStringLiteral("NFattura")},
                        {QStringLiteral("Data"), QStringLiteral("Data")}};
        lista.documento = [](db::Database &dati, const QVariantMap &campi) {
            // The date is passed along with the number, so two invoices that share a number on
            // different days lead to different documents. A missing number reads as 0.
            return ArchivioFattureSansa::perNumero(
                dati, campi.value(QStringLiteral("NFattura")).toLongLong(),
                Formato::giorno(campi.value(QStringLiteral("Data"))));
        };
        return lista;
    };
    // The corrected date is checked against the season by the window's check, not asked.
    d.numerazione = FinestraArchivio::Descrizione::Numerazione::perModulo(
        QStringLiteral("NFattura"), QStringLiteral("Data"),
        QStringLiteral("La fattura non è più in archivio: chiudere e riaprire l'archivio."),
        ArchivioFattureSansa::registraCorrezione);
    // Set after the assignment above, since perModulo replaces the whole numbering description and
    // would undo an earlier setting.
    d.numerazione->confermaData = false;
    return d;
}
} // namespace

FrmArchivioFattureSansa::FrmArchivioFattureSansa(QWidget *parent)
    : FinestraArchivioSansa(
          ArchivioSchede(QStringLiteral("FatturaScaricoSansa"), QStringLiteral("rowid")),
          descrizioneFatture(), parent)
{
    setObjectName(ModuloFattureSansa);
    setWindowTitle(QStringLiteral(" Archivio Fatture Scarico Sansa"));
    // Held as a function object so the printing can be replaced without touching the callers. The
    // print code is asked for inside it, at each print, so a change made while the window is open
    // is picked up.
    stampa = [](DocumentoStampa &d, bool anteprima) {
        auto impostazioni = Stampa::ImpostaStampa(FattureSansa::codiceStampa());
        impostazioni.ModoAnteprima = anteprima;
        return Stampa::StampaFattura(d, false, true, false, impostazioni);
    };
    // Being a child of the window, the dialog is freed with it. One instance serves every print,
    // and its choices are read back after ShowForm returns.
    dialogoStampa = new FrmStampaDocumenti(this);
    costruisci();
    // Left for last because showing an invoice fills the boxes made by costruisci, and the hooks
    // overridden here can be reached only once the base classes are built.
    rileggi();
}

QWidget *FrmArchivioFattureSansa::Crea(QWidget *principale, const QString &)
{
    // With no archive open there is nothing to read, so no window is made: the caller must be
    // ready for a null result.
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmArchivioFattureSansa(principale);
}

void FrmArchivioFattureSansa::costruisci()
{
    auto *corpo = new QVBoxLayout;
    auto casella = [this](const char *nome, QWidget *padre) {
        return FinestraArchivioSansa::casella(QLatin1String(nome), padre);
    };

    auto *testa = new QHBoxLayout;
    auto *documento = new QGroupBox(Frame);
    auto *gDoc = new QGridLayout(documento);
    TxtCausaleScarico = casella("TxtCausaleScarico", documento);
    TxtNDoc = casella("TxtNDoc", documento);
    TxtData = casella("TxtData", documento);
    const std::pair<const char *, QLineEdit *> campiDoc[] = {
        {"Causale Scarico :", TxtCausaleScarico}, {"N° Fattura :", TxtNDoc}, {"Data :", TxtData}};
    int r = 0;
    for (const auto &[etichetta, w] : campiDoc) {
        // The labels hold characters outside ASCII, such as the degree sign and the accented "à",
        // and are decoded as UTF-8. Read as Latin-1, each would turn into two wrong characters.
        // The object names passed to casella are plain ASCII, so Latin-1 is enough there.
        gDoc->addWidget(new QLabel(QString::fromUtf8(etichetta), documento), r, 0);
        // The row moves on only after the box is placed, so label and box share it: reason on row
        // 0, number on row 1, date on row 2.
        gDoc->addWidget(w, r++, 1);
    }
    lega(TxtCausaleScarico, QStringLiteral("CausaleScarico"));
    lega(TxtNDoc, QStringLiteral("NFattura"));
    legaData(TxtData, QStringLiteral("Data"));
    testa->addWidget(documento);

    auto *destinatario = new QGroupBox(QStringLiteral("DESTINATARIO"), Frame);
    auto *gDest = new QGridLayout(destinatario);
    txtcodice = casella("txtcodice", destinatario);
    TxtCognome = casella("TxtCognome", destinatario);
    txtindirizzo = casella("txtindirizzo", destinatario);
    TxtCap = casella("TxtCap", destinatario);
    TxtCitta = casella("TxtCitta", destinatario);
    txtprov = casella("txtprov", destinatario);
    TXTCF = casella("TXTCF", destinatario);
    TxtPiva = casella("TxtPiva", destinatario);
    const std::pair<const char *, QLineEdit *> campiDest[] = {{"Codice :", txtcodice},
                                                              {"Ragione Sociale :", TxtCognome},
                                                              {"Indirizzo :", txtindirizzo},
                                                              {"Cap :", TxtCap},
                                                              {"Città :", TxtCitta},
                                                              {"Prov :", txtprov},
                                                              {"C.F. :", TXTCF},
                                                              {"P.iva :", TxtPiva}};
    // The addressee is the registry's row: shown, never edited here.
    CampiArchivioSansa::disponiCoppie(gDest, campiDest, txtcodice);
    // The code alone is tied to the record; the name, address and tax boxes are filled from the
    // registry by mostraDestinatario.
    lega(txtcodice, QStringLiteral("IdSansificio"));
    testa->addWidget(destinatario, 1);
    corpo->addLayout(testa);

    // This fills the four arrays of row boxes, so it has to run before the loop below, which uses
    // each pointer.
    auto [righe, gRighe] =
        gruppoRighe(QString(),
                    {{"Descrizione", QStringLiteral("TxtDescrizione"), TxtDescrizione},
                     {"Quantità (Kg)", QStringLiteral("TxtQuantita"), TxtQuantita},
                     {"Prezzo ", QStringLiteral("TxtPrezzoUnitario"), TxtPrezzoUnitario},
                     {"Aliq", QStringLiteral("TxtAliquota"), TxtAliquota}},
                    0);
    for (std::size_t k = 0; k < std::size_t(Righe); ++k) {
        // Arrays count from 0 and the invoice's columns from 1: the box at index 0 is tied to the
        // columns of row 1.
        const int n = int(k) + 1;
        lega(TxtDescrizione[k], ArchivioFattureSansa::campo(QStringLiteral("Descrizione"), n));
        lega(TxtQuantita[k], ArchivioFattureSansa::campo(QStringLiteral("Quantita"), n));
        lega(TxtPrezzoUnitario[k], ArchivioFattureSansa::campo(QStringLiteral("PrezzoU"), n));
        lega(TxtAliquota[k], ArchivioFattureSansa::campo(QStringLiteral("IVA"), n));
        // Quantity, price and rate recompute the totals at each keystroke. The description is left
        // out, so editing it does not start a recount.
        for (QLineEdit *t : {TxtQuantita[k], TxtPrezzoUnitario[k], TxtAliquota[k]})
            connect(t, &QLineEdit::textChanged, this, [this] { CalcolaTotali(); });
    }
    gRighe->setColumnStretch(0, 1);
    corpo->addWidget(righe);

    // The document total is created first because rigaTotali takes it to lay out the line of
    // totals.
    TxtTotDocumento = casella("TxtTotDocumento", Frame);
    corpo->addLayout(rigaTotali(TxtTotDocumento, QStringLiteral("Tot. Fattura :")));
    disponi(corpo, TxtNDoc, true);
}

qint64 FrmArchivioFattureSansa::rowidCorrente() const
{
    return haScheda() ? chiaveCorrente().toLongLong() : 0;
}

void FrmArchivioFattureSansa::mostraDocumento()
{
    // The signals of the row boxes do not cover each move: textChanged stays silent when the next
    // invoice holds the same texts, and nothing else refreshes the addressee.
    mostraDestinatario();
    CalcolaTotali();
}

void FrmArchivioFattureSansa::mostraDestinatario()
{
    const CampiArchivioSansa::Destinatario campi{TxtCognome, txtindirizzo, TxtCap, TxtCitta,
                                                 txtprov,    TXTCF,        TxtPiva};
    // The reason typed in the box is first mapped to the one that names the registry. Without a
    // record the code goes in empty, so no leftover code is looked up.
    campi.mostra(database(), ArchivioFattureSansa::causaleAnagrafica(TxtCausaleScarico->text()),
                 haScheda() ? txtcodice->text() : QString());
}

std::vector<ArchivioFattureSansa::Riga> FrmArchivioFattureSansa::righe(const Scheda *scheda) const
{
    // Visible rows come first, taken from the boxes, so edits not yet saved count. With a record,
    // the stored rows up to 20 follow in order, and index 19 holds row 20; with a null pointer the
    // result stops at the visible rows.
    std::vector<ArchivioFattureSansa::Riga> r;
    for (int k = 0; k < Righe; ++k)
        r.push_back({TxtDescrizione[k]->text(), TxtQuantita[k]->text(),
                     TxtPrezzoUnitario[k]->text(), TxtAliquota[k]->text()});
    // The rows an invoice of older archives may hold past those it prints.
    if (scheda)
        for (int n = Righe + 1; n <= 20; ++n) {
            auto v = [&](const char *base) {
                // Older rows may have null columns, which are turned into texts so that they have
                // the same form as rows read from boxes.
                return FUNZIONI::TestoNonNullo(
                    scheda->valore(ArchivioFattureSansa::campo(QString::fromLatin1(base), n)));
            };
            r.push_back({v("Descrizione"), v("Quantita"), v("PrezzoU"), v("IVA")});
        }
    return r;
}

void FrmArchivioFattureSansa::CalcolaTotali()
{
    // Typing signals can arrive with no record, for instance while the boxes are being cleared, so
    // the totals are emptied and not computed as zero.
    if (!haScheda()) {
        pulisciTotali();
        return;
    }
    const auto t = ArchivioFattureSansa::totali(righe(nullptr));
    mostraTotali(t.imponibile, t.iva, t.documento);
}

std::optional<qint64> FrmArchivioFattureSansa::trovaAvanzata(const RicercaArchivi::Criteri &criteri)
{
    // The current rowid goes with the criteria so the search knows where it starts; it is 0 when
    // no invoice is shown.
    return ArchivioFattureSansa::cerca(database(), criteri, rowidCorrente());
}

bool FrmArchivioFattureSansa::primaDiStampare()
{
    // The same rules as for saving apply here, also to an invoice that was not edited: a refusal
    // shows its message and stops the print. Without a record the check runs on the visible rows
    // alone.
    const auto rifiuto = ArchivioFattureSansa::controlla(
        TxtNDoc->text(), TxtData->text(), TxtCausaleScarico->text(), txtcodice->text(),
        righe(haScheda() ? &scheda() : nullptr), campagna());
    if (rifiuto.messaggio.isEmpty())
        return true;
    Messaggi::corrente().informazione(rifiuto.messaggio);
    return false;
}

bool FrmArchivioFattureSansa::stampaUna(qint64 rowid, bool anteprima)
{
    auto d = ArchivioFattureSansa::documento(database(), ContestoParametri::corrente(), rowid);
    // An invoice that cannot be read gives false before the print function is reached, so that
    // function receives a document that exists.
    return d && stampa(*d, anteprima);
}

bool FrmArchivioFattureSansa::stampaDocumento(bool anteprima)
{
    // A preview concerns the current invoice and skips the dialog; the choice of a period is
    // offered for real printing only.
    if (anteprima)
        return stampaUna(rowidCorrente(), true);
    // A correction was written first (or refused, and nothing prints): what prints is stored.
    if (dialogoStampa->ShowForm() != 1)
        return false;
    if (!dialogoStampa->StampaDocumentiDallaDataAllaData)
        return stampaUna(rowidCorrente(), false);
    // The limits are texts from the dialog and are parsed here, so the query works on dates and
    // not on the way they were typed.
    const auto periodo =
        ArchivioFattureSansa::nelPeriodo(database(), Formato::leggiData(dialogoStampa->DallaData),
                                         Formato::leggiData(dialogoStampa->AllaData));
    if (periodo.empty()) {
        Messaggi::corrente().avviso(QStringLiteral("Nessun documento trovato"));
        return false;
    }
    // Each invoice is its own print job (and its own hand-over when printed graphically).
    bool stampate = false;
    // The print call stands on the left of || so it runs for each invoice. The other way round,
    // the first success would skip the rest: with three invoices, only the first would go out. One
    // success is enough for the result to be true.
    for (qint64 rowid : periodo)
        stampate = stampaUna(rowid, false) || stampate;
    return stampate;
}

bool FrmArchivioFattureSansa::ControlloScheda(const Scheda &s, QString &MsgErr)
{
    // The record is passed so that rows past the visible ones are checked as well; a fault in such
    // a row can refuse the save although no box shows it.
    const auto rifiuto =
        ArchivioFattureSansa::controlla(TxtNDoc->text(), TxtData->text(), TxtCausaleScarico->text(),
                                        txtcodice->text(), righe(&s), campagna());
    return esitoControllo(rifiuto.messaggio, rifiuto.campo, MsgErr);
}

void FrmArchivioFattureSansa::primaDiScrivere(Scheda &s)
{
    // The shared step goes first, so the capitals and totals set after it are what remains in the
    // record.
    FinestraScheda::primaDiScrivere(s);
    s.imposta(QStringLiteral("CausaleScarico"),
              s.valore(QStringLiteral("CausaleScarico")).toString().trimmed().toUpper());
    // The stored totals are the printed figures of the corrected rows.
    const auto t = ArchivioFattureSansa::totali(righe(nullptr));
    s.imposta(QStringLiteral("TotImponibile"), t.imponibile);
    s.imposta(QStringLiteral("TotIVA"), t.iva);
    s.imposta(QStringLiteral("TotDoc"), t.documento);
}

void FrmArchivioFattureSansa::campoLasciato(QLineEdit *campo)
{
    // Reason and code together pick the registry row, so leaving either one refreshes the
    // addressee.
    if (campo == TxtCausaleScarico || campo == txtcodice)
        mostraDestinatario();
}
