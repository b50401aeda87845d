#pragma once

#include "foundation/ui/FinestraArchivio.h"
#include "invoicing/DocumentiVari.h"

#include <functional>

class PannelloDocVarie;

// The stored miscellaneous documents, one at a time ("Documento n di N"), oldest date first:
// browsed, corrected after "&Modifica" (written when the user moves or closes, through the
// frame's check-and-write rule; the number registered again in its series), deleted, found by
// number or date, listed, previewed and printed again. A new number is proposed only when the
// type or a party was changed, and only after the user agrees.
class FrmArchivioDocVarie : public FinestraArchivio
{
    Q_OBJECT
public:
    explicit FrmArchivioDocVarie(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    PannelloDocVarie *Pannello = nullptr;
    // How a document goes out (tests replace it): by default the print services.
    std::function<bool(DocumentoStampa &, const QString &tipo, bool anteprima)> stampa =
        &DocumentiVari::stampa;

    int quanti() const { return quante(); }
    // The number proposal when the type box is left during a correction.
    void proponiNumero();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    // Preview or print of the document as stored (a pending correction written first); false
    // when it was refused or did not go out.
    bool stampaDocumento(bool anteprima) override;
    void abilitaModifica(bool attiva) override;
    QWidget *primoCampoModifica() const override;
    void mostraDocumento() override;
};
