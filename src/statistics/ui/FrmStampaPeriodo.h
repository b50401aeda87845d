#pragma once

#include "printing/ui/FinestraStampa.h"

#include <functional>

namespace db {
class Database;
}

// A print of a period typed in two date boxes: the invoiced totals and the appointments. It
// binds no keys, its help does nothing and it stays open after a print.
class FrmStampaPeriodo : public FinestraStampa
{
    Q_OBJECT
public:
    // Writes and sends the print of the two typed dates; false when refused or not sent.
    using Funzione =
        std::function<bool(db::Database &, const QString &, const QString &, bool anteprima)>;

    FrmStampaPeriodo(const QString &nome, const QString &titolo, const QString &etichettaDal,
                     Funzione stampa, QWidget *parent = nullptr);
    static QWidget *CreaRiepilogoFatturato(QWidget *principale, const QString &argomento);
    static QWidget *CreaImpegni(QWidget *principale, const QString &argomento);

    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;

protected:
    bool esegui(bool anteprima) override;

private:
    Funzione m_stampa;
};
