#pragma once

#include "foundation/db/Database.h"
#include "wastewater/DDTAcqueReflue.h"

#include <QString>
#include <QStringList>
#include <optional>

// The transport form that travels with every waste-water discharge document: "MODELLO T1"
// (who hands the water over, the carrier, the holder of the site or of the storage tank) or
// "MODELLO T2" (the mill with the transport, the holder of the spreading site). A fixed-width
// text of 80 columns, no control characters and no page break.
namespace SchedaTrasporto {

enum class Modello { T1, T2 };

// The one rule of the model: T1 for transport by a carrier and for every movement into or out
// of the storage tank, T2 for the mill's or the recipient's own transport onto land. The
// waste-water register uses it too.
Modello modello(const QString &trasporto, bool invioVascaStoccaggio, bool scaricoStoccaggio);

// A party as the form prints it (`citta` is the mill's town, or the storage tank's place).
struct Soggetto
{
    QString nome;
    QString indirizzo;
    QString cap;
    QString citta;
    QString prov;
};

struct DatiScheda
{
    DDTAcqueReflue::DDT ddt;
    bool t1Completa = false; // "STAMPA T1 COMPLETA"
    // The parcel as the window shows it.
    QString terreno, foglio, particella, subParticella, superficie;
    Soggetto frantoio;
    Soggetto stoccaggio;
    Soggetto destinatario;
    Soggetto vettore; // empty when none was found
};

// The lines of the form (64 for T1, 59 for T2).
QStringList righe(const DatiScheda &dati);

// The parties of a document read from the archive. `clienteMancante`: the recipient's code
// matches no customer (not a storage-tank document), and nothing may be printed;
// `vettoreMancante`: transport by "VETTORE" and no carrier of that name, printed all the same.
struct Lettura
{
    DatiScheda dati;
    bool clienteMancante = false;
    bool vettoreMancante = false;
};
Lettura leggi(db::Database &db, const DDTAcqueReflue::DDT &ddt, bool t1Completa,
              const std::optional<DDTAcqueReflue::DatiTerreno> &terreno);

} // namespace SchedaTrasporto
