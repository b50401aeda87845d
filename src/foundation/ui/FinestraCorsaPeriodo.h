#pragma once

#include "foundation/ui/FinestraCorsa.h"

#include <QString>

#include <optional>

class QFormLayout;
class QLineEdit;

// A batch run over a period of millings: the first and last day ("TxtDataFrom", "TxtDataTo"),
// the documents' date and their first number ("TxtUltimo"), in a form captioned by the window,
// to which it adds its own rows; and the argument the window was opened with. The three dates
// start on the working date; the first and last day take it when they get the focus holding no
// valid date; each of the four boxes selects its text on the focus.
//
// The argument is empty from the menus, or the withdrawal document's "DDT|<producer>|<date>"
// (see ArgomentoRitiro): preimposta(), called once the window has built its boxes, puts that
// day in the three dates and, in a window with the producer choice, chooses that producer.
class FinestraCorsaPeriodo : public FinestraCorsa
{
    Q_OBJECT
public:
    QLineEdit *TxtDataFrom = nullptr, *TxtDataTo = nullptr, *TxtUltimo = nullptr;

protected:
    // The documents' date box's object name and the captions of the four rows.
    struct Periodo
    {
        const char *nomeData;
        QString dal, al, data, ultimo;
    };
    FinestraCorsaPeriodo(Descrizione descrizione, const Periodo &periodo, const QString &argomento,
                         QWidget *parent);

    // The documents' date box (each window keeps it under its own name).
    QLineEdit *casellaData() const { return m_data; }
    // The form of the period's rows, for the window's own rows under them.
    QFormLayout *righePeriodo() const { return m_righe; }
    // Applies the window's argument and starts the proposals (proponiAllApertura); returns the
    // withdrawal document's producer for the window's own presets, nothing for any other
    // argument (which changes nothing).
    std::optional<qint64> preimposta();

private:
    QLineEdit *m_data = nullptr;
    QFormLayout *m_righe = nullptr;
    QString m_argomento;
};
