#pragma once

#include <QWidget>

class QProgressBar;
class QPushButton;

// The progress of a long print run with its "Annulla" button: hidden until a run starts; while
// it runs, `avanza` shows how far it got, lets the window repaint and the button be pressed,
// and says whether to go on.
class AvanzamentoStampa : public QWidget
{
    Q_OBJECT
public:
    explicit AvanzamentoStampa(QWidget *parent = nullptr);

    void inizia();
    void termina();
    // False once "Annulla" was pressed.
    bool avanza(qint64 fatti, qint64 totale);

    QPushButton *CmdAnnulla() const { return m_annulla; }

private:
    QProgressBar *m_barra;
    QPushButton *m_annulla;
    bool m_annullata = false;
};

// Ends the progress of a run when it leaves its scope, however it leaves it.
struct FineAvanzamento
{
    AvanzamentoStampa *avanzamento;
    ~FineAvanzamento() { avanzamento->termina(); }
};
