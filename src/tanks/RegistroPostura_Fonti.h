#pragma once

#include "tanks/RegistroPostura.h"

class Messaggi;

// The loaders of the tank ledger, one per kind of movement: each reads its source rows with
// their lookups in one query, then adds a movement per row (or tells the user why a row is
// left out). A loader only appends.
namespace RegistroPostura::Fonti {

struct Contesto
{
    db::Database &db;
    qint32 idPostura;
    QString postura; // the tank's `Descrizione`
    Messaggi &messaggi;
    std::vector<Movimento> &movimenti;
};

void OlioAcquistatoDaProduttori(Contesto &c);
void OlioAcquistatoDaTerzi(Contesto &c);
void OlioDaOliveProprie(Contesto &c);
void OlioDaOliveAcquistate(Contesto &c);
void OlioCaricatoInCDeposito(Contesto &c);
void OlioScaricatoDaCDeposito(Contesto &c);
void OlioDaMolenda(Contesto &c);
void OlioTrasferimentoCarico(Contesto &c);
void OlioTrasferimentoScarico(Contesto &c);
void OlioConfezionato(Contesto &c);
void OlioVenduto(Contesto &c);

} // namespace RegistroPostura::Fonti
