/*
 * Builds the row with send date, counter and export button, and sizes a grid to its file layout.
 * The panel has no logic of its own: its public widgets are read and connected by the window that
 * holds it. The sizing turns each field's width into a sample text, lets the column adapt to it
 * and adds up the resulting widths.
 */
#include "sian/ui/PannelloInvio.h"

#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

PannelloInvio::PannelloInvio(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PannelloInvio"));
    TxtDataInvio = new QLineEdit(this);
    TxtDataInvio->setObjectName(QStringLiteral("TxtDataInvio"));
    // The mask admits only digits around fixed slashes but does not check the date: 99/99/9999
    // fits it.
    TxtDataInvio->setInputMask(QStringLiteral("99/99/9999"));
    TxtDataInvio->setText(Formato::data(GLOBALI::stato().DataLavoro));
    // The whole date and a counter of several digits show.
    const QString campioneData = QStringLiteral("00/00/00000");
    Misure::adattaCasella(TxtDataInvio, campioneData);
    TxtDataInvio->setMaximumWidth(Misure::larghezzaCasella(TxtDataInvio, campioneData));
    TxtProgressivoInvio = new QLineEdit(this);
    TxtProgressivoInvio->setObjectName(QStringLiteral("TxtProgressivoInvio"));
    const QString progressivo = QStringLiteral("0000000");
    Misure::adattaCasella(TxtProgressivoInvio, progressivo);
    TxtProgressivoInvio->setMaximumWidth(
        Misure::larghezzaCasella(TxtProgressivoInvio, progressivo));
    CmdEsporta = Controlli::pulsante(this, "CmdEsporta", QStringLiteral("Esporta"));
    auto *l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Data Invio"), this));
    l->addWidget(TxtDataInvio);
    l->addSpacing(20);
    l->addWidget(new QLabel(QStringLiteral("Progressivo Invio"), this));
    l->addWidget(TxtProgressivoInvio);
    l->addStretch();
    l->addWidget(CmdEsporta);
}

namespace GrigliaSian {

QSize adattaColonne(QTableView *griglia, TracciatiSian::Tracciato t, const QStringList &colonne,
                    int primaColonna, int righe)
{
    // The width of each file field, by its column.
    QHash<QString, int> larghezze;
    // A field can fill two columns, its own and one for the time; a negative colonnaOra means
    // there is no time column.
    for (const TracciatiSian::Campo &c : TracciatiSian::campi(t)) {
        larghezze.insert(TracciatiSian::colonne(t).at(c.colonna), c.larghezza);
        if (c.colonnaOra >= 0)
            larghezze.insert(TracciatiSian::colonne(t).at(c.colonnaOra), 8);
    }
    int larghezza = 0;
    for (int i = 0; i < colonne.size(); ++i) {
        // A column that matches no field counts as 1 character, and long ones stop at 20: a field
        // of 100 gets a sample of 20 zeros.
        const int caratteri = std::min(larghezze.value(colonne.at(i), 1), 20);
        Misure::adattaColonna(griglia, primaColonna + i, QString(caratteri, QLatin1Char('0')));
        // Read back after the adjustment, because the column may have become wider than its sample
        // to fit the heading.
        larghezza += griglia->columnWidth(primaColonna + i);
    }
    const int cornice = 2 * griglia->frameWidth();
    // Both scroll bars are counted even if not showing, so their appearance does not cover a
    // column or a row.
    const int barra = griglia->verticalScrollBar()->sizeHint().width();
    const int verticale =
        griglia->verticalHeader()->isVisible() ? griglia->verticalHeader()->sizeHint().width() : 0;
    // Rows count at the default section size, which must be set before this call: 15 rows of 22
    // pixels take 330, plus heading and scroll bar.
    const int altezza = griglia->horizontalHeader()->sizeHint().height() +
                        righe * griglia->verticalHeader()->defaultSectionSize() +
                        griglia->horizontalScrollBar()->sizeHint().height();
    return {larghezza + verticale + barra + cornice, altezza + cornice};
}

} // namespace GrigliaSian
