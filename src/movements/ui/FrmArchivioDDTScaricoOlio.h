#pragma once

#include "foundation/ui/FinestraArchivio.h"

class QComboBox;
class QFrame;
class QLineEdit;

// " Archivio DDT Scarico Olio": the stored oil withdrawal documents one at a time, by date and
// number. The free texts are edited after "Modifica" and stored when the window moves or
// closes; the date, number and quantity change only through their input boxes (any key in the
// box), which carry the change into the unloading rows and the lots; the delete gives the oil
// back to custody. Opened with a document's `ID` it starts on that document.
class FrmArchivioDDTScaricoOlio : public FinestraArchivio
{
    Q_OBJECT
public:
    // `rowid` of the document to start on; 0 for the first.
    FrmArchivioDDTScaricoOlio(qint64 rowid, QWidget *parent = nullptr);

    // The shell's opener: argument empty or "TIMER" (the first document), or a document's
    // `ID` or number and date (ArchivioDDTScarico::argomento; "Impossibile aprire il ddt
    // associato" when none matches: nothing opens).
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void cambiaData();
    void cambiaNumero();
    void cambiaQuantita();
    // Leaving the code box reloads the addressee from the code it shows, code 0 (the mill
    // itself) included.
    void txtcodice_LostFocus();

    QLineEdit *TxtNddt = nullptr;
    QLineEdit *Txtdata = nullptr;
    QLineEdit *txtcodice = nullptr;
    QLineEdit *TxtCognome = nullptr;
    QLineEdit *TxtNome = nullptr;
    QLineEdit *txtindirizzo = nullptr;
    QLineEdit *TxtCitta = nullptr;
    QLineEdit *TXTCF = nullptr;
    QLineEdit *TxtPiva = nullptr;
    QLineEdit *TxtQta = nullptr;
    QLineEdit *TxtDescrizione[6] = {};
    QLineEdit *TxtDestinazione = nullptr;
    QComboBox *TxtTrasportoAMezzo = nullptr;
    QComboBox *TxtVettore = nullptr;
    QLineEdit *TxtCausale = nullptr;
    QLineEdit *TxtAnnotazioni = nullptr;
    QLineEdit *TxtColli = nullptr;
    QLineEdit *txtAspettoBeni = nullptr;
    QFrame *Frame = nullptr;

    qint64 rowidCorrente() const;

protected:
    bool stampaDocumento(bool anteprima) override;
    void mostraDocumento() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    void mostraDestinatario(const QString &codice, bool ancheZero);
};
