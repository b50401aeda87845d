#pragma once

#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

// The balance of the vegetation waste water: the first-collection tank, filled by milling and
// emptied by discharge documents, and the storage tank, filled by transfers and emptied by
// spreadings from it. Quantities are stored in hectolitres and shown in cubic metres, as texts
// in the plain number form (Formato::testoNumero); a figure computed from others is computed
// from their shown texts read back, as the user could do it by hand.
namespace AcqueReflue {

// The rows of the documents, by where their water comes from and goes to. A yes/no field with
// no value reads as No.
inline const QString DallaPrimaRaccolta = QStringLiteral("COALESCE(ScaricoStoccaggio, 0) = 0");
inline const QString DalloStoccaggio = QStringLiteral("COALESCE(ScaricoStoccaggio, 0) <> 0");
inline const QString VersoStoccaggio = QStringLiteral("COALESCE(InvioVascaStoccaggio, 0) <> 0");

struct Bilancio
{
    // The first-collection tank.
    QString capacita = QStringLiteral("0");
    QString ricavata = QStringLiteral("0"); // produced, opening stock included (3 decimals)
    QString dettaglioRicavata;              // "Acque Reflue = ... + PLUS = ..."
    QString scaricataTotale = QStringLiteral("0");
    QString residua = QStringLiteral("0");
    // The storage tank.
    QString capacitaStoccaggio = QStringLiteral("0");
    QString caricoStoccaggio = QStringLiteral("0");
    QString scaricoStoccaggio = QStringLiteral("0");
    QString giacenzaStoccaggio = QStringLiteral("0");
};

// The figures of the open archive. A figure whose field the archive lacks (an old archive)
// keeps its text in `precedente`, and the others are computed all the same. One read per table.
Bilancio calcolaBilancio(db::Database &db, const Bilancio &precedente = {});

// A shown figure read back as a number (decimal comma; empty as 0).
double valore(const QString &testo);

// One month of the season: September to December of the first year, January to July of the
// second, and August of the first year, in this order.
struct Mese
{
    int mese = 0;  // 1 to 12
    QString nome;  // "SETTEMBRE"
    QDate dal, al; // its first and last day
    QString prodotta = QStringLiteral("0");
    QString scaricata = QStringLiteral("0");
};

struct TabellaMesi
{
    std::vector<Mese> mesi; // twelve rows, SETTEMBRE first, AGOSTO last
    QString totaleProdotta = QStringLiteral("0");
    QString totaleScaricata = QStringLiteral("0");
};

// The months of the season `campagna` ("2016/2017"), with no figures. Empty for a season that
// is no valid one.
std::vector<Mese> mesiCampagna(const QString &campagna);
// The month table: the water produced by the lots milled in each month and discharged from the
// first-collection tank by the documents dated in it. The opening stock is in no month.
TabellaMesi calcolaMesi(db::Database &db, const QString &campagna);

// The documents a list shows.
enum class Selezione {
    Mese,          // the documents of one month that left the first-collection tank
    PrimaRaccolta, // every document that left the first-collection tank
    Stoccaggio,    // every document that took water out of the storage tank
};
struct SceltaElenco
{
    Selezione selezione = Selezione::PrimaRaccolta;
    Mese mese; // for Selezione::Mese
};
// The list's title, naming the selection.
QString titoloElenco(const SceltaElenco &scelta);

struct RigaElenco
{
    qint64 id = 0;
    QString nddt;
    QString data;
    QString quantita;
    QString destinazione; // the recipient's name; empty when no customer has its code
    QString targa;
    QString dataSpandimento;
    QString quantitaApplicata;
    bool scaricoStoccaggio = false;
};
// The documents of a selection in date and number order: for a month, exactly those its
// "SCARICATA (Mc)" figure sums.
std::vector<RigaElenco> elenco(db::Database &db, const SceltaElenco &scelta);

} // namespace AcqueReflue
