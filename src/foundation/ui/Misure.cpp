#include "foundation/ui/Misure.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSizePolicy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <algorithm>

namespace Misure {

int larghezzaTesto(const QWidget *w, const QString &campione)
{
    return w->fontMetrics().horizontalAdvance(campione);
}

int larghezzaCasella(const QLineEdit *casella, const QString &campione)
{
    // The box's frame, its text margins and the cursor, as QLineEdit adds them to its text.
    QStyleOptionFrame opzione;
    opzione.initFrom(casella);
    opzione.rect = casella->contentsRect();
    opzione.lineWidth =
        casella->hasFrame()
            ? casella->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opzione, casella)
            : 0;
    opzione.midLineWidth = 0;
    opzione.state |= QStyle::State_Sunken;
    const QMargins margini = casella->textMargins();
    const int testo = larghezzaTesto(casella, campione) + margini.left() + margini.right() + 4 +
                      2 * casella->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    return casella->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &opzione,
                           QSize(testo, casella->sizeHint().height()), casella)
        .width();
}

void adattaCasella(QLineEdit *casella, const QString &campione)
{
    casella->setMinimumWidth(
        std::max(casella->minimumWidth(), larghezzaCasella(casella, campione)));
}

void compattaInGriglia(QGridLayout *griglia, QLineEdit *casella, const QString &campione)
{
    const int indice = griglia->indexOf(casella);
    if (indice < 0)
        return;
    int riga = 0, colonna = 0, righe = 0, colonne = 0;
    griglia->getItemPosition(indice, &riga, &colonna, &righe, &colonne);
    griglia->setColumnMinimumWidth(colonna, std::max(griglia->columnMinimumWidth(colonna),
                                                     larghezzaCasella(casella, campione)));
    QSizePolicy politica = casella->sizePolicy();
    politica.setHorizontalPolicy(QSizePolicy::Ignored);
    casella->setSizePolicy(politica);
}

void adattaCodiceFiscale(QLineEdit *casella)
{
    // Letters where a code may have them, digits where it may have digits, the widest of each.
    adattaCasella(casella, QStringLiteral("MMMMMM00M00M000M"));
}

int larghezzaColonna(const QTableView *griglia, int colonna, const QString &campione)
{
    const QHeaderView *intestazione = griglia->horizontalHeader();
    // The heading's own size hint holds its text, margins and sort marker.
    const int perIntestazione = intestazione->sectionSizeHint(colonna);
    // A cell's text with the margins the item view draws around it.
    const int margine =
        2 * (griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, griglia) + 1) + 6;
    const int perContenuto = campione.isEmpty() ? 0 : larghezzaTesto(griglia, campione) + margine;
    return std::max({perIntestazione, perContenuto, intestazione->minimumSectionSize()});
}

void adattaColonna(QTableView *griglia, int colonna, const QString &campione)
{
    griglia->setColumnWidth(colonna, larghezzaColonna(griglia, colonna, campione));
}

void riservaSpazio(QWidget *w)
{
    QSizePolicy politica = w->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    w->setSizePolicy(politica);
}

} // namespace Misure
