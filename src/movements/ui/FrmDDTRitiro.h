#pragma once

#include "movements/SalvataggioDDT.h"

#include <QDialog>
#include <optional>

class ContestoLotto;
class ModelloLottiDDT;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// " RITIRO O CONSEGNA OLIO PRODOTTO": the transport document on which the producer of the
// desk's current lot takes away custody oil of that lot's oil type. Opened modally with an
// empty argument from the desk, or with the milling date ("dd/mm/yyyy") from the milling window
// (immediate withdrawal: date locked, no "&Annulla"). The quantity is spread over the
// producer's lots first in, first out; "OK" (F10) stores the document, "Stampa DDT" (F12)
// stores and then prints it. Whenever it closes it opens the milling-fee and pomace windows its
// two boxes ask for, then the custody receipt it has just made. Opened on carried-over custody
// held in several categories, it offers them all in "Olio riportato": one document gives back
// one category, chosen there.
class FrmDDTRitiro : public QDialog
{
    Q_OBJECT
public:
    // `riporto`: the document starts from the producer's custody carried over by the season
    // close (no current lot of his), listing it with his lots of its category.
    FrmDDTRitiro(ContestoLotto &contesto, const QString &dataMolitura, QWidget *parent = nullptr,
                 bool riporto = false);

    // The shell's opener: without a current lot, or when the current lot has no custody oil to
    // withdraw ("Impossibile emettere il ddt di scarico"), nothing opens. The argument
    // AzioniBanco::ArgomentoRiporto opens it on the current producer's carried-over custody.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // Whether the current lot is among the listed lots (the window can be used).
    bool pronta() const { return m_pronta; }

    void CmdOk_Click();
    void CmbDDT_Click();
    void Ripartisci();

    QLabel *LblAnagraficaProduttore = nullptr;
    QLineEdit *TxtNddt = nullptr;
    QLineEdit *Txtdata = nullptr;
    QLineEdit *TxtDestinazione = nullptr;
    QLineEdit *CmbTipoOlio = nullptr;
    // The category of carried-over custody given back, when the producer holds more than one.
    QLabel *LblCategoriaRiportata = nullptr;
    QComboBox *CmbCategoriaRiportata = nullptr;
    QLineEdit *txtOLIO = nullptr;
    QLineEdit *TxtCausale = nullptr;
    QComboBox *txtTRASPORTO = nullptr;
    QComboBox *txtsansa = nullptr;
    QComboBox *cmbvettore = nullptr;
    QLineEdit *TxtAnnotazioni = nullptr;
    QLineEdit *TxtNColli = nullptr;
    QLineEdit *txtAspettoBeni = nullptr;
    QCheckBox *ChkEmettiFatturaRicevuta = nullptr;
    QCheckBox *ChkEmettiAutofattura = nullptr;
    QFrame *FrameScarico = nullptr;
    QTableView *DBGrid2 = nullptr;
    QLabel *LblTotaleCDeposito = nullptr;
    QLabel *LblTotaleScarico = nullptr;
    QPushButton *CmdCambioCategoria = nullptr;
    QPushButton *CmdChiudiFrame = nullptr;
    QPushButton *CmdOk = nullptr;
    QPushButton *CmbDDT = nullptr;
    QPushButton *cmbannulla = nullptr;
    QPushButton *CmdStampante = nullptr;
    QPushButton *CmdCambiaDestinazione = nullptr;
    QPushButton *CmdSelect = nullptr;

    ModelloLottiDDT *modello() const { return m_modello; }

public Q_SLOTS:
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    // Lays the lots' list over the lower fields, from "Causale del trasporto" to the buttons.
    void collocaLotti();
    void costruisci();
    bool inizializza();
    void leggiLotti();
    void totaleDalleRighe();
    void trasportoCambiato();
    void cambiaPostura();
    // The categories of the producer's carried-over custody read again into the chooser, the
    // one listed kept while he still holds oil in it; false when he holds none.
    bool leggiCategorie();
    // The category chosen: its description, its carried custody and lots, the whole of its
    // carried custody proposed.
    void categoriaScelta(int indice);
    bool proponiRiportata();
    void cambiaDestinazione();
    void scegliStampante();
    // Checks, tank chooser, store, print: true once stored (the window then closes).
    bool salva(bool stampa);
    bool stampa(qint32 numero);
    // Puts the series' next free number in the number box, as the program's proposal.
    void mostraNumeroLibero(qint32 numero);
    SalvataggioDDT::Documento documento() const;
    void seguiti();

    ContestoLotto &m_contesto;
    ModelloLottiDDT *m_modello = nullptr;
    bool m_immediato = false;
    bool m_pronta = false;
    bool m_chiusa = false;
    qint64 m_nMovimentoCorrente = 0;
    bool m_riporto = false;
    qint64 m_produttore = 0;
    QVariant m_tipoOlio; // the category listed
    std::vector<DDTRitiro::CategoriaRiportata> m_categorie;
    qint32 m_numeroProposto = 0;
    QString m_stampante; // chosen with "Stampante" for this window's print
    std::optional<qint64> m_ricevutaSuLotto;
};
