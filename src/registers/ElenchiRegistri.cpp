#include "registers/ElenchiRegistri.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/ClasseDurata.h"
#include "registers/NumeroPesata.h"
#include "registers/OlioRitirato.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace ElenchiRegistri {

namespace {

using Colonne = std::initializer_list<std::pair<const char *, int>>;

// Starts from 2, each the previous start plus the previous width plus 2; the last heading is
// left empty; totals on the query fields `totali` (counted from 0).
LayoutTabulato layoutDa(Colonne colonne, std::initializer_list<int> totali)
{
    LayoutTabulato l;
    l.NumeroColonne = int(colonne.size());
    int posizione = 2;
    l.Posizione << QString::number(posizione);
    for (const auto &[titolo, larghezza] : colonne) {
        l.Intestazione << QString::fromUtf8(titolo);
        posizione += larghezza + 2;
        l.Posizione << QString::number(posizione);
    }
    l.Intestazione << QString();
    for (int i = 0; i <= l.NumeroColonne; ++i) {
        l.Totalizza << (std::find(totali.begin(), totali.end(), i) != totali.end());
        l.Totale << 0;
    }
    return l;
}

// A stored date, which may carry a time, as the day it names ("dd/mm/yyyy").
QString soloGiorno(const char *campo)
{
    return QStringLiteral("strftime('%d/%m/%Y', %1)").arg(QString::fromUtf8(campo));
}

// The producer as code, surname and name, each missing part empty.
const QString ProduttoreCompleto =
    QStringLiteral("COALESCE(p.Codice, '') || ' ' || COALESCE(p.Cognome, '') || ' ' || "
                   "COALESCE(p.Nome, '') AS PRODUTTORE, p.CF, p.PIVA, p.Citta");

Preparazione olioRitirato(db::Database &db, const QDate &giorno, const QString &testoData)
{
    Preparazione p;
    const std::vector<OlioRitirato::Riga> righe = OlioRitirato::righeRitiro(db, giorno);
    OlioRitirato::scrivi(db, righe);
    if (righe.empty()) {
        p.rifiuto = QStringLiteral("Nessun movimento da stampare");
        return p;
    }
    p.sql = OlioRitirato::interrogazione();
    p.layout = OlioRitirato::layout();
    p.titolo = QStringLiteral("OLIO RITIRATO ALLA DATA : ") + testoData;
    return p;
}

// The lots whose span from the date field `inizio` to the date field `fine` was still open at
// the start of the day after `giorno`: those begun before it and either still in the state
// `aperto` or closed on that day or later; with the producer, whose code must name one. Each
// row holds `colonne` (over m, p and the bound day ?1), in the order of `inizio` and lot.
// The open lots come from the index of their state in that order; the closed ones from the
// index of their span's class (classeDurata), each class sought from the earliest start it
// allows, and only the few they give are sorted before the two are merged; the outer SELECT
// reads the merged rows as they come, leaving out the two order fields.
struct Giacenza
{
    QString sql;
    QVariantList parametri;
};

Giacenza lottiAperti(const QDate &giorno, const char *aperto, const char *inizio, const char *fine,
                     const QString &colonne, const QString &nomi)
{
    const QString i = QStringLiteral("m.\"%1\"").arg(QLatin1String(inizio));
    const QString f = QStringLiteral("m.\"%1\"").arg(QLatin1String(fine));
    const QString classe = SchemaArchivi::classeDurata(i, f);
    const QString stato = QStringLiteral("'%1'").arg(QLatin1String(aperto));
    const QString riga =
        QStringLiteral("SELECT ") + colonne +
        QStringLiteral(", %1 AS OrdineGiorno, m.NMovimento AS OrdineLotto FROM ").arg(i);
    const QString produttore = QStringLiteral(" INNER JOIN Produttori p ON m.ClienteID = p.Codice");
    const QString chiusi = QStringLiteral(" AND %1 < ?1 AND %2 IS NOT NULL AND %2 >= ?1 AND"
                                          " m.Stato IS NOT %3")
                               .arg(i, f, stato);
    QStringList classi;
    Giacenza g;
    const QDate dopo = giorno.addDays(1);
    g.parametri << FUNZIONI::DataSQL(dopo);
    // Class k holds spans under 2^k days: begun after the day 2^k days before, less a day for
    // each date's time zone.
    for (int k = 0; k < SchemaArchivi::ClassiDurata - 1; ++k) {
        classi << QStringLiteral("(%1, ?%2)").arg(k).arg(k + 2);
        g.parametri << FUNZIONI::DataSQL(dopo.addDays(-(1 << k) - 2));
    }
    g.sql = QStringLiteral("SELECT ") + nomi + QStringLiteral(" FROM (") + riga +
            QStringLiteral("Movimenti m") + produttore +
            QStringLiteral(" WHERE m.Stato = %1 AND %2 < ?1").arg(stato, i) +
            QStringLiteral(" UNION ALL ") + riga + QStringLiteral("(VALUES ") +
            classi.join(QStringLiteral(", ")) + QStringLiteral(") c CROSS JOIN Movimenti m") +
            produttore +
            QStringLiteral(" WHERE %1 = c.column1 AND %2 >= c.column2").arg(classe, i) + chiusi +
            QStringLiteral(" UNION ALL ") + riga + QStringLiteral("Movimenti m") + produttore +
            QStringLiteral(" WHERE %1 = %2").arg(classe).arg(SchemaArchivi::ClassiDurata - 1) +
            chiusi + QStringLiteral(" ORDER BY OrdineGiorno, OrdineLotto)");
    return g;
}

Preparazione giacenzaOlive(const QDate &giorno, const QString &testoData)
{
    Preparazione p;
    // Taken in by the end of the day and not yet milled then.
    Giacenza g = lottiAperti(
        giorno, "CARICATO", "Data Entrata", "Data Molitura",
        ProduttoreCompleto +
            QStringLiteral(", %2 AS \"Data Entrata\", %1 AS \"Numero Pesata\", m.\"Kg Olive\"")
                .arg(NumeroPesata::testo(QStringLiteral("m")), soloGiorno("m.\"Data Entrata\"")),
        QStringLiteral("PRODUTTORE, CF, PIVA, Citta, \"Data Entrata\", \"Numero Pesata\","
                       " \"Kg Olive\""));
    p.sql = std::move(g.sql);
    p.parametri = std::move(g.parametri);
    p.layout = layoutDa({{"ID", 4},
                         {"PRODUTTORE", 30},
                         {"CODICE FISCALE", 17},
                         {"PARTITA IVA", 15},
                         {"CITTA", 25},
                         {"DATA ENTR", 10},
                         {"N.PESATA", 8},
                         {"KG OLIVE", 8}},
                        {6});
    p.titolo = QStringLiteral("GIACENZA OLIVE ALLA DATA : ") + testoData;
    return p;
}

Preparazione giacenzaOlio(const QDate &giorno, const QString &testoData)
{
    Preparazione p;
    // Milled by the end of the day, its oil not all withdrawn then: what each lot still held
    // is its oil less the oil that left it (its withdrawals and sales of custody oil) up to
    // that day; later withdrawals do not count.
    Giacenza g = lottiAperti(
        giorno, "MOLITO", "Data Molitura", "Data Scarico",
        ProduttoreCompleto +
            QStringLiteral(", %1 AS \"Data Molitura\", ROUND(COALESCE(m.\"Kg Olio\", 0) -"
                           " COALESCE((SELECT SUM(s.Olio) FROM Movimenti_Scarico s"
                           " WHERE s.NMovimento = m.NMovimento AND s.DataScarico < ?1), 0), 2)"
                           " AS \"Kg Olio\"")
                .arg(soloGiorno("m.\"Data Molitura\"")),
        QStringLiteral("PRODUTTORE, CF, PIVA, Citta, \"Data Molitura\", \"Kg Olio\""));
    p.sql = std::move(g.sql);
    p.parametri = std::move(g.parametri);
    p.layout = layoutDa({{"ID", 4},
                         {"PRODUTTORE", 30},
                         {"CODICE FISCALE", 17},
                         {"PARTITA IVA", 15},
                         {"CITTA", 25},
                         {"DATA MOLITURA", 13},
                         {"KG OLIO", 8}},
                        {5});
    p.titolo = QStringLiteral("GIACENZA OLIO ALLA DATA :") + testoData;
    return p;
}

Preparazione molitureFreddo(const QDate &dal, const QDate &al, const QString &testoDal,
                            const QString &testoAl)
{
    Preparazione p;
    // The time of a cold milling is stored as a time or as a date and time: only the time
    // prints, and the lots of a day sort by it.
    p.sql = QStringLiteral(
                "SELECT %1 AS \"Data Molitura\","
                " COALESCE(strftime('%H:%M:%S', m.OraMolituraFreddo), m.OraMolituraFreddo)"
                " AS OraMolituraFreddo, m.\"Kg Olive\", m.Temperatura, m.\"Kg Olio\","
                " COALESCE(p.Cognome, '') || ' ' || COALESCE(p.Nome, '') AS Produttore"
                " FROM Movimenti m LEFT JOIN Produttori p ON m.ClienteID = p.Codice"
                " WHERE m.Temperatura > 0 AND m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
                " ORDER BY m.\"Data Molitura\","
                " COALESCE(strftime('%H:%M:%S', m.OraMolituraFreddo), m.OraMolituraFreddo),"
                " m.NMovimento")
                .arg(soloGiorno("m.\"Data Molitura\""));
    p.parametri = {FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))};
    p.layout = layoutDa({{"ID", 4},
                         {"Data Molitura", 14},
                         {"Ora Molitura", 12},
                         {"Olive Molite", 12},
                         {"Temperatura", 12},
                         {"Olio Ottenuto", 13},
                         {"Produttore", 30}},
                        {2, 4});
    p.titolo = QStringLiteral("REGISTRO MOLITURE A FREDDO DALLA DATA: ") + testoDal +
               QStringLiteral(" ALLA DATA: ") + testoAl;
    return p;
}

