// The designer's editing commands, apart from any window: each gives the expected layout,
// undoing gives back the layout byte for byte, redoing repeats it, and the modified flag
// follows the undo stack.
#include "printtools/EditorLayout.h"
#include "printtools/ModelloLayout.h"

#include <functional>
#include <gtest/gtest.h>

using namespace printtools;

namespace {

// The numbers are left, top, width and height, in that order. Fields not set here keep the
// defaults of Oggetto, so two objects built from the same arguments compare equal.
Oggetto testo(double x, double y, double w, double h, const QString &t)
{
    Oggetto g;
    g.x = x;
    g.y = y;
    g.w = w;
    g.h = h;
    g.testo = t;
    return g;
}

// A page header with two texts and a line, a master band with one text.
Layout base()
{
    // Built anew at each call, so the layout given to the editor and the one a case changes by
    // hand are separate. The numbers in the cases follow from these: A covers x 10 to 50 and y 5
    // to 10, B covers x 60 to 90 and y 8 to 14, and the line runs from (0, 15) to (100, 15).
    Layout l;
    l.master = QStringLiteral("TbDoc");
    Banda intestazione;
    intestazione.tipo = TipoBanda::IntestazionePagina;
    intestazione.altezza = 20;
    intestazione.oggetti = {testo(10, 5, 40, 5, QStringLiteral("A")),
                            testo(60, 8, 30, 6, QStringLiteral("B"))};
    Oggetto linea;
    linea.tipo = TipoOggetto::Linea;
    linea.x = 0;
    linea.y = 15;
    linea.w = 100;
    linea.h = 0;
    intestazione.oggetti.push_back(linea);
    Banda master;
    master.tipo = TipoBanda::Master;
    master.altezza = 10;
    master.oggetti = {testo(5, 2, 20, 5, QStringLiteral("[TbDoc.NDOC]"))};
    l.bande = {intestazione, master};
    return l;
}

// Band index first, object index second, as they stand in base(). After a command that removes or
// reorders objects, the same pair may name a different one.
constexpr RifOggetto A{0, 0}, B{0, 1}, L{0, 2}, C{1, 0};

// One row of the table: esegui drives the editor, atteso makes the same change by hand on a second
// base(). A case must really change the layout, because the test expects the modified flag to be
// set afterwards.
struct Caso
{
    const char *nome;
    std::function<void(EditorLayout &)> esegui;
    std::function<void(Layout &)> atteso; // the change, applied to the base layout
};

// GoogleTest finds this overload by the type of its argument and uses it to show the parameter;
// without it a case would be listed as raw bytes.
void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

// Gives a reference into the layout, so it lasts only until that band's list of objects changes.
// The indices are not checked.
Oggetto &o(Layout &l, RifOggetto r)
{
    return l.bande[std::size_t(r.banda)].oggetti[std::size_t(r.oggetto)];
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
const Caso Casi[] = {
    {"SpostaSelezione",
     [](EditorLayout &e) {
         e.seleziona({A, B});
         e.sposta(5, -2);
     },
     [](Layout &l) {
         o(l, A).x = 15;
         o(l, A).y = 3;
         o(l, B).x = 65;
         o(l, B).y = 6;
     }},
    {"SpostaFermoAlBordoDellaBanda",
     [](EditorLayout &e) {
         e.seleziona({A, B});
         // A starts at x 10, so the whole selection stops after moving 10 of the 25 asked: A lands
         // on 0 and B on 50, not 35, which keeps their distance. The vertical move of 0.1 still
         // goes through in full.
         e.sposta(-25, 0.1);
     },
     [](Layout &l) {
         o(l, A).x = 0;
         o(l, A).y = 5.1;
         o(l, B).x = 50;
         o(l, B).y = 8.1;
     }},
    {"RidimensionaConLeManiglie",
     [](EditorLayout &e) { e.impostaGeometria(A, QRectF(12, 6, 50, 8)); },
     [](Layout &l) {
         // The rectangle holds position and size, not two corners. Comparing with a whole new
         // object also shows that the text and the other fields stay as they were.
         o(l, A) = testo(12, 6, 50, 8, QStringLiteral("A"));
     }},
    {"RidimensionaDaTastieraSenzaMisureNegative",
     [](EditorLayout &e) {
         e.seleziona({B});
         // 30 - 40 would give a width of -10, so it is held at 0, while the height still grows
         // from 6 to 7.
         e.ridimensiona(-40, 1);
     },
     [](Layout &l) {
         o(l, B).w = 0;
         o(l, B).h = 7;
     }},
    {"SpostaUnEstremoDellaLinea", [](EditorLayout &e) { e.spostaEstremo(L, 1, QPointF(80, 25)); },
     [](Layout &l) {
         // The first end stays at (0, 15), so the size becomes 80 - 0 by 25 - 15. The new end lies
         // below the band's height of 20 and is accepted there.
         o(l, L).w = 80;
         o(l, L).h = 10;
     }},
    {"SpostaIlPrimoEstremoDellaLinea",
     [](EditorLayout &e) { e.spostaEstremo(L, 0, QPointF(20, 5)); },
     [](Layout &l) {
         // Moving the first end moves the origin too, and the size must make up for it so that the
         // other end stays at (100, 15): 100 - 20 = 80 and 15 - 5 = 10.
         o(l, L).x = 20;
         o(l, L).y = 5;
         o(l, L).w = 80;
         o(l, L).h = 10;
     }},
    {"ProprietaDiUnOggetto",
     [](EditorLayout &e) {
         e.seleziona({A});
         e.impostaProprieta(Proprieta::Dimensione, 14);
     },
     [](Layout &l) {
         o(l, A).carattere.dimensione = 14;
     }},
    {"ProprietaDiPiuOggettiInPiuBande",
     [](EditorLayout &e) {
         e.seleziona({A, B, C});
         e.impostaProprieta(Proprieta::Grassetto, true);
     },
     [](Layout &l) {
         for (RifOggetto r : {A, B, C})
             o(l, r).carattere.grassetto = true;
     }},
    {"BordiNellOrdineDelFormato",
     [](EditorLayout &e) {
         e.seleziona({A});
         // Lower case and in another order on purpose: the value is stored as LTB, so the same set
         // of borders gives the same bytes however it was typed.
         e.impostaProprieta(Proprieta::Bordi, QStringLiteral("btl"));
     },
     [](Layout &l) {
         o(l, A).bordi = QStringLiteral("LTB");
     }},
    {"AllineaASinistraDelPrimoScelto",
     [](EditorLayout &e) {
         // The order of the selection matters: B comes first and is the reference, so A moves from
         // 10 to 60 and B stays.
         e.seleziona({B, A});
         e.allinea(Allineamento::Sinistra);
     },
     [](Layout &l) {
         o(l, A).x = 60;
     }},
    {"AllineaInBasso",
     [](EditorLayout &e) {
         // The bottom of A is 5 + 5 = 10; B is 6 high, so its top goes to 10 - 6 = 4.
         e.seleziona({A, B});
         e.allinea(Allineamento::Basso);
     },
     [](Layout &l) {
         o(l, B).y = 4;
     }},
    {"StessaDimensione",
     [](EditorLayout &e) {
         e.seleziona({A, B});
         e.stessaDimensione(true, true);
     },
     [](Layout &l) {
         o(l, B).w = 40;
         o(l, B).h = 5;
     }},
    {"AltezzaEOpzioniDellaBanda",
     [](EditorLayout &e) {
         // The values are taken by position: the first is the height, and the third is the one
         // that ends up in ripeti.
         e.impostaBanda(0, {35, false, true, false});
     },
     [](Layout &l) {
         l.bande[0].altezza = 35;
         l.bande[0].ripeti = true;
     }},
    {"AggiungiBandaAlSuoPosto",
     [](EditorLayout &e) { EXPECT_EQ(e.aggiungiBanda(TipoBanda::IntestazioneMaster, 15), 1); },
     [](Layout &l) {
         // The caller gives no position: the new band goes between the page header and the master
         // band, and the command returns its index, 1.
         Banda b;
         b.tipo = TipoBanda::IntestazioneMaster;
         b.altezza = 15;
         l.bande.insert(l.bande.begin() + 1, b);
     }},
    {"RimuoviBandaConISuoiOggetti", [](EditorLayout &e) { e.rimuoviBanda(0); },
     [](Layout &l) {
         l.bande.erase(l.bande.begin());
     }},
    {"IncollaInUnAltraBanda",
     [](EditorLayout &e) {
         e.seleziona({A, L});
         e.copia();
         // The pasted copies keep their coordinates, even the line at y 15 in a band only 10 high,
         // and they become the selection, in the order in which they were copied.
         e.incolla(1);
         EXPECT_EQ(e.selezione(), (std::vector<RifOggetto>{{1, 1}, {1, 2}}));
     },
     [](Layout &l) {
         l.bande[1].oggetti.push_back(o(l, A));
         l.bande[1].oggetti.push_back(o(l, L));
     }},
    {"TagliaEIncollaAltrove",
     [](EditorLayout &e) {
         e.seleziona({B});
         e.taglia();
         e.incolla(1);
     },
     [](Layout &l) {
         // The copy has to come before the erase: afterwards index 1 of the first band would name
         // the line, not B.
         l.bande[1].oggetti.push_back(o(l, B));
         l.bande[0].oggetti.erase(l.bande[0].oggetti.begin() + 1);
     }},
    {"Duplica",
     [](EditorLayout &e) {
         e.seleziona({C});
         e.duplica();
     },
     [](Layout &l) {
         // The copy sits 2 to the right and 2 below the original, here at (7, 4), and goes last in
         // the same band.
         Oggetto d = o(l, C);
         d.x += 2;
         d.y += 2;
         l.bande[1].oggetti.push_back(d);
     }},
    {"EliminaInPiuBande",
     [](EditorLayout &e) {
         e.seleziona({C, A});
         e.elimina();
         EXPECT_TRUE(e.selezione().empty());
     },
     [](Layout &l) {
         l.bande[0].oggetti.erase(l.bande[0].oggetti.begin());
         l.bande[1].oggetti.clear();
     }},
    {"PortaInPrimoPiano",
     [](EditorLayout &e) {
         e.seleziona({A});
         e.portaInPrimoPiano();
         EXPECT_EQ(e.selezione(), (std::vector<RifOggetto>{{0, 2}}));
     },
     [](Layout &l) {
         // Later objects in the list are in front, so A, B, line becomes B, line, A. The selection
         // follows A to its new index, 2.
         std::rotate(l.bande[0].oggetti.begin(), l.bande[0].oggetti.begin() + 1,
                     l.bande[0].oggetti.end());
     }},
    {"MandaInSecondoPiano",
     [](EditorLayout &e) {
         e.seleziona({L});
         e.mandaInSecondoPiano();
     },
     [](Layout &l) {
         // Rotating by two puts the line first and keeps A before B, so the order of the others is
         // unchanged.
         std::rotate(l.bande[0].oggetti.begin(), l.bande[0].oggetti.begin() + 2,
                     l.bande[0].oggetti.end());
     }},
    {"ImpostaPagina",
     [](EditorLayout &e) {
         // Starting from the current properties keeps the fields that are not named here as they
         // are.
         ProprietaLayout p = e.proprietaLayout();
         p.formatoPagina = QStringLiteral("A3");
         p.orizzontale = true;
         p.margini = QMarginsF(5, 6, 7, 8);
         p.titolo = QStringLiteral("Fattura");
         p.carattere.famiglia = QStringLiteral("Liberation Serif");
         p.carattere.dimensione = 11;
         p.dettaglio = QStringLiteral("TbDoc_Tab");
         p.numeriPerMaster = true;
         e.impostaProprietaLayout(p);
     },
     [](Layout &l) {
         l.formatoPagina = QStringLiteral("A3");
         l.orizzontale = true;
         l.margini = QMarginsF(5, 6, 7, 8);
         l.titolo = QStringLiteral("Fattura");
         l.carattere.famiglia = QStringLiteral("Liberation Serif");
         l.carattere.dimensione = 11;
         l.dettaglio = QStringLiteral("TbDoc_Tab");
         l.numeriPerMaster = true;
     }},
};

class ComandiEditor : public ::testing::TestWithParam<Caso>
{
};

TEST_P(ComandiEditor, DaIlLayoutAttesoEAnnullaByteAByte)
{
    const Caso &caso = GetParam();
    EditorLayout e(base());
    const QByteArray prima = scriviLayout(e.layout());
    // Counts how often the modified flag changes, not how many commands run.
    int segnali = 0;
    QObject::connect(&e, &EditorLayout::modificatoCambiato, [&segnali](bool) { ++segnali; });

    caso.esegui(e);
    Layout atteso = base();
    caso.atteso(atteso);
    EXPECT_EQ(e.layout(), atteso);
    const QByteArray dopo = scriviLayout(e.layout());
    EXPECT_EQ(dopo, scriviLayout(atteso));
    EXPECT_TRUE(e.modificato());

    // A loop, because a case may push more than one command, as cutting and then pasting does.
    while (e.pila().canUndo())
        e.pila().undo();
    EXPECT_EQ(scriviLayout(e.layout()), prima);
    EXPECT_FALSE(e.modificato());

    while (e.pila().canRedo())
        e.pila().redo();
    EXPECT_EQ(scriviLayout(e.layout()), dopo);
    EXPECT_TRUE(e.modificato());
    // One signal when the first command sets the flag, one when undoing reaches the start, one
    // when redoing leaves it again. A second command in the same case adds none, since the flag is
    // already set.
    EXPECT_EQ(segnali, 3);

    // The saved point is now the end of the stack, so a single step back counts as a modification
    // even where it returns to the starting layout.
    e.segnaSalvato();
    EXPECT_FALSE(e.modificato());
    e.pila().undo();
    EXPECT_TRUE(e.modificato());
}

INSTANTIATE_TEST_SUITE_P(Casi, ComandiEditor, ::testing::ValuesIn(Casi),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(EditorLayout, UnCambiamentoNulloNonLasciaTracce)
{
    EditorLayout e(base());
    e.seleziona({A});
    // Each call up to the alignment asks for what base() already holds, so none may push a
    // command.
    e.sposta(0, 0);
    e.impostaProprieta(Proprieta::Testo, QStringLiteral("A"));
    e.impostaGeometria(A, QRectF(10, 5, 40, 5));
    e.impostaBanda(0, {20, false, false, false});
    e.impostaProprietaLayout(e.proprietaLayout());
    e.allinea(Allineamento::Sinistra); // one object: nothing to align to
    // The layout already has a master band, and a second one is refused with -1.
    EXPECT_EQ(e.aggiungiBanda(TipoBanda::Master), -1);
    // The count includes undone commands as well, so zero means that nothing was ever pushed.
    EXPECT_EQ(e.pila().count(), 0);
    EXPECT_FALSE(e.modificato());
}

TEST(EditorLayout, LaSelezioneSegueAnnullaERipeti)
{
    EditorLayout e(base());
    e.seleziona({A, C});
    e.elimina();
    EXPECT_TRUE(e.selezione().empty());
    e.pila().undo();
    EXPECT_EQ(e.selezione(), (std::vector<RifOggetto>{A, C}));
    // A selection that names an object no longer there keeps only the others.
    e.seleziona({A, {0, 9}, A});
    // The repeated A is kept once, so a command cannot act on the same object twice.
    EXPECT_EQ(e.selezione(), (std::vector<RifOggetto>{A}));
}

TEST(EditorLayout, UnaModificaAnnunciaSoloCioCheTocca)
{
    EditorLayout e(base());
    std::vector<RifOggetto> toccati;
    int bande = 0, tutto = 0;
    QObject::connect(&e, &EditorLayout::oggettiCambiati,
                     [&toccati](const std::vector<RifOggetto> &r) { toccati = r; });
    QObject::connect(&e, &EditorLayout::bandaCambiata, [&bande](int) { ++bande; });
    QObject::connect(&e, &EditorLayout::layoutCambiato, [&tutto] { ++tutto; });
    e.seleziona({B, C});
    e.sposta(1, 1);
    // Moving changes only the objects, so their references are announced, across both bands, and
    // neither the band signal nor the whole-layout signal is sent.
    EXPECT_EQ(toccati, (std::vector<RifOggetto>{B, C}));
    EXPECT_EQ(bande + tutto, 0);
    e.aggiungiOggetto(1, testo(0, 0, 10, 5, QStringLiteral("nuovo")));
    // Adding an object changes the contents of a band, so that band is announced once, without a
    // signal for the whole layout.
    EXPECT_EQ(bande, 1);
    EXPECT_EQ(tutto, 0);
}

} // namespace
