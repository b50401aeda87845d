#pragma once

#include "wastewater/BilancioAcqueReflue.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QStandardItemModel;
class QTableView;

// The discharge documents of one selection of the balance (a month of the first-collection
// tank, the first-collection tank, the storage tank), read-only, modal over the balance: a
// document is opened with "&Dettagli" or deleted with "&Elimina".
class FrmElencoDDTAcqueReflue : public QDialog
{
    Q_OBJECT
public:
    FrmElencoDDTAcqueReflue(const AcqueReflue::SceltaElenco &scelta, QWidget *parent = nullptr);

    // Reads the selection again and stands on document `id` when it is still there.
    void Aggiorna(qint64 id = 0);
    void CmbDDT_Click();
    void cmdelimina_Click();
    // The id of the current document, 0 when none.
    qint64 idCorrente() const;
    int righe() const { return static_cast<int>(m_righe.size()); }

    QTableView *DBGrid1 = nullptr;
    QPushButton *CmbDDT = nullptr;
    QPushButton *cmdElimina = nullptr;
    QPushButton *CmdChiudi = nullptr;

private:
    AcqueReflue::SceltaElenco m_scelta;
    QStandardItemModel *m_modello = nullptr;
    std::vector<AcqueReflue::RigaElenco> m_righe;
};
