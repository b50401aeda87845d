#pragma once

#include "printing/ui/FinestraStampa.h"

class QCheckBox;

// Prints a stored custody oil purchase self-invoice or invoice and, when ticked, the summary of
// the receipts it gathers; F11 previews. It closes after a print that went out, and stays open
// when the summary was asked for and the document gathers no receipt.
class FrmStampaDocAcquistoOlio : public FinestraStampa
{
    Q_OBJECT
public:
    // `id`: the `DocAcquisto.ID` of the document to print.
    explicit FrmStampaDocAcquistoOlio(qint64 id, QWidget *parent = nullptr);

    // Shows the window modally on document `id` and returns when it has closed.
    static void Apri(QWidget *parent, qint64 id);

    QCheckBox *CheckStampaDoc = nullptr;
    QCheckBox *CheckStampaRiepilogo = nullptr;
    qint64 ID = 0;

protected:
    bool esegui(bool anteprima) override;

private:
    void aggiornaPulsanti();
};
