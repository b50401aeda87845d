#pragma once

#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FinestraArchivio.h"
#include "foundation/ui/Pulsanti.h"

#include <QGroupBox>
#include <QSet>
#include <QString>

#include <array>
#include <initializer_list>
#include <span>
#include <utility>

class BloccoProduttore;
class QBoxLayout;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;

namespace db {
class Database;
}

// The base of the pomace archive windows (hand-over documents, producers' receipts, pomace
// invoices and transport documents): the frame of the document's fields that "&Modifica"
// opens, their boxes (each selects its whole text on focus, a point typed in a price may be
// the decimal comma, leaving a box is told to campoLasciato), the layout around
// the frame and the totals row of taxable amount, VAT and document total.
class FinestraArchivioSansa : public FinestraArchivio
{
    Q_OBJECT
public:
    FinestraArchivioSansa(const ArchivioSchede &archivio, Descrizione descrizione,
                          QWidget *parent = nullptr);

    QFrame *Frame = nullptr;
    // The totals computed from the rows (read-only, right-aligned).
    QLineEdit *TxtTotImponibile = nullptr, *TxtTotIva = nullptr;

    // The list's columns of an archive of invoices: number, addressee, then taxable amount,
    // VAT and total in the form "###,###,##0.00" with the footers `piedi` (columns 0 to 5).
    static void colonneFatture(ElencoDocumenti::Apertura &apertura, const QStringList &piedi);

protected:
    // A box of the document named `nome`, in `padre`.
    QLineEdit *casella(const QString &nome, QWidget *padre);
    // Boxes that keep the caret where it falls when they take the focus.
    void senzaSelezione(std::span<QLineEdit *const> caselle);
    // A box where a typed point is the decimal comma.
    void virgolaDecimale(QLineEdit *casella) { Controlli::virgolaDecimale(casella); }
    // Places `corpo` (the boxes, built in Frame) in the frame and the frame in the window, the
    // counter above it when `contatoreSopra` (else the window placed LblCurrentRecord among its
    // boxes) and the button row below; "&Modifica" opens the frame on `primoCampo`.
    void disponi(QBoxLayout *corpo, QWidget *primoCampo, bool contatoreSopra);
    // The group of a document's rows titled `titolo`: the headings, then a line of boxes a row,
    // numbered from `primo`. The grid is returned for what the window adds below.
    std::pair<QGroupBox *, QGridLayout *>
    gruppoRighe(const QString &titolo, std::initializer_list<Controlli::Colonna> colonne,
                int primo);
    // The head of a document made out to a producer: a group with the number box `nomeNumero`
    // labelled `etichettaNumero` and bound to `campoNumero`, the date box TxtData labelled
    // `etichettaData` and bound to `campoData`, the counter below them; beside it the block
    // "DESTINATARIO" bound to `campoProduttore`, its code editable when `codiceCorreggibile`.
    struct Testata
    {
        QHBoxLayout *riga = nullptr;
        QLineEdit *numero = nullptr, *data = nullptr;
        BloccoProduttore *destinatario = nullptr;
    };
    Testata testataProduttore(const QString &nomeNumero, const QString &etichettaNumero,
                              const QString &campoNumero, const QString &etichettaData,
                              const QString &campoData, const QString &campoProduttore,
                              bool codiceCorreggibile);
    // The totals row: after a stretch, "Tot. Imponibile :", "Tot. Iva :" and the document's
    // total `totale` labelled `etichetta`.
    QHBoxLayout *rigaTotali(QLineEdit *totale, const QString &etichetta);
    // Shows the three totals in the form "###,###,##0.00".
    void mostraTotali(double imponibile, double iva, double totale);
    // Empties the three totals.
    void pulisciTotali();
    // The season of the settings ("yyyy/yyyy") a corrected date is checked against.
    static QString campagna();
    // The focus left `campo`, one of the window's boxes.
    virtual void campoLasciato(QLineEdit *campo) { Q_UNUSED(campo); }

    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLineEdit *m_totale = nullptr;
    QSet<const QObject *> m_senzaSelezione;
};

namespace CampiArchivioSansa {

using Campo = std::pair<const char *, QLineEdit *>;

// Places the labelled fields two to a row of `griglia`. Every field but `modificabile` (the
// code) is read-only: the registry's row, shown, never edited here.
void disponiCoppie(QGridLayout *griglia, std::span<const Campo> campi, QLineEdit *modificabile);

// The fields of a document's addressee shown from the registry beside his code.
struct Destinatario
{
    QLineEdit *ragioneSociale = nullptr, *indirizzo = nullptr, *cap = nullptr, *citta = nullptr,
              *prov = nullptr, *cf = nullptr, *piva = nullptr;

    // Clears the fields, then fills them from the row of registry `causale` ("CS" the pomace
    // plants, "RP" the producers, "CE" the outside customers) whose code is the number in
    // `codice`; 0, a text that is no number and an unknown code show none.
    void mostra(db::Database &db, const QString &causale, const QString &codice) const;
};

} // namespace CampiArchivioSansa

// The block "DESTINATARIO" of a document made out to a producer: his code and, two to a row,
// the registry's fields, read-only (shown, never edited here). Code 0 is the mill itself.
class BloccoProduttore : public QGroupBox
{
public:
    // Boxes made by `casella`; the code box editable when `codiceModificabile`.
    template<class Casella>
    BloccoProduttore(QWidget *padre, Casella casella, bool codiceModificabile)
        : QGroupBox(QStringLiteral("DESTINATARIO"), padre)
    {
        for (auto &[nome, campo] : caselle())
            *campo = casella(QString::fromLatin1(nome), this);
        disponi(codiceModificabile);
    }

    QLineEdit *txtcodice = nullptr, *TxtCognome = nullptr, *TxtNome = nullptr,
              *txtindirizzo = nullptr, *TxtCap = nullptr, *TxtCitta = nullptr, *txtprov = nullptr,
              *TXTCF = nullptr, *TxtPiva = nullptr;

    // Clears the registry's fields, then, when `documento` (a document is shown), fills them
    // from the producer whose code txtcodice starts with; code 0 and an unknown code show none.
    void mostra(db::Database &db, bool documento) const;

private:
    std::array<std::pair<const char *, QLineEdit **>, 9> caselle();
    void disponi(bool codiceModificabile);
};
