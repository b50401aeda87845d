#include "foundation/ui/Misure.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QSizePolicy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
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

int larghezzaColonna(const QTableView *griglia, const QString &intestazione,
                     const QString &campione)
{
    const QHeaderView *testata = griglia->horizontalHeader();
    // As the heading measures a section: its text, its margins and the sort marker's room.
    QStyleOptionHeader opzione;
    opzione.initFrom(testata);
    opzione.orientation = Qt::Horizontal;
    opzione.text = intestazione;
    opzione.textAlignment = testata->defaultAlignment();
    if (testata->isSortIndicatorShown())
        opzione.sortIndicator = QStyleOptionHeader::SortDown;
    QSize perIntestazione =
        testata->style()->sizeFromContents(QStyle::CT_HeaderSection, &opzione, QSize(), testata);
    if (testata->isSortIndicatorShown())
        perIntestazione.rwidth() +=
            perIntestazione.height() +
            testata->style()->pixelMetric(QStyle::PM_HeaderMargin, &opzione, testata);
    const int margine =
        2 * (griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, griglia) + 1) + 6;
    const int perContenuto = campione.isEmpty() ? 0 : larghezzaTesto(griglia, campione) + margine;
    return std::max({perIntestazione.width(), perContenuto, testata->minimumSectionSize()});
}

void intestazioniIntere(QTableView *griglia)
{
    const QAbstractItemModel *modello = griglia->model();
    if (!modello)
        return;
    for (int c = 0; c < modello->columnCount(); ++c) {
        if (griglia->isColumnHidden(c))
            continue;
        const int serve = larghezzaColonna(griglia, c);
        if (griglia->columnWidth(c) < serve)
            griglia->setColumnWidth(c, serve);
    }
}

void mantieniIntestazioniIntere(QTableView *griglia)
{
    intestazioniIntere(griglia);
    QAbstractItemModel *modello = griglia->model();
    if (!modello)
        return;
    const auto adatta = [griglia] {
        intestazioniIntere(griglia);
    };
    QObject::connect(modello, &QAbstractItemModel::modelReset, griglia, adatta);
    QObject::connect(modello, &QAbstractItemModel::headerDataChanged, griglia, adatta);
    QObject::connect(modello, &QAbstractItemModel::columnsInserted, griglia, adatta);
}

int larghezzaColonneGriglia(const QTableView *griglia)
{
    int totale = 0;
    if (const QAbstractItemModel *modello = griglia->model())
        for (int c = 0; c < modello->columnCount(); ++c)
            if (!griglia->isColumnHidden(c))
                totale += griglia->columnWidth(c);
    const QHeaderView *righe = griglia->verticalHeader();
    if (!righe->isHidden())
        totale += std::max(righe->width(), righe->sizeHint().width());
    totale += 2 * griglia->frameWidth() +
              griglia->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, griglia);
    return totale;
}

namespace {

// The page's own size, with room for the scroll bar that shows when the window is lower.
class PaginaScorrevole : public QScrollArea
{
public:
    explicit PaginaScorrevole(QWidget *padre)
        : QScrollArea(padre)
    {}

    QSize sizeHint() const override { return conBarra(widget() ? widget()->sizeHint() : QSize()); }

    QSize minimumSizeHint() const override
    {
        const QSize pagina = widget() ? widget()->minimumSizeHint() : QSize();
        // Some rows of fields stay in view, however low the window.
        const int righe = 6 * fontMetrics().height();
        return conBarra(QSize(pagina.width(), std::min(pagina.height(), righe)));
    }

private:
    QSize conBarra(QSize pagina) const
    {
        const int cornice = 2 * frameWidth();
        const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return {pagina.width() + cornice + barra, pagina.height() + cornice};
    }
};

} // namespace

QScrollArea *scorrevole(QWidget *pagina, QWidget *padre)
{
    auto *area = new PaginaScorrevole(padre);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(pagina);
    // The fields take the focus, not the page; a field that takes it, by the keyboard or
    // because a message points at it, scrolls into view.
    area->setFocusPolicy(Qt::NoFocus);
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *ora) {
        if (ora && area->widget() && area->widget()->isAncestorOf(ora))
            area->ensureWidgetVisible(ora);
    });
    // The page keeps the look of the window or tab it stands in.
    area->viewport()->setAutoFillBackground(false);
    pagina->setAutoFillBackground(false);
    return area;
}

void riservaSpazio(QWidget *w)
{
    QSizePolicy politica = w->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    w->setSizePolicy(politica);
}

} // namespace Misure
