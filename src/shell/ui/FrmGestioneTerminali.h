#pragma once

#include "foundation/db/Database.h"

#include <QDialog>

class QPushButton;
class QTableView;
class CollegamentoModificabile;
class ModelloModificabile;

// The names of the workstations (" Gestione Terminali "): a grid over `Alias_Terminali` of the
// base archive, on a connection of its own. Rows are added, changed and deleted in the grid and
// written as the user leaves them (AliasTerminali::Scrivi); a refused row keeps what was typed.
class FrmGestioneTerminali : public QDialog
{
    Q_OBJECT
public:
    // Opens the base archive at `percorsoBase`; throws db::DbError when it cannot be opened.
    explicit FrmGestioneTerminali(const QString &percorsoBase, QWidget *parent = nullptr);
    ~FrmGestioneTerminali() override;

    // The shell's opener, on the base archive of the working state.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QTableView *TDBGrid1 = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdGuida = nullptr;

    ModelloModificabile *modello() const { return m_modello; }
    CollegamentoModificabile *griglia() const { return m_griglia; }

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    bool puoChiudere();

    db::DatabasePtr m_base; // DataTerminaliAlias
    ModelloModificabile *m_modello = nullptr;
    CollegamentoModificabile *m_griglia = nullptr;
};
