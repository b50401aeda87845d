/*
 * Checks a pomace plant and describes its registry as data: statements, orders, save check and
 * references. Descrizione gathers the rest: it keeps a pointer to Controllo and the list returned
 * by Riferimenti, and is built once at the first call.
 */
#include "registries/Sansifici.h"

namespace Sansifici {

bool Controllo(const Scheda &s, QString &MsgErr)
{
    // A refusal here keeps the message written by the shared check, and comes before the company
    // name is looked at.
    if (!Soggetti::ControlloCodiciContabili(s, MsgErr))
        return false;
    if (Soggetti::Compilato(s, QStringLiteral("RagioneS")))
        return true;
    MsgErr = QStringLiteral("Ragione Sociale Non Valida!");
    return false;
}

std::vector<Riferimento> Riferimenti()
{
    using T = Riferimento::Tipo;
    // In DDTScaricoSansa the same field holds a producer's code when the reason is 'RP', so
    // without this filter a producer with the plant's number would block the delete.
    const QString cessione = QStringLiteral("CausaleScarico = 'CS'");
    return {
        {QStringLiteral("DDTScaricoSansa"),
         QStringLiteral("IdSansificio"),
         T::Numero,
         QStringLiteral("DDT scarico sansa"),
         {},
         cessione,
         {}},
        {QStringLiteral("FatturaScaricoSansa"),
         QStringLiteral("IdSansificio"),
         T::Numero,
         QStringLiteral("Fatture scarico sansa"),
         {},
         cessione,
         {}},
    };
}

const DescrizioneSoggetti &Descrizione()
{
    static const DescrizioneSoggetti d = [] {
        DescrizioneSoggetti x;
        x.tabella = Tabella;
        const QString select = QStringLiteral("SELECT * FROM Sansifici");
        x.ricerca.select = select;
        x.ricerca.perNumero =
            QStringLiteral(" WHERE Codice = ? OR CodiceSoggettoSIAN = ? ORDER BY Codice");
        // The bound text is the whole pattern, so the closing % must come from the caller. A
        // backslash in it makes a following % or _ an ordinary character.
        x.ricerca.perTesto = QStringLiteral(" WHERE RagioneS LIKE ? ESCAPE '\\' ORDER BY RagioneS");
        x.ricerca.tutti = QStringLiteral(" ORDER BY Codice");
        x.ordinamenti = {{0, select + QStringLiteral(" ORDER BY Codice")},
                         {1, select + QStringLiteral(" ORDER BY RagioneS")}};
        x.controllo = &Controllo;
        x.messaggioDuplicato =
            QStringLiteral("Codice sansificio esiste già in archivio. Modificare e riprovare");
        x.codiceSian = true;
        x.riferimenti = Riferimenti();
        return x;
    }();
    return d;
}

} // namespace Sansifici
