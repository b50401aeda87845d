/*
 * Supplies the SQL texts for searching and opening the producers' list, the table fields that can
 * name a producer, and the queries on an owner's land parcels. Nothing is executed here: callers
 * receive statements, with values beside them or with placeholders to bind. The search statements
 * are a shared SELECT plus interchangeable endings.
 */
#include "RegistroProduttori.h"

#include "foundation/FUNZIONI.h"

namespace bench::registro {

namespace {

// IFNULL is needed because joining a NULL with || makes the whole name NULL.
const QString Selezione = QStringLiteral(
    "SELECT IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'') AS RagioneSociale, * FROM Produttori");

// Describes a field holding the producer's code as a number; `filtro` is an extra SQL condition
// for fields that name a producer only in some rows.
Riferimento numero(const char *tabella, const char *campo, const char *etichetta,
                   const char *filtro = "")
{
    Riferimento r;
    r.tabella = QString::fromUtf8(tabella);
    r.campo = QString::fromUtf8(campo);
    r.tipo = Riferimento::Tipo::Numero;
    r.etichetta = QString::fromUtf8(etichetta);
    r.filtro = QString::fromUtf8(filtro);
    return r;
}

// For fields holding the code as text. With prefix P, producer 12 is stored as P12.
Riferimento testo(const char *tabella, const char *campo, const char *etichetta,
                  const char *prefisso = "")
{
    Riferimento r = numero(tabella, campo, etichetta);
    r.tipo = Riferimento::Tipo::Testo;
    r.prefisso = QString::fromUtf8(prefisso);
    return r;
}

} // namespace

const StatementiRicerca &RicercaProduttori()
{
    // Each ending begins with a space because it is appended directly to the SELECT. The one for
    // codes has two placeholders, so a typed number is bound twice.
    static const StatementiRicerca statementi{
        Selezione,
        QStringLiteral(" WHERE Codice = ? OR CodiceSoggettoSIAN = ? ORDER BY Codice"),
        QStringLiteral(" WHERE Cognome") + QLatin1String(FUNZIONI::ClausolaLike) +
            QStringLiteral(" ORDER BY Cognome, Nome"),
        QStringLiteral(" ORDER BY Codice"),
    };
    return statementi;
}

StatementiRicerca RicercaProduttoriColonneElenco()
{
    // Works on a copy, leaving the shared statements intact. The endings stay valid, since they
    // use columns of Produttori, which SQLite can filter and sort by without selecting them.
    StatementiRicerca s = RicercaProduttori();
    s.select = QStringLiteral("SELECT Codice, IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'') AS "
                              "RagioneSociale, DataNascita, Privacy, TrasmessoSIAN, "
                              "CodiceSoggettoSIAN FROM Produttori");
    return s;
}

QString AperturaProduttori()
{
    return Selezione + QStringLiteral(" ORDER BY Cognome, Nome");
}

const std::vector<Riferimento> &RiferimentiProduttore()
{
    // Built once, on the first call. DocVarie appears twice because sender and recipient are
    // separate fields, and the Catasto filter keeps out parcels whose IDProprietario belongs to
    // another kind of owner.
    static const std::vector<Riferimento> elenco = {
        numero("Movimenti", "ClienteID", "Movimenti"),
        numero("Movimenti_Carico", "CodProduttore", "Movimenti di carico"),
        numero("FattureMolitura", "ProduttoreID", "Fatture di molitura"),
        numero("RicevuteFiscali", "CodProduttore", "Ricevute fiscali"),
        testo("DDTSCARICO", "IDPRODUTTORE", "DDT di scarico olio"),
        numero("DocAcquisto", "IDPRODUTTORE", "Documenti di acquisto olio"),
        numero("RicevuteAcquistoOlio", "IDPRODUTTORE", "Ricevute di acquisto olio"),
        numero("DocCessioneSansa", "ProduttoreID", "Documenti di cessione sansa"),
        testo("MovScProduttori", "CodMittente", "Fatture di vendita olio del produttore"),
        numero("Impegni", "IdProduttore", "Impegni"),
        numero("P1_ScaricoOlio", "CodProduttore", "Prospetti P1"),
        numero("RICEVUTEPRODUTTORI", "CodProduttore", "Ricevute dei produttori"),
        numero("DDTScaricoSansa", "IdSansificio", "DDT di restituzione sansa",
               "CausaleScarico = 'RP'"),
        testo("DocVarie", "CodMittente", "Documenti vari", "P"),
        testo("DocVarie", "CodDestinatario", "Documenti vari", "P"),
        testo("Fornitori", "CodProdCollegato", "Fornitori"),
        numero("Catasto", "IDProprietario", "Catasto", "TipoProprietario = 1"),
    };
    return elenco;
}

// The values follow the order of the placeholders: owner type first, then code.
StatementoRicerca ElencoTerreni(int tipo, qint64 proprietario)
{
    return {QStringLiteral("SELECT ID, Comune, Prov, Cap, Localita, Foglio, Particella, "
                           "SubParticella, Superficie, CapacitaTotale, Alias FROM Catasto WHERE "
                           "TipoProprietario = ? AND IDProprietario = ?"),
            {tipo, proprietario}};
}

// Takes the same two values in the same order as ElencoTerreni. For an owner without parcels both
// sums are NULL, not 0.
QString TotaliTerreni()
{
    return QStringLiteral("SELECT SUM(Superficie), SUM(CapacitaTotale) FROM Catasto WHERE "
                          "TipoProprietario = ? AND IDProprietario = ?");
}

} // namespace bench::registro
