#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QTableView;
class CollegamentoGriglia;

namespace db {
class DataSource;
class DataSourceModel;
} // namespace db

// A search box over a read-only list of a registry: the list runs on a data source named
// `DataRicerca` that reads its rows as the grid scrolls. Every change of the text gives the list
// the statement ComponiRicerca makes of it. Up, Down, Page Up and Page Down in the box move the
// list. Before the list's current row changes (a search, a click, a move, a sort) it asks the
// window (setPrimaDiSpostare): a refusal cancels the change and the list stays where it was.
class ElencoRicerca : public QWidget
{
    Q_OBJECT
public:
    explicit ElencoRicerca(QWidget *parent = nullptr);

    QLineEdit *casella() const { return m_casella; }
    QTableView *griglia() const { return m_griglia; }
    db::DataSource *DataRicerca() const { return m_sorgente; }

    void setStatementi(const StatementiRicerca &statementi);
    // The field that names a list row's key (default "Codice").
    void setCampoChiave(const QString &campo);
    // The grid's columns: field and heading each, in order; the statement's other fields are
    // hidden.
    void setColonne(const QList<QPair<QString, QString>> &colonne);
    // The longest text each field is expected to show (field -> sample): its column is made
    // wide enough for it. Every column is at least as wide as its heading.
    void setCampioni(const QHash<QString, QString> &campioni);
    // Yes/no fields, shown as a check box rather than as their stored number.
    void setCampiSpunta(const QStringList &campi);
    // The grid's model (formatters by the model's column, colonnaModello).
    db::DataSourceModel *modello() const;
    // The model's column that shows `campo` (-1 when the statement lacks it).
    int colonnaModello(const QString &campo) const;
    // Asked before the current row changes; false cancels the change.
    void setPrimaDiSpostare(std::function<bool()> controllo);

    // Runs the statement of the current text again and stands on its first row.
    void aggiorna();
    // Empties the text and lists every row (the statement for an empty text).
    void mostraTutti();
    // Gives the list another statement (a sort by a heading, show all) and stands on its first
    // row.
    void setStatemento(const QString &sql, const QVariantList &parametri = {});
    // A list with no search: the box is hidden and the list shows the window's statement, which
    // aggiorna() runs again until another is given (a list of one subject's rows, a range).
    void setStatementoFisso(const QString &sql, const QVariantList &parametri = {});
    // Stands on the row with key `chiave`, when the list holds it (without asking: the caller
    // has settled the detail).
    bool posiziona(const QVariant &chiave);
    bool indietro();
    bool avanti();
    int righe() const;
    // The key of the current row (null when the list is empty).
    QVariant chiaveCorrente() const;

    // Wide enough to show every listed column whole.
    QSize sizeHint() const override;

Q_SIGNALS:
    // The current row changed: the detail follows it (null key when the list is empty).
    void rigaCorrenteCambiata(const QVariant &chiave);
    // A heading was clicked (its place in setColonne's list): the window gives the statement
    // of that order.
    void intestazioneCliccata(int colonna);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    bool chiedi();
    void testoCambiato(const QString &testo);
    void apriStatemento(const QString &sql, const QVariantList &parametri);
    // Moves the list by `passi` rows (clamped to its ends) after asking.
    bool sposta(int passi);
    void chiudiSorgente();
    void applicaColonne();
    void clicIntestazione(int sezione);

    QLineEdit *m_casella;
    QTableView *m_griglia;
    db::DataSource *m_sorgente;
    CollegamentoGriglia *m_collegamento = nullptr;
    StatementiRicerca m_statementi;
    QString m_campoChiave = QStringLiteral("Codice");
    std::function<bool()> m_primaDiSpostare;
    QList<QPair<QString, QString>> m_colonne;
    QHash<QString, QString> m_campioni;
    QStringList m_campiSpunta;
    int m_larghezzaColonne = 0; // the listed columns, with the grid's heading and scroll bar
    QString m_testoPrecedente;  // the text of the last search that went through
    std::optional<StatementoRicerca> m_fisso; // the window's own statement, when no search
    bool m_inCorso = false;                   // a change made here, not to be asked again
};
