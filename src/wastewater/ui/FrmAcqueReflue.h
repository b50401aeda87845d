#pragma once

#include "wastewater/BilancioAcqueReflue.h"

#include <QDialog>
#include <array>

class GraficoValore;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The waste-water balance (" Gestione Acque Reflue"): both tanks with their charts, the month
// table, new discharge documents, their lists and the register. Opened from the menu and the
// button bar as one sub-window of the main window, and modally by the milling ("MODALE").
// The figures are recomputed when it opens and whenever it is active again after another
// window, not after its own questions.
class FrmAcqueReflue : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAcqueReflue(QWidget *parent = nullptr);

    // The opener of the menu, the button bar and the milling.
    static void Comando(QWidget *principale, const QString &argomento);
    // The open balance, if any.
    static FrmAcqueReflue *aperta();

    void Calcola();
    void CalcolaDettagliMese();
    void CmdDDT_Click();
    void CmdDDTStoccaggio_Click();
    void CmdArchivio_Click();
    void CmdArchivioStoccaggio_Click();
    void LblScaricata_Click(int mese);
    void CmdDettagliMese_Click();
    void CmdRegistro_Click();

    const AcqueReflue::Bilancio &bilancio() const { return m_bilancio; }

    QLabel *LblCapacita = nullptr;
    QLabel *LblRicavata = nullptr;
    QLabel *LblScaricataTotale = nullptr;
    QLabel *LblResidua = nullptr;
    QLabel *LblCapacitaStoccaggio = nullptr;
    QLabel *LblCaricoStoccaggio = nullptr;
    QLabel *LblScaricoStoccaggio = nullptr;
    QLabel *LblGiacenzaStoccaggio = nullptr;
    GraficoValore *GraficoVasca = nullptr;
    GraficoValore *GraficoStoccaggio = nullptr;
    QPushButton *CmdDDT = nullptr;
    QPushButton *CmdArchivio = nullptr;
    QPushButton *CmdDDTStoccaggio = nullptr;
    QPushButton *CmdArchivioStoccaggio = nullptr;
    QPushButton *CmdDettagliMese = nullptr;
    QPushButton *CmdRegistro = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QFrame *FrameDettagliMese = nullptr;
    QWidget *PannelloStoccaggio = nullptr;
    std::array<QLabel *, 13> LblProdotta{}; // index: the month, 1 to 12
    std::array<QLabel *, 13> LblScaricata{};
    QLabel *LblTotaleProdotta = nullptr;
    QLabel *LblTotaleScaricata = nullptr;

protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    void NuovoDDTScarico(bool stoccaggio);
    void apriElenco(const AcqueReflue::SceltaElenco &scelta);
    // The window as the user sees it: its sub-window in the work area, or itself.
    QWidget *contenitore();
    // The main window the balance belongs to.
    QWidget *principale();
    void nascondi();
    void mostraDiNuovo();
    bool domandaPropria(const QString &testo);

    AcqueReflue::Bilancio m_bilancio;
    std::vector<AcqueReflue::Mese> m_mesi;
    bool m_saltaAttivazione = false;
};
