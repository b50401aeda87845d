/*
 * Shows the stored pomace transport documents of one selection one at a time, and lets them be
 * corrected, printed, deleted or looked up. A description built once hands the shared archive
 * window its queries, texts and number handling; the window adds the boxes, ties them to columns
 * of the record and overrides the hooks the shared window calls. The addressee and the amounts are
 * not columns tied to boxes: they are worked out again from the reason, the code, the verified
 * weight and the price. A correction is checked from the boxes, tidied in the record and
 * registered with the numbering as read and as corrected. Printing starts from the stored row, not
 * from the boxes.
 */
#include "pomace/ui/FrmArchivioDdtScaricoSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "movements/DDTRitiro.h"
#include "pomace/DDTSansa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaDDT.h"

#include <QCheckBox>
#include <QComboBox>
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
const QString ModuloArchivio = QStringLiteral("FrmArchivioDdtScaricoSansa");
// The same name is used to ask whether the list can be opened and to open it, so the two answers
// cannot drift apart.
const QString FinestraElencoSansa = QStringLiteral("FrmElencoDDTScaricoSansa");

// A stored date as the row holds it (a date, a date and time, or their ISO text).
ArchivioDDTSansa::Numerazione numerazioneDi(const Scheda &s)
{
    // The reason is trimmed and put in capitals so that " cs" and "CS" count as one series when
    // the numbering read and the corrected one are compared. A number that is not numeric becomes
    // 0, as toLongLong gives 0 when it cannot convert.
    return {s.valore(QStringLiteral("CausaleScarico")).toString().trimmed().toUpper(),
            Formato::giorno(s.valore(QStringLiteral("Data"))),
            static_cast<qint32>(s.valore(QStringLiteral("NDDT")).toLongLong())};
}
// The selection is fixed here for the life of the window: the list and the search by number both
// carry it, so a document of the other selection is not reached through them.
FinestraArchivio::Descrizione descrizioneDdt(ArchivioDDTSansa::Selezione selezione)
{
    FinestraArchivio::Descrizione d;
    d.invioAvanza = true;
    d.parola = QStringLiteral("Ddt ");
    d.domandaElimina = QStringLiteral("Eliminare Il DDT Corrente ?");
    d.titoloElimina = QStringLiteral("Elimina DDT");
    d.iconaElimina = Messaggi::Icona::Domanda;
    // The table, number and date named here must stay the same as those the window's record and
    // its numbering use, or the search would look at other columns than the ones shown.
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("DDTScaricoSansa"), QStringLiteral("NDDT"),
                                        QStringLiteral("Data")};
    d.testoGuida = QStringLiteral("Guida in linea non disponibile");
    // Moving to another document always ends editing.
    d.fineModifica = FinestraArchivio::Descrizione::FineModifica::Documento;
    // The selection is captured by value because the function object outlives this call; a
    // captured reference would be left dangling once the description is returned.
    d.elenco = [selezione](db::Database &db) {
        return ArchivioDDTSansa::elenco(db, selezione);
    };
    // Only a document of this selection.
    d.perNumero = [selezione](db::Database &db, const QVariant &numero) {
        // The number arrives as a variant, so it is turned into a numeric value before the query.
        // No date goes with it here, unlike the opening from the shell, which can pass one to tell
        // documents apart.
        return ArchivioDDTSansa::perNumero(db, selezione, FUNZIONI::ValoreNumerico(numero));
    };
    d.elimina = ArchivioDDTSansa::elimina;
    d.moduloElimina = ModuloArchivio;
    // The corrected date is checked against the season by the window's check, not asked; the
    // number goes through the series of the document's reason.
    d.numerazione = FinestraArchivio::Descrizione::Numerazione{
        .campoNumero = QStringLiteral("NDDT"),
        .campoData = QStringLiteral("Data"),
        .confermaData = false,
        .assente = QStringLiteral("Il DDT non è più in archivio: chiudere e riaprire l'archivio."),
        .registra = [](db::Database &db, const auto &c, const auto &scrivi) {
            // Both numberings are passed because reason, date and number can each change: a
            // document moved from "CE" 12 to "RP" 12 keeps its number but changes series. The
            // write itself is handed over as a callback, so the series code decides when it runs.
            return ArchivioDDTSansa::registraCorrezione(db, numerazioneDi(c.letta),
                                                        numerazioneDi(c.corretta), scrivi,
                                                        c.estremi.vuotoAmmesso);
        }};
    return d;
}
} // namespace

