#pragma once

#include "registries/ArchivioAnagrafiche.h"

#include "printing/Uscita.h"
#include "support/StampaFinta.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <vector>

// Printers that keep what they are given: the lines of every job printed as text.
class StampantiProva : public Stampa::ServizioStampanti
{
public:
    QStringList installate() override { return {QStringLiteral("Prova")}; }
    QString predefinita() override { return QStringLiteral("Prova"); }
    bool stampaTesto(const QString &, const Stampa::ImpostazioniTesto &imp,
                     Stampa::TestoDaStampare &testo, QString &errore) override
    {
        if (!rifiuto.isEmpty()) {
            errore = rifiuto;
            return false;
        }
        impostazioni.push_back(imp);
        lavori << PagineTesto(testo);
        if (durante)
            durante();
        return true;
    }
    // Every page printed, in order, and the settings of each job.
    QList<QStringList> lavori;
    std::vector<Stampa::ImpostazioniTesto> impostazioni;
    // Set by a test: the printer refuses every job with this reason.
    QString rifiuto;
    // Called inside every job, while the caller waits on the printer.
    std::function<void()> durante;
};

// The season archive of the tests of the receipts: settings with known rates, producers and lots
// added by each test, text printing into StampantiProva.
class ArchivioRicevute : public ArchivioAnagrafiche
{
public:
    ArchivioRicevute();
    ~ArchivioRicevute();

    // A producer: kind by flags; `autofattura` the registry's text.
    void produttore(qint64 codice, const QString &cognome, bool ricevuta, bool occasionale = false,
                    const QString &autofattura = QString());
    // A lot; returns its NMovimento.
    qint64 lotto(qint64 produttore, const QString &dataMolitura, const QString &stato,
                 const QString &pagamento, int tipoOlive, double kgOlive, double molenda = 0,
                 double sansa = 0, const QString &sansaRitirata = QStringLiteral("SI"),
                 QVariant idRicevuta = QVariant());
    QVariant idRicevuta(qint64 nMovimento);

    StampantiProva stampanti;

private:
    Stampa::ServiziStampa m_originali;
    qint64 m_prossimo = 1;
};
