/*
 * Turns a withdrawal document filled in by a window into stored rows, or refuses it with a state
 * and a message. The save opens its transaction first, reads custody again, rounds and checks a
 * copy of the draws, and then writes the document, the draws, the lots and perhaps a custody
 * receipt. The tanks' accounts are taken before the first write and checked after the last one, so
 * that order must hold. A refusal returns before the commit, which leaves the archive as it was.
 * Before the save, the window can ask about a typed number and about the oil that will stay;
 * afterwards it gets the names and argument of the windows that follow.
 */
#include "movements/SalvataggioDDT.h"

#include "foundation/ArgomentoRitiro.h"
#include "foundation/Formato.h"
#include "foundation/Limiti.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "foundation/numbering/Progressivi.h"
#include "lots/NumeriCDeposito.h"
#include "movements/RigheScarico.h"
#include "tanks/CustodiaRiportata.h"
#include "tanks/ElencoPosture.h"

#include <QStringList>
#include <cmath>
#include <map>

namespace SalvataggioDDT {

namespace {

// What a lot row says about its custody oil. `trovato` tells a lot that is gone from one that is
// there with nothing in custody, since both have a `custodia` of 0.
struct StatoLotto
{
    bool trovato = false;
    double custodia = 0;
    int ricevuta = 0;
};

// A Null custody or receipt number reads as 0, so a `ricevuta` of 0 means that the lot has no
// receipt yet.
StatoLotto leggiLotto(db::Database &db, qint64 nMovimento)
{
    StatoLotto s;
    auto st = db.query(QStringLiteral("SELECT CDEPOSITO, NBollettaCDeposito FROM Movimenti "
                                      "WHERE NMovimento = ?"),
                       {nMovimento});
    if (st.next()) {
        s.trovato = true;
        s.custodia = st.value(0).toDouble();
        s.ricevuta = st.value(1).toInt();
    }
    return s;
}

// Adds up the entries that name this lot, as the list may hold it more than once. The sum is
// rounded at each step so that binary tails do not build up: 0.1 and 0.2 give 0.3, not
// 0.30000000000000004.
double prelievoDi(const Documento &d, qint64 nMovimento)
{
    double q = 0;
    for (const auto &l : d.lotti) {
        if (l.nMovimento == nMovimento)
            q = Formato::arrotonda(q + l.daScaricare, 2);
    }
    return q;
}

// An unset flag gives an invalid QVariant instead of an empty text, so the descriptive line has no
// value at all.
QVariant testoONull(bool impostato, const char *testo)
{
    return impostato ? QVariant(QString::fromUtf8(testo)) : QVariant();
}

QString messaggioCategoriaCambiata(db::Database &db, qint32 postura, const QVariant &tipoOlio)
{
    return QStringLiteral("Nel frattempo la postura %1 è passata alla categoria %2 con l'olio "
                          "riportato dei produttori che contiene: il documento non è stato "
                          "memorizzato. Controllare l'olio da scaricare e confermare di nuovo.")
        .arg(postura)
        .arg(DDTRitiro::nomeCategoria(db, tipoOlio));
}

const QString MessaggioLottoMancante =
    QStringLiteral("Errore imprevisto in generazione bolletta c/deposito. Contattare il fornitore");

} // namespace

// The number is written without thousands separators whatever the locale: 1250 gives "OLIVE MOLITE
// 1250 K.G.".
QString descrizioneOlive(qint64 kgOlive)
{
    return QStringLiteral("OLIVE MOLITE ") + QString::number(kgOlive) + QStringLiteral(" K.G.");
}

// One drawn entry from a lot of this season is enough for the olives' line, so the loop returns at
// the first it meets. Entries with a zero draw do not count, and a list with no draw at all also
// falls back to the olives' line.
QString descrizioneOrigine(const std::vector<DDTRitiro::Lotto> &lotti)
{
    bool soloRiportata = false;
    for (const auto &l : lotti) {
        if (l.daScaricare == 0)
            continue;
        if (!l.riporto)
            return descrizioneOlive(DDTRitiro::TotaleOliveScaricate(lotti));
        soloRiportata = true;
    }
    return soloRiportata ? QStringLiteral("OLIO IN C/DEPOSITO DALLA CAMPAGNA PRECEDENTE")
                         : descrizioneOlive(DDTRitiro::TotaleOliveScaricate(lotti));
}

QString descrizionePosture(const QString &elenco)
{
    return elenco.isEmpty() ? QString() : QStringLiteral("POSTURA ") + elenco;
}

// Rounds the draw with the same `Limiti::prelievo` as the save, so the window's forecast follows
// the same rule. With 100.40 in custody, a draw of 30.3 counts as 30 and leaves 70.40, while a
// draw of 100.40 leaves 0. A draw for which the limit gives no value counts as 0 here; refusing
// bad quantities is left to `salva`.
Rimanenza rimanenzaCorrente(db::Database &db, const Documento &d)
{
    Rimanenza r;
    // A document of carried-over custody alone, for a producer without a current lot.
    if (d.nMovimentoCorrente == 0) {
        // Found, with no custody and no receipt to make: the save goes on and skips the receipt
        // step, which would need a current lot.
        r.trovato = true;
        return r;
    }
    const auto s = leggiLotto(db, d.nMovimentoCorrente);
    if (!s.trovato)
        return r;
    r.trovato = true;
    const double prelievo =
        Limiti::prelievo(prelievoDi(d, d.nMovimentoCorrente), s.custodia, Limiti::DecimaliOlio)
            .value_or(0);
    r.custodia = Formato::arrotonda(s.custodia - prelievo, 2);
    r.serveRicevuta = r.custodia > 0 && s.ricevuta == 0;
    return r;
}

Esito salva(db::Database &db, const Documento &d)
{
    Esito e;
    db::Transaction tx(db);

    // What the window read may have changed on another workstation since: the current lot
    // and each lot's custody are read again under the write lock.
    const auto corrente = rimanenzaCorrente(db, d);
    if (!corrente.trovato) {
        e.stato = Esito::Stato::LottoCorrenteMancante;
        e.messaggio = MessaggioLottoMancante;
        return e;
    }
    // The carried-over custody each carried row still holds, read under the write lock.
    std::map<qint64, double> riportate;
    std::map<qint64, QVariant> categorieRiportate;
    for (const auto &r : CustodiaRiportata::righe(db, d.produttore)) {
        riportate[r.id] = r.residuo();
        categorieRiportate[r.id] = r.tipoOlio;
    }
    // Each draw rounded once to what the document, its row and its tank keep (whole kilograms,
    // or the whole custody left), against the custody as it stands now.
    std::vector<DDTRitiro::Lotto> lotti = d.lotti;
    // Works on the copy, because the document is const and everything written later must use the
    // rounded draws. With 50.60 in custody, a draw of 20.5 becomes 20 and a draw of 50.60 stays
    // whole. An entry that becomes 0 here is skipped by the later loops.
    for (auto &l : lotti) {
        if (l.daScaricare == 0)
            continue;
        if (l.riporto) {
            const auto it = riportate.find(*l.riporto);
            // The row must be found before `it->second` is read. The finite test is needed beside
            // the negative one, since NaN is not less than 0 and would pass it.
            if (it == riportate.end() || !std::isfinite(l.daScaricare) || l.daScaricare < 0) {
                e.stato = Esito::Stato::CustodiaInsufficiente;
                e.messaggio = DDTRitiro::messaggioCellaOltreCustodia();
                return e;
            }
            // A tank's category change moved the row meanwhile: the document would give it
            // back under the category it no longer is.
            if (l.categoriaRiporto &&
                !DDTRitiro::stessaCategoria(*l.categoriaRiporto, categorieRiportate[*l.riporto])) {
                // Shares the state of a custody shortage; the message is what tells the user that
                // the category changed.
                e.stato = Esito::Stato::CustodiaInsufficiente;
                e.messaggio = messaggioCategoriaCambiata(db, qint32(l.idPostura),
                                                         categorieRiportate[*l.riporto]);
                return e;
            }
            l.daScaricare =
                Limiti::prelievo(l.daScaricare, it->second, Limiti::DecimaliOlio).value_or(0);
            if (it->second < l.daScaricare) {
                e.stato = Esito::Stato::CustodiaInsufficiente;
                e.messaggio = DDTRitiro::messaggioCellaOltreCustodia();
                return e;
            }
            continue;
        }
        const auto s = leggiLotto(db, l.nMovimento);
        // A quantity that is no finite number would leave the lot's custody Null.
        if (!s.trovato || !std::isfinite(l.daScaricare) || l.daScaricare < 0) {
            e.stato = Esito::Stato::CustodiaInsufficiente;
            e.messaggio = DDTRitiro::messaggioCellaOltreCustodia();
            return e;
        }
        l.daScaricare =
            Limiti::prelievo(l.daScaricare, s.custodia, Limiti::DecimaliOlio).value_or(0);
        // The custody is compared at two decimals, so a stored tail such as 99.9999999 does not
        // refuse a draw of 100.
        if (Formato::arrotonda(s.custodia, 2) < l.daScaricare) {
            e.stato = Esito::Stato::CustodiaInsufficiente;
            e.messaggio = DDTRitiro::messaggioCellaOltreCustodia();
            return e;
        }
    }
    const double totale = DDTRitiro::totaleDaScaricare(lotti);
    // Draws that were above zero can end here: 0.3 from a lot holding 50 rounds to 0. Written as a
    // negation so that a total that is not a number is refused too.
    if (!(totale > 0)) {
        e.stato = Esito::Stato::QuantitaNulla;
        e.messaggio = DDTRitiro::messaggioQuantitaNonValida();
        return e;
    }
    // Returned without a message, as the state itself tells the window that a tank must be chosen.
    // It has to be settled before the writes, because the receipt step reads `posturaRicevuta`
    // without testing it.
    if (corrente.serveRicevuta && !d.posturaRicevuta) {
        e.stato = Esito::Stato::PosturaRichiesta;
        return e;
    }

    // The tanks the document draws from (each lot's unloading tank, stored or chosen, and the
    // tank its oil went into) as they stand before it, for the check after the writes.
    std::vector<qint32> posture;
    for (const auto &l : lotti) {
        if (l.daScaricare == 0)
            continue;
        if (l.riporto) {
            posture.push_back(qint32(l.idPostura));
            continue;
        }
        if (l.idPosturaScarico)
            posture.push_back(qint32(*l.idPosturaScarico));
        const auto delLotto = ElencoPosture::PostureDellaRiga(
            db,
            QStringLiteral(
                "SELECT IDPostura, IDPosturaScarico FROM Movimenti WHERE NMovimento = ?"),
            {l.nMovimento});
        posture.insert(posture.end(), delLotto.begin(), delLotto.end());
    }
    // Must come before the first write: `ControllaDopo` needs the accounts as they were without
    // this document.
    const auto contiPrima = ElencoPosture::LeggiConti(db, posture);

    // This identifier ties the draws to the document: it goes into `DDTSCARICO.ID`, into the
    // unloading rows' `DocumentoID` and to the carried-over custody's record.
    const qint64 id =
        DatabaseUtil::GetNuovoID(tx, QStringLiteral("DDTSCARICO"), QStringLiteral("ID"));
    const Progressivi::Serie serieDDT = serie(db);
    Progressivi::Documento numerato;
    numerato.data = d.data;
    numerato.numero = d.numero;
    numerato.proposto = d.numeroProposto;
    numerato.stampato = false;
    numerato.vuotoAmmesso = d.vuotoAmmesso;

    std::optional<int> ricevuta;
    // The number given to the writes may differ from the one in the document, so everything inside
    // uses `n` and not `d.numero`.
    const auto esito = Progressivi::memorizza(db, serieDDT, numerato, [&](qint32 n) {
        // The values follow the column list by position, so a new column needs its value at the
        // same place. Each of the three flags is stored twice, as a printed line (4 to 6) and as a
        // flag. The second and third lines are built from the rounded draws, in agreement with the
        // total.
        db.execute(
            QStringLiteral(
                "INSERT INTO DDTSCARICO (ID, NDDT, Data, IDPRODUTTORE, DESTINAZIONE, "
                "\"Tipo Olio\", OLIO, Descrizione1, Descrizione2, Descrizione3, Descrizione4, "
                "Descrizione5, Descrizione6, BIO, MF, PSF, TRASPORTO, VETTORE, CAUSALE, "
                "ANNOTAZIONI, AspettoBeni, Colli) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id,
             n,
             d.data,
             d.codiceProduttore,
             d.destinazione,
             d.descrizione,
             totale,
             d.descrizione,
             descrizioneOrigine(lotti),
             descrizionePosture(DDTRitiro::ElencoPosture(lotti)),
             testoONull(d.bio, "OLIO PRODOTTO DA OLIVE BIOLOGICHE"),
             testoONull(d.molituraFreddo, "OLIO OTTENUTO CON MOLITURA A FREDDO"),
             testoONull(d.psf, "OLIO OTTENUTO CON SPREMITURA A FREDDO"),
             d.bio,
             d.molituraFreddo,
             d.psf,
             d.trasporto,
             d.vettore,
             d.causale,
             d.annotazioni,
             d.aspettoBeni,
             d.colli});

        const QString ora = d.ora.toString(QStringLiteral("HH:mm:ss"));
        for (const auto &l : lotti) {
            if (l.daScaricare == 0)
                continue;
            if (l.riporto) {
                // Carried-over custody keeps its own record of draws. No unloading row is written
                // here and no lot is updated for it.
                CustodiaRiportata::registraScarico(db, *l.riporto, id, n, d.data, ora,
                                                   l.daScaricare);
                continue;
            }
            // The lot's olives and quality as stored now, the custody from the check above.
            double custodia = 0, ritirato = 0;
            qint64 olive = 0;
            QVariant qualita;
            {
                auto st = db.query(QStringLiteral("SELECT CDEPOSITO, OlioRitirato, \"Kg Olive\", "
                                                  "QualitaOliveID FROM Movimenti "
                                                  "WHERE NMovimento = ?"),
                                   {l.nMovimento});
                // The result is not tested because the checks above found this lot in the same
                // transaction. Reading inside the loop also lets a second entry of a lot see the
                // first one's update: from 100, draws of 30 and 20 leave 70 and then 50.
                st.next();
                // Rounding matters for more than looks: the state update below compares `CDEPOSITO
                // = 0` exactly, and a tiny remainder would keep an emptied lot at 'MOLITO'.
                custodia = Formato::arrotonda(st.value(0).toDouble() - l.daScaricare, 2);
                ritirato = Formato::arrotonda(st.value(1).toDouble() + l.daScaricare, 2);
                // The lot's whole olive weight, in whole kilograms, not a share in proportion to
                // the oil drawn.
                olive = static_cast<qint64>(Formato::arrotonda(st.value(2).toDouble(), 0));
                qualita = st.value(3);
            }

            // The kind keeps this row apart from a purchase row with the same number or
            // identifier; the readers in `RigheScarico` rely on it.
            db.execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, "
                                      "Ora, Olio, Olive, NDDT, DocumentoID, QualitaOliveID, "
                                      "RITIROIMMEDIATO, TipoDocumento) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {l.nMovimento, d.data, ora, l.daScaricare, olive, n, id, qualita,
                        d.ritiroImmediato, QString::fromLatin1(RigheScarico::TipoDDT)});
            // A document started from the carried-over custody has no lot whose pomace box
            // the window showed: the lots it also draws keep their own.
            db.execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = ?, OlioRitirato = ?, "
                                      "\"Data Scarico\" = ?, \"Sansa Ritirata\" = "
                                      "CASE WHEN ? THEN \"Sansa Ritirata\" ELSE ? END, "
                                      "NDDTSCARICO = ?, "
                                      "IDPosturaScarico = COALESCE(?, IDPosturaScarico) "
                                      "WHERE NMovimento = ?"),
                       {custodia, ritirato, d.data, d.nMovimentoCorrente == 0, d.sansa, n,
                        l.idPosturaScarico ? QVariant(*l.idPosturaScarico) : QVariant(),
                        l.nMovimento});
        }
        // Every milled lot of the producer left without custody oil, on this document or not.
        db.execute(QStringLiteral("UPDATE Movimenti SET Stato = 'SCARICATO' WHERE ClienteID = ? "
                                  "AND Stato = 'MOLITO' AND CDEPOSITO = 0"),
                   {d.produttore});

        // The receipt states the custody computed before the writes, which is the oil left after
        // this document. Its number is taken in the same transaction, so a refusal by the tank
        // check below gives it up with the rest.
        if (corrente.serveRicevuta) {
            const int numero =
                NumeriCDeposito::Assegna(tx, NumeriCDeposito::Successivo(db), d.nMovimentoCorrente);
            db.execute(QStringLiteral("UPDATE Movimenti SET NBollettaCDeposito = ?, IDPostura = ?, "
                                      "QuantitaBollettaCDeposito = ? WHERE NMovimento = ?"),
                       {numero, *d.posturaRicevuta, corrente.custodia, d.nMovimentoCorrente});
            ricevuta = numero;
        }
    });
    e.numero = esito.numero;
    e.messaggio = esito.messaggio();
    // `stato` still has its initial value, `NumeroNonMemorizzato`, so only the next number to
    // offer is added.
    if (!esito.memorizzato()) {
        e.prossimo = esito.prossimo;
        return e;
    }
    // The tanks' content read again with the draws written: a tank that another document
    // emptied meanwhile (or that holds less than the lots' custody) is not drawn below zero.
    if (const QString rifiuto = ElencoPosture::ControllaDopo(db, contiPrima); !rifiuto.isEmpty()) {
        // The rows are already written at this point and are undone by leaving without the commit.
        // `numero` is already filled in, so a caller must go by `salvato()` and not by the number.
        e.stato = Esito::Stato::GiacenzaInsufficiente;
        e.messaggio = rifiuto;
        return e;
    }
    // The result is marked as saved after the commit, so a commit that throws cannot be reported
    // as a stored document.
    tx.commit();
    e.stato = Esito::Stato::Salvato;
    e.id = id;
    e.quantita = totale;
    e.ricevuta = ricevuta;
    return e;
}

