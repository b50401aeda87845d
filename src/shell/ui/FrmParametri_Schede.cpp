// The nine tabs of the settings window and its button panel.
#include "shell/ui/FrmParametri.h"

#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The oil types' row is the window's second row.
constexpr int RigaTipoOlio = 1;

// Makes a text box and ties it to one field of one row in a single call: Controlli::casella
// creates it under padre with the object name nome, then lega binds it to campo. Rows count from
// zero, so leaving riga out means the first row. The numeric boxes are built on this helper too,
// so a change here reaches them as well.
QLineEdit *casella(FinestraScheda *f, QWidget *padre, const QString &nome, const QString &campo,
                   int riga = 0)
{
    QLineEdit *e = Controlli::casella(padre, nome);
    // With an empty campo the box is still created and returned, only without a binding to a
    // stored field.
    if (!campo.isEmpty())
        f->lega(e, campo, riga);
    return e;
}

// A box where a typed point becomes the decimal comma.
QLineEdit *numero(FinestraScheda *f, QWidget *padre, const QString &nome, const QString &campo,
                  int riga = 0)
{
    // The numeric box gets its name, parent and binding from casella, so both kinds follow the
    // same rules; only the keyboard convention is added on top.
    QLineEdit *e = casella(f, padre, nome, campo, riga);
    ConvenzioniTastiera::segnaNumerico(e);
    return e;
}

// Unlike casella, this binds without testing campo, so callers must pass a real field name. The
// caption may be empty: creaOlio passes QString() for ticks that stand under a column heading.
QCheckBox *spunta(FinestraScheda *f, QWidget *padre, const QString &nome, const QString &testo,
                  const QString &campo, int riga = 0)
{
    auto *c = new QCheckBox(testo, padre);
    c->setObjectName(nome);
    f->lega(c, campo, riga);
    return c;
}

// There is no riga parameter here, so the row is left to the default of lega. A drop-down for a
// field on the oil types' row would need the parameter added first, as casella and spunta have it.
QComboBox *tendina(FinestraScheda *f, QWidget *padre, const QString &nome, const QStringList &voci,
                   const QString &campo)
{
    // Whatever text the box holds is stored: the list only offers the usual ones.
    QComboBox *c = Controlli::elenco(padre, nome, voci, true);
    f->lega(c, campo);
    return c;
}

// Places a caption and its widget in two neighbouring cells, colonna and colonna + 1. With the
// default they fill columns 0 and 1; creaAcqueReflue passes 2 to set a second pair in columns 2
// and 3 of the same row.
void etichettata(QGridLayout *g, int r, const QString &etichetta, QWidget *w, int colonna = 0)
{
    // A grid not yet attached to a page has no parent widget, which is the case for molenda,
    // descrizione and f while they are being filled. The label then starts without a parent, and
    // Qt gives it the page as parent when addLayout attaches the grid. A grid that is never
    // attached would leave its labels without an owner.
    auto *l = new QLabel(etichetta, g->parentWidget());
    // The buddy link ties the caption to the box for assistive tools, which is why boxes placed by
    // hand under column headings are given an accessible name instead. It also makes an ampersand
    // in the caption act as a shortcut marker rather than show as a character.
    l->setBuddy(w);
    g->addWidget(l, r, colonna);
    g->addWidget(w, r, colonna + 1);
}

// A caption without a buddy, used for headings, units and signs. It belongs to padre, but the
// caller still has to place it in a layout.
QLabel *etichetta(QWidget *padre, const QString &testo)
{
    return new QLabel(testo, padre);
}

// Shared by Combo3 and Combo7. These are the texts that end up in the stored field, not just
// captions, so rewording an entry changes the data written from then on.
const QStringList SiNo = {QStringLiteral("SI"), QStringLiteral("NO")};
// The same two answers plus a third, for the three drop-downs on what is printed after the 'F'
// form.
const QStringList SiNoRichiesta = {QStringLiteral("SI"), QStringLiteral("NO"),
                                   QStringLiteral("RICHIESTA")};

} // namespace

