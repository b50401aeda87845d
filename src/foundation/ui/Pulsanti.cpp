/*
 * Builds the named buttons, boxes, lists and tables that windows share, and lays them out in
 * grids. The specialised makers start from the plain ones, casella and elenco, and add their own
 * settings, while Misure supplies widths that follow the font. Layout comes before ordineTab,
 * because Qt links two widgets in the tab chain only when they are in the same window.
 */
#include "foundation/ui/Pulsanti.h"

#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Misure.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace Controlli {

QPushButton *pulsante(QWidget *padre, const char *nome, const QString &testo,
                      const QString &suggerimento)
{
    auto *p = new QPushButton(testo, padre);
    p->setObjectName(QString::fromLatin1(nome));
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then press
    // it.
    p->setAutoDefault(false);
    if (!suggerimento.isEmpty())
        p->setToolTip(suggerimento);
    return p;
}

QLineEdit *casella(QWidget *padre, const QString &nome, bool solaLettura)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nome);
    if (solaLettura) {
        c->setReadOnly(true);
        // Neither Tab nor a click stops on a box that cannot be typed in.
        c->setFocusPolicy(Qt::NoFocus);
    }
    return c;
}

QLineEdit *casellaData(QWidget *padre, const QString &nome)
{
    QLineEdit *c = casella(padre, nome);
    c->setInputMask(QStringLiteral("99/99/9999;_"));
    // The sample is one digit longer than the mask's ten characters, which leaves a little slack.
    Misure::adattaCasella(c, QStringLiteral("00/00/00000"));
    return c;
}

QLineEdit *casellaNumero(QWidget *padre, const QString &nome, bool solaLettura)
{
    QLineEdit *c = casella(padre, nome, solaLettura);
    c->setAlignment(Qt::AlignRight);
    ConvenzioniTastiera::segnaNumerico(c);
    return c;
}

void virgolaDecimale(QLineEdit *casella)
{
    // textEdited fires only for the user's typing, so the setText below does not call this again,
    // and text set by the program keeps its points.
    QObject::connect(casella, &QLineEdit::textEdited, casella, [casella](const QString &testo) {
        if (!testo.contains(QLatin1Char('.')))
            return;
        // setText moves the cursor to the end. One character replaces another, so the old position
        // still fits: "12.5" with the cursor at 3 becomes "12,5" with it at 3.
        const int pos = casella->cursorPosition();
        casella->setText(QString(testo).replace(QLatin1Char('.'), QLatin1Char(',')));
        casella->setCursorPosition(pos);
    });
}

QComboBox *elenco(QWidget *padre, const QString &nome, const QStringList &voci, bool modificabile)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nome);
    c->setEditable(modificabile);
    // Otherwise Enter would add the typed text to the list's entries.
    if (modificabile)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(voci);
    return c;
}

QTableWidget *tabella(QWidget *padre, const QString &nome, const QStringList &colonne)
{
    auto *t = new QTableWidget(0, int(colonne.size()), padre);
    t->setObjectName(nome);
    t->setHorizontalHeaderLabels(colonne);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    // Every heading shows whole, and the last column takes what room is left rather than
    // leaving an empty band beside the list.
    QHeaderView *testata = t->horizontalHeader();
    // Runs after the labels are set, since the measure reads them. With no sample text only the
    // heading counts, and a short one still gets the default width.
    for (int c = 0; c < t->columnCount(); ++c)
        t->setColumnWidth(c,
                          std::max(testata->defaultSectionSize(), Misure::larghezzaColonna(t, c)));
    testata->setStretchLastSection(true);
    return t;
}

QComboBox *siNo(QWidget *padre, const QString &nome, const QString &proposto, bool modificabile)
{
    QComboBox *c = elenco(padre, nome, {QStringLiteral("SI"), QStringLiteral("NO")}, modificabile);
    // A proposal that is neither entry gives index -1, which leaves nothing selected.
    c->setCurrentIndex(c->findText(proposto));
    return c;
}

void coppie(QGridLayout *griglia, std::span<const std::pair<const char *, QWidget *>> campi,
            int primaRiga, int perRiga, int primaColonna)
{
    int n = 0;
    for (const auto &[etichetta, campo] : campi) {
        // Each pair takes two grid columns. With perRiga 2, primaRiga 1 and primaColonna 0, the
        // fifth pair (n = 4) lands in row 3, columns 0 and 1. perRiga must be above zero.
        const int riga = primaRiga + n / perRiga;
        const int colonna = primaColonna + (n % perRiga) * 2;
        griglia->addWidget(new QLabel(QString::fromUtf8(etichetta)), riga, colonna);
        griglia->addWidget(campo, riga, colonna + 1);
        ++n;
    }
}

void righe(QGridLayout *griglia, std::initializer_list<Colonna> colonne, int primo,
           const std::function<QLineEdit *(const QString &nome)> &crea)
{
    int c = 0;
    for (const Colonna &colonna : colonne) {
        griglia->addWidget(new QLabel(QString::fromUtf8(colonna.titolo)), 0, c);
        // The size of caselle sets how many boxes a column gets, and each new box is stored in its
        // slot. Names count from primo while grid rows start at 1, below the heading: with primo
        // 5, the first box's name ends in 5 and it sits in row 1.
        for (std::size_t r = 0; r < colonna.caselle.size(); ++r) {
            colonna.caselle[r] = crea(colonna.nome + QString::number(primo + int(r)));
            griglia->addWidget(colonna.caselle[r], int(r) + 1, c);
        }
        ++c;
    }
}

void ordineTab(std::initializer_list<QWidget *> ordine)
{
    QWidget *precedente = nullptr;
    for (QWidget *w : ordine) {
        // Each widget is linked to the one before it, so the chain follows the order of the list.
        if (precedente)
            QWidget::setTabOrder(precedente, w);
        precedente = w;
    }
    // setTabOrder leaves the window's own place in the chain where it was, so the widget made
    // first would still take the focus on opening.
    if (ordine.size() > 0)
        (*ordine.begin())->setFocus();
}

} // namespace Controlli
