#pragma once

#include "foundation/ArchivioAperto.h"

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

// The season chooser: the mill's current season and its closed ones, newest first; "&ATTIVA"
// makes the chosen one the open archive (a closed season is worked on like the current one,
// only its close is refused).
class FrmCampagne : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCampagne(QWidget *parent = nullptr);

    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QListWidget *ListView1 = nullptr;
    QPushButton *CmdAttiva = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;
    QTimer *Timer1 = nullptr;

    // The item's key: "CORRENTE" for the current season, none for a closed one.
    static QString chiave(const QListWidgetItem *item);

    void Timer1_Timer();
    void ListView1_ItemClick(QListWidgetItem *item);
    void CmdAttiva_Click();
    void CMBGUIDA_Click();

    // What "&ATTIVA" opens now.
    const ArchivioAperto::Scelta &archivioSelezionato() const { return m_selezionato; }

private:
    ArchivioAperto::Scelta m_selezionato;
};
