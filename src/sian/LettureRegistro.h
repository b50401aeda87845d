#pragma once

#include "sian/RegistroOli.h"

#include <deque>
#include <map>
#include <unordered_map>

namespace db {
class Database;
}

// What the generation run reads of the archive for one day: the sources of the writers, each
// listed under its day, and the subjects the day names. Each reader binds the day as the first
// day and the day after the last, so a stored time counts too.
namespace RegistroOli {

// What of the movements the ticked writers use: the kinds of day they take them by, whether
// producers' movements too or only the mill's own, and which purchase documents.
struct MovimentiLetti
{
    bool entrate = false;
    bool moliture = false;
    bool acquistiOlio = false;
    bool produttori = false;
    bool documentiOlive = false;
    bool documentiOlio = false;
};

// The movements taken in, milled or bought as oil in the period (the kinds of day `letti`
// asks for), in one read, each listed under the day of each of those; an own bought one with
// its first purchase document and the first receipt of its number, a movement whose oil was
// bought with its first document or receipt. What no ticked writer uses is not read: the
// producers' movements, the other kinds of day and the purchase documents, whose columns
// then read as empty.
void leggiMovimenti(db::Database &db, const QDate &dal, const QDate &al,
                    const MovimentiLetti &letti, std::deque<Movimento> &movimenti,
                    std::map<QDate, Giornata> &giorni);
// The rows of the suppliers' oil purchase documents dated in the period, with their header.
void leggiAcquistiTerzi(db::Database &db, const QDate &dal, const QDate &al,
                        std::map<QDate, Giornata> &giorni);
// The withdrawal rows of the period, whatever their kind of document, each with the
// movement it draws.
void leggiScarichi(db::Database &db, const QDate &dal, const QDate &al,
                   std::map<QDate, Giornata> &giorni);
// The tank rows of the oil transport documents dated in the period, every reason at once.
void leggiDdt(db::Database &db, const QDate &dal, const QDate &al,
              std::map<QDate, Giornata> &giorni);
// The immediate rows of the oil sale documents dated in the period, with their header.
void leggiFatture(db::Database &db, const QDate &dal, const QDate &al,
                  std::map<QDate, Giornata> &giorni);
// The tank operations of the period, each with the place of its reason text.
void leggiOperazioniPosture(db::Database &db, const QDate &dal, const QDate &al,
                            std::map<QDate, Giornata> &giorni);

// The pomace rows of the period a ticked writer uses: bought weighings (a pomace plant's
// G1), sales (its G3) and the mill's transport documents (the mill's G3 and G9).
struct SansaLetta
{
    bool pesate = false;
    bool vendite = false;
    bool ddt = false;
};
void leggiSansa(db::Database &db, const QDate &dal, const QDate &al, const SansaLetta &letta,
                std::map<QDate, Giornata> &giorni);

// The subjects of the four registries as the writers ask for them. Each registry is read once
// per run, in table order, and kept packed: the first row of each code (its value as a whole
// number cut to 32 bits), with the few values the writers read as the engine holds them, a
// few dozen bytes a subject instead of a subject's variants and texts. A subject is made when a
// day first names it and kept until the day is over (dimentica).
class SoggettiDelGiorno : public RecordSian::FonteSoggetti
{
public:
    explicit SoggettiDelGiorno(db::Database &db);
    const RecordSian::Soggetto *cerca(RecordSian::Registro registro, qint32 codice) override;
    // Forgets the subjects made: nothing given before may be used after.
    void dimentica();

private:
    struct Voce
    {
        qint32 codice;
        quint32 posto; // its values' offset
    };
    struct Registro
    {
        bool persona = false;
        std::vector<Voce> indice; // by code
        db::ValoriImpacchettati valori;
        // The subjects the day has named.
        std::unordered_map<qint32, RecordSian::Soggetto> letti;
    };
    std::array<Registro, 4> m_registri;
};

} // namespace RegistroOli
