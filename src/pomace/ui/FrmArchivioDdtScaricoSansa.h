#pragma once

#include "pomace/ArchivioDDTSansa.h"
#include "pomace/ui/FinestraArchivioSansa.h"

class QCheckBox;
class QComboBox;

// "Archivio  DDT Scarico Sansa": the stored pomace transport documents of one selection (sale
// and other use, or return to the producers) one at a time, by date and number. After
// "&Modifica" every field but the addressee can be corrected; a correction is checked like a
// new document and written when the window moves, searches, prints or closes, its number
// carried into the document's series. The addressee block shows the registry row of the
// document's reason and code; the amounts are those of the verified weight.
class FrmArchivioDdtScaricoSansa : public FinestraArchivioSansa
{
    Q_OBJECT
public:
    FrmArchivioDdtScaricoSansa(ArchivioDDTSansa::Selezione selezione, qint64 rowid,
                               QWidget *parent = nullptr);

    // The shell's opener: ArchivioDDTSansa::leggiArgomento's form ("SCARICO", "RESTITUZIONE",
    // optionally on one document).
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The addressee block from the reason and code the boxes show now.
    void mostraDestinatario();
    void CalcolaTotali();

    qint64 rowidCorrente() const;
    ArchivioDDTSansa::Selezione selezione() const { return m_selezione; }

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    QLineEdit *TxtCausaleScarico = nullptr;
    QLineEdit *TxtNddt = nullptr;
    QLineEdit *TxtData = nullptr;
    QLineEdit *txtcodice = nullptr;
    QLineEdit *TxtRagioneS = nullptr;
    QLineEdit *TxtIndirizzo = nullptr;
    QLineEdit *TxtCap = nullptr;
    QLineEdit *TxtCitta = nullptr;
    QLineEdit *txtprov = nullptr;
    QLineEdit *TXTCF = nullptr;
    QLineEdit *TxtPiva = nullptr;
    QComboBox *CmbDescrizione = nullptr;
    QLineEdit *TxtQta = nullptr;
    QLineEdit *TxtUm = nullptr;
    QLineEdit *TxtCausale = nullptr;
    QComboBox *CMBAMezzo = nullptr;
    QComboBox *DCMBVettore = nullptr;
    QLineEdit *TxtDestinazioneMerci = nullptr;
    QLineEdit *TxtNColli = nullptr;
    QLineEdit *TxtAspettoBeni = nullptr;
    QLineEdit *TxtAnnotazioni = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *TxtPesoRiscontrato = nullptr;
    QLineEdit *TxtPrezzoUnitario = nullptr;
    QLineEdit *TxtTotDoc = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;

protected:
    bool stampaDocumento(bool anteprima) override;
    // The list is the pomace DDT list window, opened in this window's place.
    void apriLista() override;
    bool listaDisponibile() const override;
    void mostraDocumento() override;
    void primaDiScrivere(Scheda &scheda) override;
    // Leaving the reason shows the addressee of its registry.
    void campoLasciato(QLineEdit *campo) override;

private:
    void costruisci();

    ArchivioDDTSansa::Selezione m_selezione;
};
