#pragma once

#include "foundation/ui/FinestraScheda.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The olive purchase receipts, one at a time ("Ricevuta n di N"), by date and number: browsed,
// searched, listed, reprinted; after "&Modifica" number, date, description and the billed box
// are corrected (checked and the number registered when the user moves or closes); the quantity
// is changed through a question and the receipt deleted, neither for a billed receipt.
class FrmArchivioRicevuteAcquistoOlive : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmArchivioRicevuteAcquistoOlive(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtNddt = nullptr, *TxtData = nullptr, *txtcodice = nullptr, *TxtQta = nullptr,
              *TxtDescrizione = nullptr;
    QCheckBox *Check1 = nullptr;
    QLabel *LblCurrentRecord = nullptr, *LblFornitore = nullptr;
    QPushButton *CmdIndietro = nullptr, *CmdAvanti = nullptr, *CmdRicerca = nullptr,
                *CmdVisualizza = nullptr, *CmdModifica = nullptr, *cmdelimina = nullptr,
                *CmdAnteprima = nullptr, *CmdStampa = nullptr, *CmdChiudi = nullptr;

    void CmdRicerca_Click();
    void elimina();
    // The quantity question; the key that asked it is never typed in.
    void modificaQuantita();
    bool StampaDocumento(bool anteprima);
    void lista();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void rileggi(const QVariant &chiave);
    void riposiziona();
    void modifica(bool attiva);
    bool m_modifica = false;
};
