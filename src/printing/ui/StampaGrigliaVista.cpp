/*
 * Turns a table model into printed pages in steps: DaModello copies the model into a Griglia of
 * plain strings, Html writes it as one table, and Stampa lays that out at the printer's
 * resolution. Anteprima runs Stampa each time the dialog asks for pages, so preview and print
 * share one layout. Stampa takes the page as the printer has it, so ImpostaPagina has to come
 * first.
 */
#include "printing/ui/StampaGrigliaVista.h"

#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextDocument>

namespace StampaGrigliaVista {

Griglia DaModello(const QAbstractItemModel &modello, const QString &intestazione,
                  const QStringList &totali)
{
    Griglia g;
    g.intestazione = intestazione;
    g.totali = totali;
    const int colonne = modello.columnCount();
    for (int c = 0; c < colonne; ++c)
        g.titoli << modello.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Only the model's top-level rows are read; children of a tree model are left out.
    for (int r = 0; r < modello.rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < colonne; ++c)
            riga << modello.index(r, c).data(Qt::DisplayRole).toString();
        g.righe << riga;
    }
    return g;
}

QString Html(const Griglia &griglia)
{
    const int colonne = int(griglia.titoli.size());
    // Both arguments go in with one call to arg, so a cell holding "%1" is not taken for a
    // placeholder.
    const auto cella = [](const QString &tag, const QString &testo) {
        return QStringLiteral("<%1>%2</%1>").arg(tag, testo.toHtmlEscaped());
    };
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "width=\"100%\"><thead>");
    // The page header is a row of the table, not a heading above it, because only rows in thead
    // repeat on every page. The span is at least 1, for a grid without columns.
    html += QStringLiteral("<tr><th colspan=\"%1\" align=\"left\">%2</th></tr>")
                .arg(qMax(colonne, 1))
                .arg(griglia.intestazione.toHtmlEscaped());
    html += QStringLiteral("<tr>");
    for (const QString &t : griglia.titoli)
        html += cella(QStringLiteral("th"), t);
    html += QStringLiteral("</tr></thead><tbody>");
    for (const QStringList &riga : griglia.righe) {
        html += QStringLiteral("<tr>");
        // The titles set the number of columns: a shorter row is filled with empty cells, and
        // cells past the last title are dropped. With 4 titles, a row of 2 texts gets 2 empty
        // cells.
        for (int c = 0; c < colonne; ++c)
            html += cella(QStringLiteral("td"), c < riga.size() ? riga[c] : QString());
        html += QStringLiteral("</tr>");
    }
    if (!griglia.totali.isEmpty()) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < colonne; ++c)
            html += cella(QStringLiteral("th"),
                          c < griglia.totali.size() ? griglia.totali[c] : QString());
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table>");
    return html;
}

void ImpostaPagina(QPrinter &stampante)
{
    stampante.setPageSize(QPageSize(QPageSize::A4));
    stampante.setPageMargins(QMarginsF(MargineMm, MargineMm, MargineMm, MargineMm),
                             QPageLayout::Millimeter);
}

void Stampa(QPrinter &stampante, const Griglia &griglia)
{
    QTextDocument documento;
    // Fonts are measured at the printer's resolution, the same unit as the page size set below;
    // with screen metrics the two would not agree.
    documento.documentLayout()->setPaintDevice(&stampante);
    documento.setHtml(Html(griglia));
    documento.setDocumentMargin(0);
    // A document with its own page size is printed as laid out, within the printer's margins;
    // without one the printer would add margins of its own.
    documento.setPageSize(stampante.pageRect(QPrinter::DevicePixel).size());
    documento.print(&stampante);
}

void Anteprima(QWidget *genitore, const Griglia &griglia)
{
    QPrinter stampante(QPrinter::HighResolution);
    ImpostaPagina(stampante);
    QPrintPreviewDialog anteprima(&stampante, genitore);
    // The grid is captured by reference, which holds because exec returns before this function
    // does.
    QObject::connect(&anteprima, &QPrintPreviewDialog::paintRequested, &anteprima,
                     [&griglia](QPrinter *p) { Stampa(*p, griglia); });
    // The dialog offers no accessor for its preview widget, so it is looked up among the children;
    // if it is not found, the dialog keeps its default zoom.
    if (auto *vista = anteprima.findChild<QPrintPreviewWidget *>()) {
        vista->setZoomMode(QPrintPreviewWidget::CustomZoom);
        vista->setZoomFactor(ZoomAnteprima);
    }
    anteprima.setWindowState(anteprima.windowState() | Qt::WindowMaximized);
    anteprima.exec();
}

} // namespace StampaGrigliaVista