FrmArchivioDdtScaricoSansa::FrmArchivioDdtScaricoSansa(ArchivioDDTSansa::Selezione selezione,
                                                       qint64 rowid, QWidget *parent)
    : FinestraArchivioSansa(
          ArchivioSchede(QStringLiteral("DDTScaricoSansa"), QStringLiteral("rowid")),
          descrizioneDdt(selezione), parent)
    , m_selezione(selezione)
{
    setObjectName(ModuloArchivio);
    setWindowTitle(QStringLiteral("Archivio  DDT Scarico Sansa"));
    costruisci();
    // Reading comes last, as showing a document writes into the boxes made by costruisci. It also
    // has to wait for this constructor: virtual calls made while a base class is still being built
    // do not reach the overrides of this class.
    rileggi(rowid);
}

QWidget *FrmArchivioDdtScaricoSansa::Crea(QWidget *principale, const QString &argomento)
{
    const ArchivioDDTSansa::Apertura a = ArchivioDDTSansa::leggiArgomento(argomento);
    qint64 rowid = 0;
    // Without a number in the argument, or with one that is not found, the rowid stays 0, the same
    // value rowidCorrente gives when there is no record.
    if (a.numero)
        rowid = ArchivioDDTSansa::perNumero(database(), a.selezione, *a.numero, a.data).value_or(0);
    return new FrmArchivioDdtScaricoSansa(a.selezione, rowid, principale);
}

