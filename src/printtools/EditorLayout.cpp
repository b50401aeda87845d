/*
 * Holds a layout being edited and changes it through commands on an undo stack. An editing call
 * copies the objects, the band or the whole layout it concerns, alters the copy and pushes a
 * command with the result; QUndoStack::push runs redo() at once, and that is where m_layout
 * changes and the signals go out. Objects are named by band and position, so a command that shifts
 * positions also carries the selection for both directions. Those positions stay right only
 * because undo and redo replay the commands strictly in order, so a change made around the stack
 * would break the later ones.
 */
#include "printtools/EditorLayout.h"

#include <QUndoCommand>
#include <algorithm>
#include <cmath>
#include <map>

namespace printtools {

namespace {

// The clipboard of the designer: objects copied, whichever band they came from.
std::vector<Oggetto> &appunti()
{
    // Lives for the whole run and is shared by all editors in the process; it holds copies, so
    // later edits to the originals don't reach it.
    static std::vector<Oggetto> a;
    return a;
}

// A box never has a negative size (the format refuses it); a line runs any way.
void normalizza(Oggetto &g)
{
    // The signs of a line's w and h give its direction, so clamping them would flatten lines that
    // run left or up.
    if (g.tipo == TipoOggetto::Linea)
        return;
    g.w = std::max(0.0, g.w);
    g.h = std::max(0.0, g.h);
}

// The box an object covers, a line's ends in any direction included.
QRectF ingombro(const Oggetto &g)
{
    // A line at x 30 with w -20 covers 10 to 30; without normalized() its left() would be 30 and
    // its right() 10.
    return QRectF(g.x, g.y, g.w, g.h).normalized();
}

// Millimetres rounded to a hundredth, so that sums of small steps stay the numbers typed.
double arrotonda(double mm)
{
    // 0.1 + 0.2 is not exactly 0.3 in binary, but after rounding it is the same number; the ==
    // tests that drop empty changes rely on this.
    return std::round(mm * 100.0) / 100.0;
}

constexpr double Scostamento = 2.0; // mm a duplicate is placed away from its original

} // namespace

// Changes to existing objects: their place, size or properties. Moves by keyboard in a row
// merge into one step.
class ComandoOggetti : public QUndoCommand
{
public:
    // Reads the old values from the layout, so it must be built before the change is made. `dopo`
    // holds one object for each entry of `rif`, in the same order.
    ComandoOggetti(EditorLayout &e, const QString &testo, std::vector<RifOggetto> rif,
                   std::vector<Oggetto> dopo, int unione)
        : QUndoCommand(testo)
        , m_e(e)
        , m_rif(std::move(rif))
        , m_dopo(std::move(dopo))
        , m_unione(unione)
    {
        for (RifOggetto r : m_rif)
            m_prima.push_back(m_e.rif(r));
    }
    // QUndoStack tries mergeWith only on neighbouring commands with the same id, and never when
    // the id is -1.
    int id() const override { return m_unione; }
    bool mergeWith(const QUndoCommand *altro) override
    {
        // The cast relies on equal ids belonging to this class alone; another command class must
        // not return the same id.
        const auto *c = static_cast<const ComandoOggetti *>(altro);
        if (c->m_rif != m_rif)
            return false;
        // Only the final values are taken over and m_prima stays, so one undo goes back to before
        // the first of the merged changes.
        m_dopo = c->m_dopo;
        return true;
    }
    void redo() override { applica(m_dopo); }
    void undo() override { applica(m_prima); }

private:
    void applica(const std::vector<Oggetto> &valori)
    {
        for (std::size_t i = 0; i < m_rif.size(); ++i)
            m_e.rif(m_rif[i]) = valori[i];
        emit m_e.oggettiCambiati(m_rif);
    }

