/*
 * Prints text files, images and placed texts, each through a printer made by the factory. Each
 * print sets the printer up first (stored page set-up, orientation, copies, job name), then opens
 * a painter, draws in device pixels from the printable area's corner, and reads the printer's
 * state once the painter has ended. Text is measured before the set-up, because its widest line
 * and longest page decide orientation and scale. Failures come back as false with a reason in
 * errore; the objects keep no state between prints except the factory.
 */
#include "printing/ui/StampantiQt.h"

#include "printing/ui/ProprietaStampanti.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

std::unique_ptr<QPrinter> stampanteDiSistema(const QString &nome, int)
{
    auto p = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(nome), QPrinter::HighResolution);
    // Without full-page mode the painter's origin is the corner of the printable area, so drawing
    // code can start at 0,0 without adding margins.
    p->setFullPage(false);
    return p;
}

} // namespace

QFont StampantiQt::FontTesto(const Stampa::ImpostazioniTesto &imp)
{
    QFont font(imp.font);
    font.setPointSizeF(imp.dimensione);
    // "Courier New" where installed; a monospaced font of the same metrics elsewhere.
    font.setStyleHint(QFont::TypeWriter);
    // The layout relies on a fixed pitch: the width of one "M" stands for every column.
    font.setFixedPitch(true);
    return font;
}

namespace {

// The printable area of the printer's page in `orientamento`, in device pixels.
Stampa::FoglioStampa foglioIn(const QPrinter &stampante, QPageLayout::Orientation orientamento)
{
    // A copy of the page layout is turned, not the printer's own, so both orientations can be
    // measured before one is chosen.
    QPageLayout pagina = stampante.pageLayout();
    pagina.setOrientation(orientamento);
    const QRect area = pagina.paintRectPixels(stampante.resolution());
    return {double(area.width()), double(area.height())};
}

} // namespace

Stampa::CaratteriStampa StampantiQt::Caratteri(const QFont &font, QPaintDevice *dispositivo)
{
    // Measured on the target device, so the sizes are in the same pixels as the printable area.
    // Courier New at 10 points advances about 6 points a character, which is 50 pixels at 600 dpi.
    const QFontMetricsF metriche(font, dispositivo);
    return {metriche.horizontalAdvance(QLatin1Char('M')), metriche.lineSpacing()};
}

Stampa::Impaginazione StampantiQt::Prepara(QPrinter &p, const QString &stampante,
                                           const Stampa::ImpostazioniTesto &impostazioni,
                                           const Stampa::MisuraTesto &misura)
{
    // The page set-up chosen under "Proprietà" first; then the orientation that fits the text.
    ProprietaStampanti::Applica(p, stampante);
    // Read after the stored set-up is applied and before ImpostaOrientamento changes it, so that
    // the layout knows the orientation the printer came with.
    const bool stampanteOrizzontale = p.pageLayout().orientation() == QPageLayout::Landscape;
    const Stampa::Impaginazione imp = Stampa::Impagina(
        Stampa::PerFoglio(misura, impostazioni.paginaPerFoglio),
        Caratteri(FontTesto(impostazioni), &p), foglioIn(p, QPageLayout::Portrait),
        foglioIn(p, QPageLayout::Landscape), impostazioni.orientamento, stampanteOrizzontale);
    ImpostaOrientamento(p, imp.orizzontale ? 2 : 1);
    p.setCopyCount(impostazioni.copie);
    p.setDocName(impostazioni.documento.isEmpty() ? QStringLiteral("Torchivar")
                                                  : impostazioni.documento);
    return imp;
}

void StampantiQt::DisegnaRiga(QPainter &painter, const Stampa::RigaTesto &riga,
                              const Stampa::CaratteriStampa &caratteri, double ascendente,
                              double scala, double y)
{
    // Each stretch of the line at its pitch: the characters narrowed, the height kept.
    double x = 0;
    for (qsizetype i = 0; i < riga.tratti.size(); ++i) {
        const QStringView tratto = riga.tratto(i);
        const double passo = riga.tratti[i].passo;
        if (!tratto.trimmed().isEmpty()) {
            // Moving before scaling keeps x and y in unscaled device pixels; only the glyphs
            // shrink. The baseline therefore lands at y + ascendente * scala.
            QTransform t;
            t.translate(x, y);
            t.scale(scala * passo, scala);
            painter.setTransform(t);
            painter.drawText(QPointF(0, ascendente), tratto.toString());
        }
        // Blank stretches draw nothing but still advance, so what follows keeps its column. Ten
        // characters at 50 pixels, pitch 0.6 and scale 0.9 advance 10 * 50 * 0.6 * 0.9 = 270
        // pixels.
        x += double(tratto.size()) * caratteri.larghezzaColonna * passo * scala;
    }
    // Each stretch replaced the painter's transform instead of adding to it, so one set by the
    // caller is gone after this call.
    painter.resetTransform();
}


