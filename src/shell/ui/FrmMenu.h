#pragma once

#include <QWidget>

class MDI;
class QPushButton;

// The button bar: a column of eleven large buttons at the left of the main window's work area,
// for the windows used every day of the season. Shown by others while the season is open.
class FrmMenu : public QWidget
{
    Q_OBJECT
public:
    explicit FrmMenu(MDI *principale);

    QPushButton *CmdMovimenti = nullptr;
    QPushButton *CmdProduttori = nullptr;
    QPushButton *CmdPosture = nullptr;
    QPushButton *CmbNew = nullptr;
    QPushButton *CmdAcqueReflue = nullptr;
    QPushButton *SSCommand5 = nullptr;
    QPushButton *SSCommand3 = nullptr;
    QPushButton *CmdStampe = nullptr;
    QPushButton *CmdArchivi = nullptr;
    QPushButton *SSCommand2 = nullptr;
    QPushButton *CmdRegistroOli = nullptr;

    // Enables each button whose window can be opened.
    void aggiornaAbilitazioni();

private:
    QPushButton *pulsante(const char *nome, const QString &testo);
    void CmdProduttori_Click();
    void SSCommand2_Click();
    void apriMenu(QPushButton *pulsante, const QString &menu);

    MDI *m_principale;
};
