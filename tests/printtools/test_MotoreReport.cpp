// The layout engine: master and detail rows, page runs, rows running on to further pages with
// their headings, sums, conditions, growing bands, and the layout format's refusals.
#include "ConsegnaProva.h"
#include "StrumentiProva.h"

#include "printtools/Espressioni.h"
#include "printtools/ModelloLayout.h"
#include "printtools/MotoreReport.h"

#include <gtest/gtest.h>

using namespace printtools;

namespace {

// The rows are taken by value and moved into the table, so a list built in the call is not copied
// again. The values of each row must follow the order of `colonne`, since nothing here pairs them
// by name.
Tabella tabella(const QString &nome, const QStringList &colonne, std::vector<QVariantList> righe)
{
    return Tabella{nome, colonne, std::move(righe)};
}

// Documents with `righe[i]` detail rows each; detail IDs as text, like the hand-over's.
DatiReport documenti(const std::vector<int> &righe)
{
    DatiReport d;
    std::vector<QVariantList> doc, tab;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        // IDs start at 1. The master row holds the ID as a number and its detail rows hold it as
        // text, so the engine has to match 1 with "1" to link them.
        const int id = int(i) + 1;
        doc.push_back({id, QStringLiteral("N%1").arg(id), QStringLiteral("CLIENTE %1").arg(id)});
        // The amounts are texts with a decimal comma: row 1 is "1,50", row 2 is "2,50". A sum over
        // them works only if the engine reads them as Italian numbers. A count of 0 gives a master
        // without details.
        for (int r = 1; r <= righe[i]; ++r)
            tab.push_back({QString::number(id), QStringLiteral("RIGA %1-%2").arg(id).arg(r),
                           QStringLiteral("%1,50").arg(r)});
    }
    d.aggiungi(tabella(QStringLiteral("TbDoc"),
                       {QStringLiteral("ID"), QStringLiteral("NDOC"), QStringLiteral("Cliente")},
                       doc));
    d.aggiungi(tabella(
        QStringLiteral("TbDoc_Tab"),
        {QStringLiteral("ID"), QStringLiteral("DESCRIZIONE"), QStringLiteral("Importo")}, tab));
    return d;
}

// The tests' positions follow from these heights. The page area runs from 10 to 287 mm and the
// page footer takes the last 8, so the rows must end by 279. On a first page the rows start at 10
// + 10 + 20 + 7 = 47. The table names under "data" differ in case from the real ones, so every
// test using this layout also needs names to be matched whatever their case.
const char *LayoutDocumento = R"({"format": "torchivar-layout", "version": 1,
  "page": {"size": "A4", "orientation": "portrait",
           "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
  "data": {"master": "tbdoc", "detail": "TBDOC_TAB"}, "pageNumbers": "master",
  "bands": [
    {"type": "pageHeader", "height": 10, "objects": [
      {"type": "text", "x": 0, "y": 0, "w": 100, "h": 8, "text": "Documento [TbDoc.NDOC]"}]},
    {"type": "master", "height": 20, "newPage": true, "objects": [
      {"type": "text", "x": 0, "y": 0, "w": 100, "h": 8, "text": "Spett.le [TbDoc.Cliente]"}]},
    {"type": "detailHeader", "height": 7, "repeat": true, "objects": [
      {"type": "text", "x": 0, "y": 0, "w": 100, "h": 7, "text": "Descrizione", "frame": "LTRB"}]},
    {"type": "detail", "height": 10, "objects": [
      {"type": "text", "x": 0, "y": 0, "w": 100, "h": 10, "text": "[TbDoc_Tab.DESCRIZIONE]"}]},
    {"type": "detailFooter", "height": 20, "atBottom": true, "objects": [
      {"type": "text", "x": 0, "y": 0, "w": 100, "h": 8, "format": "n2",
       "text": "Totale [SUM(TbDoc_Tab.Importo)]"}]},
    {"type": "pageFooter", "height": 8, "objects": [
      {"type": "text", "x": 0, "y": 0, "w": 100, "h": 8, "text": "Pagina [Page] di [Pages]"}]}
  ]})";

