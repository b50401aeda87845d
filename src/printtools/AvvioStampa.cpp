#include "printtools/AvvioStampa.h"

#include "consegna/DatiStampa.h"
#include "printtools/CartellaReport.h"
#include "printtools/DisegnoReport.h"
#include "printtools/Espressioni.h"
#include "printtools/FinestraAnteprima.h"
#include "printtools/ModelloLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QtGlobal>

namespace printtools {

namespace {

using Icona = MessaggiStrumenti::Icona;

struct LayoutCaricato
{
    bool ok = false;
    bool nuovo = false; // not in Report: only the designer may start it afresh
    QString percorso;
    Layout layout;
};

LayoutCaricato caricaLayout(const QString &nome, ServiziStampa &s, bool perDesigner)
{
    LayoutCaricato c;
    const QString cartella = cartellaReport(s.cartellaProgramma);
    Installazione::installaLayoutPredefiniti(cartella);
    const RicercaLayout r = cercaLayout(cartella, nome);
    switch (r.esito) {
    case RicercaLayout::Esito::NomeRifiutato:
        s.messaggi->mostra(QStringLiteral("Nome del modulo di stampa non valido: %1\nI moduli di "
                                          "stampa si leggono solo dalla cartella Report.")
                               .arg(nome),
                           Icona::Errore);
        return c;
    case RicercaLayout::Esito::NonTrovato:
        if (perDesigner) {
            c.ok = c.nuovo = true;
            c.percorso = r.percorso;
            c.layout.titolo = QFileInfo(r.percorso).completeBaseName();
            return c;
        }
        s.messaggi->mostra(
            QStringLiteral("Modulo di stampa non trovato nella cartella Report: %1").arg(nome),
            Icona::Errore);
        return c;
    case RicercaLayout::Esito::Trovato:
        break;
    }
    QFile f(r.percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        s.messaggi->mostra(QStringLiteral("Impossibile leggere il modulo di stampa %1: %2")
                               .arg(nome, f.errorString()),
                           Icona::Errore);
        return c;
    }
    try {
        c.layout = leggiLayout(f.readAll());
    } catch (const ErroreLayout &e) {
        s.messaggi->mostra(
            QStringLiteral("Modulo di stampa %1 non valido: %2").arg(nome, e.motivo()),
            Icona::Errore);
        return c;
    }
    c.ok = true;
    c.percorso = r.percorso;
    return c;
}

std::optional<ReportPreparato> prepara(const LayoutCaricato &l, const DatiReport &dati,
                                       const QString &cartella, QString *motivo)
{
    try {
        return preparaReport(l.layout, dati, cartella);
    } catch (const ErrorePreparazione &e) {
        *motivo = e.motivo();
        return std::nullopt;
    }
}

// The messages of a print whose hand-over the tool claimed: the first error is the tool's word
// on the print, recorded in the hand-over before the message shows, so that the main program
// waiting for it learns at once that nothing printed (not once the user closes the box).
class MessaggiConEsito : public MessaggiStrumenti
{
public:
    MessaggiConEsito(MessaggiStrumenti &altri, QString percorso, qint64 sequenza)
        : m_altri(altri)
        , m_percorso(std::move(percorso))
        , m_sequenza(sequenza)
    {}
    void mostra(const QString &testo, Icona icona) override
    {
        if (icona == Icona::Errore)
            registra(false, testo);
        m_altri.mostra(testo, icona);
    }
    Risposta chiedi(const QString &testo, bool conAnnulla) override
    {
        return m_altri.chiedi(testo, conAnnulla);
    }
    void registra(bool stampata, const QString &motivo)
    {
        if (m_registrato)
            return;
        m_registrato = true;
        DatiStampa::RegistraEsitoStampa(m_percorso, m_sequenza, stampata, motivo);
    }

private:
    MessaggiStrumenti &m_altri;
    QString m_percorso;
    qint64 m_sequenza;
    bool m_registrato = false;
};

} // namespace

bool stampaSuStampante(const ReportPreparato &report, ServiziStampa &s)
{
    std::unique_ptr<QPrinter> stampante = s.stampante ? s.stampante() : nullptr;
    if (!stampante) {
        s.messaggi->mostra(QStringLiteral("Nessuna stampante predefinita: stampa non eseguita."),
                           Icona::Errore);
        return false;
    }
    QString errore;
    if (!stampaReport(report, *stampante, &errore)) {
        s.messaggi->mostra(QStringLiteral("Stampa non riuscita sulla stampante %1.").arg(errore),
                           Icona::Errore);
        return false;
    }
    return true;
}

namespace {

// What follows the claim (or, for the designer, the reading) of the hand-over: the layout
// loaded from the Report folder, then the print, the preview or the designer by the mode.
EsitoAvvio concludi(Strumento strumento, const QString &nome, const DatiReport &dati,
                    ServiziStampa &s, const QString &modo)
{
    const bool stampa = modo == QLatin1String("STAMPA");
    const bool anteprima = modo == QLatin1String("ANTEPRIMA");
    const bool designer = modo == QLatin1String("PERSONALIZZA");
    const LayoutCaricato layout = caricaLayout(nome, s, designer);
    if (!layout.ok)
        return EsitoAvvio::Errore;

    if (designer) {
        if (s.apriDesigner)
            s.apriDesigner(layout.percorso, layout.layout, dati, strumento);
        return EsitoAvvio::Designer;
    }

    QString motivo;
    const std::optional<ReportPreparato> report =
        prepara(layout, dati, cartellaReport(s.cartellaProgramma), &motivo);
    if (!report) {
        // Both tools refuse to print a report that could not be prepared, rather than print
        // what part of it there is.
        s.messaggi->mostra(anteprima ? MessaggioErrorePreparazione + QLatin1Char('\n') + motivo
                                     : MessaggioErrorePreparazione,
                           Icona::Errore);
        if (!anteprima)
            qWarning("Error preparing report: %s", qPrintable(motivo));
        return EsitoAvvio::Errore;
    }
    if (stampa)
        return stampaSuStampante(*report, s) ? EsitoAvvio::Stampato : EsitoAvvio::Errore;

    FinestraAnteprima finestra(*report, layout.layout.titolo, s);
    if (s.mostraAnteprima)
        s.mostraAnteprima(finestra);
    return EsitoAvvio::Anteprima;
}

} // namespace

EsitoAvvio avviaStrumento(Strumento strumento, const QStringList &parametri, ServiziStampa &s)
{
    const QString modo = parametri.value(0);
    const QString nome = parametri.value(1);
    const bool stampa = modo == QLatin1String("STAMPA");
    const bool anteprima = modo == QLatin1String("ANTEPRIMA");
    const bool designer = modo == QLatin1String("PERSONALIZZA");
    // The mode is checked before anything is read, so that a start by hand leaves the
    // hand-over waiting for the tool it was written for.
    if (!stampa && !anteprima && !designer) {
        s.messaggi->mostra(MessaggioAvvioAutonomo, Icona::Informazione);
        return EsitoAvvio::ModoRifiutato;
    }

    DatiReport dati;
    if (designer) {
        // The designer shows the last hand-over's data, or none when there is no hand-over
        // yet, and leaves it to the print or preview it was written for.
        try {
            dati = leggiUltimaConsegna(s.cartellaProgramma, strumento);
        } catch (const ErroreConsegna &e) {
            // Nothing handed over yet: the layout opens without data. A damaged hand-over
            // database was made anew, which the user is told once.
            if (e.ricreata())
                s.messaggi->mostra(e.testo(), Icona::Avviso);
        }
    } else {
        // A print or preview claims the hand-over; when nothing is waiting (the main program
        // gave it up, or another start took it) nothing is printed, never the next document.
        std::optional<Consegna> consegna;
        try {
            consegna = rivendicaConsegna(s.cartellaProgramma, strumento);
        } catch (const ErroreConsegna &e) {
            s.messaggi->mostra(e.testo(), Icona::Errore);
            return EsitoAvvio::Errore;
        }
        if (!consegna) {
            s.messaggi->mostra(MessaggioNienteInAttesa, Icona::Informazione);
            return EsitoAvvio::NienteInAttesa;
        }
        dati = std::move(consegna->dati);
        if (stampa) {
            // From here on the print's outcome goes back through the hand-over.
            MessaggiConEsito esito(*s.messaggi, DatiStampa::PercorsoIn(s.cartellaProgramma),
                                   consegna->sequenza);
            ServiziStampa conEsito = s;
            conEsito.messaggi = &esito;
            const EsitoAvvio e = concludi(strumento, nome, dati, conEsito, modo);
            esito.registra(e == EsitoAvvio::Stampato,
                           QStringLiteral("il programma di stampa si è interrotto"));
            return e;
        }
    }

    return concludi(strumento, nome, dati, s, modo);
}

} // namespace printtools
