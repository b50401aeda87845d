#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

// What the producer's side windows reach in other modules. The shell installs each opener when
// it registers the modules' windows; while one is missing its button stays disabled.
namespace AperturaLati {

// The producer's oil-sale invoices: a new invoice of producer `codice`, and their archive.
using ApriDocumenti = std::function<void(QWidget *padre, qint64 codice)>;
void registraDocumentiVendita(ApriDocumenti fattura, ApriDocumenti archivio);
bool documentiVenditaDisponibili();
void ApriFatturaVendita(QWidget *padre, qint64 codice);
void ApriArchivio(QWidget *padre, qint64 codice);

// The accounting-codes window: the producer's two codes (customer, supplier) in, the confirmed
// pair out, nothing when cancelled.
using CodiciContabili = std::pair<QString, QString>;
using ApriCodici =
    std::function<std::optional<CodiciContabili>(QWidget *padre, const CodiciContabili &codici)>;
void registraCodiciContabili(ApriCodici apri);
bool codiciContabiliDisponibili();
std::optional<CodiciContabili> ApriCodiciContabili(QWidget *padre, const CodiciContabili &codici);

} // namespace AperturaLati
