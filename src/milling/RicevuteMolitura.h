#pragma once

#include "milling/CaricoOlive.h"
#include "milling/Molitura.h"
#include "printing/DocumentoStampa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/layouts/ProspettoLavorazione.h"
#include "printing/layouts/RicevutaCDeposito.h"

class ContestoLotto;

// What the intake and milling receipts print, from the current lot and producer and the
// window's values: the intake receipt's print document, the delivery voucher and the custody
// receipt of the milling window. Missing values print as empty text.
namespace RicevuteMolitura {

inline const QString CodiceBollettaCarico = QStringLiteral("CAT0:RICEVUTA_CARICO_OLIVE");

// The producer as both milling receipts print it: the desk's name, the birth date
// "dd/mm/yyyy", residence and tax codes.
Stampa::ProduttoreRicevuta Produttore(const ContestoLotto &contesto);

// The intake receipt's document: the mill as sender, the producer as addressee, the receipt
// number `nbc`, the intake date, weighing, kilograms and the five baskets joined by blanks.
DocumentoStampa BollettaCarico(const ContestoLotto &contesto, const CaricoOlive::Dati &dati,
                               const QString &nbc);

// The delivery voucher: the window's custody receipt number, the lot's province, the oil, the
// fee in oil and the olives in process.
Stampa::ProspettoLavorazione Prospetto(const ContestoLotto &contesto, const Molitura::Dati &d);

// The custody receipt of the milling: number `numero`, the custody quantity (oil less fee) and
// the fee row when the mill keeps oil, the acidity when `stampaAcidita`.
Stampa::RicevutaCDeposito Ricevuta(const ContestoLotto &contesto, const Molitura::Dati &d,
                                   int numero, bool stampaAcidita);

// The settings of the voucher and the custody receipt of the milling window, under the custody
// receipt's print code: "6,50" points and landscape where its sections say nothing.
Stampa::ImpostazioniStampa ImpostazioniRicevute();

} // namespace RicevuteMolitura