QStringList testi(const PaginaPreparata &p)
{
    QStringList t;
    for (const ElementoPagina &e : p.elementi)
        t << e.testo;
    return t;
}

// Returns the first element whose whole text matches, or null, so callers assert the pointer
// before using it. It points into the page's own list and is valid only while that page lives
// unchanged.
const ElementoPagina *trova(const PaginaPreparata &p, const QString &testo)
{
    for (const ElementoPagina &e : p.elementi) {
        if (e.testo == testo)
            return &e;
    }
    return nullptr;
}

TEST(MotoreReport, UnDocumentoConUndiciRigheDallaConsegna)
{
    StrumentiProva prova;
    ConsegnaProva consegna(prova.cartella());
    std::vector<ConsegnaProva::Riga> righe;
    // Only the first field of each row is filled, as the test looks for nothing else in the rows.
    for (int i = 1; i <= 11; ++i)
        righe.push_back({QStringLiteral("ARTICOLO%1").arg(i), {}, {}, {}, {}, {}});
    consegna.aggiungiDocumento(1, ConsegnaProva::documentoCompleto(QStringLiteral("42")), righe);
    // The shared layout is adapted to the hand-over's columns by swapping the two field names in
    // its text. The file's base name, DOC, is what the start arguments below ask for.
    prova.scriviLayout(QStringLiteral("DOC.frf"), QByteArray(LayoutDocumento)
                                                      .replace("Cliente", "Destinatario_Riga1")
                                                      .replace("Importo", "Imponibile"));

    // An assertion, because without a printed report there would be no first PDF to read.
    ASSERT_EQ(prova.avvia(Strumento::Documenti, {QStringLiteral("STAMPA"), QStringLiteral("DOC")}),
              EsitoAvvio::Stampato);
    ASSERT_EQ(prova.pdf.size(), 1);
    const QString t = testoPdf(prova.pdf.first());
    // Eleven rows take 110 mm and end at 47 + 110 = 157, well above the total, which starts at
    // 259, so a single page is expected.
    EXPECT_EQ(t.count(QLatin1Char('\f')), 1);
    EXPECT_EQ(t.count(QStringLiteral("Spett.le ROSSI MARIO")), 1);
    // The line break after the number keeps ARTICOLO1 from being found inside ARTICOLO10 or
    // ARTICOLO11.
    for (int i = 1; i <= 11; ++i)
        EXPECT_TRUE(t.contains(QStringLiteral("ARTICOLO%1\n").arg(i))) << i;
}

TEST(MotoreReport, DueDocumentiDannoDueSerieDiPagine)
{
    const ReportPreparato r =
        preparaReport(leggiLayout(LayoutDocumento), documenti({2, 3}), QString());
    // "newPage" on the master band starts a page for each document, though both would fit on one.
    // The count is asserted first because the pages are then read by index.
    ASSERT_EQ(r.pagine.size(), 2u);
    EXPECT_TRUE(testi(r.pagine[0]).contains(QStringLiteral("Documento N1")));
    EXPECT_TRUE(testi(r.pagine[0]).contains(QStringLiteral("RIGA 1-2")));
    // A row of document 2 on this page would mean that the details are not filtered by the
    // master's ID.
    EXPECT_FALSE(testi(r.pagine[0]).contains(QStringLiteral("RIGA 2-1")));
    EXPECT_TRUE(testi(r.pagine[1]).contains(QStringLiteral("Documento N2")));
    EXPECT_TRUE(testi(r.pagine[1]).contains(QStringLiteral("Spett.le CLIENTE 2")));
    EXPECT_TRUE(testi(r.pagine[1]).contains(QStringLiteral("RIGA 2-3")));
    // Page numbers count within each document; each total covers its own rows.
    for (const PaginaPreparata &p : r.pagine)
        EXPECT_TRUE(testi(p).contains(QStringLiteral("Pagina 1 di 1")));
    // Document 1 sums 1,50 + 2,50 = 4,00 and document 2 adds 3,50 to reach 7,50. A sum not reset
    // between masters would give 11,50 on the second page.
    EXPECT_TRUE(testi(r.pagine[0]).contains(QStringLiteral("Totale 4,00")));
    EXPECT_TRUE(testi(r.pagine[1]).contains(QStringLiteral("Totale 7,50")));
}

