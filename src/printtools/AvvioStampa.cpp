#include "printtools/AvvioStampa.h"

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
    }

    const LayoutCaricato layout = caricaLayout(nome, s, designer);
    if (!layout.ok)
        return EsitoAvvio::Errore;

    if (designer) {
        if (s.apriDesigner)
            s.apriDesigner(layout.percorso, layout.layout, dati, strumento);
        return EsitoAvvio::Designer;
    }

    QString motivo;
    std::optional<ReportPreparato> report =
        prepara(layout, dati, cartellaReport(s.cartellaProgramma), &motivo);
    if (report)
        report->nomeLavoro = parametri.value(2);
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

} // namespace printtools
