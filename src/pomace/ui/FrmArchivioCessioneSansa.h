#pragma once

#include "pomace/ArchivioCessioneSansa.h"
#include "pomace/ui/FinestraArchivioSansa.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;

// The archive of the hand-over documents, one class for its two archives: the self-invoices
// with their receipt form (" Archivio Autofatture Cessione Sansa/Olio") and the producers' own
// invoices (" Archivio Fatture Cessione Sansa/Olio"). One document at a time by date and
// number, the producer from the registry (read-only), the three priced rows, the description
// lines and the totals its print computes. After "&Modifica" number, date, code and rows can be
// corrected: the correction is checked and written with its totals (a self-invoice's number
// carried into its series) when the window moves, searches, lists, prints or closes. The print
// form follows the document's kind.
class FrmArchivioCessioneSansa : public FinestraArchivioSansa
{
    Q_OBJECT
public:
    using Archivio = ArchivioCessioneSansa::Archivio;
    FrmArchivioCessioneSansa(Archivio archivio, QWidget *parent = nullptr);
    static QWidget *CreaAutofatture(QWidget *principale, const QString &argomento);
    static QWidget *CreaFatture(QWidget *principale, const QString &argomento);

    Archivio archivio() const { return m_archivio; }
    void mostraProduttore();
    void CalcolaTotali();

    // Prints the current document without preview (settled first); false when it did not go
    // out.
    bool stampaSoloCorrente();
    // The numbers of the documents from the current one on, in the archive's order.
    std::vector<qint32> numeriDaCorrente();
    // The document as the boxes show it.
    CessioneSansa::Documento documentoMostrato();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    // The print of one document (form by its kind); tests replace it.
    std::function<bool(DocumentoStampa &, CessioneSansa::Tipo, bool ivaInclusa, bool anteprima)>
        stampa;

    QLineEdit *TxtNDoc = nullptr, *TxtData = nullptr, *TxtTotAutofattura = nullptr;
    BloccoProduttore *Destinatario = nullptr;
    std::array<QLineEdit *, 3> TxtTipoOlio{}, TxtQta{}, TxtPrezzoU{}, TxtAliquota{};
    std::array<QLineEdit *, 11> TxtDescrizione{}; // lines 4 to 10 at their index

protected:
    bool confermaEliminazione(qint64 chiave) override;
    bool primaDiStampare() override;
    bool stampaDocumento(bool anteprima) override;
    // A self-invoice opens the range dialog; an invoice prints at once.
    void comandoStampa() override;
    void mostraDocumento() override;
    void primaDiScrivere(Scheda &scheda) override;
    // Leaving the code shows its producer.
    void campoLasciato(QLineEdit *campo) override;

private:
    void costruisci();
    ArchivioCessioneSansa::Testi testi();
    CessioneSansa::Tipo tipoCorrente();
    bool stampaCorrente(bool anteprima);

    Archivio m_archivio;
};

// " Stampa Autofatture Cessione Sansa": the current self-invoice, or from it up to a final
// number.
class FrmArchivioAutofattureCessioneSansaStampa : public QDialog
{
    Q_OBJECT
public:
    explicit FrmArchivioAutofattureCessioneSansaStampa(FrmArchivioCessioneSansa *archivio);
    QRadioButton *OptStampaSingola = nullptr, *OptStampaMultipla = nullptr;
    QLineEdit *TxtNumeroFinale = nullptr;
    QPushButton *CmdStampa = nullptr, *CmdChiudi = nullptr, *CMBGUIDA = nullptr;
    void CmdStampa_Click();

private:
    FrmArchivioCessioneSansa *m_archivio;
};