// Used both by the question about the typed number and by the save, so the two judge it against
// the same series.
Progressivi::Serie serie(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::DDT,
                                       QStringLiteral("DDTSCARICO"));
}

// Changes the document it is given. With 12 as the next number and 20 typed, a No leaves 12 marked
// as proposed and returns false; a Yes keeps 20 and sets `vuotoAmmesso`.
bool chiediNumero(db::Database &db, Documento &d, Messaggi &messaggi)
{
    // Cleared first, so that a Yes given for an earlier number does not carry over to this one.
    d.vuotoAmmesso = false;
    // Nothing to ask for a proposed number, and no sensible question without a positive number and
    // a valid date: these go on to the save with no gap allowed.
    if (d.numeroProposto || d.numero <= 0 || !d.data.isValid())
        return true;
    const Progressivi::Serie s = serie(db);
    const Progressivi::Vuoto v = Progressivi::chiediVuoto(db, s, d.data, d.numero, messaggi);
    if (v == Progressivi::Vuoto::Rifiutato) {
        d.numero = Progressivi::prossimoNellAnno(db, s, d.data);
        d.numeroProposto = true;
        return false;
    }
    d.vuotoAmmesso = v == Progressivi::Vuoto::Ammesso;
    return true;
}

// The fiscal receipt flag affects the milling fee alone. A producer with fiscal receipts who is
// not occasional, with both boxes ticked, gets "FrmRicevuteFiscali" and then
// "FrmAutofattureSansa".
QStringList finestreSeguenti(bool fatturaRicevuta, bool autofattura, bool ricevutaFiscale,
                             bool occasionale)
{
    QStringList finestre;
    if (fatturaRicevuta) {
        finestre << (ricevutaFiscale || occasionale ? QStringLiteral("FrmRicevuteFiscali")
                                                    : QStringLiteral("FrmFatturaMoliture"));
    }
    if (autofattura) {
        finestre << (occasionale ? QStringLiteral("FrmRicevuteProduttori")
                                 : QStringLiteral("FrmAutofattureSansa"));
    }
    return finestre;
}

QString argomentoSeguenti(const QString &codiceProduttore, const QDate &data)
{
    return ArgomentoRitiro::componi(codiceProduttore, data);
}

} // namespace SalvataggioDDT
