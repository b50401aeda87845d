/*
 * Shared base for windows that print a range of numbered sheets. A derived window calls
 * `aggiungiFogli` and `aggiungiAvanzamento` while building its rows, because the pointers they
 * fill are null until then. To print, it calls `fogliValidi` and, if the range is accepted,
 * `stampaFogli`, which passes the sheet maker on to the print run.
 */
#include "registers/ui/FinestraFogli.h"

#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "registers/IntestazioniFogli.h"
#include "registers/ui/AvanzamentoStampa.h"

#include <QFormLayout>
#include <QLineEdit>

FinestraFogli::FinestraFogli(const QString &nome, const QString &titolo, QWidget *parent)
    : FinestraStampa(nome, titolo, parent)
{
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral(" Anteprima"));
    impostaGuida(QStringLiteral("Guida non disponibile"));
}

void FinestraFogli::aggiungiFogli(const QString &primo)
{
    m_dal = new QLineEdit(primo, this);
    m_al = new QLineEdit(primo, this);
    m_dal->setObjectName(QStringLiteral("PaginaFROM"));
    m_al->setObjectName(QStringLiteral("PaginaTO"));
    campi()->addRow(QStringLiteral("Dal Foglio N° :"), m_dal);
    campi()->addRow(QStringLiteral("al Foglio N°   :"), m_al);
}

void FinestraFogli::aggiungiAvanzamento()
{
    m_avanzamento = new AvanzamentoStampa(this);
    campi()->addRow(m_avanzamento);
}

bool FinestraFogli::fogliValidi()
{
    const QString errore = IntestazioniFogli::controllo(m_dal->text(), m_al->text());
    if (!errore.isEmpty())
        Messaggi::corrente().informazione(errore);
    return errore.isEmpty();
}

bool FinestraFogli::stampaFogli(const QStringList &inizio,
                                const std::function<QStringList(qint64)> &foglio,
                                const QStringList &fine,
                                const Stampa::ImpostazioniStampa &impostazioni, bool anteprima)
{
    m_avanzamento->inizia();
    // Must stay a named variable: it hides the progress on leaving the scope, exceptions included,
    // while a temporary would do so at once.
    const FineAvanzamento termina{m_avanzamento};
    // The parsed numbers are dereferenced untested, so `fogliValidi` must have accepted the range.
    // They are converted before the run starts, so typing in the boxes meanwhile does not alter
    // it.
    const IntestazioniFogli::Esito esito = IntestazioniFogli::stampa(
        inizio, qint64(*Formato::leggiNumero(m_dal->text())),
        qint64(*Formato::leggiNumero(m_al->text())), foglio, fine, impostazioni,
        [this](qint64 fatti, qint64 totale) { return m_avanzamento->avanza(fatti, totale); });
    const bool inviata = esito == IntestazioniFogli::Esito::Inviata;
    if (!anteprima && inviata)
        Messaggi::corrente().informazione(QStringLiteral("Stampa avvenuta correttamente!"));
    m_dal->setFocus();
    return inviata;
}
