#pragma once

#include "foundation/ArchivioAperto.h"
#include "shell/MultiFrantoio.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QTimer;

// The mill chooser of a several-mills installation: lists the mills of the archive folder with
// the terminals that have each open, opens one for this workstation, creates and deletes mills.
class FrmMultiFrantoio : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMultiFrantoio(QWidget *parent = nullptr);

    QTableWidget *DbGridFrantoi = nullptr;
    QTableWidget *TDBGrid1 = nullptr;
    QPushButton *CmdApri = nullptr;
    QPushButton *SSCommand1 = nullptr;
    QPushButton *SSCommand2 = nullptr;
    QPushButton *SSCommand3 = nullptr;
    QPushButton *CmdAggiorna = nullptr;
    QPushButton *CmdStampa = nullptr;
    QTimer *Timer1 = nullptr;

    // The mill opened here (its name and its archive file); an empty archive when none was.
    const ArchivioAperto::Scelta &frantoioScelto() const { return m_scelta; }
    // The user closed the chooser with no mill open and chose to leave the program: the orderly
    // exit has run.
    bool programmaChiuso() const { return m_programmaChiuso; }

    void Aggiorna();
    void CmdApri_Click();
    void SSCommand1_Click();
    void SSCommand2_Click();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void mostraTerminali();
    void CmdStampa_Click();

    std::vector<MultiFrantoio::Frantoio> m_elenco;
    ArchivioAperto::Scelta m_scelta;
    bool m_programmaChiuso = false;
};
