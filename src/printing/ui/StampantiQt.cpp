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
    p->setFullPage(false);
    return p;
}

QFont fontTesto(const Stampa::ImpostazioniTesto &imp)
{
    QFont font(imp.font);
    font.setPointSizeF(imp.dimensione);
    // "Courier New" where installed; a monospaced font of the same metrics elsewhere.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// Lines one under the other; a new page when the page is full.
void scriviRighe(QPainter &painter, QPrinter &stampante, const QStringList &righe)
{
    const QFontMetricsF metriche(painter.font(), &stampante);
    const qreal altezza = stampante.pageLayout().paintRectPixels(stampante.resolution()).height();
    const qreal passo = metriche.lineSpacing();
    qreal y = 0;
    for (const QString &riga : righe) {
        if (y + passo > altezza && y > 0) {
            stampante.newPage();
            y = 0;
        }
        painter.drawText(QPointF(0, y + metriche.ascent()), riga);
        y += passo;
    }
}

} // namespace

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
    if (stampante.setPageOrientation(voluto) && stampante.pageLayout().orientation() == voluto)
        return;
    // A4 in twips (11907 x 16840), as a user-defined page.
    const QSizeF a4(11907.0 / 20.0, 16840.0 / 20.0);
    const QSizeF pagina = orientamento == 2 ? a4.transposed() : a4;
    stampante.setPageSize(QPageSize(pagina, QPageSize::Point, QString(), QPageSize::ExactMatch));
}

bool StampantiQt::stampaTesto(const QString &stampante,
                              const Stampa::ImpostazioniTesto &impostazioni,
                              const QList<QStringList> &lavori, QString &errore)
{
    for (int j = 0; j < lavori.size(); ++j) {
        // Every job gets the settings again: each page closed by a form feed is a job.
        std::unique_ptr<QPrinter> p = m_fabbrica(stampante, j);
        if (!p || !p->isValid()) {
            errore = QStringLiteral("stampante non disponibile");
            return false;
        }
        // The page set-up chosen under "Proprietà" first; the print's own orientation over it.
        ProprietaStampanti::Applica(*p, stampante);
        if (impostazioni.orientamento == 1 || impostazioni.orientamento == 2)
            ImpostaOrientamento(*p, impostazioni.orientamento);
        p->setCopyCount(impostazioni.copie);
        p->setDocName(QStringLiteral("Torchivar"));
        // A printer that cannot make copies itself gets every page as many times.
        const int ripetizioni = p->supportsMultipleCopies() ? 1 : impostazioni.copie;

        QPainter painter;
        if (!painter.begin(p.get())) {
            errore = QStringLiteral("impossibile avviare la stampa");
            return false;
        }
        painter.setFont(fontTesto(impostazioni));
        for (int c = 0; c < ripetizioni; ++c) {
            if (c > 0)
                p->newPage();
            scriviRighe(painter, *p, lavori[j]);
        }
        painter.end();
        if (p->printerState() == QPrinter::Error) {
            errore = QStringLiteral("errore della stampante");
            return false;
        }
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
    const double puntiPerMm = stampante.resolution() / 25.4;
    const QFontMetricsF metriche(carattere, &stampante);
    for (const Stampa::TestoPosizionato &t : testi) {
        if (t.testo.isEmpty())
            continue;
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
    std::unique_ptr<QPrinter> p = paginaSingola(stampante, errore);
    if (!p)
        return false;
    // The page as it would print; the dialog's own print button sends it to that printer.
    QPrintPreviewDialog anteprima(p.get(), QApplication::activeWindow());
    anteprima.setWindowTitle(QStringLiteral("Anteprima di stampa"));
    QObject::connect(&anteprima, &QPrintPreviewDialog::paintRequested, &anteprima,
                     [&](QPrinter *pagina) {
                         QPainter painter(pagina);
                         disegnaPosizionati(*pagina, painter, font, dimensione, testi);
                     });
    anteprima.exec();
    return true;
}