StampantiQt::StampantiQt()
    : m_fabbrica(stampanteDiSistema)
{}

StampantiQt::StampantiQt(Fabbrica fabbrica)
    : m_fabbrica(std::move(fabbrica))
{}

QStringList StampantiQt::installate()
{
    return QPrinterInfo::availablePrinterNames();
}

QString StampantiQt::predefinita()
{
    return QPrinterInfo::defaultPrinterName();
}

void StampantiQt::ImpostaOrientamento(QPrinter &stampante, int orientamento)
{
    const auto voluto = orientamento == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The orientation is read back as well, so that a call reporting success without turning the
    // page still falls through to the custom page.
    if (stampante.setPageOrientation(voluto) && stampante.pageLayout().orientation() == voluto)
        return;
    // A4 in twips (11907 x 16840), as a user-defined page.
    const QSizeF a4(11907.0 / 20.0, 16840.0 / 20.0);
    const QSizeF pagina = orientamento == 2 ? a4.transposed() : a4;
    // The landscape page is itself wide, 842 x 595.35 points. ExactMatch keeps the size from being
    // matched loosely to a standard one, which could lose the turn.
    stampante.setPageSize(QPageSize(pagina, QPageSize::Point, QString(), QPageSize::ExactMatch));
}

bool StampantiQt::stampaTesto(const QString &stampante,
                              const Stampa::ImpostazioniTesto &impostazioni,
                              Stampa::TestoDaStampare &testo, QString &errore)
{
    // The widest line and the longest page turn the sheet and fit the text before anything
    // prints: handed over by the file's writer, or else found by a first reading.
    const Stampa::MisuraTesto misura = Stampa::MisuraDelFile(testo);
    // A text without lines counts as printed: no printer is made and no empty job is sent.
    if (misura.righe == 0)
        return true;
    std::unique_ptr<QPrinter> p = m_fabbrica(stampante, 0);
    if (!p || !p->isValid()) {
        errore = QStringLiteral("stampante non disponibile");
        return false;
    }
    // Has to come before the painter begins, since orientation, copies and job name belong to the
    // job that begin opens.
    const Stampa::Impaginazione imp = Prepara(*p, stampante, impostazioni, misura);
    // A printer that cannot make copies itself gets the whole text as many times, in the job.
    const int ripetizioni = p->supportsMultipleCopies() ? 1 : impostazioni.copie;

    QPainter painter;
    if (!painter.begin(p.get())) {
        errore = QStringLiteral("impossibile avviare la stampa");
        return false;
    }
    const QFont font = FontTesto(impostazioni);
    painter.setFont(font);
    const Stampa::CaratteriStampa caratteri = Caratteri(font, p.get());
    const double ascendente = QFontMetricsF(font, p.get()).ascent();
    // Beginning the painter already opens the first sheet, so newPage is called only once
    // something has been drawn. The flag lives outside the copies loop, so that a second copy
    // starts on a fresh sheet.
    bool stampato = false;
    Stampa::RigaTesto riga;
    for (int c = 0; c < ripetizioni; ++c) {
        // Each copy reads the text again from its start, and the first one needs this too, as
        // measuring may have read it through.
        if (!testo.riavvolgi()) {
            errore = QStringLiteral("file di stampa non leggibile");
            painter.end();
            return false;
        }
        // Each page of the file starts a sheet; a page longer than the sheet goes on to the next.
        int sulFoglio = 0;
        bool paginaChiusa = true;
        for (auto voce = testo.prossima(riga); voce != Stampa::TestoDaStampare::Voce::Fine;
             voce = testo.prossima(riga)) {
            // The end of a page is only noted here; the next line opens the sheet. Page ends in a
            // row, or one at the end of the file, therefore give no blank sheets.
            if (voce == Stampa::TestoDaStampare::Voce::FinePagina) {
                paginaChiusa = true;
                continue;
            }
            // With 66 lines a sheet, a page of 70 lines puts 66 on one sheet and 4 on the next,
            // and the following page starts a third.
            if (paginaChiusa || sulFoglio >= imp.righeFoglio) {
                if (stampato && !p->newPage()) {
                    errore = QStringLiteral("errore della stampante");
                    painter.end();
                    return false;
                }
                sulFoglio = 0;
                paginaChiusa = false;
            }
            DisegnaRiga(painter, riga, caratteri, ascendente, imp.scala,
                        sulFoglio * caratteri.altezzaRiga * imp.scala);
            ++sulFoglio;
            stampato = true;
        }
    }
    painter.end();
    // Checked after the painter has ended, so that errors while the job is being closed are seen
    // too.
    if (p->printerState() == QPrinter::Error) {
        errore = QStringLiteral("errore della stampante");
        return false;
    }
    return true;
}

