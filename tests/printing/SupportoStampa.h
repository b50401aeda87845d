#pragma once

#include "foundation/Globali.h"
#include "printing/DocumentoStampa.h"
#include "printing/Uscita.h"
#include "support/CartellaProva.h"
#include "support/Golden.h"
#include "support/MessaggiScriptati.h"
#include "support/StampaFinta.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// The bytes of lines as the print file holds them (Windows-1252, CR LF).
QByteArray byteRighe(const QStringList &righe);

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
