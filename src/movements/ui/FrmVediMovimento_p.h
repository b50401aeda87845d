#pragma once

// Helpers shared by the two source files of the lot detail window.

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "lots/ContestoLotto.h"
#include "lots/LineeLavorazione.h"
#include "movements/DettaglioLotto.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <iterator>
#include <stdexcept>

namespace VediMovimento {

inline const QString Modulo = QStringLiteral("FrmVediMovimento");
inline const QString CDeposito = QStringLiteral("FrmArchivioRicevuteCDeposito");
inline const QString AcquistoOlio = QStringLiteral("FrmArchivioRicevuteAcquistoOlio");
inline const QString ArchivioDDT = QStringLiteral("FrmArchivioDDTScaricoOlio");

// The fields of the lot list, in column order, and their headings.
inline const char *const CampiElenco[] = {
    "Numero Pesata", "Data Entrata", "Kg Olive", "Data Molitura", "Kg Olio",
    "resa",          "Sansa",        "CPROPRIO", "CDEPOSITO",     "Data Scarico",
    "NDDTSCARICO",   "OlioRitirato", "IDPostura"};
inline const char *const TitoliElenco[] = {
    "Numero Pesata", "Data Entrata",  "Olive",     "Data Molitura", "Olio",
    "Resa%",         "Sansa",         "C/Proprio", "C/Deposito",    "Data Ritiro",
    "N° Ddt Ritiro", "Olio Ritirato", "Pos"};

inline ContestoLotto &contesto()
{
    ContestoLotto *c = ContestoLotto::corrente();
    if (!c)
        throw std::runtime_error("Nessun archivio aperto");
    return *c;
}

inline db::Database &database()
{
    return ArchivioAperto::corrente().database();
}

inline QString testoCella(int colonna, const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString t = v.toString();
    if ((colonna == 1 || colonna == 3 || colonna == 9) && t.size() >= 10)
        return Formato::data(QDate::fromString(t.left(10), Qt::ISODate));
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) {
        const QString n = Formato::testoNumero(v.toDouble());
        return colonna == 0 && n == QLatin1String("0") ? QStringLiteral("CUM.") : n;
    }
    return t;
}

// The settings of the lot's line; a mill whose line table is missing recomputes with none
// rather than stopping the correction.
inline RicalcoloLotto::Linea lineaLotto(int indice)
{
    try {
        return DettaglioLotto::LeggiLinea(database(), indice);
    } catch (const LineeLavorazione::RigaMancante &) {
        return {};
    }
}

} // namespace VediMovimento