bool StampantiQt::stampaImmagine(const QString &stampante, const QImage &immagine, QString &errore)
{
    std::unique_ptr<QPrinter> p = paginaSingola(stampante, errore);
    if (!p)
        return false;
    QPainter painter;
    if (!painter.begin(p.get())) {
        errore = QStringLiteral("impossibile avviare la stampa");
        return false;
    }
    // The image fills the printable width, its proportions kept, from the top-left corner.
    const QRect area = painter.viewport();
    if (!immagine.isNull() && immagine.width() > 0) {
        // Only the width decides the scale: an image 1200 pixels wide on an area of 4800 is drawn
        // 4 times larger, and 500 pixels of height become 2000. There is no second page, so what
        // passes the bottom edge is cut off.
        const double scala = double(area.width()) / immagine.width();
        const QRectF dove(0, 0, area.width(), immagine.height() * scala);
        painter.drawImage(dove, immagine);
    }
    painter.end();
    if (p->printerState() == QPrinter::Error) {
        errore = QStringLiteral("errore della stampante");
        return false;
    }
    return true;
}

namespace {
// Draws the texts at their places, in millimetres from the printable area's top-left corner
// (each text's top stands there).
void disegnaPosizionati(QPrinter &stampante, QPainter &painter, const QString &font,
                        double dimensione, const QList<Stampa::TestoPosizionato> &testi)
{
    QFont carattere(font.isEmpty() ? QStringLiteral("Courier New") : font);
    carattere.setPointSizeF(dimensione > 0 ? dimensione : 11.5);
    painter.setFont(carattere);
    // Device pixels per millimetre: at 600 dpi about 23.6, so a text at x = 10 stands 236 pixels
    // from the left.
    const double puntiPerMm = stampante.resolution() / 25.4;
    const QFontMetricsF metriche(carattere, &stampante);
    for (const Stampa::TestoPosizionato &t : testi) {
        if (t.testo.isEmpty())
            continue;
        // drawText takes the baseline, so the ascent is added to make t.y the top of the text.
        painter.drawText(QPointF(t.x * puntiPerMm, t.y * puntiPerMm + metriche.ascent()), t.testo);
    }
}
} // namespace

std::unique_ptr<QPrinter> StampantiQt::paginaSingola(const QString &stampante, QString &errore)
{
    std::unique_ptr<QPrinter> p = m_fabbrica(stampante, 0);
    if (!p || !p->isValid()) {
        errore = QStringLiteral("stampante non disponibile");
        return nullptr;
    }
    // The stored set-up goes first, so that portrait and a single copy win over whatever it holds.
    ProprietaStampanti::Applica(*p, stampante);
    ImpostaOrientamento(*p, 1);
    p->setCopyCount(1);
    p->setDocName(QStringLiteral("Torchivar"));
    return p;
}

bool StampantiQt::stampaPosizionata(const QString &stampante, const QString &font,
                                    double dimensione, const QList<Stampa::TestoPosizionato> &testi,
                                    QString &errore)
{
    std::unique_ptr<QPrinter> p = paginaSingola(stampante, errore);
    if (!p)
        return false;
    QPainter painter;
    if (!painter.begin(p.get())) {
        errore = QStringLiteral("impossibile avviare la stampa");
        return false;
    }
    disegnaPosizionati(*p, painter, font, dimensione, testi);
    painter.end();
    if (p->printerState() == QPrinter::Error) {
        errore = QStringLiteral("errore della stampante");
        return false;
    }
    return true;
}

bool StampantiQt::anteprimaPosizionata(const QString &stampante, const QString &font,
                                       double dimensione,
                                       const QList<Stampa::TestoPosizionato> &testi,
                                       QString &errore)
{
    // Declared before the dialog, so that it is destroyed after it: the dialog uses this printer
    // without owning it.
    std::unique_ptr<QPrinter> p = paginaSingola(stampante, errore);
    if (!p)
        return false;
    // The page as it would print; the dialog's own print button sends it to that printer.
    QPrintPreviewDialog anteprima(p.get(), QApplication::activeWindow());
    anteprima.setWindowTitle(QStringLiteral("Anteprima di stampa"));
    QObject::connect(&anteprima, &QPrintPreviewDialog::paintRequested, &anteprima,
                     [&](QPrinter *pagina) {
                         // The painter ends with the lambda, which closes the page before the
                         // dialog shows it. The captured references stay valid because exec blocks
                         // until the dialog closes.
                         QPainter painter(pagina);
                         disegnaPosizionati(*pagina, painter, font, dimensione, testi);
                     });
    anteprima.exec();
    // True means that the preview was shown, not that the user printed from it.
    return true;
}
