/*
 * Shows, corrects and prints the invoices of one producer on top of FinestraArchivio.
 * descrizioneDocProduttori hands that base class its queries and actions, and the constructor ties
 * the boxes to the record fields before it loads the list. mostraDocumento refills the addressee
 * and the totals from the boxes, ControlloScheda can refuse a correction and primaDiScrivere adds
 * the totals to the record. The totals on screen and those stored both come from TotaliArchivio
 * applied to righeMostrate, so they follow one rule.
 */
#include "invoicing/ui/FrmArchivioDocProduttori.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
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
#include <algorithm>
#include <cmath>

namespace {

// Accepts whole numbers from 1 to 2147483647, the largest signed 32-bit value. The comparison with
// the truncated value rejects fractions: 12 equals its truncation, 12.5 does not. Text that does
// not read as a number fails at the first test, before the value is used.
bool interoPositivo(const QString &testo)
{
    const auto n = Formato::leggiNumero(testo);
    return n && *n >= 1 && *n == std::trunc(*n) && *n <= 2147483647.0;
}

} // namespace

namespace {
// The lambdas capture the producer code by value, so they stay valid after this function has
// returned and each window keeps to its own producer.
FinestraArchivio::Descrizione descrizioneDocProduttori(qint64 codProduttore)
{
    FinestraArchivio::Descrizione d;
    d.parola = QStringLiteral("Fattura ");
    d.domandaElimina = QStringLiteral("Eliminare la Fattura Corrente ?");
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("MovScProduttori"), QStringLiteral("NDOC"),
                                        QStringLiteral("DataDoc")};
    d.testoGuida = QStringLiteral("Guida in linea non disponibile");
    d.anteprima = false;
    d.testi.ricerca = QStringLiteral("Ricerca");
    d.testi.modifica = QStringLiteral("Modifica");
    d.testi.elimina = QStringLiteral("Elimina");
    d.testi.stampa = QStringLiteral("Stampa");
    d.testi.guida = QStringLiteral("Guida");
    d.testi.chiudi = QStringLiteral("Chiudi");
    // Another invoice closes the boxes to corrections again.
    d.fineModifica = FinestraArchivio::Descrizione::FineModifica::Documento;
    d.elenco = [codProduttore](db::Database &db) {
        return DocProduttori::Elenco(db, codProduttore);
    };
    // The number is looked up together with the producer code, in line with the numbering below,
    // whose series belongs to one producer.
    d.perNumero = [codProduttore](db::Database &db, const QVariant &numero) {
        return DocProduttori::PerNumero(db, codProduttore, numero);
    };
    d.elimina = DocProduttori::Elimina;
    // The list shows the producer's invoices but positions nothing: "Documento" only closes it.
    d.lista = [codProduttore](db::Database &db) {
        const DocProduttori::Lista l = DocProduttori::ListaDocumenti(db, codProduttore);
        FinestraArchivio::Descrizione::Lista lista;
        ElencoDocumenti::Apertura &a = lista.apertura;
        a.tipo = 9;
        a.sql = l.sql;
        a.valori = l.valori;
        const QString intero = QStringLiteral("###,###,##0");
        const QString importo = QStringLiteral("###,###,##0.00");
        // Index i picks the width, the format and the foot of column i: column 3 is 1154 wide with
        // a whole-number format, columns 4 to 6 show two decimals, and the first three have no
        // format. A new column needs an entry in each array, one in l.piedi and a larger loop
        // bound.
        const int larghezze[] = {900, 945, 2250, 1154, 1844, 1785, 1695};
        const QString formati[] = {{}, {}, {}, intero, importo, importo, importo};
        for (int i = 0; i < 7; ++i)
            a.colonne.append({larghezze[i], formati[i], l.piedi[size_t(i)]});
        a.filtro = true;
        a.codProduttore = codProduttore;
        lista.chiave = {{QStringLiteral("NDOC"), QStringLiteral("NDOC")},
                        {QStringLiteral("DataDoc"), QStringLiteral("DataDoc")}};
        return lista;
    };
    // The series follows from the captured code alone, so the lambda ignores its database
    // argument.
    d.numerazione = FinestraArchivio::Descrizione::Numerazione::inSerie(
        QStringLiteral("NDOC"), QStringLiteral("DataDoc"),
        QStringLiteral("La fattura non è più in archivio."),
        [codProduttore](db::Database &) { return DocProduttori::serie(codProduttore); });
    return d;
}
} // namespace

