#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace db {
class Database;
}

// The oil transport documents' reasons and number.
namespace CausaliOlio {

// One unload reason of a transport document, with what it does.
struct CausaleScarico
{
    QString codice;       // "CE", "A", "L", ...
    QString opzione;      // the reason dialog's option text
    QString didascalia;   // after "Nuovo DDT di Scarico : " in the entry's caption
    bool destinatario;    // the addressee block is shown (else stored as "-1")
    bool litriKg;         // the litres-to-kilograms button is offered
    bool confezionamento; // saving asks the receiving tank and its lot
    bool scaricaProprio;  // lowers the own-oil stock
};

// The nine reasons in the dialog's order.
const std::vector<CausaleScarico> &causaliScarico();
// The reason of `codice` (exact, capitals), or nullptr.
const CausaleScarico *causaleScarico(const QString &codice);

// One load reason of the oil purchases' dialog.
struct CausaleCarico
{
    QString codice;
    QString opzione;
};
const std::vector<CausaleCarico> &causaliCarico();

// The number proposed for a new oil transport document (`DDT Vendita Olio`): the numbering
// module's next number of its series.
qint32 GetNumeroDDT(db::Database &db);

} // namespace CausaliOlio
