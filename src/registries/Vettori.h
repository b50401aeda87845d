#pragma once

#include "registries/Soggetti.h"

// The carriers (`Vettori`) that transport documents name, and the mill's transport vehicles
// (`MezziTrasporto`). Neither registry checks what is typed, and neither code can be typed: a
// new row whose code another workstation took meanwhile gets the next free one. Documents keep
// a carrier's name and a vehicle's plate as text, so both are deleted without a reference check.
namespace Vettori {

inline const QString Tabella = QStringLiteral("Vettori");

// Always true: nothing is validated before a carrier is saved.
bool Controllo(const Scheda &scheda, QString &MsgErr);

// A numeric search text finds the carrier by code only (no SIAN number); any other text is a
// prefix of the company name.
const DescrizioneSoggetti &Descrizione();

} // namespace Vettori

namespace MezziTrasporto {

inline const QString Tabella = QStringLiteral("MezziTrasporto");

bool Controllo(const Scheda &scheda, QString &MsgErr);

// The vehicles in code order (their window has no search box).
const DescrizioneSoggetti &Descrizione();

} // namespace MezziTrasporto
