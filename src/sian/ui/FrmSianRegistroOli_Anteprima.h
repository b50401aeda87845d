#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class PannelloInvio;
class ModelloSorgenteModificabile;
namespace db {
class DataSource;
}

// "Registro degli Oli - Anteprima": the staged operations of the connection, each with its
// "Invia" tick; the send panel writes the ticked ones into the operations file and, confirmed,
// records the submission. A frame over the Parametri row with only the counter bound, written
// when the window closes.
class FrmSianRegistroOli_Anteprima : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmSianRegistroOli_Anteprima(QWidget *parent = nullptr);

    // The run's to-date ("dd/mm/yyyy"), recorded as the last submission on Yes.
    QString AllaData;

    // The save dialog; tests replace it.
    std::function<QString(const QString &cartella, const QString &nome)> sceltaFile;

    // The run's line over the grid: the operations staged and the rows it left out of the file.
    void impostaEscluse(qint32 escluse);

    QLabel *LblRiepilogo = nullptr;
    QTableView *TDBGrid1 = nullptr;
    QPushButton *CmdSelDesel = nullptr;
    PannelloInvio *Pannello = nullptr;

    void CmdSelDesel_Click();
    void CmdEsporta_Click();

private:
    db::DataSource *DataRegistroOliTel = nullptr;
    ModelloSorgenteModificabile *m_modello = nullptr;
};
