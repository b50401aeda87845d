#pragma once

#include "milling/LineaMolitura.h"
#include "milling/Molitura.h"
#include "tanks/CategorieOlio.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class ContestoLotto;
class ContestoParametri;
namespace db {
class Database;
}

// What the milling window reads and proposes when it opens on the current lot: the producer's
// line, the weighings to mill (only the lot's own ticked), the oil categories of the mode, the
// acidity of the default oil type and the category it names, the line's percentages, the
// cold-milling, first-pressing and organic choices and the random yield of the month.
namespace AperturaMolitura {

using Categoria = CategorieOlio::Categoria;

// The oil categories offered: those of mills, or of pomace plants in that mode.
QList<Categoria> Categorie(db::Database &db, bool sansificio);

// The category proposed for a milling at a mill: the category of the default oil type's
// position (the highest of `TipoOlio` whose `Standard` mark is set), when `categorie` offers
// it. Nothing without a default type or when its category is not offered: the user chooses.
std::optional<qint64> CategoriaPredefinita(const ContestoLotto &contesto,
                                           const QList<Categoria> &categorie);

// The producer's unmilled weighings and every weighing of lot `nMovimento`, in the order they
// were stored; the lot's own weighings ticked, the others not.
QList<Molitura::Pesata> Pesate(db::Database &db, qint64 produttore, qint64 nMovimento);

// The sum of the ticked weighings' kilograms, as the quantity in process shows it.
QString KgSpuntati(const QList<Molitura::Pesata> &pesate);

struct Proposte
{
    QString intestazione;            // the producer line of the header
    bool produzioneFrantoio = false; // the desk's producer code reads "0"
    bool pagamentoAttivo = true;     // the lot is a producer's (ClienteID not 0)
    QString acidita;                 // "5", or the lower bound of the highest standard type
    QVariant categoria; // the `CategorieOlio.Id` to select (Null: none, the user chooses)
    QString sansaPerc;
    QString nocciolinoPerc;
    QString gasolioPerc;
    QString molituraFreddo; // "SI" / "NO"
    QString psf;
    QString bio;
    // The random yield of the working month, formatted "00.00", when switched on and the band
    // is set; `meseMancante` when the month has no band row ("Errore 4001 - Ricerca Mese non
    // riuscita").
    std::optional<QString> resa;
    bool meseMancante = false;
};

// The proposals for the current lot of `contesto` on line `linea` (as the handler left it).
Proposte Proponi(db::Database &db, const ContestoLotto &contesto,
                 const ContestoParametri &parametri, const LineaMolitura::Linea &linea,
                 const QDate &dataLavoro, const LineaMolitura::Casuale &casuale);

} // namespace AperturaMolitura