Preparazione caricoOlio(const QDate &giorno, const QString &testoData)
{
    Preparazione p;
    p.sql = QStringLiteral("SELECT ") + ProduttoreCompleto +
            QStringLiteral(", %2 AS \"Data Molitura\", %1 AS \"Numero Pesata\", m.\"Kg Olio\""
                           " FROM Movimenti m INNER JOIN Produttori p ON m.ClienteID = p.Codice"
                           " WHERE m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
                           " ORDER BY m.\"Data Molitura\", m.NMovimento")
                .arg(NumeroPesata::testo(QStringLiteral("m")), soloGiorno("m.\"Data Molitura\""));
    p.parametri = {FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1))};
    p.layout = layoutDa({{"ID", 4},
                         {"PRODUTTORE", 30},
                         {"CODICE FISCALE", 17},
                         {"PARTITA IVA", 15},
                         {"CITTA", 25},
                         {"DATA MOLITURA", 13},
                         {"N.PESATA", 9},
                         {"KG OLIO", 9}},
                        {6});
    p.titolo = QStringLiteral("REGISTRO CARICO OLIO ALLA DATA :") + testoData;
    return p;
}

// Every intake weighing of the span, with its producer when there is one (a missing producer
// leaves two blanks and empty columns), by intake day and weighing number (a stored time of
// day does not put a weighing after the later numbers of its day).
Preparazione caricoOlive(const QDate &primo, const QDate &ultimo, const QString &dal,
                         const QString &al)
{
    Preparazione p;
    p.sql = QStringLiteral("SELECT ") + ProduttoreCompleto +
            QStringLiteral(", %1 AS \"Data Entrata\", c.NPesata, c.\"Kg Olive\""
                           " FROM Movimenti_Carico c LEFT JOIN Produttori p"
                           " ON c.CodProduttore = p.Codice"
                           " WHERE c.\"Data Entrata\" >= ? AND c.\"Data Entrata\" < ?"
                           " ORDER BY substr(c.\"Data Entrata\", 1, 10), c.NPesata")
                .arg(soloGiorno("c.\"Data Entrata\""));
    p.parametri = {FUNZIONI::DataSQL(primo), FUNZIONI::DataSQL(ultimo.addDays(1))};
    p.layout = layoutDa({{"ID", 4},
                         {"PRODUTTORE", 30},
                         {"CODICE FISCALE", 17},
                         {"PARTITA IVA", 15},
                         {"CITTA", 25},
                         {"DATA CARICO", 13},
                         {"N.PESATA", 9},
                         {"KG OLIVE", 9}},
                        {6});
    p.titolo = QStringLiteral("REGISTRO CARICO OLIVE DALLA DATA :") + dal +
               QStringLiteral(" ALLA DATA: ") + al;
    return p;
}

} // namespace

