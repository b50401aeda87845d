#pragma once

#include "printing/Uscita.h"

#include <QString>
#include <functional>
#include <memory>

class QFont;
class QPainter;
class QPaintDevice;
class QPrinter;

// The system's printers through Qt: installed and default printers from QPrinterInfo, text
// printed with QPainter in the print's font and size, each line at its pitch, the sheet turned
// and the text scaled down where its widest line would not fit; every print one job, named
// after the document, with all its pages and copies.
class StampantiQt : public Stampa::ServizioStampanti
{
public:
    // Makes the printer of one job (`lavoro` counts from 0; each print is one job); by default
    // the named system printer. Tests make PDF printers writing one file per job.
    using Fabbrica = std::function<std::unique_ptr<QPrinter>(const QString &stampante, int lavoro)>;

    StampantiQt();
    explicit StampantiQt(Fabbrica fabbrica);

    QStringList installate() override;
    QString predefinita() override;
    bool stampaTesto(const QString &stampante, const Stampa::ImpostazioniTesto &impostazioni,
                     Stampa::TestoDaStampare &testo, QString &errore) override;
    bool stampaImmagine(const QString &stampante, const QImage &immagine, QString &errore) override;
    bool stampaPosizionata(const QString &stampante, const QString &font, double dimensione,
                           const QList<Stampa::TestoPosizionato> &testi, const QString &lavoro,
                           QString &errore) override;
    bool anteprimaPosizionata(const QString &stampante, const QString &font, double dimensione,
                              const QList<Stampa::TestoPosizionato> &testi, const QString &lavoro,
                              QString &errore) override;

    // Sets the orientation (1 portrait, 2 landscape); a printer that refuses it gets a
    // user-defined A4 page of that orientation.
    static void ImpostaOrientamento(QPrinter &stampante, int orientamento);

    // The text print on a page: the font of the settings, the width of one character at the
    // normal pitch and the line spacing on `dispositivo`.
    static QFont FontTesto(const Stampa::ImpostazioniTesto &impostazioni);
    static Stampa::CaratteriStampa Caratteri(const QFont &font, QPaintDevice *dispositivo);
    // Sets printer `p` (system printer `stampante`) up for a text of `misura`: its page set-up,
    // the orientation the text fits, copies and the job's name; returns how the text sits on
    // the sheets. The preview lays its sheets out the same way.
    static Stampa::Impaginazione Prepara(QPrinter &p, const QString &stampante,
                                         const Stampa::ImpostazioniTesto &impostazioni,
                                         const Stampa::MisuraTesto &misura);
    // Draws one line at height `y` of the sheet, each stretch at its pitch, at `scala`.
    static void DisegnaRiga(QPainter &painter, const Stampa::RigaTesto &riga,
                            const Stampa::CaratteriStampa &caratteri, double ascendente,
                            double scala, double y);

private:
    // The printer of a one-page print (an image, texts at positions) on `stampante`: portrait,
    // one copy, the job named `lavoro` ("Torchivar" when empty); nullptr with the reason when the
    // printer is not there.
    std::unique_ptr<QPrinter> paginaSingola(const QString &stampante, QString &errore,
                                            const QString &lavoro = {});

    Fabbrica m_fabbrica;
};
