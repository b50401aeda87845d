#include "shell/ProgressiviDocumenti.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"

#include <QVariantList>

namespace ProgressiviDocumenti {

namespace {

// One family: the box, the statement giving its latest document first, the values it binds.
struct Famiglia
{
    const char *casella;
    const char *sql;
    QVariantList parametri;
};

QString prossimo(db::Database &db, const Famiglia &f)
{
    // No row reads as 0, so an empty family shows 1.
    const QVariant numero = db.scalar(QString::fromLatin1(f.sql), f.parametri);
    return Formato::testoNumero(FUNZIONI::ValoreNumerico2(numero) + 1);
}

const QString Fattura = QStringLiteral("FATTURA");
const QString Autofattura = QStringLiteral("AUTOFATTURA");
const QString Ddt = QStringLiteral("DDT");

// In the order the tab has always computed them: the transport documents, the invoices, the
// miscellaneous documents, the self-invoices and the receipts.
const std::vector<Famiglia> &famiglie()
{
    static const std::vector<Famiglia> f = {
        {"TxtProgDDTScaricoOlio",
         "SELECT NDDT FROM DDTSCARICO ORDER BY Data DESC, NDDT DESC LIMIT 1",
         {}},
        {"TxtProgDDTVenditaOLio",
         "SELECT NDDT FROM \"DDT Vendita Olio\" ORDER BY Data DESC, NDDT DESC LIMIT 1",
         {}},
        // Pomace sold to pomace plants (kept, exported, own use) and pomace given back to the
        // producers are numbered apart; other reasons count for neither.
        {"TxtProgDDTScaricoSansa",
         "SELECT NDDT FROM DDTScaricoSansa WHERE CausaleScarico IN (?, ?, ?) "
         "ORDER BY Data DESC, NDDT DESC LIMIT 1",
         {QStringLiteral("CS"), QStringLiteral("CE"), QStringLiteral("AU")}},
        {"TxtProgDDTRestituzioneSansa",
         "SELECT NDDT FROM DDTScaricoSansa WHERE CausaleScarico = ? "
         "ORDER BY Data DESC, NDDT DESC LIMIT 1",
         {QStringLiteral("RP")}},
        {"TxtProgDDTScaricoAcqua",
         "SELECT NDDT FROM DDTScaricoAcqueReflue ORDER BY Data DESC, NDDT DESC LIMIT 1",
         {}},
        {"TxtProgFattureMolitura",
         "SELECT NFattura FROM FattureMolitura ORDER BY Data DESC, NFattura DESC LIMIT 1",
         {}},
        {"TxtProgFattureVenditaOlio",
         "SELECT NFattura FROM FattureVenditaOlio ORDER BY Data DESC, NFattura DESC LIMIT 1",
         {}},
        {"TxtProgFatturaSansa",
         "SELECT NFattura FROM FatturaScaricoSansa ORDER BY Data DESC, NFattura DESC LIMIT 1",
         {}},
        {"TxtProgFattureVarie",
         "SELECT NDoc FROM DocVarie WHERE TipoDoc = ? ORDER BY DataDoc DESC, NDoc DESC LIMIT 1",
         {Fattura}},
        {"TxtProgAutofattureVarie",
         "SELECT NDoc FROM DocVarie WHERE TipoDoc = ? ORDER BY DataDoc DESC, NDoc DESC LIMIT 1",
         {Autofattura}},
        {"TxtProgDDTVarie",
         "SELECT NDoc FROM DocVarie WHERE TipoDoc = ? ORDER BY DataDoc DESC, NDoc DESC LIMIT 1",
         {Ddt}},
        {"TxtProgAutoAcquistoOlive",
         "SELECT NDoc FROM DocAcquistoOlive WHERE TipoDoc = ? "
         "ORDER BY DataDoc DESC, NDoc DESC LIMIT 1",
         {Autofattura}},
        {"TxtProgAutoAcquistoOlio",
         "SELECT NDoc FROM DocAcquisto WHERE TipoDoc = ? ORDER BY DataDoc DESC, NDoc DESC LIMIT 1",
         {Autofattura}},
        {"TxtProgAutoCessioneSansa",
         "SELECT NDoc FROM DocCessioneSansa WHERE TipoDoc = ? "
         "ORDER BY DataDoc DESC, NDoc DESC LIMIT 1",
         {Autofattura}},
        {"TxtProgRicevuteAcquistoOlive",
         "SELECT NRicevuta FROM RicevuteAcquistoOlive ORDER BY Data DESC, NRicevuta DESC LIMIT 1",
         {}},
        {"TxtProgRicevuteAcquistoOlio",
         "SELECT NRicevuta FROM RicevuteAcquistoOlio ORDER BY Data DESC, NRicevuta DESC LIMIT 1",
         {}},
        {"TxtProgRicevuteFiscali",
         "SELECT NRicevuta FROM RicevuteFiscali ORDER BY Data DESC, NRicevuta DESC LIMIT 1",
         {}},
        {"TxtProgRicevuteProduttori",
         "SELECT NRicevuta FROM RICEVUTEPRODUTTORI ORDER BY Data DESC, NRicevuta DESC LIMIT 1",
         {}},
    };
    return f;
}

// The registries counted: the box and the statement (rows whose field is not empty).
const char *const Conteggi[][2] = {
    {"TxtProgProduttori", "SELECT COUNT(Codice) FROM Produttori"},
    {"TxtProgSansifici", "SELECT COUNT(Codice) FROM Sansifici"},
    {"TxtProgClientiEsterni", "SELECT COUNT(Codice) FROM \"Clienti Esterni\""},
    {"TxtProgMovimenti", "SELECT COUNT(ClienteID) FROM Movimenti"},
};

QString pesata(db::Database &db)
{
    db::Statement st(db, QStringLiteral("SELECT \"Numero Pesata\" FROM Movimenti ORDER BY "
                                        "\"Data Entrata\" DESC, \"Numero Pesata\" DESC LIMIT 1"));
    if (!st.next())
        return QStringLiteral("1");
    const QVariant v = st.value(0);
    // A number as it is; a text (an archive that kept the weighings as "12-13") by its
    // leading number, so a joined list of weighings gives its first one.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return Formato::testoNumero(v.toDouble());
    return Formato::testoNumero(Formato::leggiNumeroIniziale(FUNZIONI::TestoNonNullo(v)));
}

} // namespace

QHash<QString, QString> MostraProgressivi(db::Database &db)
{
    QHash<QString, QString> caselle;
    for (const Famiglia &f : famiglie())
        caselle.insert(QString::fromLatin1(f.casella), prossimo(db, f));
    for (const auto &c : Conteggi) {
        const QVariant n = db.scalar(QString::fromLatin1(c[1]));
        caselle.insert(QString::fromLatin1(c[0]),
                       QString::number(FUNZIONI::ValoreNonNullo(n).toLongLong()));
    }
    caselle.insert(QStringLiteral("TxtProgPesata"), pesata(db));
    return caselle;
}

} // namespace ProgressiviDocumenti
