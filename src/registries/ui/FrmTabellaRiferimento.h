#pragma once

#include "registries/TabelleRiferimento.h"

#include <QDialog>

class QPushButton;
class QTableView;
class CollegamentoModificabile;
class ModelloModificabile;

// The window of a reference table: an editable grid over the whole table and its buttons. One
// class serves the five tables; `crea` gives each its name, caption and buttons:
// FrmColture, FrmComuni, FrmVarieta (shown modeless), FrmFormeAllevamento and
// FrmMacroareeOlive (descriptions change only: no "&Nuovo ", no adding or deleting rows).
// The shell shows it (ComandiFinestre::registraFinestra) and disposes of it.
class FrmTabellaRiferimento : public QDialog
{
    Q_OBJECT
public:
    FrmTabellaRiferimento(TabelleRiferimento::Tabella tabella, QWidget *parent = nullptr);

    // The window of `tabella`, read from the open archive.
    static FrmTabellaRiferimento *crea(TabelleRiferimento::Tabella tabella, QWidget *parent);
    // The window name the shell registers it by ("FrmComuni"...).
    static QString nomeFinestra(TabelleRiferimento::Tabella tabella);

    QTableView *DBGrid1 = nullptr;
    QPushButton *CmdNuovo = nullptr; // absent from the macro-areas window
    QPushButton *CmdGuida = nullptr; // absent from the macro-areas window
    QPushButton *CmdChiudi = nullptr;

    ModelloModificabile *modello() const { return m_modello; }
    CollegamentoModificabile *griglia() const { return m_griglia; }

    // Reads the whole table again.
    void carica();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    bool puoChiudere();
    void CmdNuovo_Click();
    void CmdGuida_Click();
    void CmdChiudi_Click();

    const TabelleRiferimento::Descrizione &m_descrizione;
    ModelloModificabile *m_modello;
    CollegamentoModificabile *m_griglia;
    bool m_chiusuraArchivio = false; // the archive is closing: pending edits are dropped
};
