#pragma once

#include "foundation/Globali.h"
#include "printing/DocumentoStampa.h"
#include "printing/Uscita.h"
#include "support/CartellaProva.h"
#include "support/Golden.h"
#include "support/MessaggiScriptati.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// The bytes of lines as the print file holds them (Windows-1252, CR LF).
QByteArray byteRighe(const QStringList &righe);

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
    bool scrivi(const QString &destinazione, const QByteArray &dati, QString &errore) override
    {
        destinazioni.append(destinazione);
        scritto += dati;
        if (rifiuta)
            errore = QStringLiteral("porta non disponibile");
        return !rifiuta;
    }
    QStringList destinazioni;
    QByteArray scritto;
    bool rifiuta = false;
};

// Each test of the print engine: a temporary program folder, scripted messages, the print
// state at its start values, the settings of a job made from them, and the print services put
// back afterwards.
class ProvaStampa : public ::testing::Test
{
protected:
    ProvaStampa();
    ~ProvaStampa() override;

    QByteArray fileStampa() const { return cartella.leggi(QStringLiteral("tabulato.txt")); }

    CartellaProva cartella;
    MessaggiScriptati messaggi;
    AnteprimaFinta anteprima;
    DirettaFinta diretta;
    // The job the test prints: the start values, "TESTO".
    Stampa::ImpostazioniStampa imp;
    // The services as the program had them before the test.
    Stampa::ServiziStampa originali;
};

// A milling invoice as a document window fills it: two rows at two rates, notes.
DocumentoStampa fatturaDiProva();
