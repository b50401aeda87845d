#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class SceltaCliente;

// Statement P1 of one producer: the list of the producer's oil sales to outside buyers, the
// entry of a sale (Nuovo or Modifica, then Salva or Annulla), its delete, the oil produced,
// sold and left, a buyer range for the list, and the statement of all producers.
class FrmP1_ScaricoOlio : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmP1_ScaricoOlio(qint64 produttore, QWidget *parent = nullptr);

    // The opener: the argument is the producer's code.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    qint64 CodiceProduttoreCorrente() const { return m_produttore; }
    // The buyer confirmed last in the buyer field; nothing when none.
    std::optional<qint64> CodiceAcquirente() const { return m_acquirente; }
    // Browsing (false) or Entering (true).
    bool inInserimento() const { return m_inserimento; }

    void CmdNuovo_Click();
    void CmdModifica_Click();
    void CmdAnnulla_Click();
    void CmdSalva_Click();
    void CmdElimina_Click();
    void CmdVisualizza_Click();
    void CmdStampa_Click(bool anteprima);
    void AggiornaMagazzino();

    ElencoRicerca *TDBGrid1 = nullptr;
    QGroupBox *Frame = nullptr;
    QLineEdit *TxtData = nullptr;
    QLineEdit *TxtNDoc = nullptr;
    QLineEdit *TxtQuantita = nullptr;
    SceltaCliente *Acquirente = nullptr;
    QPushButton *CmdSalva = nullptr;
    QPushButton *CmdAnnulla = nullptr;
    QPushButton *CmdNuovo = nullptr;
    QPushButton *CmdModifica = nullptr;
    QPushButton *CmdElimina = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdAnteprima = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLineEdit *TxtCodFrom = nullptr;
    QLineEdit *TxtCodTO = nullptr;
    QPushButton *CmdVisualizza = nullptr;
    QLineEdit *TxtOlioProdotto = nullptr;
    QLineEdit *TxtOlioScaricato = nullptr;
    QLineEdit *TxtGiacenza = nullptr;

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    void primaDiScrivere(Scheda &scheda) override;
    ArchivioSchede::Opzioni opzioniSalvataggio() const override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void impostaStato(bool inserimento);
    void mostraAcquirente();
    void acquirenteConfermato();
    // A number box whose text reads as no number is set to 0, as it is stored.
    static void normalizzaNumero(QLineEdit *casella);

    qint64 m_produttore;
    std::optional<qint64> m_acquirente;
    bool m_inserimento = false;
    bool m_acquirenteVuoto = false; // the buyer field was left empty
};