// The base class gets its record source and description before any box exists. The body therefore
// has to create the boxes, then bind them, and load the records last, because showing a record
// writes into those boxes.
FrmArchivioDocProduttori::FrmArchivioDocProduttori(qint64 codProduttore, QWidget *parent)
    : FinestraArchivio(ArchivioSchede(QStringLiteral("MovScProduttori"), QStringLiteral("rowid")),
                       descrizioneDocProduttori(codProduttore), parent)
    , m_codProduttore(codProduttore)
{
    setObjectName(QStringLiteral("FrmArchivioDocProduttori"));
    setWindowTitle(QStringLiteral(" Archivio Fatture Produttori"));
    // This flag belongs to the global state and not to the window, so a value set earlier
    // elsewhere would otherwise still hold here.
    GLOBALI::stato().ModoAnteprima = false;

    auto *gruppo1 = new QGroupBox(this);
    TxtNDoc = Controlli::casella(gruppo1, QStringLiteral("TxtNDoc"));
    TxtData = Controlli::casella(gruppo1, QStringLiteral("TxtData"));
    TxtData->setInputMask(QStringLiteral("99/99/9999;_"));
    auto *g1 = new QGridLayout(gruppo1);
    g1->addWidget(new QLabel(QStringLiteral("N° Fattura :")), 0, 0);
    g1->addWidget(TxtNDoc, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Data :")), 0, 2);
    g1->addWidget(TxtData, 0, 3);

    auto *gruppo2 = new QGroupBox(QStringLiteral("DESTINATARIO"), this);
    txtcodice = Controlli::casella(gruppo2, QStringLiteral("txtcodice"));
    TxtCognome = Controlli::casella(gruppo2, QStringLiteral("TxtCognome"), true);
    txtindirizzo = Controlli::casella(gruppo2, QStringLiteral("txtindirizzo"), true);
    TxtCap = Controlli::casella(gruppo2, QStringLiteral("TxtCap"), true);
    TxtCitta = Controlli::casella(gruppo2, QStringLiteral("TxtCitta"), true);
    TxtProv = Controlli::casella(gruppo2, QStringLiteral("TxtProv"), true);
    TxtPiva = Controlli::casella(gruppo2, QStringLiteral("TxtPiva"), true);
    TxtCF = Controlli::casella(gruppo2, QStringLiteral("TxtCF"), true);
    auto *g2 = new QGridLayout(gruppo2);
    const std::pair<const char *, QWidget *> destinatario[] = {
        {"Codice :", txtcodice},       {"Ragione Sociale :", TxtCognome},
        {"Indirizzo :", txtindirizzo}, {"Cap :", TxtCap},
        {"Città :", TxtCitta},         {"Prov :", TxtProv},
        {"P.iva :", TxtPiva},          {"C.F. :", TxtCF}};
    Controlli::coppie(g2, destinatario);

    auto *gruppo3 = new QGroupBox(QStringLiteral("TABELLARE"), this);
    auto *g3 = new QGridLayout(gruppo3);
    // The four arrays start as null pointers and are filled here through the factory passed as the
    // last argument; the loop below dereferences them, so this call has to come first.
    Controlli::righe(g3,
                     {{"Descrizione", QStringLiteral("TxtTipoOlio"), TxtTipoOlio},
                      {"Quantità (Kg)", QStringLiteral("TxtQta"), TxtQta},
                      {"Prezzo Unitario", QStringLiteral("TxtPrezzoU"), TxtPrezzoU},
                      {"IVA", QStringLiteral("TxtAliquota"), TxtAliquota}},
                     1,
                     [gruppo3](const QString &nome) { return Controlli::casella(gruppo3, nome); });
    for (int i = 0; i < DocProduttori::Righe; ++i) {
        const QString campo = QString::number(i);
        const size_t r = size_t(i);
        lega(TxtTipoOlio[r], QStringLiteral("DESCRIZIONE") + campo);
        lega(TxtQta[r], QStringLiteral("QUANTITA") + campo);
        Controlli::virgolaDecimale(TxtPrezzoU[r]);
        lega(TxtPrezzoU[r], QStringLiteral("PREZZOU") + campo);
        lega(TxtAliquota[r], QStringLiteral("IVA") + campo);
        // The totals follow the lines as they are typed (nothing is written by that).
        for (QLineEdit *c : {TxtQta[r], TxtPrezzoU[r], TxtAliquota[r]})
            connect(c, &QLineEdit::textEdited, this, [this] { mostraDocumento(); });
    }
    // The totals follow the lines; they are written only with a correction.
    TxtTotImponibile = Controlli::casella(gruppo3, QStringLiteral("TxtTotImponibile"), true);
    TxtTotIva = Controlli::casella(gruppo3, QStringLiteral("TxtTotIva"), true);
    TxtTotAutofattura = Controlli::casella(gruppo3, QStringLiteral("TxtTotAutofattura"), true);
    TxtAnnotazioni = Controlli::casella(gruppo3, QStringLiteral("TxtAnnotazioni"));
    const std::pair<const char *, QWidget *> totali[] = {{"Tot. Imponibile :", TxtTotImponibile},
                                                         {"Tot. Iva :", TxtTotIva},
                                                         {"Tot. Fattura :", TxtTotAutofattura}};
    Controlli::coppie(g3, totali, 4, 1, 2);
    g3->addWidget(new QLabel(QStringLiteral("Note :")), 7, 0);
    g3->addWidget(TxtAnnotazioni, 7, 1, 1, 3);
    lega(TxtNDoc, QStringLiteral("NDOC"));
    legaData(TxtData, QStringLiteral("DataDoc"));
    lega(txtcodice, QStringLiteral("CodDestinatario"));
    lega(TxtAnnotazioni, QStringLiteral("Note"));
    // Waits until the code box is left, so that half-typed codes are not looked up: on the way to
    // 125 the codes 1 and 12 would briefly show other customers.
    connect(txtcodice, &QLineEdit::editingFinished, this, [this] { mostraDocumento(); });
    setCorniceModifica({gruppo1, gruppo2, gruppo3}, TxtNDoc);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addWidget(gruppo1);
    layout->addWidget(gruppo2);
    layout->addWidget(gruppo3);
    layout->addLayout(rigaPulsanti());

    // findChildren returns only the boxes that exist at this moment, so this loop has to follow
    // the creation of the last one. A box created later would miss the selection on focus and the
    // Enter key handling of eventFilter.
    for (QLineEdit *c : findChildren<QLineEdit *>())
        c->installEventFilter(this);

    // Only this producer's invoices, from the first showing on.
    rileggi();
}

// Copies the texts as they stand in the boxes, without parsing them, in the order description,
// quantity, unit price, VAT rate. The totals on screen, the stored totals and the print all start
// from this copy, so the order must stay the one RigheFattura expects.
DocProduttori::RigheFattura FrmArchivioDocProduttori::righeMostrate() const
{
    DocProduttori::RigheFattura r;
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = {TxtTipoOlio[i]->text(), TxtQta[i]->text(), TxtPrezzoU[i]->text(),
                TxtAliquota[i]->text()};
    return r;
}

// Empties the ten derived boxes first, so that nothing of the previous invoice remains when there
// is no record or no customer is found. It also runs at each edit of a quantity, price or rate. It
// writes with setText, which does not emit textEdited, so it cannot set itself off again.
void FrmArchivioDocProduttori::mostraDocumento()
{
    for (QLineEdit *c : {TxtCognome, txtindirizzo, TxtCap, TxtCitta, TxtProv, TxtPiva, TxtCF,
                         TxtTotImponibile, TxtTotIva, TxtTotAutofattura})
        c->clear();
    if (!haScheda())
        return;
    // The addressee as the registry holds it now; a code 0, empty or not a number shows none.
    const auto codice = Formato::leggiNumero(txtcodice->text());
    if (codice && *codice != 0) {
        // A code that finds no customer gives no message here and leaves the addressee boxes
        // empty; refusing it is left to ControlloScheda.
        if (const auto c = DocProduttori::LeggiCliente(database(), qint64(*codice))) {
            TxtCognome->setText(c->ragioneS);
            txtindirizzo->setText(c->indirizzo);
            TxtCap->setText(c->cap);
            TxtCitta->setText(c->citta);
            TxtProv->setText(c->prov);
            TxtPiva->setText(c->piva);
            TxtCF->setText(c->cf);
        }
    }
    const DocProduttori::Totali t = DocProduttori::TotaliArchivio(righeMostrate());
    TxtTotImponibile->setText(DocProduttori::Importo(t.imponibile));
    TxtTotIva->setText(DocProduttori::Importo(t.iva));
    TxtTotAutofattura->setText(DocProduttori::Importo(t.totale));
}

// Checks number, date, addressee and amounts in this order and stops at the first failure, with
// the message in MsgErr and the box marked by segnalaCampo. The record argument is not used: the
// texts in the boxes are judged.
bool FrmArchivioDocProduttori::ControlloScheda(const Scheda &, QString &MsgErr)
{
    if (!interoPositivo(TxtNDoc->text())) {
        MsgErr = QStringLiteral("Il numero della fattura deve essere un numero intero maggiore "
                                "di 0.");
        segnalaCampo(TxtNDoc);
        return false;
    }
    if (!Formato::leggiData(TxtData->text()).isValid()) {
        MsgErr = QStringLiteral("Data non valida");
        segnalaCampo(TxtData);
        return false;
    }
    const auto codice = Formato::leggiNumero(txtcodice->text());
    if (!codice) {
        MsgErr = QStringLiteral("Codice Non Valido!");
        segnalaCampo(txtcodice);
        return false;
    }
    // A corrected addressee must be a customer of the registry: the reprint takes its data
    // from there.
    if (txtcodice->isModified() && !DocProduttori::LeggiCliente(database(), qint64(*codice))) {
        MsgErr =
            QStringLiteral("Il cliente %1 non è in archivio.").arg(txtcodice->text().trimmed());
        segnalaCampo(txtcodice);
        return false;
    }
    // Collects quantity, price and rate line by line; the descriptions stay out because they are
    // free text. The outcome of campiNumerici is the outcome of the whole check.
    std::vector<QLineEdit *> importi;
    for (size_t i = 0; i < TxtQta.size(); ++i)
        importi.insert(importi.end(), {TxtQta[i], TxtPrezzoU[i], TxtAliquota[i]});
    return campiNumerici(importi, MsgErr);
}

void FrmArchivioDocProduttori::primaDiScrivere(Scheda &s)
{
    // A corrected invoice stores the totals of its lines by the archive's rule.
    const DocProduttori::Totali t = DocProduttori::TotaliArchivio(righeMostrate());
    // The totals boxes are not bound to any field, so a correction would leave the old totals in
    // the record if they were not set here.
    s.imposta(QStringLiteral("TotImponibile"), t.imponibile);
    s.imposta(QStringLiteral("TotIva"), t.iva);
    s.imposta(QStringLiteral("TotFattura"), t.totale);
}

// The else-if chain makes MsgErr the message of the first failing box and leaves it untouched on
// success. Compared with ControlloScheda, it also asks DataInCampagna about the date and looks at
// the three totals, while for the invoice number it is content with anything that reads as a
// number.
bool FrmArchivioDocProduttori::Controllo(QString &MsgErr)
{
    const auto valido = [](QLineEdit *c) {
        return Formato::leggiNumero(c->text()).has_value();
    };
    if (!valido(TxtNDoc))
        MsgErr = QStringLiteral("N° Fattura Non Valido!");
    else if (!Formato::leggiData(TxtData->text()).isValid() ||
             !FUNZIONI::DataInCampagna(TxtData->text()))
        MsgErr = QStringLiteral("Data Non Valida!");
    else if (!valido(txtcodice))
        MsgErr = QStringLiteral("Codice Non Valido!");
    else if (!valido(TxtTotImponibile))
        MsgErr = QStringLiteral("Tot.Imponibile Non Valido!");
    else if (!valido(TxtTotIva))
        MsgErr = QStringLiteral("Tot.Iva Non Valida!");
    else if (!valido(TxtTotAutofattura))
        MsgErr = QStringLiteral("Tot.Autofattura Non Valida!");
    else
        return true;
    return false;
}

// Goes through StampaDocumento of the base class, with a capital S, and not straight to the
// stampaDocumento override, which would bypass the checks and the writing of a pending correction.
// The false asks for a print and not a preview.
bool FrmArchivioDocProduttori::CmdStampa_Click()
{
    return StampaDocumento(false);
}

// Controllo only returns its message, so it is shown here; false then stops the print.
bool FrmArchivioDocProduttori::primaDiStampare()
{
    QString messaggio;
    if (Controllo(messaggio))
        return true;
    Messaggi::corrente().informazione(messaggio);
    return false;
}

// The preview flag is left unnamed because this archive offers no preview: the description sets
// anteprima to false.
bool FrmArchivioDocProduttori::stampaDocumento(bool)
{
    // What is printed is what is stored: a correction was written (or refused) first.
    const auto codice = Formato::leggiNumero(txtcodice->text());
    // A code that does not read as a number is passed as an empty optional, not as 0. The date is
    // parsed and formatted again, so the document gets the form Formato gives it and not the raw
    // text of the masked box.
    DocumentoStampa d = DocProduttori::Documento(
        database(), m_codProduttore, codice ? std::optional<qint64>(qint64(*codice)) : std::nullopt,
        TxtNDoc->text().trimmed(), Formato::data(Formato::leggiData(TxtData->text())),
        righeMostrate(), TxtAnnotazioni->text());
    return DocProduttori::StampaArchivio(d);
}

// Selects the whole text when a box gets the focus, so that typing replaces it, and turns Enter
// into a step to the next box. Returning true consumes the key, so it cannot also press a default
// button. Leaving the code box this way still ends its editing and refreshes the addressee.
bool FrmArchivioDocProduttori::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *casella = qobject_cast<QLineEdit *>(oggetto);
    if (casella && evento->type() == QEvent::FocusIn)
        casella->selectAll();
    if (casella && evento->type() == QEvent::KeyPress) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    // FocusIn also arrives here after the selection: consuming it would keep the line edit from
    // handling its own focus.
    return FinestraArchivio::eventFilter(oggetto, evento);
}
