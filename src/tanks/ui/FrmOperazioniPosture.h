#pragma once

#include <QDialog>

class QPrinter;
class QPushButton;
class QTableView;

namespace db {
class DataSource;
}

// The list of the tank operations ("Operazioni su Posture"): every operation of the season with
// the names of its two tanks; it adds, changes and deletes them through the edit window and
// previews the list. Opened modally by name ("FrmOperazioniPosture") from the menu and from the
// tank chooser; while it is open, ComandiFinestre::aperta("FrmOperazioniPosture") names it, and
// a chooser opened from its edit window keeps its own "Operazioni" button disabled.
class FrmOperazioniPosture : public QDialog
{
    Q_OBJECT
public:
    explicit FrmOperazioniPosture(QWidget *parent = nullptr);

    // The shell's opener.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void CmdNuovo_Click();
    void CmdModifica_Click();
    void CmdElimina_Click();
    void CmdIndietro_Click();
    void CmdAvanti_Click();
    void CmdAnteprima_Click();
    void CmdChiudi_Click();
    // Draws the rows the list shows, as the preview shows them.
    void StampaRighe(QPrinter *stampante);

    db::DataSource *DataTrasferimenti = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *CmdNuovo = nullptr;
    QPushButton *CmdModifica = nullptr;
    QPushButton *CmdElimina = nullptr;
    QPushButton *CmdIndietro = nullptr;
    QPushButton *CmdAvanti = nullptr;
    QPushButton *CmdAnteprima = nullptr;
    QPushButton *CmdGuida = nullptr;
    QPushButton *CmdChiudi = nullptr;

    // The ID of the current row; -1 without one.
    qint32 idCorrente() const;

private:
    // Reads the list again and stands on operation `id` (the first row when it is not there).
    void rileggi(qint32 id);
    void disponiColonne();
    void lasciaArchivio();
};