// Every listing proposes the working date as it opens, as the other print windows do; the
// single-date ones also take it again when their box is left without a valid date.
const std::vector<Descrizione> &descrizioni()
{
    static const std::vector<Descrizione> d = {
        {Elenco::OlioRitirato, QStringLiteral("FrmOlioRitirato"),
         QStringLiteral(" Stampa Olio Ritirato"), false,
         QStringLiteral("Olio Ritirato  alla data :"), QString(), true, true,
         QStringLiteral("CAT1:OLIO_RITIRATO")},
        {Elenco::GiacenzaOlive, QStringLiteral("FrmGiacenzaOlive"),
         QStringLiteral(" Giacenza Olive"), false, QStringLiteral("Giacenza Olive alla data :"),
         QString(), true, true, QStringLiteral("CAT1:GIACENZA_OLIVE")},
        {Elenco::GiacenzaOlio, QStringLiteral("FrmGiacenzaOlio"), QStringLiteral(" Giacenza Olio"),
         false, QStringLiteral("Giacenza Olio alla data :"), QString(), true, true,
         QStringLiteral("CAT1:GIACENZA_OLIO")},
        {Elenco::MolitureFreddo, QStringLiteral("FrmRegistroMolitureFreddo"),
         QStringLiteral(" Registro Moliture a Freddo"), true, QStringLiteral("Dalla data:"),
         QStringLiteral("alla data:"), true, false,
         QStringLiteral("CAT2:REGISTRO_MOLITURE_FREDDO")},
        {Elenco::CaricoOlio, QStringLiteral("FrmRegistroCaricoOlio"),
         QStringLiteral(" Registro Carico Olio"), false,
         QStringLiteral("Registro Carico Olio alla data :"), QString(), true, true,
         QStringLiteral("CAT2:REGISTRO_CARICO_OLIO")},
        {Elenco::CaricoOlive, QStringLiteral("FrmRegistroCaricoOlive"),
         QStringLiteral(" Registro Carico Olive"), true,
         QStringLiteral("Registro Carico Olive dalla data:"), QStringLiteral("alla data:"), true,
         false, QStringLiteral("CAT2:REGISTRO_CARICO_OLIVE"), QStringLiteral(" Stampa "),
         QStringLiteral("Anteprima "), false},
    };
    return d;
}