TEST(MotoreReport, LeRigheCheNonStannoProseguonoConLeIntestazioniRipetute)
{
    // 40 rows of 10 mm do not fit one A4 page: they run on, with the column heading and the
    // page heading on every page, the total at the bottom of the last one.
    const ReportPreparato r =
        preparaReport(leggiLayout(LayoutDocumento), documenti({40}), QString());
    // At most 23 rows fit on the first page: from 47 to 279 there are 232 mm. The test asks for
    // two pages or more and leaves the exact number open.
    ASSERT_GE(r.pagine.size(), 2u);
    QStringList righe;
    for (std::size_t i = 0; i < r.pagine.size(); ++i) {
        const PaginaPreparata &p = r.pagine[i];
        // Exactly one: none would mean the heading was not repeated, two that it was printed twice
        // on the same page.
        EXPECT_EQ(testi(p).count(QStringLiteral("Descrizione")), 1) << i;
        EXPECT_TRUE(testi(p).contains(QStringLiteral("Documento N1"))) << i;
        EXPECT_TRUE(
            testi(p).contains(QStringLiteral("Pagina %1 di %2").arg(i + 1).arg(r.pagine.size())));
        // Rows are gathered page by page in the order of the elements, so the checks after the
        // loop also cover the order across the page break.
        for (const QString &t : testi(p)) {
            if (t.startsWith(QLatin1String("RIGA ")))
                righe << t;
        }
        // Nothing runs into the page footer.
        for (const ElementoPagina &e : p.elementi) {
            if (!e.testo.startsWith(QLatin1String("Pagina"))) {
                // 279 mm is the top of the page footer; the small tolerance absorbs rounding in
                // the added heights. The footer's own text is left out by its first word.
                EXPECT_LE(e.rett.bottom(), 297 - 10 - 8 + 1e-6) << e.testo.toStdString();
            }
        }
    }
    // Forty in all means that no row was lost or printed twice at a page break. It also guards the
    // indexing in the loop below.
    ASSERT_EQ(righe.size(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(righe[i], QStringLiteral("RIGA 1-%1").arg(i + 1));
    // The heading follows the page heading on a new page; the total sits at the bottom.
    const ElementoPagina *intestazione = trova(r.pagine[1], QStringLiteral("Descrizione"));
    ASSERT_TRUE(intestazione);
    // 10 mm of margin plus 10 of page heading: positions count from the paper's edge, and the
    // master band is not printed again on the second page.
    EXPECT_DOUBLE_EQ(intestazione->rett.top(), 20);
    // The rows 1,50 to 40,50 add up to 820 + 40 × 0,50 = 840, so the total covers the rows of all
    // pages and not just those of the last.
    const ElementoPagina *totale = trova(r.pagine.back(), QStringLiteral("Totale 840,00"));
    ASSERT_TRUE(totale);
    // "atBottom" puts the 20 mm band right above the page footer, at 259, however far up the rows
    // end.
    EXPECT_DOUBLE_EQ(totale->rett.top(), 297 - 10 - 8 - 20);
}

TEST(MotoreReport, CondizioniFormatiETestiCheCrescono)
{
    DatiReport d;
    // Each row leaves a different field empty: the first has no PIVA (an empty string), the second
    // no Kg (a null value).
    d.aggiungi(tabella(QStringLiteral("T"),
                       {QStringLiteral("Nome"), QStringLiteral("PIVA"), QStringLiteral("Kg")},
                       {{QStringLiteral("PRIMO"), QString(), 12500},
                        {QStringLiteral("SECONDO"), QStringLiteral("0123"), QVariant()}}));
    // The first two texts share one place and have opposite conditions, so each row prints one of
    // them. The long text is far too wide for its 20 mm, which forces the band to grow.
    const Layout l = leggiLayout(R"({"format": "torchivar-layout", "version": 1,
      "data": {"master": "T"}, "bands": [
        {"type": "master", "height": 6, "objects": [
          {"type": "text", "x": 0, "y": 0, "w": 30, "h": 6, "text": "IVA [T.PIVA]", "visibleIf": "T.PIVA"},
          {"type": "text", "x": 0, "y": 0, "w": 30, "h": 6, "text": "privato", "visibleIfEmpty": "T.PIVA"},
          {"type": "text", "x": 40, "y": 0, "w": 30, "h": 6, "text": "[T.Kg]", "format": "n0"},
          {"type": "text", "x": 80, "y": 0, "w": 20, "h": 6, "wrap": true, "grow": true,
           "text": "una descrizione lunga che non sta su una riga sola [T.Nome]"},
          {"type": "line", "x1": 75, "y1": 0, "x2": 75, "y2": 6, "stretch": true}]},
        {"type": "summary", "height": 6, "objects": [
          {"type": "text", "x": 0, "y": 0, "w": 30, "h": 6, "text": "[SUM(T.Kg)] kg [Altro]", "format": "n0"}]}
      ]})");
    const ReportPreparato r = preparaReport(l, d, QString());
    ASSERT_EQ(r.pagine.size(), 1u);
    const QStringList t = testi(r.pagine[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("privato")));
    EXPECT_TRUE(t.contains(QStringLiteral("IVA 0123")));
    // The first row must not leave a bare "IVA " behind: a failed condition drops the whole
    // object, its fixed words included.
    EXPECT_EQ(t.filter(QStringLiteral("IVA ")).size(), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("12.500")));
    // The null Kg adds nothing, so the sum stays 12500, and "n0" groups the thousands with a dot.
    // A bracket without a table name is no field and stays as written.
    EXPECT_TRUE(t.contains(QStringLiteral("12.500 kg [Altro]")));
    // The wrapped text grows its band, the line follows it and the next band starts below.
    const ElementoPagina *lungo = nullptr;
    const ElementoPagina *linea = nullptr;
    for (const ElementoPagina &e : r.pagine[0].elementi) {
        // Only the first row's long text ends with PRIMO.
        if (e.testo.endsWith(QLatin1String("PRIMO")))
            lungo = &e;
        // Each row draws its own line; the first one found belongs to the first row.
        if (e.tipo == TipoOggetto::Linea && !linea)
            linea = &e;
    }
    ASSERT_TRUE(lungo && linea);
    EXPECT_GT(lungo->rett.height(), 10);
    // The line is 6 mm long in the layout; "stretch" makes it as tall as the grown band.
    EXPECT_DOUBLE_EQ(linea->rett.height(), lungo->rett.height());
    const ElementoPagina *secondo = trova(r.pagine[0], QStringLiteral("IVA 0123"));
    ASSERT_TRUE(secondo);
    // The long text starts at the top of its band, so its lower edge is also where the second row
    // must begin.
    EXPECT_DOUBLE_EQ(secondo->rett.top(), lungo->rett.bottom());
}