    EditorLayout &m_e;
    std::vector<RifOggetto> m_rif;
    std::vector<Oggetto> m_prima, m_dopo;
    int m_unione;
};

// Changes that add, remove or reorder the objects of a band, or change the band itself.
class ComandoBanda : public QUndoCommand
{
public:
    // The old band is copied here, so the command must be built while the layout still has it.
    // `genitore` owns the command and runs it as part of its own redo and undo.
    ComandoBanda(EditorLayout &e, int banda, Banda dopo, std::vector<RifOggetto> selPrima,
                 std::vector<RifOggetto> selDopo, QUndoCommand *genitore)
        : QUndoCommand(genitore)
        , m_e(e)
        , m_banda(banda)
        , m_prima(e.m_layout.bande[std::size_t(banda)])
        , m_dopo(std::move(dopo))
        , m_selPrima(std::move(selPrima))
        , m_selDopo(std::move(selDopo))
    {}
    void redo() override { applica(m_dopo, m_selDopo); }
    void undo() override { applica(m_prima, m_selPrima); }

private:
    void applica(const Banda &b, const std::vector<RifOggetto> &sel)
    {
        // The band is replaced before the selection, because applicaSelezione checks each
        // reference against the objects now in the layout. Slots of bandaCambiata therefore run
        // while the previous selection is still set.
        m_e.m_layout.bande[std::size_t(m_banda)] = b;
        emit m_e.bandaCambiata(m_banda);
        m_e.applicaSelezione(sel);
    }

    EditorLayout &m_e;
    int m_banda;
    Banda m_prima, m_dopo;
    std::vector<RifOggetto> m_selPrima, m_selDopo;
};

// Changes of the whole layout: bands added or removed, page set-up, a layout put back.
class ComandoLayout : public QUndoCommand
{
public:
    // Keeps two full copies of the layout. The selection is saved for undo only, since positions
    // may mean other objects in the new layout.
    ComandoLayout(EditorLayout &e, const QString &testo, Layout dopo)
        : QUndoCommand(testo)
        , m_e(e)
        , m_prima(e.m_layout)
        , m_dopo(std::move(dopo))
        , m_selPrima(e.m_selezione)
    {}
    void redo() override { applica(m_dopo, {}); }
    void undo() override { applica(m_prima, m_selPrima); }

private:
    void applica(const Layout &l, const std::vector<RifOggetto> &sel)
    {
        m_e.m_layout = l;
        m_e.m_bandaCorrente = -1;
        // The old references are dropped before layoutCambiato, so that a view redrawing itself
        // doesn't look them up in the new layout.
        m_e.m_selezione.clear();
        emit m_e.layoutCambiato();
        m_e.applicaSelezione(sel);
        // applicaSelezione stays silent when `sel` is empty, as it equals the selection just
        // cleared; this signal reports the change in that case too.
        emit m_e.selezioneCambiata();
    }