// Builds the general page: season data, the milling percentage and the oil store's capacity. Like
// the other page builders it creates pagina without a parent and returns it, so the caller must
// take it over, for example by adding it to a tab widget. The controls are kept in members as
// plain pointers, owned by their parent widgets, and must not be used once the page is gone.
QWidget *FrmParametri::creaGenerale()
{
    auto *pagina = new QWidget;
    auto *v = new QVBoxLayout(pagina);

    FrameCampagna = new QFrame(pagina);
    FrameCampagna->setObjectName(QStringLiteral("FrameCampagna"));
    auto *g = new QGridLayout(FrameCampagna);
    TxtCampagnaOlearia = casella(this, FrameCampagna, QStringLiteral("TxtCampagnaOlearia"),
                                 QStringLiteral("CampagnaOlearia"));
    // The mask leaves only eight digits to type and supplies the slash itself: 20242025 reads as
    // 2024/2025. Qt drops the blanks from text() but keeps the separator, so an untouched box
    // returns "/" and not an empty string; a test for emptiness must allow for that.
    TxtCampagnaOlearia->setInputMask(QStringLiteral("9999/9999;_"));
    etichettata(g, 0, QStringLiteral("CAMPAGNA OLERIA "), TxtCampagnaOlearia);
    g->addWidget(etichetta(FrameCampagna, QStringLiteral("DATI DI PARTENZA")), 1, 0, 1, 4);
    MaskEdBox2 = casella(this, FrameCampagna, QStringLiteral("MaskEdBox2"),
                         QStringLiteral("DataInizioMoliture"));
    // The same kind of mask for a date: 01102024 reads as 01/10/2024 and an untouched box returns
    // "//". It fixes the places of digits and slashes only and knows nothing of days and months.
    MaskEdBox2->setInputMask(QStringLiteral("99/99/9999;_"));
    etichettata(g, 2, QStringLiteral("Data Inizio lavorazioni  :"), MaskEdBox2);
    // Bound with casella and not numero, so a point typed here is left as it is.
    Text19 = casella(this, FrameCampagna, QStringLiteral("Text19"), QStringLiteral("MODELLOF"));
    etichettata(g, 3, QStringLiteral("N° prossimo modello 'F'  :"), Text19);
    // The two limits share one caption, which etichettata cannot lay out, so they are placed by
    // hand in columns 1 and 2 under MIN and MAX.
    Text5 = numero(this, FrameCampagna, QStringLiteral("Text5"), QStringLiteral("ResaMin"));
    Text14 = numero(this, FrameCampagna, QStringLiteral("Text14"), QStringLiteral("ResaMax"));
    g->addWidget(etichetta(FrameCampagna, QStringLiteral("MIN")), 4, 1);
    g->addWidget(etichetta(FrameCampagna, QStringLiteral("MAX")), 4, 2);
    g->addWidget(etichetta(FrameCampagna, QStringLiteral("Limiti Resa Olio  :")), 5, 0);
    g->addWidget(Text5, 5, 1);
    g->addWidget(Text14, 5, 2);
    // Boxes under a column heading are named to the user by heading and row.
    Text5->setAccessibleName(QStringLiteral("Limiti Resa Olio MIN"));
    Text14->setAccessibleName(QStringLiteral("Limiti Resa Olio MAX"));
    v->addWidget(FrameCampagna);

    // This grid has no parent until v->addLayout(molenda) below; that call is what hands its
    // labels to the page. The boxes and buttons are created on pagina directly.
    auto *molenda = new QGridLayout;
    Text17 = numero(this, pagina, QStringLiteral("Text17"), QStringLiteral("Percentualemolenda"));
    etichettata(molenda, 0, QStringLiteral("Percentuale per pagamento in  Molenda :"), Text17);
    // The two radio buttons are not bound to a field. They share pagina as parent, and Qt makes
    // radio buttons with the same parent exclusive, so moving one of them into a group box would
    // let both be checked together.
    Option1 = new QRadioButton(QStringLiteral("Olive"), pagina);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Olio"), pagina);
    Option2->setObjectName(QStringLiteral("Option2"));
    // The box bound to PercentualeSu is hidden and stands beside the visible choice of Option1 and
    // Option2. It has to exist even though the user never sees it, because it is the only control
    // on this page tied to that field.
    Text15 = casella(this, pagina, QStringLiteral("Text15"), QStringLiteral("PercentualeSu"));
    Text15->hide();
    auto *opzioni = new QHBoxLayout;
    opzioni->addWidget(Option1);
    opzioni->addWidget(Option2);
    molenda->addWidget(etichetta(pagina, QStringLiteral("Applica percentuale su  :")), 1, 0);
    molenda->addLayout(opzioni, 1, 1);
    // The field name holds a space. Field names are keys to the stored data and not captions, so
    // they must keep their exact spelling here, whatever the label beside the box says.
    Text18 = numero(this, pagina, QStringLiteral("Text18"), QStringLiteral("Prezzo Molenda"));
    etichettata(molenda, 2, QStringLiteral("Prezzo Olio Kg x Fatturazione :"), Text18);
    // The same field as "Iva Inclusa" of tab "Sansa", which is bound: the two boxes follow
    // each other.
    ChkIVAInclusa2 = new QCheckBox(QStringLiteral("Iva Inclusa"), pagina);
    ChkIVAInclusa2->setObjectName(QStringLiteral("ChkIVAInclusa2"));
    molenda->addWidget(ChkIVAInclusa2, 2, 2);
    v->addLayout(molenda);

    auto *capacita = new QGroupBox(QStringLiteral("CAPACITA' DI IMMAGAZZINAMENTO"), pagina);
    auto *gc = new QGridLayout(capacita);
    // Text11 is one array spread over two pages: element 0 is made here, elements 1 and 2 in
    // creaAcqueReflue. Code that walks the whole array needs both pages built.
    Text11[0] = numero(this, capacita, QStringLiteral("Text11_0"), QStringLiteral("CapacitaOlio"));
    etichettata(gc, 0, QStringLiteral("Capacità Magazzino Olio (Kg)  "), Text11[0]);
    v->addWidget(capacita);

    CmdAltriParametri = new QPushButton(QStringLiteral("ALTRI PARAMETRI"), pagina);
    CmdAltriParametri->setObjectName(QStringLiteral("CmdAltriParametri"));
    // The left alignment keeps the button at its natural width; without it the vertical layout
    // would stretch it across the page.
    v->addWidget(CmdAltriParametri, 0, Qt::AlignLeft);
    v->addStretch();
    return pagina;
}

// Builds the page of the two olive types as a small table. Headings take rows 0 and 1, because two
// of them run over two lines, and the types follow in rows 2 and 3.
QWidget *FrmParametri::creaOlive()
{
    auto *pagina = new QWidget;
    auto *g = new QGridLayout(pagina);
    g->addWidget(etichetta(pagina, QStringLiteral("Descrizione")), 0, 1);
    g->addWidget(etichetta(pagina, QStringLiteral("Prezzo Acquisto")), 0, 2);
    g->addWidget(etichetta(pagina, QStringLiteral("Prezzo")), 0, 3);
    g->addWidget(etichetta(pagina, QStringLiteral("Linea di Molitura")), 0, 4);
    g->addWidget(etichetta(pagina, QStringLiteral("x Molitura")), 1, 3);
    g->addWidget(etichetta(pagina, QStringLiteral("Predefinita")), 1, 4);
    const QStringList linee = {QStringLiteral("NESSUNA"), QStringLiteral("A"), QStringLiteral("B"),
                               QStringLiteral("C"),       QStringLiteral("D"), QStringLiteral("E")};
    // The user sees numbers while the field names end in letters. For i = 1 the caption is "TIPO
    // 2", the grid row is 3, the object names end in _1 and the fields are TipoOliveB,
    // PrezzoOliveB, PrezzoMolituraOliveB and LineaTipoOliveB.
    for (int i = 0; i < 2; ++i) {
        const QString tipo = i == 0 ? QStringLiteral("A") : QStringLiteral("B");
        const int r = i + 2;
        g->addWidget(etichetta(pagina, QStringLiteral("TIPO %1").arg(i + 1)), r, 0);
        TxtDescrizioneOlive[i] =
            casella(this, pagina, QStringLiteral("TxtDescrizioneOlive_%1").arg(i),
                    QStringLiteral("TipoOlive") + tipo);
        TxtPrezzoOliveA[i] = numero(this, pagina, QStringLiteral("TxtPrezzoOliveA_%1").arg(i),
                                    QStringLiteral("PrezzoOlive") + tipo);
        TxtPrezzoOliveM[i] = numero(this, pagina, QStringLiteral("TxtPrezzoOliveM_%1").arg(i),
                                    QStringLiteral("PrezzoMolituraOlive") + tipo);
        CmbLINEA[i] = tendina(this, pagina, QStringLiteral("CmbLINEA_%1").arg(i), linee,
                              QStringLiteral("LineaTipoOlive") + tipo);
        g->addWidget(TxtDescrizioneOlive[i], r, 1);
        g->addWidget(TxtPrezzoOliveA[i], r, 2);
        g->addWidget(TxtPrezzoOliveM[i], r, 3);
        g->addWidget(CmbLINEA[i], r, 4);
        // The prefix makes boxes in the same column distinguishable when read aloud: the second
        // description becomes "TIPO 2 - Descrizione".
        const QString riga = QStringLiteral("TIPO %1 - ").arg(i + 1);
        TxtDescrizioneOlive[i]->setAccessibleName(riga + QStringLiteral("Descrizione"));
        TxtPrezzoOliveA[i]->setAccessibleName(riga + QStringLiteral("Prezzo Acquisto"));
        TxtPrezzoOliveM[i]->setAccessibleName(riga + QStringLiteral("Prezzo x Molitura"));
        CmbLINEA[i]->setAccessibleName(riga + QStringLiteral("Linea di Molitura Predefinita"));
    }
    // Row 4 is the first empty one, so it takes the spare height and the table stays together at
    // the top. Adding a third olive type means moving this stretch down by one.
    g->setRowStretch(4, 1);
    return pagina;
}

