#include "printing/Tabulato.h"

#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "printing/CampiElenco.h"
#include "printing/ComposizioneTesto.h"
#include "printing/Numeri.h"
#include "printing/Uscita.h"

#include <stdexcept>

namespace Tabulato {

namespace {

using Elenchi::Genere;
using Elenchi::Geometria;
using Stampa::FoglioTesto;

// The rule of the table `g`, `regola` as g.regola() gives it: made once per listing, not once per
// row.
void scriviRegola(FoglioTesto &f, const Geometria &g, const QString &regola)
{
    f.vai(g.P[0]).testo(regola).fine();
}

void scriviIntestazione(FoglioTesto &f, const Geometria &g, const LayoutTabulato &layout)
{
    for (int k = 0; k < g.N; ++k)
        f.vai(g.barra(k))
            .testo(Stampa::Barra)
            .testo(layout.Intestazione.value(k).left(g.P[k + 1] - g.P[k]));
    f.vai(g.barra(g.N)).testo(Stampa::Barra).fine();
}

QString cella(const QVariant &v, Genere genere, const Geometria &g, int k, const QString &maschera)
{
    switch (genere) {
    case Genere::Numerico: {
        // Cut to the room of its own column plus the whole width of the column before it.
        const QString t =
            Elenchi::TestoNumerico(v, genere).left(std::max(0, g.stanza(k) + g.P[k] - g.P[k - 1]));
        return Stampa::R(g.stanza(k) - 1, Elenchi::ConMaschera(t, maschera));
    }
    case Genere::SiNo:
        return Elenchi::TestoSiNo(v).left(std::max(0, g.stanza(k)));
    default:
        return Elenchi::TestoValore(v, genere).left(std::max(0, g.stanza(k)));
    }
}

// Writes one listing of the rows of `righe` from its current row on, while `stessoGruppo`
// holds for each further row: heading, the ruled rows, the totals line with `conTotali` (the
// layout's Totale filled from these rows) and the closing rule. The first `campiDati` fields
// are printed and totalled; further ones are read only. True when the statement stands on a
// further row that `stessoGruppo` refused (the first of the next listing).
bool scriviTabella(FoglioTesto &f, const Geometria &g, Righe &righe,
                   const std::vector<Genere> &tipi, int campiDati, LayoutTabulato &layout,
                   const QString &titolo, bool conTotali, bool saltoPagina, int righePerPagina,
                   const QString &rigaFrantoio, const std::function<bool()> &stessoGruppo)
{
    const QString regola = g.regola();
    std::vector<Elenchi::Totale> totali(g.N + 1);
    const int campi = std::min(g.N - 1, campiDati);
    const int totalizzati = std::min(int(totali.size()), campiDati);

    f.controllo(Stampa::PassoNormale);
    f.vai(1).testo(rigaFrantoio).fine();
    f.vai(g.P[0]).testo(titolo).fine();
    f.controllo(Stampa::Condensato);
    scriviRegola(f, g, regola);
    scriviIntestazione(f, g, layout);
    scriviRegola(f, g, regola);

    int numero = 0;
    int suPagina = 0;
    bool altra = false;
    do {
        ++numero;
        if (suPagina == righePerPagina) {
            suPagina = 0;
            scriviRegola(f, g, regola);
            f.vuota();
            if (saltoPagina)
                f.controllo(Stampa::FineModulo);
            scriviRegola(f, g, regola);
            scriviIntestazione(f, g, layout);
            scriviRegola(f, g, regola);
        }
        f.vai(g.P[0]).testo(Stampa::Barra).testo(Stampa::R(4, QString::number(numero)));
        for (int c = 0; c < campi; ++c) {
            const int k = c + 1;
            const QVariant &valore = righe.valore(c);
            f.vai(g.barra(k))
                .testo(Stampa::Barra)
                .testo(cella(valore, Elenchi::GenereValore(tipi, c, valore), g, k,
                             layout.Formato.value(c)));
        }
        f.vai(g.barra(g.N)).testo(Stampa::Barra).fine();
        scriviRegola(f, g, regola);
        ++suPagina;
        // The totals come from the rows listed, in the same reading.
        if (conTotali)
            for (int c = 0; c < totalizzati; ++c)
                if (layout.Totalizza.value(c))
                    totali[c].aggiungi(righe.valore(c));
        altra = righe.avanti();
    } while (altra && (!stessoGruppo || stessoGruppo()));

    if (conTotali) {
        layout.Totale.clear();
        for (const Elenchi::Totale &t : totali)
            layout.Totale.append(t.valore());
        scriviRegola(f, g, regola);
        f.vai(g.P[0]).testo(QStringLiteral("| TOTALI "));
        for (int c = 0; c <= g.N - 2; ++c) {
            if (!layout.Totalizza.value(c))
                continue;
            const int k = c + 1;
            const QString totale = Elenchi::ConMaschera(Formato::testoNumero(layout.Totale[c]),
                                                        layout.Formato.value(c));
            // Under its column's numbers: right-aligned where they end, no bar before it.
            f.vai(g.barra(k) + 1).testo(Stampa::R(g.stanza(k) - 1, totale));
        }
        f.vai(g.barra(g.N)).testo(Stampa::Barra).fine();
    }
    scriviRegola(f, g, regola);
    if (saltoPagina)
        f.controllo(Stampa::FineModulo);
    return altra;
}

// A statement's rows.
class RigheStatement final : public Righe
{
public:
    RigheStatement(db::Database &archivio, const QString &sql, const QVariantList &parametri)
        : m_st(archivio.query(sql, parametri))
    {}
    std::vector<Genere> generi() const override { return Elenchi::GeneriCampi(m_st); }
    int campi() const override { return m_st.columnCount(); }
    bool avanti() override { return m_st.next(); }
    const QVariant &valore(int campo) const override
    {
        m_valore = m_st.value(campo);
        return m_valore;
    }

private:
    db::Statement m_st;
    mutable QVariant m_valore;
};

} // namespace

ApriRighe RigheDi(const QString &sql, const QVariantList &parametri)
{
    return [sql, parametri](db::Database &archivio) -> std::unique_ptr<Righe> {
        return std::make_unique<RigheStatement>(archivio, sql, parametri);
    };
}

QString RigaFrantoio(db::Database &archivio)
{
    InfoFrantoio::Dati f;
    try {
        f = InfoFrantoio::leggi(archivio);
    } catch (const std::exception &) {
        // A listing without the mill's data still prints, with an empty heading line.
    }
    return QStringLiteral(" %1 %2 %3 P.IVA %4").arg(f.ragioneSociale, f.indirizzo, f.sede, f.piva);
}

EsitoTabulato Componi(db::Database &archivio, const QString &sql, LayoutTabulato &layout,
                      const QString &titolo, bool conTotali, bool saltoPagina, int righePerPagina,
                      const QString &rigaFrantoio, const QVariantList &parametri)
{
    return Componi(archivio, RigheDi(sql, parametri), layout, titolo, conTotali, saltoPagina,
                   righePerPagina, rigaFrantoio);
}

namespace {

// Componi's work, the lines going to `f` (held there, or sent on as they end).
EsitoTabulato componiIn(FoglioTesto &f, db::Database &archivio, const ApriRighe &apri,
                        LayoutTabulato &layout, const QString &titolo, bool conTotali,
                        bool saltoPagina, int righePerPagina, const QString &rigaFrantoio)
{
    EsitoTabulato esito;
    const Geometria g = Elenchi::GeometriaDaPosizioni(layout.Posizione, layout.NumeroColonne);
    if (g.N < 1) {
        esito.stato = EsitoTabulato::Stato::Errore;
        esito.errore = QStringLiteral("il tabulato non ha colonne");
        return esito;
    }
    try {
        // The rows are read in one read transaction: one state of the archive even while another
        // workstation saves, and the transaction's page cache, which holds the sort and the
        // joins of a listing of a whole registry (the cache outside one spills them to disk).
        db::Transaction lettura(archivio, db::Database::TransactionMode::Deferred);
        {
            const std::unique_ptr<Righe> righe = apri(archivio);
            const std::vector<Genere> tipi = righe->generi();
            if (!righe->avanti()) {
                esito.stato = EsitoTabulato::Stato::Vuoto;
                return esito;
            }
            scriviTabella(f, g, *righe, tipi, righe->campi(), layout, titolo, conTotali,
                          saltoPagina, righePerPagina, rigaFrantoio, {});
        }
        lettura.commit();
    } catch (const std::exception &e) {
        // A query that cannot run, or a reading cut short: never a listing that looks whole,
        // never totals of part of the rows.
        esito.stato = EsitoTabulato::Stato::Errore;
        esito.errore = QString::fromUtf8(e.what());
        return esito;
    }
    esito.stato = EsitoTabulato::Stato::Composto;
    return esito;
}

} // namespace

EsitoTabulato Componi(db::Database &archivio, const ApriRighe &apri, LayoutTabulato &layout,
                      const QString &titolo, bool conTotali, bool saltoPagina, int righePerPagina,
                      const QString &rigaFrantoio)
{
    FoglioTesto f;
    EsitoTabulato esito = componiIn(f, archivio, apri, layout, titolo, conTotali, saltoPagina,
                                    righePerPagina, rigaFrantoio);
    if (esito.stato == EsitoTabulato::Stato::Composto)
        esito.righe = f.righe();
    return esito;
}

EsitoGruppi ComponiPerGruppi(db::Database &archivio, const QString &sql,
                             const LayoutTabulato &layout, bool conTotali, bool saltoPagina,
                             int righePerPagina, const QString &rigaFrantoio,
                             const QVariantList &parametri, const Gruppo &gruppo)
{
    EsitoGruppi esito;
    const Geometria g = Elenchi::GeometriaDaPosizioni(layout.Posizione, layout.NumeroColonne);
    if (g.N < 1) {
        esito.stato = EsitoGruppi::Stato::Errore;
        esito.errore = QStringLiteral("il tabulato non ha colonne");
        return esito;
    }
    try {
        RigheStatement righe(archivio, sql, parametri);
        const std::vector<Genere> tipi = righe.generi();
        const int chiave = righe.campi() - 1;
        if (chiave < 0)
            throw std::runtime_error("la lettura non ha la chiave dei gruppi");
        bool altra = righe.avanti();
        while (altra) {
            const QVariant valore = righe.valore(chiave);
            LayoutTabulato l = layout;
            FoglioTesto f;
            altra = scriviTabella(f, g, righe, tipi, chiave, l, QString(), conTotali, saltoPagina,
                                  righePerPagina, rigaFrantoio,
                                  [&] { return righe.valore(chiave) == valore; });
            if (!gruppo(valore, f.righe(), l)) {
                esito.stato = EsitoGruppi::Stato::Interrotto;
                return esito;
            }
        }
    } catch (const std::exception &e) {
        esito.stato = EsitoGruppi::Stato::Errore;
        esito.errore = QString::fromUtf8(e.what());
        return esito;
    }
    esito.stato = EsitoGruppi::Stato::Composto;
    return esito;
}

bool CreaTabulato(const QString &percorsoDb, const QString &sql, LayoutTabulato &layout,
                  const QString &titolo, bool conTotali, int modo, bool stampaAlTermine,
                  bool avvisaSeVuoto, bool saltoPagina, const Stampa::ImpostazioniStampa &imp,
                  const QVariantList &parametri)
{
    Q_UNUSED(percorsoDb);
    return CreaTabulato(RigheDi(sql, parametri), layout, titolo, conTotali, modo, stampaAlTermine,
                        avvisaSeVuoto, saltoPagina, imp);
}

bool CreaTabulato(const ApriRighe &apri, LayoutTabulato &layout, const QString &titolo,
                  bool conTotali, int modo, bool stampaAlTermine, bool avvisaSeVuoto,
                  bool saltoPagina, const Stampa::ImpostazioniStampa &imp)
{
    const auto &archivio = GLOBALI::stato().DatabaseCampagna;
    const bool accoda = modo == 1;
    // A rewritten file takes the lines as they are composed (it replaces the old one only when
    // closed, so a listing cut short leaves the old file); one added to takes them once whole.
    Stampa::FileStampaInScrittura file(imp);
    bool aperto = false;
    FoglioTesto f;
    if (!accoda)
        f.manda([&](const QString &riga) {
            if (!aperto) {
                aperto = true;
                QString errore; // told by chiudi
                file.apri(errore);
            }
            file.riga(riga);
        });
    EsitoTabulato esito;
    if (!archivio) {
        esito.stato = EsitoTabulato::Stato::Errore;
        esito.errore = QStringLiteral("nessun archivio aperto");
    } else {
        const int perPagina = imp.RighePerPagina.trimmed().toInt();
        esito = componiIn(f, *archivio, apri, layout, titolo, conTotali, saltoPagina,
                          perPagina > 0 ? perPagina : 50, RigaFrantoio(*archivio));
    }
    switch (esito.stato) {
    case EsitoTabulato::Stato::Errore:
        Messaggi::corrente().errore(Elenchi::MessaggioLetturaFallita(titolo, esito.errore));
        return false;
    case EsitoTabulato::Stato::Vuoto:
        if (avvisaSeVuoto)
            Messaggi::corrente().avviso(QStringLiteral("Nessun movimento da stampare"));
        return false;
    case EsitoTabulato::Stato::Composto:
        break;
    }
    if (accoda ? !Stampa::ScriviFileStampa(f.righe(), imp, true) : !file.chiudi())
        return false;
    if (stampaAlTermine)
        return Stampa::InviaStampa(imp);
    return true;
}

} // namespace Tabulato
