#pragma once

#include <QByteArray>
#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <stdexcept>
#include <vector>

// The layout of a graphical print: pages, bands and the objects they hold. A layout is a JSON
// text (format "torchivar-layout", versioned) that a person can read and diff; every measure is
// in millimetres, every position relative to the top left corner of its band.
namespace printtools {

// Version written by this program; older versions are read, newer ones refused.
inline constexpr int VersioneFormatoLayout = 1;

enum class TipoBanda {
    IntestazionePagina,    // "pageHeader": top of every page
    PiedePagina,           // "pageFooter": bottom of every page
    IntestazioneMaster,    // "masterHeader": before the rows of the master table
    Master,                // "master": once per master row
    IntestazioneDettaglio, // "detailHeader": before the detail rows of each master row
    Dettaglio,             // "detail": once per detail row of the current master row
    PiedeDettaglio,        // "detailFooter": after the detail rows of each master row
    PiedeMaster,           // "masterFooter": after the last master row
    Riepilogo              // "summary": once at the end
};

struct Carattere
{
    QString famiglia = QStringLiteral("Liberation Sans");
    double dimensione = 9; // points
    bool grassetto = false;
    bool corsivo = false;

    bool operator==(const Carattere &) const = default;
};

enum class TipoOggetto { Testo, Linea, Rettangolo, CodiceBarre, Immagine };
enum class AllineamentoOrizzontale { Sinistra, Centro, Destra };
enum class AllineamentoVerticale { Alto, Centro, Basso };

struct Oggetto
{
    TipoOggetto tipo = TipoOggetto::Testo;
    // Text, barcode and image: the box. Line: from (x, y) to (x + w, y + h).
    double x = 0, y = 0, w = 0, h = 0;
    // Text: static text with [Table.Field], [SOMMA(Table.Field)], [Pagina] and [Pagine] inside
    // (see Espressioni.h).
    // Barcode: the same, the coded value. Image: a file name inside the Report folder.
    QString testo;
    Carattere carattere;
    AllineamentoOrizzontale allineamento = AllineamentoOrizzontale::Sinistra;
    AllineamentoVerticale allineamentoVerticale = AllineamentoVerticale::Centro;
    bool aCapo = false;   // "wrap": long text goes on to further lines
    bool cresce = false;  // "grow": the band grows to show the whole wrapped text
    bool estendi = false; // "stretch": the object follows a band that grew
    QString bordi;        // "frame": the sides drawn, letters of "LTRB"
    double spessore = 0.2;
    QColor sfondo;   // "fill": invalid means no fill
    QString formato; // "format": "n0", "n2", "n3": Italian number with that many decimals
    // "visibleIf": shown only when this Table.Field is not empty, or, written
    // "Table.Field=VALUE", only when the field's text is VALUE (without regard to case).
    QString seCampo;
    // "visibleIfEmpty": the opposite, shown only when the field is empty, or is not VALUE.
    QString seVuoto;

    bool operator==(const Oggetto &) const = default;
};

struct Banda
{
    TipoBanda tipo = TipoBanda::Master;
    double altezza = 10;
    bool nuovaPagina = false; // "newPage" (master): every master row after the first on a new page
    bool ripeti = false;      // "repeat" (headers): repeated at the top of every following page
    bool inFondo = false;     // "atBottom" (footers): placed at the bottom of the page
    std::vector<Oggetto> oggetti;

    bool operator==(const Banda &) const = default;
};

struct Layout
{
    int versione = VersioneFormatoLayout;
    QString titolo;
    QString formatoPagina = QStringLiteral("A4");
    bool orizzontale = false;
    QMarginsF margini{10, 10, 10, 10};
    QString master;    // the table whose rows drive the report (empty: one page of static bands)
    QString dettaglio; // the table of the detail rows, linked by key
    QString chiaveMaster = QStringLiteral("ID");
    QString chiaveDettaglio = QStringLiteral("ID");
    bool numeriPerMaster = false; // "pageNumbers": "master" counts pages per master row
    Carattere carattere;          // default font of the objects
    std::vector<Banda> bande;

    const Banda *banda(TipoBanda tipo) const;
    // Page size in millimetres, orientation applied.
    QSizeF dimensionePagina() const;
    bool operator==(const Layout &) const = default;
};

class ErroreLayout : public std::runtime_error
{
public:
    explicit ErroreLayout(const QString &motivo)
        : std::runtime_error(motivo.toStdString())
        , m_motivo(motivo)
    {}
    QString motivo() const { return m_motivo; }

private:
    QString m_motivo;
};

// Reads a layout; throws ErroreLayout with the reason when the text is not a layout of a
// version this program knows.
Layout leggiLayout(const QByteArray &json);
// Writes a layout in the same format, keys in a fixed order, so that saving twice gives the
// same bytes.
QByteArray scriviLayout(const Layout &layout);

// The band's name in the layout file ("pageFooter").
QString nomeBanda(TipoBanda tipo);
// The band's name as the designer shows it ("Piè di pagina").
QString etichettaBanda(TipoBanda tipo);

} // namespace printtools