// Builds the table of the six oil types, with purchase and sale prices kept apart for each of the
// two olive types, and below it the text for the sales document line. The table's boxes are bound
// to row RigaTipoOlio; Text7, under the table, is bound to the default row.
QWidget *FrmParametri::creaOlio()
{
    auto *pagina = new QWidget;
    auto *v = new QVBoxLayout(pagina);
    v->addWidget(etichetta(pagina, QStringLiteral("TIPI DI OLIO")));
    auto *g = new QGridLayout;
    LblTipoOliveA = new QLabel(QStringLiteral("OLIVE A"), pagina);
    LblTipoOliveA->setObjectName(QStringLiteral("LblTipoOliveA"));
    LblTipoOliveB = new QLabel(QStringLiteral("OLIVE B"), pagina);
    LblTipoOliveB->setObjectName(QStringLiteral("LblTipoOliveB"));
    // Each olive label spans the two price columns that belong to it: 5 and 6 for the first type,
    // 7 and 8 for the second. The acidity heading in the next row spans 2 to 4 in the same way,
    // covering the lower limit, the dash and the upper limit.
    g->addWidget(LblTipoOliveA, 0, 5, 1, 2, Qt::AlignCenter);
    g->addWidget(LblTipoOliveB, 0, 7, 1, 2, Qt::AlignCenter);
    g->addWidget(etichetta(pagina, QStringLiteral("Descrizione")), 1, 1);
    g->addWidget(etichetta(pagina, QStringLiteral("Intervallo Acidità %")), 1, 2, 1, 3);
    // The counter runs on through both passes, so the headings land in columns 5, 6, 7 and 8 and
    // leave 9 for the tick. These numbers must match the columns used for the boxes in the loop
    // further down.
    int c = 5;
    for (int k = 0; k < 2; ++k) {
        g->addWidget(etichetta(pagina, QStringLiteral("Prezzo Acquisto")), 1, c++);
        g->addWidget(etichetta(pagina, QStringLiteral("Prezzo\nVendita")), 1, c++);
    }
    g->addWidget(etichetta(pagina, QStringLiteral("P")), 1, 9);
    // Object and field names count from 0 and captions from 1, while the grid row lies two further
    // on because of the headings. For n = 3 the caption is "TIPO 4", the row is 5 and the fields
    // are TipoOlio3, AciditaFrom3, AciditaTo3 and so on.
    for (int n = 0; n < 6; ++n) {
        const int r = n + 2;
        const QString i = QString::number(n);
        LblTipoOlio[n] = etichetta(pagina, QStringLiteral("TIPO %1").arg(n + 1));
        LblTipoOlio[n]->setObjectName(QStringLiteral("LblTipoOlio_") + i);
        g->addWidget(LblTipoOlio[n], r, 0);
        // Leaving out RigaTipoOlio in one of these calls would still compile, but would bind the
        // box to the first row instead of the oil types' row.
        TxtDescrizione[n] = casella(this, pagina, QStringLiteral("TxtDescrizione_") + i,
                                    QStringLiteral("TipoOlio") + i, RigaTipoOlio);
        // Despite their names, TxtResaFrom and TxtResaTo hold the limits of the acidity range, as
        // their fields and the column heading show. The yield limits are Text5 and Text14 on the
        // general page.
        TxtResaFrom[n] = numero(this, pagina, QStringLiteral("TxtResaFrom_") + i,
                                QStringLiteral("AciditaFrom") + i, RigaTipoOlio);
        TxtResaTo[n] = numero(this, pagina, QStringLiteral("TxtResaTo_") + i,
                              QStringLiteral("AciditaTo") + i, RigaTipoOlio);
        TxtAPrezzoOlioA[n] = numero(this, pagina, QStringLiteral("TxtAPrezzoOlioA_") + i,
                                    QStringLiteral("APrezzoA") + i, RigaTipoOlio);
        TxtAPrezzoOlioV[n] = numero(this, pagina, QStringLiteral("TxtAPrezzoOlioV_") + i,
                                    QStringLiteral("APrezzoV") + i, RigaTipoOlio);
        TxtBPrezzoOlioA[n] = numero(this, pagina, QStringLiteral("TxtBPrezzoOlioA_") + i,
                                    QStringLiteral("BPrezzoA") + i, RigaTipoOlio);
        TxtBPrezzoOlioV[n] = numero(this, pagina, QStringLiteral("TxtBPrezzoOlioV_") + i,
                                    QStringLiteral("BPrezzoV") + i, RigaTipoOlio);
        // Each tick is bound to a field of its own, and nothing in this loop makes the six exclude
        // one another.
        ChkPredefinito[n] = spunta(this, pagina, QStringLiteral("ChkPredefinito_") + i, QString(),
                                   QStringLiteral("Standard") + i, RigaTipoOlio);
        g->addWidget(TxtDescrizione[n], r, 1);
        g->addWidget(TxtResaFrom[n], r, 2);
        g->addWidget(etichetta(pagina, QStringLiteral("-")), r, 3);
        g->addWidget(TxtResaTo[n], r, 4);
        g->addWidget(TxtAPrezzoOlioA[n], r, 5);
        g->addWidget(TxtAPrezzoOlioV[n], r, 6);
        g->addWidget(TxtBPrezzoOlioA[n], r, 7);
        g->addWidget(TxtBPrezzoOlioV[n], r, 8);
        g->addWidget(ChkPredefinito[n], r, 9);
        // A category's name shows whole ("NON CLASSIFICATO" and longer); the acidity and price
        // boxes take the room of their figures only, so that the row fits the page.
        Misure::compattaInGriglia(g, TxtDescrizione[n], QStringLiteral("OLIO DI SANSA DI OLIVA"));
        for (QLineEdit *cifre : {TxtResaFrom[n], TxtResaTo[n]})
            Misure::compattaInGriglia(g, cifre, QStringLiteral("99,99"));
        for (QLineEdit *prezzo :
             {TxtAPrezzoOlioA[n], TxtAPrezzoOlioV[n], TxtBPrezzoOlioA[n], TxtBPrezzoOlioV[n]})
            Misure::compattaInGriglia(g, prezzo, QStringLiteral("9.999,9999"));
        const QString riga = QStringLiteral("TIPO %1 - ").arg(n + 1);
        TxtDescrizione[n]->setAccessibleName(riga + QStringLiteral("Descrizione"));
        TxtResaFrom[n]->setAccessibleName(riga + QStringLiteral("Intervallo Acidità da"));
        TxtResaTo[n]->setAccessibleName(riga + QStringLiteral("Intervallo Acidità a"));
        // Inside this loop casella is the box of the pair and hides the helper function of that
        // name. std::pair turns the string literals into const char pointers, so the four entries
        // have one type although their texts differ in length, which the braced list requires.
        for (const auto &[casella, colonna] :
             {std::pair{TxtAPrezzoOlioA[n], "Prezzo Acquisto olive TIPO 1"},
              std::pair{TxtAPrezzoOlioV[n], "Prezzo Vendita olive TIPO 1"},
              std::pair{TxtBPrezzoOlioA[n], "Prezzo Acquisto olive TIPO 2"},
              std::pair{TxtBPrezzoOlioV[n], "Prezzo Vendita olive TIPO 2"}})
            casella->setAccessibleName(riga + QString::fromUtf8(colonna));
        ChkPredefinito[n]->setAccessibleName(riga + QStringLiteral("Predefinito"));
    }
    // Room to spare goes past the last column, the default's tick keeping its own width.
    g->setColumnStretch(10, 1);
    v->addLayout(g);
    // Filled while still loose, like molenda on the general page; addLayout below gives its labels
    // their parent.
    auto *descrizione = new QGridLayout;
    Text7 = casella(this, pagina, QStringLiteral("Text7"),
                    QStringLiteral("DescrizioneRigaDoc_VenditaOlio"));
    etichettata(descrizione, 0, QStringLiteral("Descrizione Riga Documento Vendita Olio :"), Text7);
    descrizione->addWidget(
        etichetta(pagina, QStringLiteral("(Utilizzare il simbolo % per 'Tipo Olio' ed il simbolo "
                                         "$ per 'Tipo Olive')")),
        1, 1);
    v->addLayout(descrizione);
    v->addStretch();
    return pagina;
}

