#pragma once

#include "movements/MovimentiLotto.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// " MOVIMENTI DI CARICO ": the intake weighings of one lot, with the reprint of a weighing's
// intake receipt. Opened on the current lot of the desk.
class FrmMovimenti_Carico : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMovimenti_Carico(QWidget *parent = nullptr);

    // Opened with "LOTTO": the current lot of the desk's context.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void MostraMovimenti(qint64 nMovimento);
    void CmdStampa_Click();

    QTableWidget *DbGrid = nullptr;
    QLabel *LblPiede = nullptr; // footer of the first column: the number of rows
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdChiudi = nullptr;

private:
    qint64 m_nMovimento = 0;
    QVector<MovimentiLotto::Pesata> m_righe;
};

// " MOVIMENTI DI SCARICO ": the rows that took oil out of one lot's custody; switches a row's
// immediate-withdrawal flag and opens a row's withdrawal document.
class FrmMovimenti_Scarico : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMovimenti_Scarico(QWidget *parent = nullptr);

    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void Mostra(qint64 nMovimento);
    void CmdRitiroImmediato_Click();
    void ApriDocumento();

    QTableWidget *DbgridOlioRitirato = nullptr;
    QPushButton *CmdRitiroImmediato = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    qint64 m_nMovimento = 0;
    QVector<MovimentiLotto::Scarico> m_righe;
};
