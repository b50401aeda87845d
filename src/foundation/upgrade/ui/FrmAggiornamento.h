#pragma once

#include "foundation/upgrade/AggiornamentoDB.h"

#include <QDialog>

class QLabel;

// The upgrade window: one status line while the chain runs; the final word is a message.
class FrmAggiornamento : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAggiornamento(QWidget *parent = nullptr);

    // Brings the season archive at `percorso` to the current version, or completes one already
    // there (AggiornamentoDB::CompletaVersioneCorrente). Shows the window only when steps run. An
    // archive of a newer program gets the warning and must then not be written to; a failed or
    // refused upgrade is told to the user. The caller opens the archive only when the result is
    // GiaAggiornato or Aggiornato.
    AggiornamentoDB::Risultato AggiornaFrantoio(const QString &percorso);

    QLabel *LblStato = nullptr;

private:
    void mostraStato(const QString &testo);
};
