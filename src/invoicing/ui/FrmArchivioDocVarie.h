#pragma once

#include "foundation/ui/FinestraScheda.h"
#include "invoicing/DocumentiVari.h"

#include <functional>
#include <vector>

class PannelloDocVarie;
class QLabel;
class QPushButton;

// The stored miscellaneous documents, one at a time ("Documento n di N"), oldest date first:
// browsed, corrected after "&Modifica" (written when the user moves or closes, through the
// frame's check-and-write rule; the number registered again in its series), deleted, found by
// number or date, listed, previewed and printed again. A new number is proposed only when the
// type or a party was changed, and only after the user agrees.
class FrmArchivioDocVarie : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmArchivioDocVarie(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    PannelloDocVarie *Pannello = nullptr;
    // How a document goes out (tests replace it): by default the print services.
    std::function<bool(DocumentoStampa &, const QString &tipo, bool anteprima)> stampa =
        &DocumentiVari::stampa;
    QLabel *LblCurrentRecord = nullptr;
    QPushButton *CmdIndietro = nullptr, *CmdAvanti = nullptr, *CmdModifica = nullptr,
                *cmdelimina = nullptr, *CmdRicerca = nullptr, *CmdVisualizza = nullptr,
                *CmdAnteprima = nullptr, *CmdStampa = nullptr, *CmdChiudi = nullptr;

    // Moves to document `posizione` (from 0) after settling edits; false when it could not. To
    // the document shown it settles and ends its correction.
    bool vaiAPosizione(int posizione);
    int quanti() const { return quante(); }
    void modifica(bool attiva);
    // The number proposal when the type box is left during a correction.
    void proponiNumero();
    // Preview or print of the document, a pending correction written first; false when it was
    // refused or did not go out.
    bool StampaDocumento(bool anteprima);
    void CmdRicerca_Click();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;

private:
    void rileggi(std::optional<qint64> rowid);
    void riposiziona();
    void elimina();
    void lista();
    void vaiARiga(qint64 rowid);
};
