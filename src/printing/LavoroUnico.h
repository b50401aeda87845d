#pragma once

#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <QStringList>
#include <vector>

// A run of documents printed as one named print job. While a LavoroUnico is open, a document
// print that would send its page (ChiusuraDocumento) adds it to the job instead: its text lines
// to the job's print file, and on "GRAFICA" its record to the job's hand-over. `invia` then
// sends the job once: one text (or raw) print of every page, or one start of the document tool
// on every record, named after the run and the numbers it holds ("Torchivar - Autofatture
// n. 5-6"). Documents whose print settings differ from the ones before them (another printer,
// print way, font or graphical layout) start another job of the same name; a run of one kind
// of document is one job.
//
// The job is sent only by `invia`: a run stopped before it (closed without sending) prints
// nothing. Only one job collects at a time: an inner one waits for nothing, it collects in
// place of the outer one until it closes.
namespace Stampa {

class LavoroUnico
{
public:
    // `nome` names the run's documents ("Autofatture cessione sansa").
    explicit LavoroUnico(QString nome);
    ~LavoroUnico();
    LavoroUnico(const LavoroUnico &) = delete;
    LavoroUnico &operator=(const LavoroUnico &) = delete;

    // The job collecting now, nullptr when none is open.
    static LavoroUnico *corrente();

    // Adds one document: its print file lines (ending with the end-of-page line), its number
    // for the job's name, its settings; with `grafico` its record goes to the hand-over (and
    // the lines are not printed), `ricevutaPrivato` as ScriviDatiStampa takes it.
    void aggiungi(const QStringList &righe, const DocumentoStampa &doc,
                  const ImpostazioniStampa &impostazioni, bool grafico, bool ricevutaPrivato);

    // Sends what was added, job after job in the order the documents came. Answers how many of
    // the documents added did not go out (0 when every job printed, or nothing was added): a job
    // that fails prints none of its documents, and the jobs after it are not sent. The user has
    // been told why. Sending empties the job.
    int invia();

    // The documents added and not sent yet.
    int documenti() const;
    // The name of the print job for documents numbered from `primo` to `ultimo` (either may
    // be empty).
    QString nomeLavoro(const QString &primo, const QString &ultimo) const;
    // The same for the documents numbered `numeri`: whole numbers from the lowest to the
    // highest, others from the first to the last.
    QString nomeLavoro(const QStringList &numeri) const;

private:
    struct Documento
    {
        DocumentoStampa record;
        bool ricevutaPrivato = false;
    };
    struct Gruppo
    {
        ImpostazioniStampa impostazioni;
        bool grafico = false;
        QStringList righe;
        std::vector<Documento> documenti;
        QStringList numeri;
    };
    bool invia(Gruppo &gruppo);

    QString m_nome;
    std::vector<Gruppo> m_gruppi;
    LavoroUnico *m_precedente = nullptr;
};

} // namespace Stampa
