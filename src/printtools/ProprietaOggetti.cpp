// The properties of objects as the designer edits them, and the order of the bands on the sheet.
#include "printtools/EditorLayout.h"

#include <algorithm>

namespace printtools {

// Ranks a band kind from the top of the sheet to the bottom, 0 to 8. The ranks nest the detail
// inside its master: the detail's footer (5) comes before the master's footer (6), and the summary
// (7) before the page footer.
int ordineBanda(TipoBanda tipo)
{
    switch (tipo) {
    case TipoBanda::IntestazionePagina:
        return 0;
    case TipoBanda::IntestazioneMaster:
        return 1;
    case TipoBanda::Master:
        return 2;
    case TipoBanda::IntestazioneDettaglio:
        return 3;
    case TipoBanda::Dettaglio:
        return 4;
    case TipoBanda::PiedeDettaglio:
        return 5;
    case TipoBanda::PiedeMaster:
        return 6;
    case TipoBanda::Riepilogo:
        return 7;
    case TipoBanda::PiedePagina:
        return 8;
    }
    // A value outside the listed kinds ranks after every band, the page footer included.
    return 9;
}

// Reads one property as a variant of its own type. It is the counterpart of scriviProprieta: a
// property added to the enum needs a case in both switches, or it reads as empty and its writes
// are lost.
QVariant leggiProprieta(const Oggetto &g, Proprieta p)
{
    switch (p) {
    case Proprieta::Testo:
        return g.testo;
    case Proprieta::X:
        return g.x;
    case Proprieta::Y:
        return g.y;
    case Proprieta::Larghezza:
        return g.w;
    case Proprieta::Altezza:
        return g.h;
    case Proprieta::Famiglia:
        return g.carattere.famiglia;
    case Proprieta::Dimensione:
        return g.carattere.dimensione;
    case Proprieta::Grassetto:
        return g.carattere.grassetto;
    case Proprieta::Corsivo:
        return g.carattere.corsivo;
    case Proprieta::Allineamento:
        // Both alignments travel as plain ints, the form scriviProprieta turns back with toInt.
        return int(g.allineamento);
    case Proprieta::AllineamentoVerticale:
        return int(g.allineamentoVerticale);
    case Proprieta::ACapo:
        return g.aCapo;
    case Proprieta::Cresce:
        return g.cresce;
    case Proprieta::Estendi:
        return g.estendi;
    case Proprieta::Bordi:
        return g.bordi;
    case Proprieta::Spessore:
        return g.spessore;
    case Proprieta::Sfondo:
        return g.sfondo;
    case Proprieta::Formato:
        return g.formato;
    case Proprieta::SeCampo:
        return g.seCampo;
    case Proprieta::SeVuoto:
        return g.seVuoto;
    }
    // An invalid QVariant tells a property without a case from one that is merely empty.
    return {};
}

// Converts the variant to the field's type and brings it into range rather than refusing it. Text
// that is no number converts to 0, so "abc" written to X moves the object to 0.
void scriviProprieta(Oggetto &g, Proprieta p, const QVariant &v)
{
    switch (p) {
    case Proprieta::Testo:
        g.testo = v.toString();
        break;
    case Proprieta::X:
        g.x = v.toDouble();
        break;
    case Proprieta::Y:
        g.y = v.toDouble();
        break;
    case Proprieta::Larghezza:
        g.w = v.toDouble();
        break;
    case Proprieta::Altezza:
        g.h = v.toDouble();
        break;
    case Proprieta::Famiglia:
        g.carattere.famiglia = v.toString();
        break;
    // Text that is no number gives 0 and so ends as 1, while 350 ends as 200.
    case Proprieta::Dimensione:
        // The format reads sizes above 0 and up to 200 points.
        g.carattere.dimensione = std::clamp(v.toDouble(), 1.0, 200.0);
        break;
    case Proprieta::Grassetto:
        g.carattere.grassetto = v.toBool();
        break;
    case Proprieta::Corsivo:
        g.carattere.corsivo = v.toBool();
        break;
    case Proprieta::Allineamento:
        // Clamped before the cast, so that 7 becomes 2 and -1 becomes 0 and the enum never holds a
        // number outside 0 to 2.
        g.allineamento = AllineamentoOrizzontale(std::clamp(v.toInt(), 0, 2));
        break;
    case Proprieta::AllineamentoVerticale:
        g.allineamentoVerticale = AllineamentoVerticale(std::clamp(v.toInt(), 0, 2));
        break;
    case Proprieta::ACapo:
        g.aCapo = v.toBool();
        break;
    case Proprieta::Cresce:
        g.cresce = v.toBool();
        break;
    case Proprieta::Estendi:
        g.estendi = v.toBool();
        break;
    case Proprieta::Bordi: {
        // Sides in the format's order, each once.
        const QString scritto = v.toString().toUpper();
        // Walking the fixed letters instead of the typed ones sorts, filters and removes repeats
        // in one pass: "brl" becomes "LRB" and "LLX" becomes "L".
        QString bordi;
        for (QChar c : QStringLiteral("LTRB")) {
            if (scritto.contains(c))
                bordi += c;
        }
        g.bordi = bordi;
        break;
    }
    case Proprieta::Spessore:
        g.spessore = std::max(0.0, v.toDouble());
        break;
    case Proprieta::Sfondo:
        g.sfondo = v.value<QColor>();
        break;
    case Proprieta::Formato:
        g.formato = v.toString();
        break;
    case Proprieta::SeCampo:
        // Spaces typed around the name would otherwise become part of it.
        g.seCampo = v.toString().trimmed();
        break;
    case Proprieta::SeVuoto:
        g.seVuoto = v.toString().trimmed();
        break;
    }
    // A box never has a negative size (the format refuses it); a line runs any way.
    if (g.tipo != TipoOggetto::Linea) {
        // Runs after a write of any property, so a negative size already in the object is also
        // corrected when, say, its text changes. A width of -20 becomes 0 here, but stays -20 for
        // a line, where the sign gives the direction.
        g.w = std::max(0.0, g.w);
        g.h = std::max(0.0, g.h);
    }
}

} // namespace printtools
