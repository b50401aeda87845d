#pragma once

#include "shell/ManagerDB.h"

#include <QDialog>

class CollegamentoModificabile;
class ModelloModificabile;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The SQL console ("UTILITA' TORCHIVAR  :  DBMANAGER"), opened modally from "&Gestione
// Archivi" after the access code. The logic is ManagerDB's; the window holds the last result
// and its editable grid.
class FrmManagerDB : public QDialog
{
    Q_OBJECT
public:
    explicit FrmManagerDB(QWidget *parent = nullptr);

    QPlainTextEdit *TxtQuery = nullptr;
    QPushButton *Command1 = nullptr; // "Visualizza"
    QPushButton *CmdEsegui = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QTableView *TDBGrid1 = nullptr;

    ModelloModificabile *modello() const { return m_modello; }
    CollegamentoModificabile *collegamento() const { return m_griglia; }

    void Command1_Click();
    void CmdEsegui_Click();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    bool puoChiudere();

    ModelloModificabile *m_modello;
    CollegamentoModificabile *m_griglia = nullptr;
    ManagerDB::Risultato m_risultato;
    bool m_chiusuraArchivio = false;
};
