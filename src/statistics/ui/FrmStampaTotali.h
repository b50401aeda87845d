#pragma once

#include "printing/ui/FinestraStampa.h"
#include "statistics/TotaliMovimenti.h"

#include <functional>

// The producers' listings printed with no choice to make: every producer's season totals with
// his custody oil, and his olives and oil split by olive kind or into own and bought olives. A
// line says what the listing holds; " Anteprima" (F11) previews and leaves the window open,
// "Stampa " (F12) prints and closes it; a database failure is told.
class FrmStampaTotali : public FinestraStampa
{
    Q_OBJECT
public:
    struct Listato
    {
        QString nome, titolo, descrizione;
        // The listing's rows, read when it is printed.
        std::function<TotaliMovimenti::Preparazione(db::Database &)> prepara;
        std::function<Stampa::ImpostazioniStampa(bool anteprima)> impostazioni;
    };

    explicit FrmStampaTotali(Listato listato, QWidget *parent = nullptr);
    static QWidget *CreaCDeposito(QWidget *principale, const QString &argomento);
    static QWidget *CreaTipoOlive(QWidget *principale, const QString &argomento);
    static QWidget *CreaOliveProprieAcquistate(QWidget *principale, const QString &argomento);

protected:
    bool esegui(bool anteprima) override;

private:
    Listato m_listato;
};