void FrmArchivioDdtScaricoSansa::costruisci()
{
    auto *colonne = new QHBoxLayout;
    auto casella = [this](const char *nome, QWidget *padre) {
        return FinestraArchivioSansa::casella(QLatin1String(nome), padre);
    };
    auto combo = [this](const char *nome, QWidget *padre, const QStringList &voci) {
        auto *c = new QComboBox(padre);
        c->setObjectName(QLatin1String(nome));
        // Editable, so a stored text that is not among the offered entries can still be shown and
        // kept, and a new one can be typed.
        c->setEditable(true);
        c->addItems(voci);
        return c;
    };
    auto blocco = [](const QString &titolo, QWidget *padre) {
        auto *g = new QGroupBox(titolo, padre);
        return std::pair{g, new QGridLayout(g)};
    };
    auto riga = [](QGridLayout *g, const QString &etichetta, QWidget *w) {
        // An empty QGridLayout already reports one row, so the first pair lands on row 1, the next
        // on row 2 and so on. Taking the row from the grid lets a line be added or moved without
        // renumbering the others.
        const int r = g->rowCount();
        auto *l = new QLabel(etichetta, w->parentWidget());
        l->setBuddy(w);
        g->addWidget(l, r, 0);
        g->addWidget(w, r, 1);
    };

    auto *sinistra = new QVBoxLayout;
    auto [documento, gDoc] = blocco(QString(), Frame);
    TxtCausaleScarico = casella("TxtCausaleScarico", documento);
    TxtNddt = casella("TxtNddt", documento);
    TxtData = casella("TxtData", documento);
    riga(gDoc, QStringLiteral("Causale Scarico"), TxtCausaleScarico);
    riga(gDoc, QStringLiteral("N° Ddt "), TxtNddt);
    riga(gDoc, QStringLiteral("Data  "), TxtData);
    lega(TxtCausaleScarico, QStringLiteral("CausaleScarico"));
    lega(TxtNddt, QStringLiteral("NDDT"));
    legaData(TxtData, QStringLiteral("Data"));
    sinistra->addWidget(documento);

    auto [destinatario, gDest] = blocco(QStringLiteral("DESTINATARIO"), Frame);
    txtcodice = casella("txtcodice", destinatario);
    TxtRagioneS = casella("TxtRagioneS", destinatario);
    TxtIndirizzo = casella("TxtIndirizzo", destinatario);
    TxtCap = casella("TxtCap", destinatario);
    TxtCitta = casella("TxtCitta", destinatario);
    txtprov = casella("txtprov", destinatario);
    TXTCF = casella("TXTCF", destinatario);
    TxtPiva = casella("TxtPiva", destinatario);
    riga(gDest, QStringLiteral("Codice :"), txtcodice);
    riga(gDest, QStringLiteral("Ragione Sociale :"), TxtRagioneS);
    riga(gDest, QStringLiteral("Indirizzo :"), TxtIndirizzo);
    riga(gDest, QStringLiteral("Cap :"), TxtCap);
    riga(gDest, QStringLiteral("Comune :"), TxtCitta);
    riga(gDest, QStringLiteral("Prov :"), txtprov);
    riga(gDest, QStringLiteral("C. F. :"), TXTCF);
    riga(gDest, QStringLiteral("P.iva :"), TxtPiva);
    // The addressee is the registry's row: it is shown, never edited here.
    for (QLineEdit *t :
         {txtcodice, TxtRagioneS, TxtIndirizzo, TxtCap, TxtCitta, txtprov, TXTCF, TxtPiva})
        t->setReadOnly(true);
    // Of the addressee only the code belongs to the document. The other seven boxes are left
    // untied, since tying them would treat registry data as columns of the transport document.
    lega(txtcodice, QStringLiteral("IdSansificio"));
    sinistra->addWidget(destinatario);
    sinistra->addStretch(1);
    colonne->addLayout(sinistra, 1);

    auto [merce, gMerce] = blocco(QString(), Frame);
    CmbDescrizione = combo("CmbDescrizione", merce,
                           {QStringLiteral("SANSA"), QStringLiteral("NOCCIOLINO DI SANSA")});
    TxtQta = casella("TxtQta", merce);
    TxtUm = casella("TxtUm", merce);
    TxtCausale = casella("TxtCausale", merce);
    CMBAMezzo = combo(
        "CMBAMezzo", merce,
        {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"), QStringLiteral("VETTORE")});
    // The carriers are read once, while the window is built; one added to the registry later is
    // not offered until the window is opened again, though its name can be typed.
    DCMBVettore = combo("DCMBVettore", merce, DDTRitiro::vettori(database()));
    TxtDestinazioneMerci = casella("TxtDestinazioneMerci", merce);
    TxtNColli = casella("TxtNColli", merce);
    TxtAspettoBeni = casella("TxtAspettoBeni", merce);
    TxtAnnotazioni = casella("TxtAnnotazioni", merce);
    Text1 = casella("Text1", merce);
    TxtPesoRiscontrato = casella("TxtPesoRiscontrato", merce);
    TxtPrezzoUnitario = casella("TxtPrezzoUnitario", merce);
    TxtTotDoc = casella("TxtTotDoc", merce);
    for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, TxtTotDoc}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
    }
    Check1 = new QCheckBox(QStringLiteral("Fatturato"), merce);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Conto Terzi"), merce);
    Check2->setObjectName(QStringLiteral("Check2"));
    riga(gMerce, QStringLiteral("Descrizione :"), CmbDescrizione);
    riga(gMerce, QStringLiteral("Qtà :"), TxtQta);
    riga(gMerce, QStringLiteral("U.M. :"), TxtUm);
    riga(gMerce, QStringLiteral("Causale :"), TxtCausale);
    riga(gMerce, QStringLiteral("A Mezzo :"), CMBAMezzo);
    riga(gMerce, QStringLiteral("Vettore :"), DCMBVettore);
    riga(gMerce, QStringLiteral("Destinazione Merci :"), TxtDestinazioneMerci);
    riga(gMerce, QStringLiteral("NColli :"), TxtNColli);
    riga(gMerce, QStringLiteral("Aspetto Beni :"), TxtAspettoBeni);
    riga(gMerce, QStringLiteral("Annotazioni :"), TxtAnnotazioni);
    riga(gMerce, QStringLiteral("N.Bolla Peso Riscontrato"), Text1);
    riga(gMerce, QStringLiteral("Peso Riscontrato"), TxtPesoRiscontrato);
    riga(gMerce, QStringLiteral("Prezzo Un."), TxtPrezzoUnitario);
    riga(gMerce, QStringLiteral("Tot. Imp."), TxtTotImponibile);
    riga(gMerce, QStringLiteral("Tot. IVA"), TxtTotIva);
    riga(gMerce, QStringLiteral("Tot. Doc"), TxtTotDoc);
    auto *spunte = new QHBoxLayout;
    spunte->addWidget(Check1);
    spunte->addWidget(Check2);
    spunte->addStretch(1);
    // The two ticks share one line in the second column, placed after the last row that riga
    // added, so this must stay below those calls.
    gMerce->addLayout(spunte, gMerce->rowCount(), 1);
    lega(CmbDescrizione, QStringLiteral("Descrizione"));
    lega(TxtQta, QStringLiteral("Quantita"));
    lega(TxtUm, QStringLiteral("UM"));
    lega(TxtCausale, QStringLiteral("Causale"));
    lega(CMBAMezzo, QStringLiteral("AMezzo"));
    lega(DCMBVettore, QStringLiteral("Vettore"));
    lega(TxtDestinazioneMerci, QStringLiteral("DestinazioneMerci"));
    lega(TxtNColli, QStringLiteral("NColli"));
    lega(TxtAspettoBeni, QStringLiteral("AspettoBeni"));
    lega(TxtAnnotazioni, QStringLiteral("Annotazioni"));
    lega(Text1, QStringLiteral("NBolletta"));
    // The verified weight has its own column, apart from the quantity of the document: correcting
    // one leaves the other as it is, and the amounts follow this one.
    lega(TxtPesoRiscontrato, QStringLiteral("QuantitaAccertata"));
    lega(TxtPrezzoUnitario, QStringLiteral("PrezzoUnitario"));
    lega(Check1, QStringLiteral("Fatturato"));
    lega(Check2, QStringLiteral("CTerzi"));
    colonne->addWidget(merce, 1);
    disponi(colonne, TxtData, true);
    for (QLineEdit *t : {TxtPesoRiscontrato, TxtPrezzoUnitario})
        connect(t, &QLineEdit::textChanged, this, [this] { CalcolaTotali(); });
}