// Builds the page for pomace: the two prices per kilogram, the invoicing price with its VAT tick,
// and the opening stock.
QWidget *FrmParametri::creaSansa()
{
    auto *pagina = new QWidget;
    auto *v = new QVBoxLayout(pagina);
    auto *sansifici = new QGroupBox(QStringLiteral("SANSIFICI"), pagina);
    auto *g = new QGridLayout(sansifici);
    // The headings and the field names do not use the same words: the column "sansa" is stored in
    // PrezzoSansaContinuo and the column "nocciolino" in PrezzoSansaTradizionale. Follow the field
    // name when tracing a price to the stored data.
    Text21 =
        numero(this, sansifici, QStringLiteral("Text21"), QStringLiteral("PrezzoSansaContinuo"));
    Text13 = numero(this, sansifici, QStringLiteral("Text13"),
                    QStringLiteral("PrezzoSansaTradizionale"));
    g->addWidget(etichetta(sansifici, QStringLiteral("sansa")), 0, 1);
    g->addWidget(etichetta(sansifici, QStringLiteral("nocciolino")), 0, 2);
    g->addWidget(etichetta(sansifici, QStringLiteral("Prezzo per kg :")), 1, 0);
    g->addWidget(Text21, 1, 1);
    g->addWidget(Text13, 1, 2);
    Text21->setAccessibleName(QStringLiteral("Prezzo per kg sansa"));
    Text13->setAccessibleName(QStringLiteral("Prezzo per kg nocciolino"));
    v->addWidget(sansifici);
    auto *f = new QGridLayout;
    Text12 =
        numero(this, pagina, QStringLiteral("Text12"), QStringLiteral("PrezzoFatturazioneSansa"));
    etichettata(f, 0, QStringLiteral("Prezzo di Fatturazione Sansa :"), Text12);
    // This is the bound tick of the pair with ChkIVAInclusa2, so PrezzoSansaIVAInclusa is read and
    // written through this control. Binding the other one as well would give the field two
    // controls.
    ChkIVAInclusa1 = spunta(this, pagina, QStringLiteral("ChkIVAInclusa1"),
                            QStringLiteral("Iva Inclusa"), QStringLiteral("PrezzoSansaIVAInclusa"));
    f->addWidget(ChkIVAInclusa1, 0, 2);
    Check3 = spunta(this, pagina, QStringLiteral("Check3"),
                    QStringLiteral("Riga Sansa con pagamento in denaro"),
                    QStringLiteral("RigaSansaFTMolitura"));
    // The tick spans three columns so that its long caption does not widen the first one.
    f->addWidget(Check3, 1, 0, 1, 3);
    Text20 = numero(this, pagina, QStringLiteral("Text20"), QStringLiteral("SansaEsistenzaI"));
    etichettata(f, 2, QStringLiteral("Esistenza Iniziale Magazzino Kg"), Text20);
    v->addLayout(f);
    v->addStretch();
    return pagina;
}

