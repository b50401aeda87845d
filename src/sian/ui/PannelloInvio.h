#pragma once

#include "sian/TracciatiSian.h"

#include <QSize>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

// The send panel of the three SIAN windows: the send date (the working date), the send counter
// (bound by the window to its field of Parametri) and "Esporta".
class PannelloInvio : public QWidget
{
    Q_OBJECT
public:
    explicit PannelloInvio(QWidget *parent = nullptr);

    QLineEdit *TxtDataInvio = nullptr;
    QLineEdit *TxtProgressivoInvio = nullptr;
    QPushButton *CmdEsporta = nullptr;
};

namespace GrigliaSian {

// Gives each column of `griglia` from `primaColonna` on (the staged `colonne` in order) the width
// its heading and its value need (a file field's width, at most 20 characters, as a sample), and
// returns the size a window needs to show every column and `righe` rows of the grid whole
// (bounded by the screen when the window is placed).
QSize adattaColonne(QTableView *griglia, TracciatiSian::Tracciato t, const QStringList &colonne,
                    int primaColonna, int righe);

} // namespace GrigliaSian
