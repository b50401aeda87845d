#pragma once

#include "foundation/ui/FinestraScheda.h"
#include "pomace/ArchivioRicevuteProduttori.h"

#include <array>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// " Archivio Produttori C/Ricevute": the producers' receipts one at a time by date and number,
// the producer from the registry (read-only), the four rows and the totals they make (shown
// only). After "&Modifica" number, date and rows can be corrected: checked and written (the
// number carried into the receipts' series) when the window moves, searches, lists, prints or
// closes. Deleting a receipt frees its lots and releases its number. Its print leaves the
// number line out.
class FrmArchivioRicevuteProduttori : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmArchivioRicevuteProduttori(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void Avanti();
    void Indietro();
    void CmdModifica_Click();
    void cmdelimina_Click();
    void CmdRicerca_Click();
    void CmdVisualizza_Click();
    void Anteprima();
    void Stampa();
    void CalcolaTotali();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    // The print of one receipt (number flag, preview); tests replace it.
    std::function<bool(DocumentoStampa &, bool stampaNumero, bool anteprima)> stampa;

    QLabel *LblCurrentRecord = nullptr;
    QFrame *Frame = nullptr;
    QLineEdit *TxtNddt = nullptr, *TxtData = nullptr, *txtcodice = nullptr, *TxtCognome = nullptr,
              *TxtNome = nullptr, *txtindirizzo = nullptr, *TxtCap = nullptr, *TxtCitta = nullptr,
              *txtprov = nullptr, *TXTCF = nullptr, *TxtPiva = nullptr, *TxtTotImponibile = nullptr,
              *TxtTotIva = nullptr, *TxtTotRicevuta = nullptr;
    std::array<QLineEdit *, 4> TxtQta{}, TxtTipoOlio{}, TxtPrezzoU{}, TxtAliquota{};
    QPushButton *CmdIndietro = nullptr, *CmdAvanti = nullptr, *CmdRicerca = nullptr,
                *CmdVisualizza = nullptr, *CmdModifica = nullptr, *cmdelimina = nullptr,
                *CmdAnteprima = nullptr, *CmdStampa = nullptr, *CMBGUIDA = nullptr,
                *CmdChiudi = nullptr;

protected:
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    void ricarica(qint64 id);
    void riposiziona();
    void mostraProduttore();
    std::array<ArchivioRicevuteProduttori::Riga, 4> righe() const;
    bool stampaCorrente(bool anteprima);
};
