#pragma once

#include <QWidget>
#include <optional>

class ElencoRicerca;
class QLineEdit;

// The customer picker of the list's filter and of the producer's invoice: a code box
// (`txtcodice`) over a list of the outside customers, a grey name box (`TxtRagioneS`). A number
// in the box looks for that code, any other text for names that begin with it; Up, Down, Page Up
// and Page Down move the list. Leaving the box confirms the list's current customer (its code in
// the box, its name beside it) or, when the list is empty, empties both and chooses none. The
// customer used is always the list's current row, not the typed text.
class SceltaCliente : public QWidget
{
    Q_OBJECT
public:
    explicit SceltaCliente(QWidget *parent = nullptr);

    QLineEdit *txtcodice() const;
    QLineEdit *TxtRagioneS() const { return m_nome; }
    ElencoRicerca *elenco() const { return m_elenco; }

    // The code of the customer on which the list stands; nothing when it stands on none, or
    // when the last confirmation found none (the list then shows every customer again, but
    // none is chosen until the user types or moves the list).
    std::optional<qint64> codice() const;
    // Confirms the current customer (what leaving the box does).
    void conferma();
    // Stands on customer `codice` (the box shows it).
    void imposta(qint64 codice);

Q_SIGNALS:
    void confermato();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    ElencoRicerca *m_elenco;
    QLineEdit *m_nome;
    bool m_nessuno = false;
};
