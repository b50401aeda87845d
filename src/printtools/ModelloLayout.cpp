/*
 * Converts print layouts between JSON text and the Layout structure. leggiLayout checks the format
 * name and version first, then reads page, data and default font, and last the bands, whose
 * objects go through leggiOggetto; scriviLayout walks the same tree the other way with
 * scriviOggetto. Many object values equal to their default are left out on writing, so the
 * defaults in the reading and writing functions have to agree. Unreadable JSON, unknown types and
 * negative sizes end in ErroreLayout, while many other unexpected values quietly take a default.
 */
#include "printtools/ModelloLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <array>
#include <utility>

namespace printtools {

namespace {

const QString FormatoNome = QStringLiteral("torchivar-layout");

// Names as stored in the file, used in both directions: leggiLayout looks up the type by name,
// nomeBanda the name by type. Renaming one makes existing files with the old name fail as an
// unknown band.
const std::array<std::pair<TipoBanda, const char *>, 9> NomiBande{{
    {TipoBanda::IntestazionePagina, "pageHeader"},
    {TipoBanda::PiedePagina, "pageFooter"},
    {TipoBanda::IntestazioneMaster, "masterHeader"},
    {TipoBanda::Master, "master"},
    {TipoBanda::IntestazioneDettaglio, "detailHeader"},
    {TipoBanda::Dettaglio, "detail"},
    {TipoBanda::PiedeDettaglio, "detailFooter"},
    {TipoBanda::PiedeMaster, "masterFooter"},
    {TipoBanda::Riepilogo, "summary"},
}};

// The names the designer shows, in the order of the file names above.
const std::array<std::pair<TipoBanda, const char *>, 9> EtichetteBande{{
    {TipoBanda::IntestazionePagina, "Intestazione di pagina"},
    {TipoBanda::PiedePagina, "Piè di pagina"},
    {TipoBanda::IntestazioneMaster, "Intestazione principale"},
    {TipoBanda::Master, "Riga principale"},
    {TipoBanda::IntestazioneDettaglio, "Intestazione di dettaglio"},
    {TipoBanda::Dettaglio, "Riga di dettaglio"},
    {TipoBanda::PiedeDettaglio, "Piè di dettaglio"},
    {TipoBanda::PiedeMaster, "Piè principale"},
    {TipoBanda::Riepilogo, "Riepilogo"},
}};

const std::array<std::pair<TipoOggetto, const char *>, 5> NomiOggetti{{
    {TipoOggetto::Testo, "text"},
    {TipoOggetto::Linea, "line"},
    {TipoOggetto::Rettangolo, "rect"},
    {TipoOggetto::CodiceBarre, "barcode"},
    {TipoOggetto::Immagine, "image"},
}};

// Only a missing key gives the default. A key that is there with another kind of value, null
// included, throws, and `dove` tells the user which band or object holds it.
double numero(const QJsonObject &o, const char *chiave, double predefinito, const QString &dove)
{
    const QJsonValue v = o.value(QLatin1String(chiave));
    if (v.isUndefined())
        return predefinito;
    if (!v.isDouble())
        throw ErroreLayout(QStringLiteral("%1: \"%2\" non è un numero").arg(dove, chiave));
    return v.toDouble();
}

// Starts from a copy of `base`, so a font naming only a size keeps the base family and style.
// Members of the wrong kind also fall back to the base; just the resulting size is range-checked,
// above 0 and up to 200 points.
Carattere leggiCarattere(const QJsonValue &v, const Carattere &base)
{
    if (!v.isObject())
        return base;
    const QJsonObject o = v.toObject();
    Carattere c = base;
    c.famiglia = o.value(QLatin1String("family")).toString(base.famiglia);
    c.dimensione = o.value(QLatin1String("size")).toDouble(base.dimensione);
    c.grassetto = o.value(QLatin1String("bold")).toBool(base.grassetto);
    c.corsivo = o.value(QLatin1String("italic")).toBool(base.corsivo);
    if (c.dimensione <= 0 || c.dimensione > 200)
        throw ErroreLayout(QStringLiteral("dimensione del carattere non valida"));
    return c;
}

// Writes only what differs from `base`: against a 9 point base, the same font at 12 points becomes
// {"size": 12}. An empty result means nothing differs, and scriviOggetto then leaves the "font"
// key out.
QJsonObject scriviCarattere(const Carattere &c, const Carattere &base)
{
    QJsonObject o;
    if (c.famiglia != base.famiglia)
        o.insert(QLatin1String("family"), c.famiglia);
    if (c.dimensione != base.dimensione)
        o.insert(QLatin1String("size"), c.dimensione);
    if (c.grassetto != base.grassetto)
        o.insert(QLatin1String("bold"), c.grassetto);
    if (c.corsivo != base.corsivo)
        o.insert(QLatin1String("italic"), c.corsivo);
    return o;
}

Oggetto leggiOggetto(const QJsonObject &o, const Carattere &base, const QString &dove)
{
    Oggetto g;
    const QString tipo = o.value(QLatin1String("type")).toString();
    bool trovato = false;
    for (const auto &[t, nome] : NomiOggetti) {
        if (tipo == QLatin1String(nome)) {
            g.tipo = t;
            trovato = true;
        }
    }
    if (!trovato)
        throw ErroreLayout(
            QStringLiteral("%1: tipo di oggetto sconosciuto \"%2\"").arg(dove, tipo));
    // The file gives a line by its two ends, memory by a start and an offset: x1 = 10, x2 = 40
    // gives x = 10, w = 30. The offsets may be negative for a line running left or up, so the
    // negative size check covers only the other types.
    if (g.tipo == TipoOggetto::Linea) {
        g.x = numero(o, "x1", 0, dove);
        g.y = numero(o, "y1", 0, dove);
        g.w = numero(o, "x2", 0, dove) - g.x;
        g.h = numero(o, "y2", 0, dove) - g.y;
    } else {
        g.x = numero(o, "x", 0, dove);
        g.y = numero(o, "y", 0, dove);
        g.w = numero(o, "w", 0, dove);
        g.h = numero(o, "h", 0, dove);
        if (g.w < 0 || g.h < 0)
            throw ErroreLayout(QStringLiteral("%1: dimensioni negative").arg(dove));
    }
    // One field holds the text, the barcode value or the image file name; only the JSON key
    // differs, and scriviOggetto picks it by the same test.
    g.testo = o.value(QLatin1String(g.tipo == TipoOggetto::Immagine ? "file" : "text")).toString();
    g.carattere = leggiCarattere(o.value(QLatin1String("font")), base);
    const QString al = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
    // Anything but "center" and "right", a misspelling included, becomes left alignment; "valign"
    // below falls back to middle in the same way.
    g.allineamento = al == QLatin1String("center")  ? AllineamentoOrizzontale::Centro
                     : al == QLatin1String("right") ? AllineamentoOrizzontale::Destra
                                                    : AllineamentoOrizzontale::Sinistra;
    const QString va = o.value(QLatin1String("valign")).toString(QStringLiteral("middle"));
    g.allineamentoVerticale = va == QLatin1String("top")      ? AllineamentoVerticale::Alto
                              : va == QLatin1String("bottom") ? AllineamentoVerticale::Basso
                                                              : AllineamentoVerticale::Centro;
    g.aCapo = o.value(QLatin1String("wrap")).toBool(false);
    g.cresce = o.value(QLatin1String("grow")).toBool(false);
    g.estendi = o.value(QLatin1String("stretch")).toBool(false);
    g.bordi = o.value(QLatin1String("frame")).toString().toUpper();
    g.spessore = numero(o, "lineWidth", 0.2, dove);
    const QString sfondo = o.value(QLatin1String("fill")).toString();
    // An empty or missing "fill" leaves the colour invalid, which stands for no fill, so a colour
    // that fails to parse has to be refused here or it would silently pass as no fill.
    if (!sfondo.isEmpty()) {
        g.sfondo = QColor::fromString(sfondo);
        if (!g.sfondo.isValid())
            throw ErroreLayout(QStringLiteral("%1: colore non valido \"%2\"").arg(dove, sfondo));
    }
    g.formato = o.value(QLatin1String("format")).toString();
    g.seCampo = o.value(QLatin1String("visibleIf")).toString();
    g.seVuoto = o.value(QLatin1String("visibleIfEmpty")).toString();
    return g;
}

// Values equal to the defaults of leggiOggetto are skipped, which keeps the file short; changing a
// default there without changing it here would alter such objects on the next read.
QJsonObject scriviOggetto(const Oggetto &g, const Carattere &base)
{
    QJsonObject o;
    for (const auto &[t, nome] : NomiOggetti) {
        if (t == g.tipo)
            o.insert(QLatin1String("type"), QLatin1String(nome));
    }
    if (g.tipo == TipoOggetto::Linea) {
        o.insert(QLatin1String("x1"), g.x);
        o.insert(QLatin1String("y1"), g.y);
        o.insert(QLatin1String("x2"), g.x + g.w);
        o.insert(QLatin1String("y2"), g.y + g.h);
    } else {
        o.insert(QLatin1String("x"), g.x);
        o.insert(QLatin1String("y"), g.y);
        o.insert(QLatin1String("w"), g.w);
        o.insert(QLatin1String("h"), g.h);
    }
    if (!g.testo.isEmpty())
        o.insert(QLatin1String(g.tipo == TipoOggetto::Immagine ? "file" : "text"), g.testo);
    const QJsonObject font = scriviCarattere(g.carattere, base);
    if (!font.isEmpty())
        o.insert(QLatin1String("font"), font);
    if (g.allineamento == AllineamentoOrizzontale::Centro)
        o.insert(QLatin1String("align"), QLatin1String("center"));
    else if (g.allineamento == AllineamentoOrizzontale::Destra)
        o.insert(QLatin1String("align"), QLatin1String("right"));
    if (g.allineamentoVerticale == AllineamentoVerticale::Alto)
        o.insert(QLatin1String("valign"), QLatin1String("top"));
    else if (g.allineamentoVerticale == AllineamentoVerticale::Basso)
        o.insert(QLatin1String("valign"), QLatin1String("bottom"));
    if (g.aCapo)
        o.insert(QLatin1String("wrap"), true);
    if (g.cresce)
        o.insert(QLatin1String("grow"), true);
    if (g.estendi)
        o.insert(QLatin1String("stretch"), true);
    if (!g.bordi.isEmpty())
        o.insert(QLatin1String("frame"), g.bordi);
    if (g.spessore != 0.2)
        o.insert(QLatin1String("lineWidth"), g.spessore);
    if (g.sfondo.isValid())
        o.insert(QLatin1String("fill"), g.sfondo.name());
    if (!g.formato.isEmpty())
        o.insert(QLatin1String("format"), g.formato);
    if (!g.seCampo.isEmpty())
        o.insert(QLatin1String("visibleIf"), g.seCampo);
    if (!g.seVuoto.isEmpty())
        o.insert(QLatin1String("visibleIfEmpty"), g.seVuoto);
    return o;
}

} // namespace

QString nomeBanda(TipoBanda tipo)
{
    for (const auto &[t, nome] : NomiBande) {
        if (t == tipo)
            return QLatin1String(nome);
    }
    return {};
}

QString etichettaBanda(TipoBanda tipo)
{
    for (const auto &[t, nome] : EtichetteBande) {
        // Decoded as UTF-8 because labels such as "Piè di pagina" contain accented letters;
        // nomeBanda can use Latin-1 since the file names are plain ASCII.
        if (t == tipo)
            return QString::fromUtf8(nome);
    }
    return {};
}

// Returns the first band of the type, or nullptr when the layout has none. The pointer goes into
// `bande` and may stop being valid once that vector grows or is replaced.
const Banda *Layout::banda(TipoBanda tipo) const
{
    for (const Banda &b : bande) {
        if (b.tipo == tipo)
            return &b;
    }
    return nullptr;
}

QSizeF Layout::dimensionePagina() const
{
    // Any size name other than A5 and A3 is treated as A4. Landscape swaps the sides: A4 is 210 x
    // 297 mm upright and 297 x 210 mm turned.
    QPageSize::PageSizeId id = QPageSize::A4;
    if (formatoPagina.compare(QLatin1String("A5"), Qt::CaseInsensitive) == 0)
        id = QPageSize::A5;
    else if (formatoPagina.compare(QLatin1String("A3"), Qt::CaseInsensitive) == 0)
        id = QPageSize::A3;
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    return orizzontale ? mm.transposed() : mm;
}

Layout leggiLayout(const QByteArray &json)
{
    QJsonParseError errore{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &errore);
    if (errore.error != QJsonParseError::NoError)
        throw ErroreLayout(QStringLiteral("testo non leggibile alla posizione %1: %2")
                               .arg(errore.offset)
                               .arg(errore.errorString()));
    // A top level that is not an object gives an empty one here, so it fails the format test just
    // below instead of needing a check of its own.
    const QJsonObject r = doc.object();
    if (r.value(QLatin1String("format")).toString() != FormatoNome)
        throw ErroreLayout(QStringLiteral("il file non è un modulo di stampa di Torchivar"));
    Layout l;
    // A missing or non-integer version becomes 0 and is refused together with the versions that
    // are too new.
    l.versione = r.value(QLatin1String("version")).toInt(0);
    if (l.versione < 1 || l.versione > VersioneFormatoLayout)
        throw ErroreLayout(
            QStringLiteral("versione del modulo non supportata (%1)").arg(l.versione));
    l.titolo = r.value(QLatin1String("title")).toString();

    const QJsonObject pagina = r.value(QLatin1String("page")).toObject();
    l.formatoPagina = pagina.value(QLatin1String("size")).toString(QStringLiteral("A4"));
    l.orizzontale =
        pagina.value(QLatin1String("orientation")).toString() == QLatin1String("landscape");
    const QJsonObject m = pagina.value(QLatin1String("margins")).toObject();
    const QString dove = QStringLiteral("pagina");
    l.margini = QMarginsF(numero(m, "left", 10, dove), numero(m, "top", 10, dove),
                          numero(m, "right", 10, dove), numero(m, "bottom", 10, dove));

    const QJsonObject dati = r.value(QLatin1String("data")).toObject();
    l.master = dati.value(QLatin1String("master")).toString();
    l.dettaglio = dati.value(QLatin1String("detail")).toString();
    l.chiaveMaster = dati.value(QLatin1String("masterKey")).toString(QStringLiteral("ID"));
    l.chiaveDettaglio = dati.value(QLatin1String("detailKey")).toString(QStringLiteral("ID"));
    // Detail rows are chosen by comparing keys with a master row, and the page builder reads the
    // master table's columns as soon as a detail table is named, so a detail table alone cannot be
    // printed.
    if (!l.dettaglio.isEmpty() && l.master.isEmpty())
        throw ErroreLayout(QStringLiteral("tabella di dettaglio senza tabella principale"));
    l.numeriPerMaster = r.value(QLatin1String("pageNumbers")).toString() == QLatin1String("master");
    // Has to be read before the bands, since every object takes this font as the base for its own.
    l.carattere = leggiCarattere(r.value(QLatin1String("font")), Carattere{});

    const QJsonArray bande = r.value(QLatin1String("bands")).toArray();
    for (const QJsonValue &vb : bande) {
        const QJsonObject ob = vb.toObject();
        const QString tipo = ob.value(QLatin1String("type")).toString();
        Banda b;
        bool trovato = false;
        for (const auto &[t, nome] : NomiBande) {
            if (tipo == QLatin1String(nome)) {
                b.tipo = t;
                trovato = true;
            }
        }
        if (!trovato)
            throw ErroreLayout(QStringLiteral("tipo di banda sconosciuto \"%1\"").arg(tipo));
        // Layout::banda returns one band per type, so a second one of the same type would never be
        // printed. The test runs before the band is added, or the band would find itself.
        if (l.banda(b.tipo))
            throw ErroreLayout(QStringLiteral("banda \"%1\" presente due volte").arg(tipo));
        b.altezza = numero(ob, "height", 10, tipo);
        if (b.altezza < 0)
            throw ErroreLayout(QStringLiteral("%1: altezza negativa").arg(tipo));
        b.nuovaPagina = ob.value(QLatin1String("newPage")).toBool(false);
        b.ripeti = ob.value(QLatin1String("repeat")).toBool(false);
        b.inFondo = ob.value(QLatin1String("atBottom")).toBool(false);
        const QJsonArray oggetti = ob.value(QLatin1String("objects")).toArray();
        // The position in messages counts from 1: the object at index 2 of the detail band is
        // reported as "detail, oggetto 3".
        for (qsizetype i = 0; i < oggetti.size(); ++i)
            b.oggetti.push_back(
                leggiOggetto(oggetti.at(i).toObject(), l.carattere,
                             QStringLiteral("%1, oggetto %2").arg(tipo).arg(i + 1)));
        l.bande.push_back(std::move(b));
    }
    return l;
}

QByteArray scriviLayout(const Layout &l)
{
    QJsonObject r;
    r.insert(QLatin1String("format"), FormatoNome);
    // The current version is written whatever l.versione says, because the text produced follows
    // the current format.
    r.insert(QLatin1String("version"), VersioneFormatoLayout);
    r.insert(QLatin1String("title"), l.titolo);
    QJsonObject margini;
    margini.insert(QLatin1String("left"), l.margini.left());
    margini.insert(QLatin1String("top"), l.margini.top());
    margini.insert(QLatin1String("right"), l.margini.right());
    margini.insert(QLatin1String("bottom"), l.margini.bottom());
    QJsonObject pagina;
    pagina.insert(QLatin1String("size"), l.formatoPagina);
    pagina.insert(QLatin1String("orientation"),
                  QLatin1String(l.orizzontale ? "landscape" : "portrait"));
    pagina.insert(QLatin1String("margins"), margini);
    r.insert(QLatin1String("page"), pagina);
    QJsonObject dati;
    if (!l.master.isEmpty())
        dati.insert(QLatin1String("master"), l.master);
    // The link keys matter only with a detail table. Without one they are left out, and a reader
    // gets "ID" for both.
    if (!l.dettaglio.isEmpty()) {
        dati.insert(QLatin1String("detail"), l.dettaglio);
        dati.insert(QLatin1String("masterKey"), l.chiaveMaster);
        dati.insert(QLatin1String("detailKey"), l.chiaveDettaglio);
    }
    r.insert(QLatin1String("data"), dati);
    r.insert(QLatin1String("pageNumbers"), QLatin1String(l.numeriPerMaster ? "master" : "report"));
    r.insert(QLatin1String("font"), scriviCarattere(l.carattere, Carattere{{}, -1, true, true}));
    QJsonArray bande;
    for (const Banda &b : l.bande) {
        QJsonObject ob;
        ob.insert(QLatin1String("type"), nomeBanda(b.tipo));
        ob.insert(QLatin1String("height"), b.altezza);
        if (b.nuovaPagina)
            ob.insert(QLatin1String("newPage"), true);
        if (b.ripeti)
            ob.insert(QLatin1String("repeat"), true);
        if (b.inFondo)
            ob.insert(QLatin1String("atBottom"), true);
        QJsonArray oggetti;
        for (const Oggetto &g : b.oggetti)
            oggetti.append(scriviOggetto(g, l.carattere));
        ob.insert(QLatin1String("objects"), oggetti);
        bande.append(ob);
    }
    r.insert(QLatin1String("bands"), bande);
    return QJsonDocument(r).toJson(QJsonDocument::Indented);
}

} // namespace printtools