qint64 FrmArchivioDdtScaricoSansa::rowidCorrente() const
{
    // The key is the SQL rowid, as chosen in the constructor. With no record the result is 0,
    // which callers must take as "no document".
    return haScheda() ? chiaveCorrente().toLongLong() : 0;
}

bool FrmArchivioDdtScaricoSansa::listaDisponibile() const
{
    return ComandiFinestre::disponibile(FinestraElencoSansa);
}

void FrmArchivioDdtScaricoSansa::mostraDocumento()
{
    // Both calls are needed even though edits trigger them too: textChanged is not emitted when
    // the new text equals the old. Moving between two documents with the same weight and price
    // would emit nothing.
    mostraDestinatario();
    CalcolaTotali();
}

void FrmArchivioDdtScaricoSansa::mostraDestinatario()
{
    // The reason is read from the box, not from the record, so a reason just typed already picks
    // its registry. For example " rp " becomes "RP" and stays, while "AU" or an empty box becomes
    // "CE".
    QString causale = TxtCausaleScarico->text().trimmed().toUpper();
    // Any reason but a plant's or a producer's names an outside customer.
    if (causale != QLatin1String("CS") && causale != QLatin1String("RP"))
        causale = QStringLiteral("CE");
    const CampiArchivioSansa::Destinatario campi{TxtRagioneS, TxtIndirizzo, TxtCap, TxtCitta,
                                                 txtprov,     TXTCF,        TxtPiva};
    // With no record the code is passed empty, so that a code left in the box is not looked up.
    campi.mostra(database(), causale, haScheda() ? txtcodice->text() : QString());
}

void FrmArchivioDdtScaricoSansa::CalcolaTotali()
{
    // The VAT rate is read from the parameters at each call and not from the document, so an old
    // document is shown with the rate in force now. The three results are texts, ready for the
    // boxes.
    const auto i = ArchivioDDTSansa::importi(
        TxtPesoRiscontrato->text(), TxtPrezzoUnitario->text(),
        ContestoParametri::corrente().valore(QStringLiteral("Iva sansa normale")));
    TxtTotImponibile->setText(i.imponibile);
    TxtTotIva->setText(i.iva);
    TxtTotDoc->setText(i.totale);
}

