#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;

// What the entry windows of a one-row document addressed to an outside customer share (the
// olive sale document and the waste-water discharge document): the customer's address in
// read-only boxes, filled from the customer chosen; the customers' window opened by the
// window's "Nuovo Cliente" button and by F2 in the customer's code box, the customer it returns
// then taken; and the store of the row: a new document through its module's store (which checks
// its number again and draws its id inside its transaction), a stored one with its number
// corrected in its series in the same transaction as the row, a database error logged and
// shown. Each window lays out its own boxes and keeps its own rules.
class FinestraDocumentoCliente : public FinestraScheda
{
    Q_OBJECT
public:
    // The customer's address, read-only (creaIndirizzo).
    QLineEdit *TxtCitta = nullptr, *TxtCap = nullptr, *TxtProv = nullptr, *TXTCF = nullptr,
              *TxtPiva = nullptr;

protected:
    // `modulo` names the window (object name, error log).
    FinestraDocumentoCliente(ArchivioSchede archivio, const QString &modulo, QWidget *parent);

    // The customer's address as the boxes show it.
    struct Indirizzo
    {
        QString citta, cap, prov, cf, piva;
    };
    // Makes the read-only address boxes, each with the object name given, where the window's
    // Tab order wants them; the window lays them out.
    void creaIndirizzo(const char *citta, const char *cap, const char *prov, const char *cf,
                       const char *piva);
    // Shows `indirizzo` in the boxes; nothing empties them.
    void mostraIndirizzo(const std::optional<Indirizzo> &indirizzo);

    // `pulsante` and F2 in `codice` open the customers' window; the code it returns goes to
    // `scelto`. Nothing happens when it is closed without a choice.
    void collegaNuovoCliente(QLineEdit *codice, QPushButton *pulsante,
                             std::function<void(qint64)> scelto);
    void nuovoCliente();

    // Row `riga` of `griglia`: the label `t1` and `w1`, then, when `w2` is given, the label `t2`
    // and `w2`; `riga` moves on to the next row.
    void coppia(QGridLayout *griglia, int &riga, const QString &t1, QWidget *w1,
                const QString &t2 = QString(), QWidget *w2 = nullptr);

    // The module's store of a new document.
    struct Memorizzato
    {
        bool salvato = false;
        qint64 id = 0;
        QString messaggio; // the refusal, or what the user must know of a store that went through
    };
    // scriviScheda of the document: a new row stored by `nuovo` (its refusal on `campoNumero`)
    // and read back; a stored row written with its corrected number by `registra`
    // (scriviNumerata). A database error is logged and refused with its sentence.
    EsitoScheda scriviDocumento(db::Database &db, Scheda &scheda,
                                const ArchivioSchede::Opzioni &opzioni, const QString &campoNumero,
                                const std::function<Memorizzato()> &nuovo,
                                const RegistraNumero &registra);

    bool eventFilter(QObject *oggetto, QEvent *evento) override;

    const QString m_modulo;

private:
    QLineEdit *m_codiceCliente = nullptr;
    std::function<void(qint64)> m_clienteScelto;
};
