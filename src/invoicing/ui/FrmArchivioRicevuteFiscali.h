#pragma once

#include "foundation/ui/FinestraArchivio.h"
#include "invoicing/ArchivioRicevuteFiscali.h"

#include <array>

class QLineEdit;
class QPushButton;
class QWidget;

// " Archivio Ricevute Fiscali": the stored fiscal receipts in date and number order, one at a
// time ("Ricevuta n di N"), with arrows, search, the shared document list (kind 10), correction
// ("&Modifica"), deletion and print or preview (F12, F11). Edits are checked and written when
// another receipt becomes current or the window closes (the frame's ControllaEScrivi); the
// number checked free in its series inside the save. The addressee is the producer's registry
// row, read-only.
class FrmArchivioRicevuteFiscali : public FinestraArchivio
{
    Q_OBJECT
public:
    explicit FrmArchivioRicevuteFiscali(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &);

    // Reads the receipts again and shows the first (or the empty state).
    void carica();
    int conteggio() const { return quante(); }
    QLineEdit *TxtNddt() const { return m_numero; }
    QLineEdit *TxtData() const { return m_data; }
    QLineEdit *riga(int campo, int i) const { return m_righe[size_t(campo)][size_t(i)]; }
    QLineEdit *TxtTotImponibile() const { return m_totali[0]; }
    QLineEdit *TxtTotIva() const { return m_totali[1]; }
    QLineEdit *TxtTotRicevuta() const { return m_totali[2]; }
    QLineEdit *TxtCognome() const { return m_cognome; }
    QPushButton *pulsante(const char *nome) const;

    // The moves; false when no other receipt became current.
    bool avanti();
    bool indietro();
    // Preview or print of the receipt as stored (pending corrections written first).
    void stampa(bool anteprima);
    // The receipt as the boxes show it.
    ArchivioRicevuteFiscali::Ricevuta ricevutaMostrata();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    bool stampaDocumento(bool anteprima) override;
    void mostraDocumento() override;

private:
    QWidget *m_frame;
    QLineEdit *m_numero;
    QLineEdit *m_data;
    QLineEdit *m_codice;
    QLineEdit *m_cognome;
    QLineEdit *m_nome;
    QLineEdit *m_indirizzo;
    QLineEdit *m_cap;
    QLineEdit *m_citta;
    QLineEdit *m_prov;
    QLineEdit *m_cf;
    QLineEdit *m_piva;
    // [0] description, [1] quantity, [2] price, [3] rate; four lines each.
    std::array<std::array<QLineEdit *, 4>, 4> m_righe{};
    std::array<QLineEdit *, 3> m_totali{};
};