TEST(MotoreReport, CondizioniSulValoreDiUnCampo)
{
    DatiReport d;
    d.aggiungi(tabella(QStringLiteral("T"), {QStringLiteral("Nome"), QStringLiteral("Forma")},
                       {{QStringLiteral("PRIMO"), QStringLiteral("SI")},
                        {QStringLiteral("SECONDO"), QStringLiteral("NO")},
                        {QStringLiteral("TERZO"), QVariant()}}));
    // The same condition is written in two ways, once with blanks and small letters. Both must
    // read alike, or the two texts would not exclude each other.
    const char *layout = R"({"format": "torchivar-layout", "version": 1,
      "data": {"master": "T"}, "bands": [
        {"type": "master", "height": 6, "objects": [
          {"type": "text", "x": 0, "y": 0, "w": 30, "h": 6, "text": "ricevuta [T.Nome]", "visibleIf": "T.Forma=SI"},
          {"type": "text", "x": 40, "y": 0, "w": 30, "h": 6, "text": "fattura [T.Nome]", "visibleIfEmpty": "T.Forma = si"}]}
      ]})";
    const ReportPreparato r = preparaReport(leggiLayout(layout), d, QString());
    ASSERT_EQ(r.pagine.size(), 1u);
    const QStringList t = testi(r.pagine[0]);
    EXPECT_EQ(t.filter(QStringLiteral("ricevuta")), QStringList{QStringLiteral("ricevuta PRIMO")});
    // The null value of TERZO counts as different from SI, so that row falls on the "fattura"
    // side.
    EXPECT_EQ(t.filter(QStringLiteral("fattura")),
              (QStringList{QStringLiteral("fattura SECONDO"), QStringLiteral("fattura TERZO")}));

    // A condition on a field the data do not hold fails before anything is printed.
    Layout sbagliato = leggiLayout(layout);
    // The condition is kept as one string, field and value together, so the unknown column is
    // found only once the string is split at the equals sign.
    sbagliato.bande.front().oggetti.front().seCampo = QStringLiteral("T.Manca=SI");
    EXPECT_THROW(preparaReport(sbagliato, d, QString()), ErrorePreparazione);
}

