#pragma once

#include "invoicing/PartiDocumento.h"

#include <QGroupBox>

class QLineEdit;
class QRadioButton;
class QTableWidget;

// One party box of the miscellaneous documents: the registry options ("Produttore",
// "Fornitore", "Cliente"), the name box that searches as the user types, its drop-down list
// ("Codice", "Ragione Sociale") and the hidden code box that holds the party code ("P12").
// A party is confirmed only by an explicit pick (PartiDocumento::StatoCasella); otherwise the
// last confirmed party stays. The addressee box refuses the sender's party.
class CasellaParte : public QGroupBox
{
    Q_OBJECT
public:
    // `ruolo` "Mittente" or "Destinatario" names the controls (TxtMittente, TxtCodMittente,
    // OptMittente_P, DbGridMittenti...).
    CasellaParte(const QString &titolo, const QString &ruolo, const QString &etichetta,
                 QWidget *parent = nullptr);

    QRadioButton *Opt[3] = {}; // P, F, C
    QLineEdit *TxtNome = nullptr;
    QLineEdit *TxtCodice = nullptr; // hidden
    QWidget *Frame = nullptr;       // the list, shown while the box searches
    QTableWidget *Griglia = nullptr;

    // The addressee box checks its pick against this box (the sender).
    void setMittente(CasellaParte *mittente) { m_mittente = mittente; }
    // The new-document window moves the focus into the name box after an option is chosen;
    // the archive leaves it on the option.
    void setFocusDopoOpzione(bool f) { m_focusDopoOpzione = f; }
    QString codice() const;
    // Shows a stored party (the archive), without changing the code: the name from its
    // registry, the bare code when it names no row, an empty box when it equals the sender's.
    void mostraCodice(const QString &codiceParte);
    void setModificabile(bool modificabile);

Q_SIGNALS:
    // A party was picked with Enter or a double click: the window moves the focus on.
    void sceltaEsplicita();
    // Esc in the name box: the window does what its "&Chiudi" does.
    void esc();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void scegliRegistro(int indice);
    void entra();
    void ricarica(const QString &testo);
    void sposta(int passo);
    void conferma(PartiDocumento::StatoCasella::Modo modo);

    PartiDocumento::StatoCasella m_stato;
    CasellaParte *m_mittente = nullptr;
    bool m_focusDopoOpzione = true;
};
