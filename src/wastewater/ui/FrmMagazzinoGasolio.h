#pragma once

#include <QDialog>

class GraficoValore;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QStandardItemModel;

// The diesel store (" Gestione Magazzino Gasolio"; hexane in a pomace plant): loaded, consumed
// and stock, recomputed when it opens, after a load and when it is active again.
class FrmMagazzinoGasolio : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMagazzinoGasolio(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void Calcola();
    void CmdCarico_Click();
    void CmdDDTRitiroProduttori_Click();

    QLabel *LblCaricato = nullptr;
    QLabel *LblConsumato = nullptr;
    QLabel *LblGiacenza = nullptr;
    GraficoValore *Grafico1 = nullptr;
    QPushButton *CmdCarico = nullptr;
    QPushButton *CmdDDTRitiroProduttori = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

protected:
    bool event(QEvent *evento) override;
};

// One load of the store (" CARICA "), modal.
class FrmCaricaGasolio : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCaricaGasolio(QWidget *parent = nullptr);
    void CmdOK_Click();

    QLineEdit *TxtData = nullptr;
    QLineEdit *TxtQuantita = nullptr;
    QLineEdit *TxtNDoc = nullptr;
    QLineEdit *TxtNote = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *cmbannulla = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
};

// The list of the loads (" CARICO GASOLIO"), modeless; a load is deleted after a question.
class FrmElencoCarichiGasolio : public QDialog
{
    Q_OBJECT
public:
    explicit FrmElencoCarichiGasolio(QWidget *parent = nullptr);
    void Aggiorna();
    void cmdelimina_Click();

    QTableView *DBGrid1 = nullptr;
    QPushButton *cmdelimina = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

private:
    QStandardItemModel *m_modello = nullptr;
    std::vector<qint64> m_righe;
};
