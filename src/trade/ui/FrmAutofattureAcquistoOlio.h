#pragma once

#include "trade/AcquistoOlioFatturazione.h"

#include "foundation/ui/FinestraCorsa.h"

#include <optional>
#include <vector>

class ElencoRicerca;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// " Autofatture/Fatture Acquisto Olio": a producer's unbilled oil purchase receipts of a period,
// priced by acidity from one base price, listed ticked; the user unticks those to leave out and
// confirms one self-invoice (or the producer's invoice) with one attachment row per receipt.
// The list is the window's own: another workstation's run never touches it. The confirmation is
// the window's run: the inputs stay locked until the stored document's print window closes, and
// the window stays open for the next producer.
class FrmAutofattureAcquistoOlio : public FinestraCorsa
{
    Q_OBJECT
public:
    explicit FrmAutofattureAcquistoOlio(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    ElencoRicerca *elenco = nullptr;
    QLineEdit *TxtCodice = nullptr, *TxtDataFrom = nullptr, *TxtDataTo = nullptr,
              *TxtPrezzoBase5 = nullptr, *TxtNDoc = nullptr, *TxtDataDoc = nullptr,
              *TxtAliquotaIVA = nullptr;
    QComboBox *CmbTipoDOC = nullptr, *CmbTipoOlio = nullptr;
    QTableWidget *TDBGrid1 = nullptr;
    QLabel *LblQuantita = nullptr, *LblPrezzoMedio = nullptr, *LblTotale = nullptr;
    QPushButton *CmdVisualizzaRicevute = nullptr;
    // The confirmation, the window's run button.
    QPushButton *const &CmdOk = CmdStampa;

    // The display; true when receipts were listed.
    bool CmdVisualizzaRicevute_Click();
    // The footers of the ticked rows.
    void CalcolaFooters();
    // The confirmation; true when the document was stored.
    bool CmdOk_Click() { return CmdStampa_Click(); }
    const std::vector<AcquistoOlioFatturazione::Riga> &righe() const { return m_righe; }

protected:
    bool corsa() override;
    void dopoCorsa() override;
    void sblocca() override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void svuota();
    // The producer of the search list's current row into the code box.
    void prendiProduttoreDallElenco();
    void confermabile(bool si);
    // The chosen oil's purchase price into the base price box (Formato::testoNumero), unless
    // the user typed a price of his own.
    void proponiPrezzoBase();

    std::vector<AcquistoOlioFatturazione::Riga> m_righe;
    QString m_prezzoProposto;
    qint64 m_produttore = 0;
    std::optional<qint32> m_proposto;
    bool m_riempimento = false;
    bool m_confermabile = false;
    bool m_memorizzato = false;
};