TEST(MotoreReport, RiferimentiSconosciutiFannoFallireLaPreparazione)
{
    const DatiReport d = documenti({1});
    // An unknown column, an unknown table, and an unknown column inside a sum.
    for (const char *testo : {"[TbDoc.Nessuno]", "[Altra.NDOC]", "[SUM(TbDoc_Tab.Niente)]"}) {
        // The layout is read afresh each time, so every case holds a single wrong reference.
        Layout l = leggiLayout(LayoutDocumento);
        // This is the page footer's text: references are checked outside the data bands too.
        l.bande.back().oggetti.back().testo = QLatin1String(testo);
        EXPECT_THROW(preparaReport(l, d, QString()), ErrorePreparazione) << testo;
    }
    Layout l = leggiLayout(LayoutDocumento);
    l.master = QStringLiteral("Manca");
    EXPECT_THROW(preparaReport(l, d, QString()), ErrorePreparazione);
}

TEST(ModelloLayout, TestiCheNonSonoUnModuloSonoRifiutati)
{
    // Each case breaks one rule: not JSON, another format name, a version other than 1, an unknown
    // band type, the same band twice, an unknown object type, a coordinate that is no number, and
    // a detail table without a master.
    const char *casi[] = {
        "non json",
        R"({"format": "altro", "version": 1})",
        R"({"format": "torchivar-layout", "version": 2})",
        R"({"format": "torchivar-layout", "version": 1, "bands": [{"type": "cornice"}]})",
        R"({"format": "torchivar-layout", "version": 1, "bands": [{"type": "master"}, {"type": "master"}]})",
        R"({"format": "torchivar-layout", "version": 1, "bands": [{"type": "master", "objects": [{"type": "cerchio"}]}]})",
        R"({"format": "torchivar-layout", "version": 1, "bands": [{"type": "master", "objects": [{"type": "text", "x": "a"}]}]})",
        R"({"format": "torchivar-layout", "version": 1, "data": {"detail": "TbDoc_Tab"}})",
    };
    for (const char *c : casi)
        EXPECT_THROW(leggiLayout(c), ErroreLayout) << c;
}

} // namespace
