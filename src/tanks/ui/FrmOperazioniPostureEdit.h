#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The edit window of one tank operation ("Trasferimento Olio"): the reason, the date, the
// quantity, the tank the oil leaves and (for a transfer) the tank it enters, the two categories
// of a category change and the lot of packaged oil. Modal, without a close box: it is left
// through OK, which checks and stores the operation (OperazioniPosture::Salva), or Annulla,
// which writes nothing.
class FrmOperazioniPostureEdit : public QDialog
{
    Q_OBJECT
public:
    explicit FrmOperazioniPostureEdit(QWidget *parent = nullptr);

    // A new operation: its ID when the user confirmed with OK, -1 otherwise (nothing stored).
    static qint32 Aggiungi(QWidget *parent = nullptr);
    // Changes operation `id`: the ID when confirmed, -1 otherwise. An operation no longer in
    // the archive says so ("Operazione non più presente in archivio") and gives -1.
    static qint32 Modifica(const QString &id, QWidget *parent = nullptr);

    // How the tank buttons choose a tank: FrmSelezionaPostura::Seleziona (set by the shell
    // where it registers the windows; tests set a stand-in). Mode 0 for the load tank, 1 for
    // the unload tank; the result is the tank's ID as text, "-1" when cancelled.
    using SceltaPostura = std::function<QString(qint32 &Qta, qint32 ModalitaSel, QWidget *padre)>;
    static void impostaScelta(SceltaPostura scelta);

    // Prepares a new operation or loads a stored one; false when `id` is no longer there.
    void preparaNuova();
    bool preparaModifica(qint32 id);
    qint32 risultato() const { return m_confermato ? m_id : -1; }

    void CmbCausale_Click();
    void CmdPosturaC_Click();
    void CmdPosturaS_Click();
    void CmdOK_Click();
    void CmdAnnulla_Click();
    // The checks of the tank boxes, on leaving a box, after the chooser and on activation.
    void ValidaPosturaCarico();
    void ValidaPosturaScarico();

    QComboBox *CmbCausale = nullptr;
    QLineEdit *TxtData = nullptr;
    QLineEdit *TxtQuantita = nullptr;
    QLabel *LblPosturaScarico = nullptr;
    QLineEdit *TxtIDPosturaS = nullptr;
    QPushButton *CmdPosturaS = nullptr;
    QLineEdit *TxtPosturaScarico = nullptr;
    QFrame *FramePosturaScarico = nullptr; // the load-tank group
    QLineEdit *TxtIDPosturaC = nullptr;
    QPushButton *CmdPosturaC = nullptr;
    QLineEdit *TxtPosturaCarico = nullptr;
    QLabel *LblVecchioTipoOlio = nullptr;
    QComboBox *CmbVecchioTipoOlio = nullptr;
    QLabel *LblNuovoTipoOlio = nullptr;
    QComboBox *CmbNuovoTipoOlio = nullptr;
    QLabel *LblLotto = nullptr;
    QLineEdit *TxtLotto = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdAnnulla = nullptr;
    QPushButton *CmdGuida = nullptr;

protected:
    void reject() override; // no close box: Esc does not leave the window
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void caricaCategorie();
    void selezionaCategoria(QComboBox *lista, qint32 id);
    qint32 categoriaScelta(const QComboBox *lista) const; // -1 without a selection
    void scegliPostura(QLineEdit *numero, qint32 modalita);

    bool m_nuova = true;
    qint32 m_id = -1;
    bool m_confermato = false;
    // The tanks as stored when a stored operation was loaded.
    qint32 m_scaricoLetto = 0;
    qint32 m_caricoLetto = 0;
};
