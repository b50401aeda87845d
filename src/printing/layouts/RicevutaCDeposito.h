#pragma once

#include "printing/ComposizioneTesto.h"
#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <QStringList>
#include <optional>

// The custody receipt ("RICEVUTA OLIO C/DEPOSITO"): the boxed 61-column note, from column 8
// to column 68, that the mill hands a producer for the oil of one lot left in its custody.
// One writer for every window that prints it: the milling window when the lot is milled, the
// receipt window of a lot, and the deferred print of a range of receipts. The three differ only
// in the title's column and in the oil block; everything else is the same text.
namespace Stampa {

// The print code of the custody receipt (and of the milling window's delivery voucher).
inline const QString CodiceRicevutaCDeposito = QStringLiteral("CAT0:RICEVUTA_CDEPOSITO");

// The producer as the receipt prints it; every value is printed as given (empty when missing).
struct ProduttoreRicevuta
{
    QString nome;        // surname, a blank and name
    QString dataNascita; // "dd/mm/yyyy" or empty
    QString citta;
    QString cap;
    QString prov;
    QString cf;
    QString piva;
};

struct RicevutaCDeposito
{
    enum class Variante {
        // From the milling window: title at 23; the oil row with the custody quantity and,
        // when asked, the acidity; then the fee row when the mill keeps oil as its fee.
        Molitura,
        // From the receipt window: title at 26; the quantity row, then "OLIO" with the oil
        // type, the tank when there is one and the three optional rows.
        Archivio,
        // From the deferred print: title at 23; the quantity row (10 columns), then the oil
        // row with the acidity.
        Differita,
    };
    Variante variante = Variante::Molitura;

    QString numero; // the receipt number as printed
    QString data;   // the milling date "dd/mm/yyyy", or empty
    // The producer's lines; without one (a producer not found by the receipt window) the
    // three lines are left out.
    std::optional<ProduttoreRicevuta> produttore;
    // The quantity in the "QUANTITA' KG" column, as printed (right-aligned, a longer text whole).
    QString quantita;

    // Milling and deferred: the acidity text. The milling window prints it only when
    // `stampaAcidita` (Parametri.Altri_StampaAciditaResa); the deferred print always.
    QString acidita;
    bool stampaAcidita = false;

    // Milling: the oil produced and the fee oil kept by the mill, both whole kilograms as text.
    // When the fee oil reads above 0 a row follows the oil row:
    // "  PRODOTTO KG <oil> - MOLENDA KG <fee>".
    QString olioProdotto;
    QString molenda;

    // Receipt window: the oil type's description and the tank (printed when above 0).
    QString tipoOlio;
    long long idPostura = 0;

    // Milling and receipt window: the rows of organic olives, cold milling and first cold
    // pressing, in this order, each when set.
    bool biologico = false;
    bool molituraFreddo = false;
    bool primaSpremitura = false;
};

// The pieces of the milling window's two boxed receipts (the custody receipt and the delivery
// voucher), both 61 columns wide from column 8 to column 68.
namespace Box61 {
// "+---...---+" from column 8.
void bordo(FoglioTesto &f);
// "|" at 8 and at 68.
void vuota(FoglioTesto &f);
// "|" at 8, 52 and 68.
void colonne(FoglioTesto &f);
// "CONSEGNA N. <numero>" from 15 and "DATA : <data>" from 45, framed.
void consegna(FoglioTesto &f, const QString &numero, const QString &data);
// The producer's three lines: name with the birth date at 57, residence, fiscal code and VAT
// number at 49.
void produttore(FoglioTesto &f, const ProduttoreRicevuta &p);
// The table's heading between two borders: "DESCRIZIONE" at 24, "| QUANTITA' KG" at 52.
void intestazioneTabella(FoglioTesto &f);
// After the table's last border: the two signatures, the closing border, seven empty lines.
void firme(FoglioTesto &f);
} // namespace Box61

// The receipt's lines, control line first and the seven empty closing lines included.
QStringList LayoutRicevutaCDeposito(const RicevutaCDeposito &ricevuta);

// Writes the receipt into the job's print file and sends it as the job says; "GRAFICA" goes
// out as text, since the receipt has no graphical form. False when the file could not be
// written or the print did not go out; the user has been told.
bool StampaRicevutaCDeposito(const RicevutaCDeposito &ricevuta,
                             const ImpostazioniStampa &impostazioni);

} // namespace Stampa