// Builds the page for waste water: collection tank, storage tank with its owner, and what the land
// can absorb. The four capacities go through the local helper capacita, which pairs a stored box
// in hectolitres with a display box in cubic metres.
QWidget *FrmParametri::creaAcqueReflue()
{
    auto *pagina = new QWidget;
    auto *v = new QVBoxLayout(pagina);
    // A capacity in hectolitres with its figure in cubic metres beside it (not stored).
    auto capacita = [this](QGridLayout *g, int r, const QString &testo, const QString &nomeHL,
                           const QString &nomeM3, const QString &campo, QLineEdit *&hl,
                           QLineEdit *&m3) {
        // The parent comes from the grid, so the grid must already sit on its group box when the
        // helper runs. With a loose grid padre would be null and both boxes would start without a
        // parent.
        QWidget *padre = g->parentWidget();
        // hl and m3 are references to the window's members, so these assignments are what fill
        // pairs such as txtCapacitaVascaHL and TxtCapacitaVascaM3.
        hl = numero(this, padre, nomeHL, campo);
        m3 = new QLineEdit(padre);
        m3->setObjectName(nomeM3);
        m3->setReadOnly(true);
        // Read-only boxes still take the focus by default; without this the Tab key would stop at
        // a figure nobody can edit.
        m3->setFocusPolicy(Qt::NoFocus);
        // The map leads from the stored box to its display box and is how the second can be found
        // from the first. The insertion has to follow both assignments, since it copies the
        // pointers as they are at that moment. No conversion is done here; ten hectolitres make
        // one cubic metre.
        m_metriCubi.insert(hl, m3);
        etichettata(g, r, testo, hl);
        g->addWidget(m3, r, 2);
    };
    auto *vegetazione = new QGroupBox(QStringLiteral("ACQUE REFLUE DI VEGETAZIONE"), pagina);
    auto *g = new QGridLayout(vegetazione);
    g->addWidget(etichetta(vegetazione, QStringLiteral("hl")), 0, 1);
    g->addWidget(etichetta(vegetazione, QStringLiteral("m3")), 0, 2);
    capacita(g, 1, QStringLiteral("Capacità Vasca di prima raccolta :"),
             QStringLiteral("txtCapacitaVascaHL"), QStringLiteral("TxtCapacitaVascaM3"),
             QStringLiteral("CapacitaAcqueReflue"), txtCapacitaVascaHL, TxtCapacitaVascaM3);
    capacita(g, 2, QStringLiteral("Capacità Cisterna Trasporto  :"),
             QStringLiteral("txtCapacitaCisternaHL"), QStringLiteral("TxtCapacitaCisternaM3"),
             QStringLiteral("CapacitaCisternaTrasportoAcqueReflue"), txtCapacitaCisternaHL,
             TxtCapacitaCisternaM3);
    // Typed points become commas in this box because it is made with numero, while the destination
    // below is free text and uses casella.
    Text1 = numero(this, vegetazione, QStringLiteral("Text1"),
                   QStringLiteral("CausaleScaricoAcqueReflue"));
    etichettata(g, 3, QStringLiteral("Causale Scarico :"), Text1);
    Text39 = casella(this, vegetazione, QStringLiteral("Text39"),
                     QStringLiteral("DestinazioneAcqueReflue"));
    etichettata(g, 4, QStringLiteral("Luogo di Destinazione  :"), Text39);
    // The list suggests SI and NO, but the box can hold other text and that text is what gets
    // stored, so readers of ControlloAcqueReflue cannot count on just two values.
    Combo3 = tendina(this, vegetazione, QStringLiteral("Combo3"), SiNo,
                     QStringLiteral("ControlloAcqueReflue"));
    etichettata(g, 5, QStringLiteral("Avvisa sup. cap. vasca :"), Combo3);
    Text16 = numero(this, vegetazione, QStringLiteral("Text16"),
                    QStringLiteral("AcqueReflueEsisIniziale"));
    etichettata(g, 6, QStringLiteral("Esis Iniz. hl"), Text16);
    Text8 =
        casella(this, vegetazione, QStringLiteral("Text8"), QStringLiteral("AcqueReflueNatura"));
    etichettata(g, 7, QStringLiteral("Natura Rifiuto:"), Text8);
    Text10 = casella(this, vegetazione, QStringLiteral("Text10"),
                     QStringLiteral("AcqueReflueStatoFisico"));
    etichettata(g, 8, QStringLiteral("Stato Fisico Rifiuto:"), Text10);
    v->addWidget(vegetazione);

    auto *stoccaggio = new QGroupBox(QStringLiteral("VASCA DI STOCCAGGIO"), pagina);
    auto *s = new QGridLayout(stoccaggio);
    capacita(s, 0, QStringLiteral("Capacità Vasca Stoccaggio :"),
             QStringLiteral("TxtStoccaggioCapacitaHL"), QStringLiteral("TxtStoccaggioCapacitaM3"),
             QStringLiteral("CapacitaVascaStoccaggio"), TxtStoccaggioCapacitaHL,
             TxtStoccaggioCapacitaM3);
    capacita(s, 1, QStringLiteral("Capacità Cisterna Trasporto:"),
             QStringLiteral("TxtStoccaggioCisternaHL"), QStringLiteral("TxtStoccaggioCisternaM3"),
             QStringLiteral("StoccaggioCisterna"), TxtStoccaggioCisternaHL,
             TxtStoccaggioCisternaM3);
    s->addWidget(etichetta(stoccaggio, QStringLiteral("Proprietario Vasca di Stoccaggio")), 2, 0, 1,
                 3);
    TxtStoccaggioDenominazione =
        casella(this, stoccaggio, QStringLiteral("TxtStoccaggioDenominazione"),
                QStringLiteral("StoccaggioDenominazione"));
    etichettata(s, 3, QStringLiteral("Denominazione:"), TxtStoccaggioDenominazione);
    TxtStoccaggioIndirizzo = casella(this, stoccaggio, QStringLiteral("TxtStoccaggioIndirizzo"),
                                     QStringLiteral("StoccaggioIndirizzo"));
    etichettata(s, 4, QStringLiteral("Indirizzo:"), TxtStoccaggioIndirizzo);
    TxtStoccaggioLocalita = casella(this, stoccaggio, QStringLiteral("TxtStoccaggioLocalita"),
                                    QStringLiteral("StoccaggioLocalita"));
    etichettata(s, 5, QStringLiteral("Localita:"), TxtStoccaggioLocalita);
    TxtStoccaggioPIVA = casella(this, stoccaggio, QStringLiteral("TxtStoccaggioPIVA"),
                                QStringLiteral("StoccaggioPIVA"));
    etichettata(s, 6, QStringLiteral("Partita IVA/C.F.:"), TxtStoccaggioPIVA);
    v->addWidget(stoccaggio);

    auto *terreni =
        new QGroupBox(QStringLiteral("TERRENI: CAPACITA' ASSORBIMENTO Mc x HA"), pagina);
    auto *t = new QGridLayout(terreni);
    // Index and position run in opposite order: element 2 is the yearly figure on the left and
    // element 1 the daily one on the right. The object names Text11_2 and Text11_1 carry the same
    // indexes, so the two must be changed together.
    Text11[2] = numero(this, terreni, QStringLiteral("Text11_2"),
                       QStringLiteral("CapacitaAssorbimentoAnnuale"));
    etichettata(t, 0, QStringLiteral("ANNUALE"), Text11[2]);
    Text11[1] = numero(this, terreni, QStringLiteral("Text11_1"),
                       QStringLiteral("CapacitaAssorbimentoGiornaliera"));
    // Column 2 sets this caption beside the yearly box, so the row reads label, box, label, box
    // across columns 0 to 3.
    etichettata(t, 0, QStringLiteral("GIORNALIERO"), Text11[1], 2);
    v->addWidget(terreni);
    v->addStretch();
    return pagina;
}

