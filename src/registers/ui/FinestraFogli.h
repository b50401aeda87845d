#pragma once

#include "printing/ImpostazioniStampa.h"
#include "printing/ui/FinestraStampa.h"

#include <QStringList>

#include <functional>

class AvanzamentoStampa;
class QLineEdit;

// A print of numbered heading sheets over a range of sheet numbers (the provisional register's
// headings, the plain heading): " Stampa " and " Anteprima", "&Guida" ("Guida non disponibile"),
// the range's two boxes and the progress of the run with its "Annulla". The print is told when it
// went out ("Stampa avvenuta correttamente!") and the focus goes back to the first sheet.
class FinestraFogli : public FinestraStampa
{
    Q_OBJECT
public:
    QLineEdit *PaginaFROM() const { return m_dal; }
    QLineEdit *PaginaTO() const { return m_al; }

protected:
    FinestraFogli(const QString &nome, const QString &titolo, QWidget *parent);

    // Adds the range's rows, "Dal Foglio N° :" and "al Foglio N°   :", both boxes holding
    // `primo`, where the window's rows have come to.
    void aggiungiFogli(const QString &primo);
    // Adds the run's progress, the last row.
    void aggiungiAvanzamento();
    // The range as typed checked; a refusal is told. False when refused.
    bool fogliValidi();
    // Prints `inizio`, the sheets of the range (each made by `foglio`) and `fine` with the
    // progress; true when the print went out.
    bool stampaFogli(const QStringList &inizio, const std::function<QStringList(qint64)> &foglio,
                     const QStringList &fine, const Stampa::ImpostazioniStampa &impostazioni,
                     bool anteprima);

private:
    QLineEdit *m_dal = nullptr;
    QLineEdit *m_al = nullptr;
    AvanzamentoStampa *m_avanzamento = nullptr;
};