void FrmArchivioDdtScaricoSansa::apriLista()
{
    // The list opens on the reason of this selection; a pomace plant looks at its other uses.
    QString causale;
    // Returns are tested first: in pomace plant mode a window on returns still opens the list on
    // "RP", and "AU" applies just to the other selection. Outside that mode the reason stays
    // empty.
    if (m_selezione == ArchivioDDTSansa::Selezione::Restituzione)
        causale = QStringLiteral("RP");
    else if (GLOBALI::ModoSansificio())
        causale = QStringLiteral("AU");
    // The parent is taken before closing, so that nothing after close() needs this window; the
    // list gets the same parent and so takes its place.
    QWidget *padre = parentWidget();
    close();
    ComandiFinestre::apri(FinestraElencoSansa, padre, causale);
}

bool FrmArchivioDdtScaricoSansa::stampaDocumento(bool anteprima)
{
    // A correction was written first (or refused, and nothing prints): what prints is stored.
    auto doc =
        DDTSansa::documentoStampa(database(), ContestoParametri::corrente(), rowidCorrente());
    if (!doc)
        return false;
    // The preview choice is set on a local copy of the settings for this document type, so it
    // lasts for this print alone.
    auto impostazioni = Stampa::ImpostaStampa(DDTSansa::CodiceStampa);
    impostazioni.ModoAnteprima = anteprima;
    return Stampa::StampaDDT(*doc, false, impostazioni);
}

bool FrmArchivioDdtScaricoSansa::ControlloScheda(const Scheda &, QString &MsgErr)
{
    // The values come from the boxes, so the record passed in is not used. Reason and code follow
    // the same trimming and capitals as the numbering. Carrier, packages, appearance, notes and
    // the two ticks are not handed over, so this check cannot refuse them.
    ArchivioDDTSansa::Correzione c;
    DDTSansa::Documento &d = c.documento;
    d.numero = TxtNddt->text();
    d.data = TxtData->text();
    d.causale = TxtCausaleScarico->text().trimmed().toUpper();
    d.codice = txtcodice->text();
    d.destinazione = TxtDestinazioneMerci->text();
    d.descrizione = CmbDescrizione->currentText();
    d.um = TxtUm->text();
    d.quantita = TxtQta->text();
    d.causaleTrasporto = TxtCausale->text();
    d.trasporto = CMBAMezzo->currentText();
    c.bolletta = Text1->text();
    c.accertata = TxtPesoRiscontrato->text();
    c.prezzo = TxtPrezzoUnitario->text();
    const auto rifiuto = ArchivioDDTSansa::controlla(c, campagna());
    // The refusal carries a message and the field it concerns; both go to the shared handler,
    // which fills MsgErr and gives the result.
    return esitoControllo(rifiuto.messaggio, rifiuto.campo, MsgErr);
}

void FrmArchivioDdtScaricoSansa::primaDiScrivere(Scheda &scheda)
{
    // The shared step runs first, so that the reason and quantity set below are the values left in
    // the record.
    FinestraScheda::primaDiScrivere(scheda);
    // The stored reason must match the form used for the series in numerazioneDi: typed as "ce ",
    // it is numbered and saved as "CE".
    scheda.imposta(QStringLiteral("CausaleScarico"),
                   scheda.valore(QStringLiteral("CausaleScarico")).toString().trimmed().toUpper());
    // The quantity stored as a new document stores it (the check refused one that rounds to 0).
    if (const auto q = DDTSansa::quantitaDocumento(TxtQta->text()))
        scheda.imposta(QStringLiteral("Quantita"), *q);
}

void FrmArchivioDdtScaricoSansa::campoLasciato(QLineEdit *campo)
{
    // Only the reason needs this: the code box is read-only, so it cannot change while the user
    // moves between fields.
    if (campo == TxtCausaleScarico)
        mostraDestinatario();
}
