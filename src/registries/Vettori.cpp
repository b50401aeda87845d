/*
 * Describes two registries, carriers and vehicles, to the shared registry code: the table, the
 * searches, the check before saving and what happens when a new code is already taken. Each
 * Descrizione() builds its object on the first call and hands out the same one afterwards, so a
 * reference or pointer to it stays valid while the program runs.
 */
#include "registries/Vettori.h"

namespace Vettori {

bool Controllo(const Scheda &, QString &)
{
    return true;
}

const DescrizioneSoggetti &Descrizione()
{
    static const DescrizioneSoggetti d = [] {
        DescrizioneSoggetti x;
        x.tabella = Tabella;
        x.ricerca.select = QStringLiteral("SELECT * FROM Vettori");
        x.ricerca.perNumero = QStringLiteral(" WHERE Codice = ? ORDER BY Codice");
        // ESCAPE makes a backslash before % or _ match that character itself instead of acting as
        // a wildcard.
        x.ricerca.perTesto = QStringLiteral(" WHERE RagioneS LIKE ? ESCAPE '\\' ORDER BY RagioneS");
        x.ricerca.tutti = QStringLiteral(" ORDER BY Codice");
        x.controllo = &Controllo;
        x.codiceOccupato = ArchivioSchede::CodiceOccupato::ProssimoLibero;
        return x;
    }();
    return d;
}

} // namespace Vettori

namespace MezziTrasporto {

bool Controllo(const Scheda &, QString &)
{
    return true;
}

const DescrizioneSoggetti &Descrizione()
{
    static const DescrizioneSoggetti d = [] {
        DescrizioneSoggetti x;
        x.tabella = Tabella;
        x.ricerca.select = QStringLiteral("SELECT * FROM MezziTrasporto");
        x.ricerca.perNumero = QStringLiteral(" WHERE Codice = ? ORDER BY Codice");
        x.ricerca.perTesto = QStringLiteral(" WHERE Targa LIKE ? ESCAPE '\\' ORDER BY Codice");
        x.ricerca.tutti = QStringLiteral(" ORDER BY Codice");
        x.controllo = &Controllo;
        x.codiceOccupato = ArchivioSchede::CodiceOccupato::ProssimoLibero;
        return x;
    }();
    return d;
}

} // namespace MezziTrasporto