const Descrizione &descrizione(Elenco elenco)
{
    return descrizioni().at(std::size_t(elenco));
}

Preparazione prepara(db::Database &db, Elenco elenco, const QString &dal, const QString &al)
{
    const QDate primo = Formato::leggiData(dal);
    const bool intervallo = descrizione(elenco).intervallo;
    const QDate ultimo = intervallo ? Formato::leggiData(al) : primo;
    if (!primo.isValid() || !ultimo.isValid()) {
        Preparazione p;
        p.rifiuto = QStringLiteral("Data non valida");
        return p;
    }
    switch (elenco) {
    case Elenco::OlioRitirato:
        return olioRitirato(db, primo, dal);
    case Elenco::GiacenzaOlive:
        return giacenzaOlive(primo, dal);
    case Elenco::GiacenzaOlio:
        return giacenzaOlio(primo, dal);
    case Elenco::MolitureFreddo:
        return molitureFreddo(primo, ultimo, dal, al);
    case Elenco::CaricoOlio:
        return caricoOlio(primo, dal);
    case Elenco::CaricoOlive:
        return caricoOlive(primo, ultimo, dal, al);
    }
    throw std::logic_error("unknown listing");
}

Stampa::ImpostazioniStampa impostazioni(Elenco elenco, bool anteprima)
{
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(descrizione(elenco).codiceStampa, Stampa::ImpostazioniCorrenti(),
                              Stampa::ImpostazioniCorrenti().StampanteCorrente);
    imp.ModoAnteprima = anteprima;
    return imp;
}

bool stampa(db::Database &db, Elenco elenco, const QString &dal, const QString &al,
            const Stampa::ImpostazioniStampa &impostazioni)
{
    Preparazione p = prepara(db, elenco, dal, al);
    if (!p.rifiuto.isEmpty()) {
        Messaggi::corrente().avviso(p.rifiuto);
        return false;
    }
    return Tabulato::CreaTabulato(db.path(), p.sql, p.layout, p.titolo, true, 0, true, true, true,
                                  impostazioni, p.parametri);
}

} // namespace ElenchiRegistri
