#pragma once

#include "foundation/ui/FinestraArchivio.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;

// The archive of a purchase's receipts (olives or custody oil), one receipt at a time
// ("Ricevuta n di N") by date and number. It owns what both archives do alike: the number,
// date, subject code, quantity and billed boxes with their bindings, the check of number and
// date, the list, the numbered correction, the way back to the lot desk after a delete, and
// the quantity box, which takes no typed character: once "&Modifica" has opened the receipts
// to corrections, a key other than a move, Enter, Esc or the print keys asks for the new
// quantity (modificaQuantita; the key is discarded). The window adds its own boxes, its layout
// and its calls.
class FinestraRicevuteAcquisto : public FinestraArchivio
{
    Q_OBJECT
public:
    struct Ricevute
    {
        // The receipts' table and the fields of the subject's code and of the quantity.
        QString tabella;
        QString campoSoggetto;
        QString campoQuantita;
        // The shared list: its kind and its query (number and date first).
        int tipoLista = 0;
        QString sqlLista;
        // The receipts' keys in the window's order.
        std::function<std::vector<qint64>(db::Database &)> elenco;
        // A corrected receipt's number checked and registered in the receipts' series, with
        // what follows it inside the same transaction.
        decltype(Descrizione::Numerazione::registra) registra;
    };

    FinestraRicevuteAcquisto(Ricevute ricevute, QWidget *parent = nullptr);

    QLineEdit *TxtNddt = nullptr, *TxtData = nullptr, *txtcodice = nullptr, *TxtQta = nullptr;
    QCheckBox *Check1 = nullptr;

    // The quantity question; the key that asked it is never typed in.
    virtual void modificaQuantita() = 0;

    // The date and the number as typed; then the window's own checks (controlloProprio).
    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    // The number, date and billed boxes, then the subject's code and its label.
    QFormLayout *rigaTesta();
    QFormLayout *rigaSoggetto(QLabel *soggetto);
    virtual bool controlloProprio(const Scheda &, QString &) { return true; }

    void dopoEliminazione() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    Ricevute m_ricevute;
};