    EditorLayout &m_e;
    Layout m_prima, m_dopo;
    std::vector<RifOggetto> m_selPrima;
};

EditorLayout::EditorLayout(Layout layout, QObject *parent)
    : QObject(parent)
    , m_layout(std::move(layout))
{
    // The stack reports "clean" and the editor reports "modified", hence the negation.
    connect(&m_pila, &QUndoStack::cleanChanged, this,
            [this](bool pulito) { emit modificatoCambiato(!pulito); });
}

void EditorLayout::carica(Layout layout)
{
    // The commands hold positions and copies of the old layout, so they must go before it is
    // replaced.
    m_pila.clear();
    m_layout = std::move(layout);
    m_selezione.clear();
    m_bandaCorrente = -1;
    emit layoutCambiato();
    emit selezioneCambiata();
    // Clearing a stack that is already clean sends no cleanChanged, so the state is announced here
    // in either case.
    emit modificatoCambiato(false);
}

// The checked way to an object: nullptr for a reference outside the layout, the default {-1, -1}
// included. The pointer lasts only until the band's objects are next changed.
const Oggetto *EditorLayout::oggetto(RifOggetto r) const
{
    if (r.banda < 0 || r.banda >= int(m_layout.bande.size()))
        return nullptr;
    const auto &o = m_layout.bande[std::size_t(r.banda)].oggetti;
    if (r.oggetto < 0 || r.oggetto >= int(o.size()))
        return nullptr;
    return &o[std::size_t(r.oggetto)];
}

// Does no range check. Callers pass references from m_selezione, which applicaSelezione has
// filtered, or test them with oggetto() first.
Oggetto &EditorLayout::rif(RifOggetto r)
{
    return m_layout.bande[std::size_t(r.banda)].oggetti[std::size_t(r.oggetto)];
}

void EditorLayout::applicaSelezione(std::vector<RifOggetto> s)
{
    // A command over several bands applies the full selection after each band, so some references
    // may not exist yet; they are dropped here and come back with the last band.
    std::erase_if(s, [this](RifOggetto r) { return oggetto(r) == nullptr; });
    if (s == m_selezione)
        return;
    m_selezione = std::move(s);
    // The current band follows the first selected object and stays there when the selection is
    // later emptied.
    if (!m_selezione.empty())
        m_bandaCorrente = m_selezione.front().banda;
    emit selezioneCambiata();
}

void EditorLayout::seleziona(std::vector<RifOggetto> oggetti)
{
    // Each object once, in the order first given.
    std::vector<RifOggetto> unici;
    for (RifOggetto r : oggetti) {
        if (std::find(unici.begin(), unici.end(), r) == unici.end())
            unici.push_back(r);
    }
    applicaSelezione(std::move(unici));
}

int EditorLayout::bandaCorrente() const
{
    // The selection comes first, then the band chosen last if it still exists, then band 0; -1
    // means that the layout has no bands.
    if (!m_selezione.empty())
        return m_selezione.front().banda;
    if (m_bandaCorrente >= 0 && m_bandaCorrente < int(m_layout.bande.size()))
        return m_bandaCorrente;
    return m_layout.bande.empty() ? -1 : 0;
}

void EditorLayout::setBandaCorrente(int banda)
{
    // Stored unchecked, as bandaCorrente() tests the range on reading. It has no effect while
    // something is selected.
    m_bandaCorrente = banda;
}

// `dopo` must match m_selezione one to one and in order. When nothing differs, or nothing is
// selected, no command is pushed, so the undo list gets no empty steps.
void EditorLayout::cambiaSelezione(const QString &descrizione, const std::vector<Oggetto> &dopo,
                                   int unione)
{
    bool diverso = false;
    for (std::size_t i = 0; i < dopo.size(); ++i)
        diverso = diverso || !(rif(m_selezione[i]) == dopo[i]);
    if (!diverso)
        return;
    m_pila.push(new ComandoOggetti(*this, descrizione, m_selezione, dopo, unione));
}

void EditorLayout::sostituisciBande(const QString &descrizione,
                                    const std::vector<std::pair<int, Banda>> &dopo,
                                    std::vector<RifOggetto> selezioneDopo)
{
    if (dopo.empty())
        return;
    // The parent has no action of its own: it runs its children in order on redo and backwards on
    // undo, which makes a change to several bands a single undo step.
    auto *macro = new QUndoCommand(descrizione);
    for (const auto &[banda, b] : dopo)
        new ComandoBanda(*this, banda, b, m_selezione, selezioneDopo, macro);
    m_pila.push(macro);
}

RifOggetto EditorLayout::aggiungiOggetto(int banda, const Oggetto &oggetto)
{
    if (banda < 0 || banda >= int(m_layout.bande.size()))
        return {};
    Banda b = m_layout.bande[std::size_t(banda)];
    Oggetto g = oggetto;
    normalizza(g);
    b.oggetti.push_back(g);
    // Positions count from 0: in a band that had three objects the new one is number 3, the last
    // and so the one in front.
    const RifOggetto nuovo{banda, int(b.oggetti.size()) - 1};
    sostituisciBande(QStringLiteral("Inserisci oggetto"), {{banda, b}}, {nuovo});
    return nuovo;
}

void EditorLayout::elimina()
{
    std::map<int, Banda> bande;
    // emplace copies a band only the first time its index turns up, however many of its objects
    // are selected.
    for (RifOggetto r : m_selezione)
        bande.emplace(r.banda, m_layout.bande[std::size_t(r.banda)]);
    std::vector<std::pair<int, Banda>> dopo;
    for (auto &[indice, b] : bande) {
        // The survivors are collected in a new list, as erasing one by one would shift the
        // positions the selection refers to. With 1 and 3 selected out of four objects, 0 and 2
        // remain.
        std::vector<Oggetto> restano;
        for (int i = 0; i < int(b.oggetti.size()); ++i) {
            if (std::find(m_selezione.begin(), m_selezione.end(), RifOggetto{indice, i}) ==
                m_selezione.end())
                restano.push_back(b.oggetti[std::size_t(i)]);
        }
        b.oggetti = std::move(restano);
        dopo.emplace_back(indice, std::move(b));
    }
    sostituisciBande(QStringLiteral("Elimina"), dopo, {});
}

void EditorLayout::sposta(double dx, double dy)
{
    if (m_selezione.empty())
        return;
    // The selection keeps its shape: it stops at the band's top left corner as a whole.
    double minX = 1e9, minY = 1e9;
    for (RifOggetto r : m_selezione) {
        const QRectF b = ingombro(rif(r));
        minX = std::min(minX, b.left());
        minY = std::min(minY, b.top());
    }
    // With left edges at 5 and 12 and dx -8, the limit is -5 and the objects end at 0 and 7. If an
    // edge is already negative the limit is 0: no further left, but still free to go right. There
    // is no limit to the right or downwards.
    dx = std::max(dx, -std::max(0.0, minX));
    dy = std::max(dy, -std::max(0.0, minY));
    std::vector<Oggetto> dopo;
    for (RifOggetto r : m_selezione) {
        Oggetto g = rif(r);
        g.x = arrotonda(g.x + dx);
        g.y = arrotonda(g.y + dy);
        dopo.push_back(g);
    }
    cambiaSelezione(QStringLiteral("Sposta"), dopo);
}

// Works on any existing object, selected or not. Values are rounded and clamped before the
// comparison, so a drag that ends where it began leaves no undo step.
void EditorLayout::impostaGeometria(RifOggetto r, const QRectF &geometria)
{
    if (!oggetto(r))
        return;
    Oggetto g = rif(r);
    g.x = arrotonda(geometria.x());
    g.y = arrotonda(geometria.y());
    g.w = arrotonda(geometria.width());
    g.h = arrotonda(geometria.height());
    normalizza(g);
    if (g == rif(r))
        return;
    m_pila.push(new ComandoOggetti(*this, QStringLiteral("Dimensiona"), {r}, {g}, -1));
}

void EditorLayout::spostaEstremo(RifOggetto r, int estremo, QPointF punto)
{
    const Oggetto *o = oggetto(r);
    if (!o || o->tipo != TipoOggetto::Linea)
        return;
    // A line is stored as a start and a run, so moving the start must also change w and h to keep
    // the end in place. From x 10 with w 20, a start moved to 15 gives w 15, and the end stays at
    // 30.
    const QPointF inizio(o->x, o->y);
    const QPointF fine(o->x + o->w, o->y + o->h);
    const QPointF a = estremo == 0 ? punto : inizio;
    const QPointF b = estremo == 0 ? fine : punto;
    impostaGeometria(r, QRectF(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()));
}

void EditorLayout::ridimensiona(double dw, double dh)
{
    std::vector<Oggetto> dopo;
    for (RifOggetto r : m_selezione) {
        Oggetto g = rif(r);
        g.w = arrotonda(g.w + dw);
        g.h = arrotonda(g.h + dh);
        // A box 3 wide shrunk by 5 stops at 0, while a line goes on to -2 and so turns round. x
        // and y are not touched.
        normalizza(g);
        dopo.push_back(g);
    }
    cambiaSelezione(QStringLiteral("Dimensiona"), dopo);
}

void EditorLayout::impostaProprieta(Proprieta p, const QVariant &valore)
{
    std::vector<Oggetto> dopo;
    for (RifOggetto r : m_selezione) {
        Oggetto g = rif(r);
        scriviProprieta(g, p, valore);
        dopo.push_back(g);
    }
    cambiaSelezione(QStringLiteral("Proprietà"), dopo);
}

void EditorLayout::allinea(Allineamento a)
{
    if (m_selezione.size() < 2)
        return;
    // The first selected object is the reference and gets an offset of 0. Coordinates belong to
    // each band, so objects in different bands are aligned by their distance from their own band's
    // corner.
    const QRectF base = ingombro(rif(m_selezione.front()));
    std::vector<Oggetto> dopo;
    for (RifOggetto r : m_selezione) {
        Oggetto g = rif(r);
        const QRectF b = ingombro(g);
        double dx = 0, dy = 0;
        switch (a) {
        case Allineamento::Sinistra:
            dx = base.left() - b.left();
            break;
        case Allineamento::CentroOrizzontale:
            dx = base.center().x() - b.center().x();
            break;
        case Allineamento::Destra:
            dx = base.right() - b.right();
            break;
        case Allineamento::Alto:
            dy = base.top() - b.top();
            break;
        case Allineamento::CentroVerticale:
            dy = base.center().y() - b.center().y();
            break;
        case Allineamento::Basso:
            dy = base.bottom() - b.bottom();
            break;
        }
        // The offset is measured between covered boxes but added to x and y, which also suits
        // lines drawn backwards: x 30 with w -20 aligned left to 5 gets dx -5, becomes x 25 and
        // covers 5 to 25.
        g.x = arrotonda(g.x + dx);
        g.y = arrotonda(g.y + dy);
        dopo.push_back(g);
    }
    cambiaSelezione(QStringLiteral("Allinea"), dopo);
}

void EditorLayout::stessaDimensione(bool larghezza, bool altezza)
{
    if (m_selezione.size() < 2)
        return;
    const Oggetto base = rif(m_selezione.front());
    std::vector<Oggetto> dopo;
    for (RifOggetto r : m_selezione) {
        Oggetto g = rif(r);
        if (larghezza)
            g.w = base.w;
        if (altezza)
            g.h = base.h;
        // The reference may be a line with a negative w or h, which a box must not take over.
        normalizza(g);
        dopo.push_back(g);
    }
    cambiaSelezione(QStringLiteral("Stessa dimensione"), dopo);
}

namespace {
// The band with its selected objects moved to the end (in front) or to the start (behind),
// each group keeping its order; the selected objects' new places are added to `nuovi`.
Banda riordina(const Banda &b, int indice, const std::vector<RifOggetto> &sel, bool avanti,
               std::vector<RifOggetto> &nuovi)
{
    // With objects A B C D and B and D selected, bringing to front gives A C B D and new places 2
    // and 3; sending behind gives B D A C and places 0 and 1.
    std::vector<Oggetto> scelti, altri;
    for (int i = 0; i < int(b.oggetti.size()); ++i) {
        const bool s = std::find(sel.begin(), sel.end(), RifOggetto{indice, i}) != sel.end();
        (s ? scelti : altri).push_back(b.oggetti[std::size_t(i)]);
    }
    Banda r = b;
    r.oggetti.clear();
    const auto &primi = avanti ? altri : scelti;
    const auto &secondi = avanti ? scelti : altri;
    r.oggetti.insert(r.oggetti.end(), primi.begin(), primi.end());
    r.oggetti.insert(r.oggetti.end(), secondi.begin(), secondi.end());
    const int inizio = avanti ? int(altri.size()) : 0;
    for (int i = 0; i < int(scelti.size()); ++i)
        nuovi.push_back({indice, inizio + i});
    return r;
}
} // namespace

void EditorLayout::portaInPrimoPiano()
{
    // The map serves as a sorted set of the bands involved. `nuovi` gathers the new places across
    // all of them, because the command needs the complete selection.
    std::map<int, bool> bande;
    for (RifOggetto r : m_selezione)
        bande[r.banda] = true;
    std::vector<std::pair<int, Banda>> dopo;
    std::vector<RifOggetto> nuovi;
    for (const auto &[b, _] : bande)
        dopo.emplace_back(b, riordina(m_layout.bande[std::size_t(b)], b, m_selezione, true, nuovi));
    sostituisciBande(QStringLiteral("Porta in primo piano"), dopo, nuovi);
}

void EditorLayout::mandaInSecondoPiano()
{
    std::map<int, bool> bande;
    for (RifOggetto r : m_selezione)
        bande[r.banda] = true;
    std::vector<std::pair<int, Banda>> dopo;
    std::vector<RifOggetto> nuovi;
    for (const auto &[b, _] : bande)
        dopo.emplace_back(b,
                          riordina(m_layout.bande[std::size_t(b)], b, m_selezione, false, nuovi));
    sostituisciBande(QStringLiteral("Manda in secondo piano"), dopo, nuovi);
}

void EditorLayout::copia()
{
    // Copying with nothing selected keeps what the clipboard already holds.
    if (m_selezione.empty())
        return;
    std::vector<Oggetto> copiati;
    for (RifOggetto r : m_selezione)
        copiati.push_back(rif(r));
    appunti() = std::move(copiati);
}

void EditorLayout::taglia()
{
    // The copy must come first, since elimina() empties the selection. Undo brings the objects
    // back but leaves the clipboard as it is.
    copia();
    elimina();
}

bool EditorLayout::appuntiVuoti() const
{
    return appunti().empty();
}

void EditorLayout::incolla(int banda)
{
    if (appunti().empty() || banda < 0 || banda >= int(m_layout.bande.size()))
        return;
    Banda b = m_layout.bande[std::size_t(banda)];
    std::vector<RifOggetto> nuovi;
    for (const Oggetto &g : appunti()) {
        // Pasted objects keep the x and y they were copied with, and the clipboard stays filled
        // for further pastes.
        b.oggetti.push_back(g);
        nuovi.push_back({banda, int(b.oggetti.size()) - 1});
    }
    sostituisciBande(QStringLiteral("Incolla"), {{banda, b}}, nuovi);
}

void EditorLayout::duplica()
{
    std::map<int, Banda> bande;
    std::vector<RifOggetto> nuovi;
    for (RifOggetto r : m_selezione) {
        // The band is copied once and then grows with each duplicate. Originals are read from the
        // layout, and appending leaves their positions valid.
        auto it = bande.try_emplace(r.banda, m_layout.bande[std::size_t(r.banda)]).first;
        Oggetto g = rif(r);
        g.x += Scostamento;
        g.y += Scostamento;
        it->second.oggetti.push_back(g);
        nuovi.push_back({r.banda, int(it->second.oggetti.size()) - 1});
    }
    std::vector<std::pair<int, Banda>> dopo(bande.begin(), bande.end());
    sostituisciBande(QStringLiteral("Duplica"), dopo, nuovi);
}

int EditorLayout::aggiungiBanda(TipoBanda tipo, double altezza)
{
    // A layout holds at most one band of each kind here.
    if (m_layout.banda(tipo))
        return -1;
    Layout l = m_layout;
    Banda b;
    b.tipo = tipo;
    b.altezza = std::max(0.0, altezza);
    auto dove = std::find_if(l.bande.begin(), l.bande.end(), [tipo](const Banda &x) {
        return ordineBanda(x.tipo) > ordineBanda(tipo);
    });
    // The index is taken before the insertion, which invalidates the iterator. With no band of
    // higher order `dove` is the end, and the new band goes last.
    const int indice = int(dove - l.bande.begin());
    l.bande.insert(dove, b);
    m_pila.push(new ComandoLayout(*this, QStringLiteral("Aggiungi banda"), l));
    // Must follow the push, because running the command resets m_bandaCorrente to -1.
    m_bandaCorrente = indice;
    return indice;
}

void EditorLayout::rimuoviBanda(int banda)
{
    if (banda < 0 || banda >= int(m_layout.bande.size()))
        return;
    // The whole layout is replaced, since removing a band renumbers those after it and every
    // reference to them.
    Layout l = m_layout;
    l.bande.erase(l.bande.begin() + banda);
    m_pila.push(new ComandoLayout(*this, QStringLiteral("Rimuovi banda"), l));
}

void EditorLayout::impostaBanda(int banda, const OpzioniBanda &o)
{
    if (banda < 0 || banda >= int(m_layout.bande.size()))
        return;
    Banda b = m_layout.bande[std::size_t(banda)];
    b.altezza = arrotonda(std::max(0.0, o.altezza));
    b.nuovaPagina = o.nuovaPagina;
    b.ripeti = o.ripeti;
    b.inFondo = o.inFondo;
    if (b == m_layout.bande[std::size_t(banda)])
        return;
    // The objects keep their places, so the present selection is passed on unchanged.
    sostituisciBande(QStringLiteral("Banda"), {{banda, b}}, m_selezione);
}

ProprietaLayout EditorLayout::proprietaLayout() const
{
    const Layout &l = m_layout;
    // Filled by position: the order must follow the members of ProprietaLayout, and two swapped
    // strings would still compile.
    return {l.titolo, l.formatoPagina, l.orizzontale,  l.margini,         l.carattere,
            l.master, l.dettaglio,     l.chiaveMaster, l.chiaveDettaglio, l.numeriPerMaster};
}

void EditorLayout::impostaProprietaLayout(const ProprietaLayout &p)
{
    // Starting from a copy keeps the bands. Names and keys are trimmed before the comparison, so
    // added blanks alone make no undo step.
    Layout l = m_layout;
    l.titolo = p.titolo;
    l.formatoPagina = p.formatoPagina;
    l.orizzontale = p.orizzontale;
    l.margini = p.margini;
    l.carattere = p.carattere;
    l.master = p.master.trimmed();
    l.dettaglio = p.dettaglio.trimmed();
    l.chiaveMaster = p.chiaveMaster.trimmed();
    l.chiaveDettaglio = p.chiaveDettaglio.trimmed();
    l.numeriPerMaster = p.numeriPerMaster;
    if (l == m_layout)
        return;
    m_pila.push(new ComandoLayout(*this, QStringLiteral("Imposta pagina"), l));
}

void EditorLayout::sostituisciLayout(const Layout &layout, const QString &descrizione)
{
    m_pila.push(new ComandoLayout(*this, descrizione, layout));
}

} // namespace printtools
