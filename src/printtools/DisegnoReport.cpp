/*
 * Draws prepared pages, whose elements are placed in millimetres, on any QPainter. The factor `k`,
 * in device units per millimetre, is the only link to the device, so the same page code serves
 * every resolution. Two functions wrap it for a QPrinter: one draws on the printer as it is
 * already set up, the other sets it up first and reports failures. Barcodes are built as a list of
 * relative widths and stretched to the width of their rectangle.
 */
#include "printtools/DisegnoReport.h"

#include <QHash>
#include <QPainter>
#include <QPrinter>

namespace printtools {

namespace {

// Code 39: nine elements per character, bar and space alternating from a bar, n narrow and w
// wide.
const QHash<QChar, const char *> &tabellaCode39()
{
    static const QHash<QChar, const char *> t{
        {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"},
        {'4', "nnnwwnnnw"}, {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"},
        {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"}, {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"},
        {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"}, {'F', "nnwnwwnnn"},
        {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
        {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"},
        {'O', "wnnnwnnwn"}, {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"},
        {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"}, {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"},
        {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"}, {'Z', "nwwnwnnnn"},
        {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'$', "nwnwnwnnn"},
        {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"}, {'*', "nwnnwnwnn"},
    };
    return t;
}

// Width of a wide element when a narrow one is 1. With three wide and six narrow elements a
// character takes 13.5 modules.
constexpr double ModuloLargo = 2.5;

int flagTesto(const ElementoPagina &e)
{
    int f = 0;
    switch (e.allineamento) {
    case AllineamentoOrizzontale::Sinistra:
        f |= Qt::AlignLeft;
        break;
    case AllineamentoOrizzontale::Centro:
        f |= Qt::AlignHCenter;
        break;
    case AllineamentoOrizzontale::Destra:
        f |= Qt::AlignRight;
        break;
    }
    switch (e.allineamentoVerticale) {
    case AllineamentoVerticale::Alto:
        f |= Qt::AlignTop;
        break;
    case AllineamentoVerticale::Centro:
        f |= Qt::AlignVCenter;
        break;
    case AllineamentoVerticale::Basso:
        f |= Qt::AlignBottom;
        break;
    }
    // Without this flag long lines are not wrapped, but line breaks in the text itself still start
    // a new line.
    if (e.aCapo)
        f |= Qt::TextWordWrap;
    return f;
}

QRectF inPixel(const QRectF &mm, double k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

QPen penna(double spessoreMm, double k)
{
    QPen p(Qt::black);
    // The minimum matters because Qt draws a pen of width 0 one pixel wide at any resolution,
    // which is hardly visible on a printer. The square cap extends each line by half its width, so
    // that borders meeting at a corner leave no notch.
    p.setWidthF(std::max(0.05, spessoreMm) * k);
    p.setCapStyle(Qt::SquareCap);
    return p;
}

void disegnaBordi(QPainter &p, const ElementoPagina &e, double k)
{
    if (e.bordi.isEmpty())
        return;
    const QRectF r = inPixel(e.rett, k);
    p.setPen(penna(e.spessore, k));
    if (e.bordi.contains(QLatin1Char('L')))
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (e.bordi.contains(QLatin1Char('T')))
        p.drawLine(r.topLeft(), r.topRight());
    if (e.bordi.contains(QLatin1Char('R')))
        p.drawLine(r.topRight(), r.bottomRight());
    if (e.bordi.contains(QLatin1Char('B')))
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

void disegnaCodiceBarre(QPainter &p, const ElementoPagina &e, double k)
{
    // "A" is coded as *A*: three characters of 13.5 modules and two gaps make 42.5, so in a
    // rectangle 85 pixels wide a module is 2 pixels.
    const QList<double> barre = barreCode39(e.testo);
    double moduli = 0;
    for (double b : barre)
        moduli += b;
    if (moduli <= 0)
        return;
    const QRectF r = inPixel(e.rett, k);
    // The lower quarter carries the value in plain text, as printed codes usually do.
    const double altezzaBarre = r.height() * 0.75;
    const double modulo = r.width() / moduli;
    double x = r.left();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (qsizetype i = 0; i < barre.size(); ++i) {
        const double w = barre.at(i) * modulo;
        // Even positions are bars. Nine elements and one gap make ten per character, so every
        // character starts at an even position again; dropping the gap would swap bars and spaces
        // in every second character.
        if (i % 2 == 0)
            p.drawRect(QRectF(x, r.top(), w, altezzaBarre));
        x += w;
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.setFont(creaFont(e.carattere));
    p.drawText(QRectF(r.left(), r.top() + altezzaBarre, r.width(), r.height() - altezzaBarre),
               Qt::AlignCenter, e.testo);
}

} // namespace

// Adds the "*" that starts and ends every Code 39 symbol. Letters are raised to capitals;
// characters outside the table, and any "*" in the text, get no bars. An empty text still gives
// the two end characters.
QList<double> barreCode39(const QString &testo)
{
    const auto &tab = tabellaCode39();
    QString codice = QStringLiteral("*");
    for (const QChar c : testo.toUpper()) {
        if (c != QLatin1Char('*') && tab.contains(c))
            codice += c;
    }
    codice += QLatin1Char('*');
    QList<double> barre;
    for (qsizetype i = 0; i < codice.size(); ++i) {
        const char *schema = tab.value(codice.at(i));
        for (int j = 0; j < 9; ++j)
            barre.append(schema[j] == 'w' ? ModuloLargo : 1.0);
        // No gap after the last character, so the list ends with a bar and the symbol fills its
        // rectangle exactly.
        if (i + 1 < codice.size())
            barre.append(1.0); // the narrow gap between characters
    }
    return barre;
}

void disegnaPagina(QPainter &p, const PaginaPreparata &pagina, double k)
{
    // Elements are drawn in list order, so a later one covers an earlier one. The save and restore
    // around each keep its pen, font and clip from reaching the next.
    for (const ElementoPagina &e : pagina.elementi) {
        p.save();
        switch (e.tipo) {
        case TipoOggetto::Testo: {
            const QRectF r = inPixel(e.rett, k);
            if (e.sfondo.isValid())
                p.fillRect(r, e.sfondo);
            // Text that does not fit is cut at the rectangle, with one device pixel of tolerance
            // on each side.
            p.setClipRect(r.adjusted(-1, -1, 1, 1));
            p.setPen(Qt::black);
            p.setFont(creaFont(e.carattere));
            p.drawText(r.adjusted(RientroTestoX * k, RientroTestoY * k, -RientroTestoX * k,
                                  -RientroTestoY * k),
                       flagTesto(e), e.testo);
            // Border lines are centred on the edge of the rectangle; with the clip still active
            // their outer half would be cut off.
            p.setClipping(false);
            disegnaBordi(p, e, k);
            break;
        }
        case TipoOggetto::Linea:
            p.setPen(penna(e.spessore, k));
            // Runs from the top left to the bottom right corner: a rectangle of height 0 gives a
            // horizontal line, one of width 0 a vertical line.
            p.drawLine(QPointF(e.rett.left() * k, e.rett.top() * k),
                       QPointF(e.rett.right() * k, e.rett.bottom() * k));
            break;
        case TipoOggetto::Rettangolo: {
            const QRectF r = inPixel(e.rett, k);
            if (e.sfondo.isValid())
                p.fillRect(r, e.sfondo);
            p.setPen(penna(e.spessore, k));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        }
        case TipoOggetto::CodiceBarre:
            disegnaCodiceBarre(p, e, k);
            break;
        case TipoOggetto::Immagine: {
            const QRectF r = inPixel(e.rett, k);
            QSizeF s = e.immagine.size();
            // The image keeps its proportions and stays at the top left: 400 x 200 in a square of
            // 100 is drawn as 100 x 50, with the rest left blank.
            s.scale(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), s), e.immagine);
            break;
        }
        }
        p.restore();
    }
}

void impostaStampante(QPrinter &printer, const ReportPreparato &report)
{
    // The dimensions are those of the page as read, while QPageSize expects the upright sheet: 297
    // x 210 landscape is passed as 210 x 297 and turned by the orientation.
    const QSizeF mm = report.orizzontale ? report.dimensione.transposed() : report.dimensione;
    // Puts the painter's origin at the corner of the sheet instead of the printable area, so
    // element positions count from the paper's edge.
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(mm, QPageSize::Millimeter),
                    report.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setDocName(report.nomeLavoro.isEmpty() ? QStringLiteral("Torchivar")
                                                   : report.nomeLavoro);
}

// Leaves the printer's settings alone, so page size and orientation must be set beforehand, as
// impostaStampante does.
void disegnaReport(const ReportPreparato &report, QPrinter &printer)
{
    QPainter p(&printer);
    // Dots per inch divided by 25.4 millimetres per inch: at 254 dpi, 10 pixels per millimetre.
    const double k = printer.resolution() / 25.4;
    for (std::size_t i = 0; i < report.pagine.size(); ++i) {
        if (i > 0)
            printer.newPage();
        disegnaPagina(p, report.pagine[i], k);
    }
}

bool stampaReport(const ReportPreparato &report, QPrinter &printer, QString *errore)
{
    // Has to come before begin(), since the page setup cannot be changed freely once painting has
    // started.
    impostaStampante(printer, report);
    QPainter p;
    if (!p.begin(&printer)) {
        if (errore)
            *errore = printer.printerName();
        return false;
    }
    const double k = printer.resolution() / 25.4;
    for (std::size_t i = 0; i < report.pagine.size(); ++i) {
        // The first page is already open after begin(), so a new one is requested only between
        // pages and no blank sheet follows the last.
        if (i > 0 && !printer.newPage()) {
            p.end();
            if (errore)
                *errore = printer.printerName();
            return false;
        }
        disegnaPagina(p, report.pagine[i], k);
    }
    // Closing the job can fail too, so its result decides the return value.
    return p.end();
}

} // namespace printtools
