/*
 * Keeps a page layout per printer name in memory and puts it on printers created later. Mostra
 * fills the store from a confirmed dialog, and Applica reads it back through Scelta.
 */
#include "printing/ui/ProprietaStampanti.h"

#include <QHash>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace ProprietaStampanti {

namespace {

QHash<QString, QPageLayout> &scelte()
{
    static QHash<QString, QPageLayout> s;
    return s;
}

} // namespace

bool Mostra(QWidget *padre, const QString &stampante)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(stampante);
    if (stampante.isEmpty() || info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return false;
    // Applied before the dialog is built, so it opens on the layout confirmed last time instead of
    // the printer's defaults.
    Applica(printer, stampante);
    QPageSetupDialog dialogo(&printer, padre);
    // Cancelling stores nothing, yet the function still returns true: false is kept for a printer
    // that could not be opened.
    if (dialogo.exec() == QDialog::Accepted)
        Memorizza(stampante, printer.pageLayout());
    return true;
}

std::optional<QPageLayout> Scelta(const QString &stampante)
{
    const auto it = scelte().constFind(stampante);
    if (it == scelte().constEnd())
        return std::nullopt;
    return it.value();
}

// A second layout for the same printer replaces the first.
void Memorizza(const QString &stampante, const QPageLayout &pagina)
{
    scelte().insert(stampante, pagina);
}

void Dimentica()
{
    scelte().clear();
}

void Applica(QPrinter &stampa, const QString &stampante)
{
    if (const auto pagina = Scelta(stampante))
        stampa.setPageLayout(*pagina);
}

} // namespace ProprietaStampanti