// Builds the page of the VAT rates, one numeric box to a row, all on the default row.
QWidget *FrmParametri::creaAliquote()
{
    auto *pagina = new QWidget;
    auto *g = new QGridLayout(pagina);
    Text9 = numero(this, pagina, QStringLiteral("Text9"), QStringLiteral("Iva Normale"));
    etichettata(g, 0, QStringLiteral("IVA MOLITURA"), Text9);
    // The names TXTRESIDENZA, TXTPROV and TXTDATANASCITA say nothing about the content: they hold
    // the rates for olives, for oil and for invoiced pomace. Go by the field in each call, whose
    // capitals and spaces vary and must stay as written.
    TXTRESIDENZA =
        numero(this, pagina, QStringLiteral("TXTRESIDENZA"), QStringLiteral("IVA Olive"));
    etichettata(g, 1, QStringLiteral("IVA OLIVE "), TXTRESIDENZA);
    TXTPROV = numero(this, pagina, QStringLiteral("TXTPROV"), QStringLiteral("IVA Olio"));
    etichettata(g, 2, QStringLiteral("IVA OLIO "), TXTPROV);
    TXTDATANASCITA =
        numero(this, pagina, QStringLiteral("TXTDATANASCITA"), QStringLiteral("Iva sansa normale"));
    etichettata(g, 3, QStringLiteral("IVA SANSA FATTURA "), TXTDATANASCITA);
    // Pomace has two rates: this one for self-invoices, and the one in the row above for invoices.
    Text22 = numero(this, pagina, QStringLiteral("Text22"), QStringLiteral("Iva sansa ridotta"));
    etichettata(g, 4, QStringLiteral("IVA SANSA AUTOFATTURA  "), Text22);
    g->setRowStretch(5, 1);
    return pagina;
}

// Builds the page of the four acidity bands that enter into the price, each with one percentage.
QWidget *FrmParametri::creaCommercio()
{
    auto *pagina = new QWidget;
    auto *g = new QGridLayout(pagina);
    g->addWidget(etichetta(pagina, QStringLiteral("PARAMETRI DI FORMAZIONE PREZZO")), 0, 0, 1, 4);
    // Each entry holds the band's caption and the sign shown before the box. The sign is a label
    // only and does not become part of the stored figure: code that uses the four fields has to
    // know that the first band adds and the other three subtract.
    const char *const righe[][2] = {{" minore di 5 gradi", "+"},
                                    {" tra i 5 e gli 8 gradi", "-"},
                                    {" tra gli 8 e 10 gradi", "-"},
                                    {"maggiore di 10 gradi ", "-"}};
    for (int i = 0; i < 4; ++i) {
        // The array counts from 0, but names, fields and grid rows count from 1: TxtIntervallo[0]
        // is the box TxtIntervallo1, bound to Commercio_Intervallo1, in row 1. This differs from
        // the oil types, whose field names start at 0.
        const QString n = QString::number(i + 1);
        TxtIntervallo[i] = numero(this, pagina, QStringLiteral("TxtIntervallo") + n,
                                  QStringLiteral("Commercio_Intervallo") + n);
        g->addWidget(etichetta(pagina, QString::fromUtf8(righe[i][0])), i + 1, 0);
        g->addWidget(etichetta(pagina, QString::fromUtf8(righe[i][1])), i + 1, 1);
        g->addWidget(TxtIntervallo[i], i + 1, 2);
        // The captions carry spaces at one end, so they are trimmed before being joined: " minore
        // di 5 gradi" gives "Acidità minore di 5 gradi".
        TxtIntervallo[i]->setAccessibleName(QStringLiteral("Acidità ") +
                                            QString::fromUtf8(righe[i][0]).trimmed());
        g->addWidget(etichetta(pagina, QStringLiteral("%")), i + 1, 3);
    }
    g->setRowStretch(5, 1);
    return pagina;
}

