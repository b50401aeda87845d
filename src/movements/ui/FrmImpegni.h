#pragma once

#include "movements/Impegni.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Impegni": one producer's milling appointments (edit, save, delete) and, beside them, every
// producer's appointments over a range of days.
class FrmImpegni : public QDialog
{
    Q_OBJECT
public:
    explicit FrmImpegni(qint64 idProduttore, QWidget *parent = nullptr);

    // Opened with the producer's code as argument.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void cmdnew_Click();
    void cmdSalva_Click();
    void CmdAnnulla_Click();
    void cmdelimina_Click();
    void CmdVisualizza_Click();
    void CalcolaTotali();

    QTableWidget *DBGrid1 = nullptr;
    QTableWidget *DBGrid2 = nullptr;
    QLabel *LblTotale1 = nullptr; // footer of DBGrid1's "Quantita"
    QLabel *LblTotale2 = nullptr; // footer of DBGrid2's "Quantita"
    QFrame *FrameEdit = nullptr;
    QLineEdit *TxtData = nullptr;
    QLineEdit *TxtOra = nullptr;
    QLineEdit *TxtQuantita = nullptr;
    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;
    QPushButton *CmdSalva = nullptr;
    QPushButton *CmdAnnulla = nullptr;
    QPushButton *CmdVisualizza = nullptr;
    QPushButton *cmdnew = nullptr;
    QPushButton *cmdelimina = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool event(QEvent *evento) override;

private:
    void caricaProduttore();
    void mostraCorrente();
    void riempi(QTableWidget *griglia, const QVector<Impegni::Impegno> &righe, bool nomi);

    qint64 m_produttore = 0;
    bool m_nuovo = false;
    QVector<Impegni::Impegno> m_righe;
    QVector<Impegni::Impegno> m_altri;
};
