#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// One tank's record as the tank window shows and saves it, and that save.
namespace Postura {

// The boxes of the tank window, as typed.
struct DatiPostura
{
    QString ID;
    QString Descrizione;
    QString Capacita;
    QString TipoOlio;    // the category's name, as the list shows it
    QVariant IDTipoOlio; // the category's `CategorieOlio.Id`; Null when none is chosen
    int IDOrigine = -1;  // 0 "Italia", 1 "DOP", 2 "-", -1 none chosen
    bool Confezionato = false;
    bool MF = false;
    bool PSF = false;
    bool bio = false;
    bool TrasmessaSian = false;
    QString EsistenzaI;     // empty counts as 0
    QString DataEsistenzaI; // "dd/mm/yyyy"; anything else is stored as Null
    QString CodiceFornitoreAffittuario;
    QString CodiceFornitoreDeposito;
    QString DataFineContratto;
};

// The stored tank `id` in the window's form (numbers with the decimal comma, dates
// "dd/mm/yyyy" or empty, Null opening stock as "0", Null origin as 0), or nothing.
std::optional<DatiPostura> Leggi(db::Database &db, qint32 id);

// The oil categories a tank may hold: the `CategorieOlio` rows offered to pomace plants
// (`sansificio`) or to mills, by `Id`.
struct Categoria
{
    int Id = 0;
    QString Descrizione;
};
std::vector<Categoria> Categorie(db::Database &db, bool sansificio);
// True when category `id` is one the installation's mode offers (Categorie): only those may
// hold oil. A category offered to no installation (5, 6, 7, 9 of the template) never does.
bool offerta(db::Database &db, const QVariant &id);
inline const QString CategoriaNonOfferta =
    QStringLiteral("Scegliere la categoria dell'olio dall'elenco: la categoria indicata non è "
                   "tra quelle che il frantoio può tenere in postura.");

struct EsitoSalvataggio
{
    bool ok = false;
    qint32 id = 0;     // the tank saved
    QString messaggio; // the refusal
};

// For a stored tank whose cold-extraction marks (`MF`, `PSF`) `dati` would change: the refusal
// while the tank holds oil, which is of the kind its marks declare ("La postura 3 (SILOS 3)
// contiene 360 kg di olio non estratto a freddo: ..."); empty when the marks stay or the tank is
// empty. Every document and the SIAN tanks file would otherwise declare that oil of the other
// kind.
QString controllaFreddo(db::Database &db, qint32 id, const DatiPostura &dati);

// Checks and saves a tank. In order: an empty ID ("Inserire un ID per la postura"); for a new
// tank, an ID already in `Posture` ("ID Postura già esistente"); an empty description
// ("Inserire descrizione"); an empty oil type ("Inserire tipo olio"); a category the
// installation is not offered (CategoriaNonOfferta; no category is allowed); a capacity that is not
// a number ("Inserire Capacità della postura"); an ID that is not a whole number above 0 ("ID non
// valido"); an opening stock that is not a number ("Esistenza iniziale non valida"). Then, in
// one BEGIN IMMEDIATE transaction, a new tank's ID is checked again against `Posture` and every
// field that names a tank ("ID Postura già esistente"), a stored tank's cold-extraction marks
// checked (controllaFreddo), a lower opening stock checked against what the tank still holds
// (ElencoPosture::ControllaCarichiTolti: refused when later documents already drew that oil),
// and the row is written (a tank edited
// while another workstation deleted it is written anew). The four cached columns are never
// written here.
EsitoSalvataggio Salva(db::Database &db, const DatiPostura &dati, bool nuova);

} // namespace Postura
