// The print services as the tests install them: a printer, a preview, raw output and a print
// tool that claims the hand-over. Nothing reaches a real printer, window or program; each fake
// keeps what it was given for the test to check. A test installs them in Stampa::servizi() and
// puts the originals back.
#pragma once

#include "consegna/LetturaConsegna.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/Uscita.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The pages of a text as the printer path reads it: the lines of each page closed by a form
// feed, pitch characters left out; a last page without form feed is a page too; a page with
// no line is none.
QList<QStringList> PagineTesto(Stampa::TestoDaStampare &testo);

// The system's printers: `installate` as the test sets them (the first is the default). A text
// job is kept, or refused with `rifiuto` when the test sets one.
class StampantiFinte : public Stampa::ServizioStampanti
{
public:
    QStringList installate() override { return elenco; }
    QString predefinita() override { return elenco.value(0); }
    bool stampaTesto(const QString &stampante, const Stampa::ImpostazioniTesto &impostazioni,
                     Stampa::TestoDaStampare &testo, QString &errore) override;

    // A positioned page previewed: kept, nothing shown.
    bool anteprimaPosizionata(const QString &stampante, const QString &, double,
                              const QList<Stampa::TestoPosizionato> &testi, QString &) override
    {
        anteprimePosizionate.append({stampante, testi});
        return true;
    }

    QStringList elenco{QStringLiteral("UFFICIO")};
    QString rifiuto;
    // Each positioned page previewed: its printer and its texts.
    QList<QPair<QString, QList<Stampa::TestoPosizionato>>> anteprimePosizionate;
    // Each accepted job: its printer and its settings (one per job), and the lines of every page
    // of every job.
    QStringList stampanti;
    std::vector<Stampa::ImpostazioniTesto> impostazioni;
    QList<QStringList> lavori;
};

// A preview that only records which file it was asked to show, and the job its print button
// would send.
class AnteprimaFinta : public Stampa::Anteprima
{
public:
    void mostra(const QString &file, const Stampa::ImpostazioniStampa &impostazioni) override
    {
        mostrati.append(file);
        lavori.push_back(impostazioni);
    }
    QStringList mostrati;
    std::vector<Stampa::ImpostazioniStampa> lavori;
};

// Raw output that keeps what it was given, or refuses it.
class DirettaFinta : public Stampa::UscitaDiretta
{
public:
    bool apri(const QString &destinazione, QString &errore) override;
    bool blocco(const QByteArray &dati, QString &errore) override;
    bool chiudi(QString &errore) override;

    QStringList destinazioni;
    QByteArray scritto;
    bool rifiuta = false;
};

// A graphical print tool that claims the waiting hand-over as soon as it is started, as the
// real tool does, and keeps what each start claimed (nullopt when nothing was waiting).
class StrumentoCheLegge : public Stampa::AvvioProgrammi
{
public:
    explicit StrumentoCheLegge(DatiStampa::Strumento strumento = DatiStampa::Strumento::Documenti)
        : m_strumento(strumento)
    {}
    bool avvia(const QString &programma, const QStringList &argomenti, QString &errore) override;

    // The last claim, and the values of `colonna` in every table of each claim, one text per
    // start with the values joined by commas.
    const std::optional<DatiStampa::ConsegnaLetta> &letta() const { return rivendicate.back(); }
    QStringList valori(const QString &colonna) const;

    // Each start: the program and its arguments, separated by spaces.
    QStringList avvii;
    // Set by a test: the tool's message when it prints nothing (a damaged layout); empty: it
    // prints.
    QString rifiuto;
    std::vector<std::optional<DatiStampa::ConsegnaLetta>> rivendicate;

private:
    DatiStampa::Strumento m_strumento;
};
