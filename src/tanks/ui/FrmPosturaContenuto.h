#pragma once

#include "tanks/RegistroPostura.h"
#include "tanks/ui/MovimentiPostura.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class ModelloRegistroPostura;

// The movement ledger of one tank (" Movimenti"): every load and unload of the season for the
// tank, by date, with the running balance from its opening stock and the totals in the footers;
// the user can narrow it to a period (the balances stay those of the whole ledger) and print it.
// The grid builds the rows it shows a day at a time (RegistroPostura::Pagine); the listing builds
// the whole ledger into this workstation's work table.
class FrmPosturaContenuto : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPosturaContenuto(QWidget *parent = nullptr);

    // Builds the ledger of tank `idPostura` for `genere` (every kind, or the kind of one caption
    // of the tank window) and shows it modally over `parent`. An unknown tank says "Errore
    // postura non trovata" and shows an empty ledger.
    static void Apri(QWidget *parent, qint32 idPostura, RegistroPostura::Genere genere);
    // The same for the tank windows' entries (MovimentiPostura::registra takes it).
    static void ApriVoce(QWidget *parent, qint32 idPostura, MovimentiPostura::Voce voce);

    // The loading entry (CaricaTuttiMovimenti and the per-kind entries): builds the rows and
    // fills header, grid and footers without showing the window.
    void Carica(qint32 idPostura, RegistroPostura::Genere genere);
    // Shows the window modally.
    void Visualizza();

    void CmdApplica_Click();
    void CmdStampa_Click();
    void CmdChiudi_Click();

    QLabel *LblPostura = nullptr;
    QLabel *LblContenutoIniziale = nullptr;
    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTO = nullptr;
    QPushButton *CmdApplica = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *LblTotEntrata = nullptr;
    QLabel *LblTotUscita = nullptr;

private:
    void mostra(int inizio, int fine);
    void lasciaArchivio();

    ModelloRegistroPostura *m_modello = nullptr;
    qint32 m_idPostura = 0;
    RegistroPostura::Genere m_genere = RegistroPostura::Genere::Tutti;
    // The period the grid shows, when narrowed; the listing lists the same rows.
    std::optional<std::pair<QDate, QDate>> m_periodo;
};