// Builds the page of document counters. Two local helpers do most of the work: figura makes an
// unbound box for a computed number, and gruppo turns a list of rows into a titled group, adding a
// bound series box where a row names one. Grid row 0 is kept for the numbering notice, so the
// groups start at row 1.
QWidget *FrmParametri::creaProgressivi()
{
    auto *pagina = new QWidget;
    auto *v = new QGridLayout(pagina);
    // A computed figure: it can be typed into, but nothing typed is stored and the next
    // computation overwrites it.
    auto figura = [this](QWidget *padre, const QString &nome) {
        auto *e = new QLineEdit(padre);
        e->setObjectName(nome);
        // The object name is also the key under which the computed figure is delivered, so names
        // must be unique across the groups: a second insertion with the same key would replace the
        // first box in the map.
        Progressivi.insert(nome, e);
        return e;
    };
    // One line of a group. serie and campo go together: both are given, or both are nullptr for a
    // line without a series. Captions may contain characters beyond ASCII, as in "- N° SCONTRINO
    // PESATA :", and are therefore read as UTF-8, while the names are read as Latin-1.
    struct Riga
    {
        const char *caption;
        const char *casella;
        const char *serie;
        const char *campo;
    };
    // conSerie only decides whether the heading "Serie" appears; the boxes themselves depend on
    // each row's serie. The two have to agree, or boxes would stand without a heading or a heading
    // without boxes. The row list is used only during the call and must not be kept.
    auto gruppo = [&](const QString &titolo, std::initializer_list<Riga> righe, bool conSerie,
                      const QString &intestazione = QStringLiteral("Prog.")) {
        auto *box = new QGroupBox(titolo, pagina);
        auto *g = new QGridLayout(box);
        g->addWidget(etichetta(box, intestazione), 0, 1);
        if (conSerie)
            g->addWidget(etichetta(box, QStringLiteral("Serie")), 0, 2);
        int r = 1;
        for (const Riga &riga : righe) {
            g->addWidget(etichetta(box, QString::fromUtf8(riga.caption)), r, 0);
            g->addWidget(figura(box, QString::fromLatin1(riga.casella)), r, 1);
            // For a line without a series, campo is null too and the third column stays empty.
            if (riga.serie) {
                // Here casella is the helper function, not the member of Riga with the same name,
                // which is reached only through riga.
                QLineEdit *s = casella(this, box, QString::fromLatin1(riga.serie),
                                       QString::fromLatin1(riga.campo));
                // Filed under the box's own name, such as "Text25". The end of this method looks
                // up "Text24" in this map, so the group holding it must be built before; a missing
                // key would yield a null pointer.
                Serie.insert(QString::fromLatin1(riga.serie), s);
                // Keeps the field name on the box itself, so that code holding only the box, for
                // instance from the Serie map, can still tell which field it stands for.
                s->setProperty("campoSerie", QString::fromLatin1(riga.campo));
                // The notice on numbering depends on the series, so it is worked out again at each
                // change of text, whether typed or set by code.
                connect(s, &QLineEdit::textChanged, this, &FrmParametri::aggiornaAvvisoNumerazione);
                // simplified() drops the outer blanks and shrinks inner runs to one: "-  SCARICO
                // OLIO " in group DDT gives "Serie DDT - SCARICO OLIO".
                s->setAccessibleName(QStringLiteral("Serie ") + titolo + QLatin1Char(' ') +
                                     QString::fromUtf8(riga.caption).simplified());
                g->addWidget(s, r, 2);
            }
            ++r;
        }
        return box;
    };
    v->addWidget(
        gruppo(QStringLiteral("DDT"),
               {{"-  SCARICO OLIO ", "TxtProgDDTScaricoOlio", "Text25", "Serie_DDTSCARICOOLIO"},
                {"-  VENDITA OLIO ", "TxtProgDDTVenditaOLio", "Text26", "Serie_DDTVENDITAOLIO"},
                {"-  VENDITA SANSA", "TxtProgDDTScaricoSansa", "Text29", "Serie_DDTSCARICOSANSA"},
                {"-  RESTITUZIONE SANSA", "TxtProgDDTRestituzioneSansa", "Text2",
                 "Serie_DDTRESTITUZIONESANSA"},
                {"-  SCARICO ACQUE REFLUE", "TxtProgDDTScaricoAcqua", "Text36",
                 "Serie_DDTSCARICOACQUA"},
                {"-  VARIE", "TxtProgDDTVarie", "Text24", "Serie_DDTVARIE"}},
               true),
        1, 0);
    v->addWidget(
        gruppo(
            QStringLiteral("FATTURE"),
            {{"-  MOLITURA", "TxtProgFattureMolitura", "Text30", "Serie_FATTUREMOLITURA"},
             {"-  VENDITA OLIO", "TxtProgFattureVenditaOlio", "Text31", "Serie_FATTUREVENDITAOLIO"},
             {"-  SCARICO SANSA ", "TxtProgFatturaSansa", "Text32", "Serie_FATTURESCARICOSANSA"},
             {"-  VARIE", "TxtProgFattureVarie", "Text3", "Serie_FATTUREVARIE"}},
            true),
        1, 1);
    v->addWidget(
        gruppo(
            QStringLiteral("AUTOFATTURE"),
            {{"-  ACQUISTO OLIVE", "TxtProgAutoAcquistoOlive", "Text33", "Serie_AUTOACQUISTOOLIVE"},
             {"-  ACQUISTO OLIO", "TxtProgAutoAcquistoOlio", "Text34", "Serie_AUTOACQUISTOOLIO"},
             {"-  CESSIONE SANSA", "TxtProgAutoCessioneSansa", "Text35", "Serie_AUTOCESSIONESANSA"},
             {"-  VARIE", "TxtProgAutofattureVarie", "Text6", "Serie_AUTOFATTUREVARIE"}},
            true),
        2, 0);
    v->addWidget(gruppo(QStringLiteral("RICEVUTE"),
                        {{"-  ACQUISTO OLIVE", "TxtProgRicevuteAcquistoOlive", nullptr, nullptr},
                         {"-  ACQUISTO OLIO", "TxtProgRicevuteAcquistoOlio", nullptr, nullptr},
                         {"-  FISCALI", "TxtProgRicevuteFiscali", nullptr, nullptr},
                         {"-  PRODUTTORI", "TxtProgRicevuteProduttori", nullptr, nullptr}},
                        false),
                 2, 1);
    // This group shows how many records a table holds and not the next number, hence its own
    // heading in place of the default "Prog.".
    auto *tabelle = gruppo(QStringLiteral("TABELLE"),
                           {{"-  PRODUTTORI ", "TxtProgProduttori", nullptr, nullptr},
                            {"-  SANSIFICI", "TxtProgSansifici", nullptr, nullptr},
                            {"-  CLIENTI ESTERNI", "TxtProgClientiEsterni", nullptr, nullptr},
                            {"-  MOVIMENTI", "TxtProgMovimenti", nullptr, nullptr}},
                           false, QStringLiteral("Record Totali"));
    v->addWidget(tabelle, 3, 0);
    auto *movimenti =
        gruppo(QStringLiteral("MOVIMENTI"),
               {{"- N° SCONTRINO PESATA :", "TxtProgPesata", nullptr, nullptr}}, false);
    v->addWidget(movimenti, 3, 1);
    auto *numeratori = new QGroupBox(QStringLiteral("NUMERATORI DOCUMENTI"), pagina);
    auto *n = new QHBoxLayout(numeratori);
    Check1 = spunta(this, numeratori, QStringLiteral("Check1"), QStringLiteral("UNICO (01/01):"),
                    QStringLiteral("NumeratoreUnico"));
    Check2 = spunta(this, numeratori, QStringLiteral("Check2"), QStringLiteral("ANNO SOLARE:"),
                    QStringLiteral("TipoNumeratore"));
    n->addWidget(Check1);
    n->addWidget(Check2);
    v->addWidget(numeratori, 4, 0, 1, 2);
    // Made once and only shown or hidden afterwards. While hidden it takes no height in the grid,
    // so the groups move up; word wrap keeps a long notice from widening the page.
    LblAvvisoNumerazione = new QLabel(pagina);
    LblAvvisoNumerazione->setObjectName(QStringLiteral("LblAvvisoNumerazione"));
    LblAvvisoNumerazione->setWordWrap(true);
    LblAvvisoNumerazione->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    LblAvvisoNumerazione->hide();
    v->addWidget(LblAvvisoNumerazione, 0, 0, 1, 2);
    // The single-counter tick bears on the notice as well as the series do, so both changes lead
    // to the same slot.
    connect(Check1, &QCheckBox::toggled, this, &FrmParametri::aggiornaAvvisoNumerazione);
    // Only the series box of the miscellaneous transport documents turns a point into a comma.
    ConvenzioniTastiera::segnaNumerico(Serie.value(QStringLiteral("Text24")));
    return pagina;
}

