#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The small modeless progress window "ELABORAZIONE IN CORSO": a bar and a line of text
// (`Label1`) the caller sets while it works, showing and closing it itself.
class FrmProgressbar : public QDialog
{
    Q_OBJECT
public:
    explicit FrmProgressbar(QWidget *parent = nullptr);

    QProgressBar *barra() const { return m_barra; }
    QLabel *Label1 = nullptr;

private:
    QProgressBar *m_barra = nullptr;
};
