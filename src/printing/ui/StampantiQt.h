#pragma once

#include "printing/Uscita.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;

// The system's printers through Qt: installed and default printers from QPrinterInfo, text
// printed with QPainter in the print's font, size, orientation and copies, one print job per
// job of lines.
class StampantiQt : public Stampa::ServizioStampanti
{
public:
    // Makes the printer of one job (`lavoro` counts from 0); by default the named system
    // printer. Tests make PDF printers writing one file per job.
    using Fabbrica = std::function<std::unique_ptr<QPrinter>(const QString &stampante, int lavoro)>;

    StampantiQt();
    explicit StampantiQt(Fabbrica fabbrica);

    QStringList installate() override;
    QString predefinita() override;
    bool stampaTesto(const QString &stampante, const Stampa::ImpostazioniTesto &impostazioni,
                     const QList<QStringList> &lavori, QString &errore) override;
    bool stampaImmagine(const QString &stampante, const QImage &immagine, QString &errore) override;
    bool stampaPosizionata(const QString &stampante, const QString &font, double dimensione,
                           const QList<Stampa::TestoPosizionato> &testi, QString &errore) override;
    bool anteprimaPosizionata(const QString &stampante, const QString &font, double dimensione,
                              const QList<Stampa::TestoPosizionato> &testi,
                              QString &errore) override;

    // Sets the orientation (1 portrait, 2 landscape); a printer that refuses it gets a
    // user-defined A4 page of that orientation.
    static void ImpostaOrientamento(QPrinter &stampante, int orientamento);

private:
    // The printer of a one-page print (an image, texts at positions) on `stampante`: portrait,
    // one copy; nullptr with the reason when the printer is not there.
    std::unique_ptr<QPrinter> paginaSingola(const QString &stampante, QString &errore);

    Fabbrica m_fabbrica;
};