// Builds the page of further options: weighing and movements, diesel store, printing after the 'F'
// form, and the location of last season's archives.
QWidget *FrmParametri::creaUlteriori()
{
    auto *pagina = new QWidget;
    auto *v = new QVBoxLayout(pagina);
    auto *varie = new QGroupBox(QStringLiteral("PERSONALIZZAZIONI VARIE "), pagina);
    auto *g = new QGridLayout(varie);
    // The elements of Text23 have nothing in common but the name: 0 is the step between weighing
    // numbers, 1 the diesel store's capacity and 2 the place of the previous archives. Do not
    // treat them as a series of like values.
    Text23[0] = numero(this, varie, QStringLiteral("Text23_0"), QStringLiteral("PassoPesata"));
    etichettata(g, 0, QStringLiteral("Passo numero di pesata :"), Text23[0]);
    Check6 = spunta(this, varie, QStringLiteral("Check6"),
                    QStringLiteral("Visualizza Altre Pesate"), QStringLiteral("AltrePesate"));
    g->addWidget(Check6, 1, 0, 1, 2);
    Combo5 = tendina(this, varie, QStringLiteral("Combo5"),
                     {QStringLiteral("PRODUTTORI"), QStringLiteral("MOLITURE")},
                     QStringLiteral("AccessoMovimenti"));
    etichettata(g, 2, QStringLiteral("Accesso Movimenti :"), Combo5);
    Combo7 =
        tendina(this, varie, QStringLiteral("Combo7"), SiNo, QStringLiteral("AggiornaMovimenti"));
    etichettata(g, 3, QStringLiteral("Aggiorna Movimenti Frantoio (Commercio Vendita Olio):"),
                Combo7);
    Check4 = spunta(this, varie, QStringLiteral("Check4"),
                    QStringLiteral("Inserimento Manuale Corrispettivo D/N"),
                    QStringLiteral("CorrispettivoManuale"));
    g->addWidget(Check4, 4, 0, 1, 2);
    v->addWidget(varie);

    auto *gasolio = new QGroupBox(QStringLiteral("GASOLIO"), pagina);
    auto *gg = new QGridLayout(gasolio);
    Text23[1] =
        numero(this, gasolio, QStringLiteral("Text23_1"), QStringLiteral("MagazzinoGasolio"));
    etichettata(gg, 0, QStringLiteral("Capacità Magazzino Gasolio (LT) :"), Text23[1]);
    v->addWidget(gasolio);

    auto *fatturazione = new QGroupBox(QStringLiteral("FATTURAZIONE"), pagina);
    auto *gf = new QGridLayout(fatturazione);
    // Combo1, Combo2 and Combo4 offer the same three answers, each for a different document and
    // bound to its own field.
    Combo1 = tendina(this, fatturazione, QStringLiteral("Combo1"), SiNoRichiesta,
                     QStringLiteral("FM_dopo_ModelloF"));
    etichettata(gf, 0, QStringLiteral("Stampa Fattura di Molitura dopo Modello F :"), Combo1);
    Combo2 = tendina(this, fatturazione, QStringLiteral("Combo2"), SiNoRichiesta,
                     QStringLiteral("ACS_dopo_ModelloF"));
    etichettata(gf, 1, QStringLiteral("Stampa Autofattura Cessione Sansa dopo Modello F :"),
                Combo2);
    Combo4 = tendina(this, fatturazione, QStringLiteral("Combo4"), SiNoRichiesta,
                     QStringLiteral("FCS_dopo_ModelloF"));
    etichettata(gf, 2, QStringLiteral("Stampa Fattura x Terzi Cessione Sansa dopo Modello F :"),
                Combo4);
    Check5 = spunta(this, fatturazione, QStringLiteral("Check5"),
                    QStringLiteral("Stampa Ricevuta/Autofattura :"),
                    QStringLiteral("RicevutaAutofattura"));
    gf->addWidget(Check5, 3, 0);
    gf->addWidget(etichetta(fatturazione, QStringLiteral("(in assenza della P.IVA prod.)")), 3, 1);
    v->addWidget(fatturazione);

    auto *precedente = new QGroupBox(QStringLiteral("ARCHIVI CAMPAGNA PRECEDENTE"), pagina);
    auto *gp = new QHBoxLayout(precedente);
    // Made with casella because it holds text: with numero, a point typed in a folder or file name
    // would turn into a comma.
    Text23[2] = casella(this, precedente, QStringLiteral("Text23_2"),
                        QStringLiteral("PosizioneArchivi_AnnoPrecedente"));
    gp->addWidget(Text23[2]);
    // The box has no caption of its own beside it, so the group's title is repeated as its
    // accessible name.
    Text23[2]->setAccessibleName(QStringLiteral("ARCHIVI CAMPAGNA PRECEDENTE"));
    v->addWidget(precedente);
    v->addStretch();
    return pagina;
}

// Builds the row of buttons. Unlike the pages, the panel is given the window as parent at once, so
// it is owned from the start; the caller only has to place it. No click is connected here.
QWidget *FrmParametri::creaPulsanti()
{
    auto *pannello = new QWidget(this);
    auto *h = new QHBoxLayout(pannello);
    auto pulsante = [&](const QString &nome, const QString &testo) {
        auto *p = new QPushButton(testo, pannello);
        p->setObjectName(nome);
        // In a QDialog push buttons are auto-default unless told otherwise, so pressing Enter in a
        // text box could set one of them off.
        p->setAutoDefault(false);
        // Buttons appear from left to right in the order in which they are created below.
        h->addWidget(p);
        return p;
    };
    // The ampersands give the shortcuts Alt+L, Alt+S, Alt+D and Alt+C. A new button needs another
    // letter, since Qt does not click a button when its shortcut is shared but only moves between
    // the candidates.
    CmdContatori =
        pulsante(QStringLiteral("CmdContatori"), QStringLiteral("&Linee di Lavorazione"));
    SSCommand2 = pulsante(QStringLiteral("SSCommand2"), QStringLiteral("&Stampanti"));
    CmdPassepartout =
        pulsante(QStringLiteral("CmdPassepartout"), QStringLiteral("Parametri Export"));
    SSCommand3 = pulsante(QStringLiteral("SSCommand3"), QStringLiteral("&Domanda Aiuto Prod."));
    CmdParametriFTMol =
        pulsante(QStringLiteral("CmdParametriFTMol"), QStringLiteral("Param. FT Molitura"));
    CmdChiudi = pulsante(QStringLiteral("CmdChiudi"), QStringLiteral("&Chiudi"));
    return pannello;
}
