#pragma once

#include "printtools/ModelloLayout.h"

#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUndoStack>
#include <QVariant>
#include <compare>
#include <vector>

// The editing of a layout, apart from any window: the layout, the selected objects and an undo
// stack. Every change goes through an undoable command; the designer's window only shows the
// layout and calls these functions, and tests call them directly. The signals say what a change
// touched, so that a view redraws only that.
namespace printtools {

struct RifOggetto
{
    int banda = -1;
    int oggetto = -1;
    auto operator<=>(const RifOggetto &) const = default;
};

// The properties of an object that the designer edits, one or several objects at a time.
enum class Proprieta {
    Testo,
    X,
    Y,
    Larghezza,
    Altezza,
    Famiglia,
    Dimensione,
    Grassetto,
    Corsivo,
    Allineamento,          // AllineamentoOrizzontale as int
    AllineamentoVerticale, // AllineamentoVerticale as int
    ACapo,
    Cresce,
    Estendi,
    Bordi,    // letters of "LTRB"
    Spessore, // mm
    Sfondo,   // QColor; invalid for no fill
    Formato,  // "", "n0" ... "n4"
    SeCampo,
    SeVuoto
};

QVariant leggiProprieta(const Oggetto &oggetto, Proprieta p);
void scriviProprieta(Oggetto &oggetto, Proprieta p, const QVariant &valore);

enum class Allineamento { Sinistra, CentroOrizzontale, Destra, Alto, CentroVerticale, Basso };

struct OpzioniBanda
{
    double altezza = 10;
    bool nuovaPagina = false;
    bool ripeti = false;
    bool inFondo = false;
};

// Page set-up and the layout's data properties: everything of a layout but its bands.
struct ProprietaLayout
{
    QString titolo;
    QString formatoPagina = QStringLiteral("A4");
    bool orizzontale = false;
    QMarginsF margini{10, 10, 10, 10};
    Carattere carattere;
    QString master;
    QString dettaglio;
    QString chiaveMaster = QStringLiteral("ID");
    QString chiaveDettaglio = QStringLiteral("ID");
    bool numeriPerMaster = false;
};

// The order in which the bands are shown and a new band is inserted: page header first, page
// footer last.
int ordineBanda(TipoBanda tipo);

class EditorLayout : public QObject
{
    Q_OBJECT

public:
    explicit EditorLayout(Layout layout, QObject *parent = nullptr);

    const Layout &layout() const { return m_layout; }
    // Starts over on another layout: no selection, nothing to undo, not modified.
    void carica(Layout layout);
    const Oggetto *oggetto(RifOggetto r) const;
    QUndoStack &pila() { return m_pila; }
    // True while the layout differs from the one last saved (or opened).
    bool modificato() const { return !m_pila.isClean(); }
    void segnaSalvato() { m_pila.setClean(); }

    // The selected objects, in the order they were selected: the first is the reference of
    // alignment and same size.
    const std::vector<RifOggetto> &selezione() const { return m_selezione; }
    void seleziona(std::vector<RifOggetto> oggetti);
    // The band new objects and pasted ones go into: the selection's, or the one chosen last.
    int bandaCorrente() const;
    void setBandaCorrente(int banda);

    // Objects.
    RifOggetto aggiungiOggetto(int banda, const Oggetto &oggetto);
    void elimina();
    void sposta(double dx, double dy);
    // A box's place and size; a line's start (x, y) and its run to the other end (w, h).
    void impostaGeometria(RifOggetto r, const QRectF &geometria);
    // Moves one end of a line (0: start, 1: end), the other staying.
    void spostaEstremo(RifOggetto r, int estremo, QPointF punto);
    // Grows or shrinks the selection; a line moves its end.
    void ridimensiona(double dw, double dh);
    void impostaProprieta(Proprieta p, const QVariant &valore);
    void allinea(Allineamento a);
    void stessaDimensione(bool larghezza, bool altezza);
    void portaInPrimoPiano();
    void mandaInSecondoPiano();

    // Clipboard of objects, shared by every editor of the program.
    void copia();
    void taglia();
    void incolla(int banda);
    void duplica();
    bool appuntiVuoti() const;

    // Bands. aggiungiBanda gives the new band's index, -1 when the layout has one of the kind.
    int aggiungiBanda(TipoBanda tipo, double altezza = 20);
    void rimuoviBanda(int banda);
    void impostaBanda(int banda, const OpzioniBanda &opzioni);

    // Page set-up and data properties.
    ProprietaLayout proprietaLayout() const;
    void impostaProprietaLayout(const ProprietaLayout &p);
    // Replaces the whole layout (the shipped one put back), undoably.
    void sostituisciLayout(const Layout &layout, const QString &descrizione);

signals:
    // These objects changed place, size or properties; no object came or went.
    void oggettiCambiati(const std::vector<RifOggetto> &oggetti);
    // The band's objects came, went or changed order, or its options or height changed.
    void bandaCambiata(int banda);
    // Bands came or went, or the page changed: everything is to be redrawn.
    void layoutCambiato();
    void selezioneCambiata();
    void modificatoCambiato(bool modificato);

private:
    friend class ComandoOggetti;
    friend class ComandoBanda;
    friend class ComandoLayout;

    Oggetto &rif(RifOggetto r);
    // Pushes one command that replaces the selected objects with `dopo`.
    void cambiaSelezione(const QString &descrizione, const std::vector<Oggetto> &dopo,
                         int unione = -1);
    void sostituisciBande(const QString &descrizione,
                          const std::vector<std::pair<int, Banda>> &dopo,
                          std::vector<RifOggetto> selezioneDopo);
    void applicaSelezione(std::vector<RifOggetto> s);

    Layout m_layout;
    QUndoStack m_pila;
    std::vector<RifOggetto> m_selezione;
    int m_bandaCorrente = -1;
};

} // namespace printtools
