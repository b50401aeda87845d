/*
 * Records a finished milling on its lot and handles what follows from it. Scrivi works inside one
 * transaction: it checks the lot, then the weighings to be joined, then settles the custody
 * receipt number, and only after that writes the lot and its weighings. A refusal returns a
 * message before the commit. Seguiti handles the pomace return through a handler registered
 * beforehand, then asks about emptying the waste water tank. The tank balance is summed from the
 * stored lots, so a milling counts in it only once its figures have been written.
 */
#include "milling/SalvaMolitura.h"

#include "foundation/Ambiente.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/NumeriCDeposito.h"

#include <QStringList>
#include <QTime>

namespace SalvaMolitura {

namespace {

// Holds the one handler shared by registration, availability check and call. Being a local static
// it is built on first use, so registration works however early it happens; until then it is
// empty.
PreparaRestituzione &restituzione()
{
    static PreparaRestituzione prepara;
    return prepara;
}

double valore(const QString &t)
{
    return FUNZIONI::ValoreNumerico2(QVariant(t));
}

QString testoPesata(const QVariant &n)
{
    // A null number must stay empty text, because converting it to a double would print it as 0.
    return n.isNull() ? QString() : Formato::testoNumero(n.toDouble());
}

// The ticked weighing `p` of another lot can join lot `n` of producer `cliente`: the weighing
// is still that lot's and unmilled, and its lot is the producer's, "CARICATO", not milled.
bool unibile(db::Database &db, const Molitura::Pesata &p, qint64 cliente)
{
    // Row id and lot number must both match, so a weighing moved to another lot since the list was
    // loaded finds no row and is refused. A null Molito counts as not milled.
    db::Statement st = db.query(
        QStringLiteral("SELECT m.ClienteID, m.Stato, m.\"Data Molitura\" FROM Movimenti_Carico c"
                       " JOIN Movimenti m ON m.NMovimento = c.Nmovimento"
                       " WHERE c.rowid = ? AND c.Nmovimento = ? AND COALESCE(c.Molito, 0) = 0"),
        {p.rowid, p.nMovimento});
    if (!st.next())
        return false;
    // The milling date may be stored as null or as empty text; both mean the lot is still to be
    // milled.
    const QVariant data = st.value(2);
    return st.value(0).toLongLong() == cliente &&
           st.value(1).toString() == QLatin1String("CARICATO") &&
           (data.isNull() || data.toString().isEmpty());
}

// Writes the milling onto the lot's row and sets its state to "MOLITO", which makes a second
// Scrivi on the same lot stop at the state check. A numeroBolletta and quantitaBolletta of 0 mean
// no custody receipt.
void scriviLotto(db::Database &db, const Molitura::Dati &d, int numeroBolletta,
                 qint64 quantitaBolletta)
{
    const bool freddo = d.molituraFreddo == QLatin1String("SI");
    QString sql = QStringLiteral(
        "UPDATE Movimenti SET \"Data Molitura\" = ?, \"Kg Olio\" = ?, resa = ?, Sansa = ?, "
        "Nocciolino = ?, AcqueReflue = ?, Plus = ?, \"Tipo Molitura\" = ?, TipoLinea = ?, "
        "\"acquisto olio\" = 'NESSUNO', Pagamento = ?, Molenda = ?, \"Sansa Ritirata\" = ?, "
        "ModelloF = 'COMPILATO', FATTURAMOLITURA = '0', FATTURACESSIONESANSA = 'NO', LINEA = ?, "
        "MolituraFreddo = ?, Temperatura = ?, PSF = ?, BIO = ?, IDPostura = ?, "
        "IDPosturaScarico = ?, IDPOSTURAMOLENDA = ?, OraMolitura = ?, CDEPOSITO = ?, "
        "CPROPRIO = ?, Consumo = ?, ConsumoGasolio = ?, TipoOlio = ?, TipoOlioDesc = ?, "
        "Acidita = ?, NBollettaCDeposito = ?, QuantitaBollettaCDeposito = ?, Stato = 'MOLITO'");
    // Values bind by position, so this list must keep the order of the question marks above. The
    // oil location appears twice because it fills both IDPostura and IDPosturaScarico. The
    // temperature is forced to 0 unless the milling is cold.
    QVariantList valori{
        Formato::leggiData(d.dataMolitura),
        Molitura::OlioKg(d),
        d.resa,
        Formato::arrotonda(valore(d.sansa), 0),
        Formato::arrotonda(valore(d.nocciolino), 0),
        valore(d.acqueReflue),
        valore(d.plus),
        d.linea.tipoMolitura,
        d.linea.lineaGasolio,
        d.pagamento,
        Molitura::MolendaKg(d),
        d.sansaRitirata,
        d.linea.lettera,
        freddo,
        freddo ? FUNZIONI::ValoreNumerico(QVariant(d.temperatura)) : 0.0,
        d.psf == QLatin1String("SI"),
        d.bio == QLatin1String("SI"),
        d.posturaOlio,
        d.posturaOlio,
        d.posturaMolenda,
        Ambiente::adesso().time(),
        static_cast<double>(Molitura::CDeposito(d)),
        static_cast<double>(Molitura::CProprio(d)),
        FUNZIONI::ValoreNumerico(QVariant(d.totConsumo)),
        FUNZIONI::ValoreNumerico(QVariant(d.gasolio)),
        d.tipoOlio,
        d.tipoOlioDesc,
        d.acidita,
        numeroBolletta,
        static_cast<double>(quantitaBolletta),
    };
    if (freddo) {
        // A cold milling records its time; otherwise the stored time stays.
        sql += QStringLiteral(", OraMolituraFreddo = ?");
        // The format wants two hour digits, so "9:05" is padded to "09:05" before parsing.
        valori << QTime::fromString(d.ora.trimmed().rightJustified(5, QLatin1Char('0')),
                                    QStringLiteral("hh:mm"));
    }
    sql += QStringLiteral(" WHERE NMovimento = ?");
    // The lot number is bound last because the WHERE clause follows the optional cold milling
    // column.
    valori << d.nMovimento;
    db.execute(sql, valori);
}

// Moves the other lots' ticked weighings into lot `n`, deletes the lots left empty, then gives
// lot `n` the last ticked weighing's number, the list of ticked numbers and the kilograms of
// its weighings.
void unisci(db::Database &db, const Molitura::Dati &d)
{
    // Numbers are gathered in list order, so the lot ends up with the last ticked weighing's
    // number, not necessarily the highest: 12, 18 and 15 give "12-18-15" and 15.
    QStringList numeri;
    QVariant ultimo;
    for (const Molitura::Pesata &p : d.pesate) {
        if (!p.spuntata)
            continue;
        numeri << testoPesata(p.nPesata);
        ultimo = p.nPesata;
        // The lot's own weighings need no move, and Scrivi has already marked them as milled; they
        // only add their number to the list.
        if (p.nMovimento == d.nMovimento)
            continue;
        db.execute(QStringLiteral("UPDATE Movimenti_Carico SET Nmovimento = ?, Molito = 1 "
                                  "WHERE rowid = ?"),
                   {d.nMovimento, p.rowid});
        // TOTAL alone would give 0 for a lot with no weighings left, just as for one whose
        // weighings sum to 0. The HAVING clause returns no row in the first case, which is read as
        // null and deletes the lot. Taking 500 and then 300 from a lot of 500, 300 and 200
        // rewrites its kilograms to 500, then 200; taking the last one too removes it.
        const QVariant resto =
            db.scalar(QStringLiteral("SELECT TOTAL(\"Kg Olive\") FROM Movimenti_Carico WHERE "
                                     "Nmovimento = ? HAVING COUNT(*) > 0"),
                      {p.nMovimento});
        if (resto.isNull())
            db.execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = ?"),
                       {p.nMovimento});
        else
            db.execute(QStringLiteral("UPDATE Movimenti SET \"Kg Olive\" = ? WHERE NMovimento = ?"),
                       {resto, p.nMovimento});
    }
    // Runs after the moves, so the sum covers the lot's own weighings and those just joined.
    db.execute(QStringLiteral("UPDATE Movimenti SET \"Numero Pesata\" = ?, CumNPesate = ?, "
                              "Cumulativo = 1, \"Kg Olive\" = (SELECT TOTAL(\"Kg Olive\") FROM "
                              "Movimenti_Carico WHERE Nmovimento = ?) WHERE NMovimento = ?"),
               {ultimo, numeri.join(QLatin1Char('-')), d.nMovimento, d.nMovimento});
}

} // namespace

void registraRestituzioneSansa(PreparaRestituzione prepara)
{
    // Replaces whatever handler was set before; passing an empty one makes the return unavailable
    // again.
    restituzione() = std::move(prepara);
}

bool restituzioneDisponibile()
{
    return static_cast<bool>(restituzione());
}

QString MessaggioPesataNonUnibile(const QVariant &nPesata)
{
    return QStringLiteral("La pesata N. ") + testoPesata(nPesata) +
           QStringLiteral(" non può essere unita a questa molitura: il suo lotto non è più da "
                          "molire.");
}

QString MessaggioNumeroOccupato(int numero)
{
    return QStringLiteral("Il numero di ricevuta C/Deposito ") + QString::number(numero) +
           QStringLiteral(" è già stato assegnato: ristampare la ricevuta.");
}

Esito Scrivi(db::Database &db, const Molitura::Dati &d, bool cumulativa)
{
    Esito esito;
    db::Transaction tx(db);
    QString statoLotto;
    qint64 cliente = 0;
    bool trovato = false;
    {
        // The inner block ends the read statement before the updates below begin.
        db::Statement lotto =
            db.query(QStringLiteral("SELECT Stato, ClienteID FROM Movimenti WHERE NMovimento = ?"),
                     {d.nMovimento});
        if (lotto.next()) {
            trovato = true;
            statoLotto = lotto.value(0).toString();
            cliente = lotto.value(1).toLongLong();
        }
    }
    if (!trovato) {
        esito.messaggio = QStringLiteral("Il lotto N. ") + QString::number(d.nMovimento) +
                          QStringLiteral(" non è più in archivio.");
        return esito;
    }
    if (statoLotto != QLatin1String("CARICATO")) {
        esito.messaggio = QStringLiteral("Molitura già effettuata");
        return esito;
    }

    if (cumulativa) {
        // Every joined weighing is checked before the first write, so one that cannot be joined
        // refuses the whole milling. The lot's own weighings are exempt, since the lot's state was
        // checked just above.
        for (const Molitura::Pesata &p : d.pesate) {
            if (p.spuntata && p.nMovimento != d.nMovimento && !unibile(db, p, cliente)) {
                esito.messaggio = MessaggioPesataNonUnibile(p.nPesata);
                return esito;
            }
        }
    }

    // Both stay 0 unless the oil goes to deposit with a receipt number above 0, and those zeros
    // are then stored on the lot.
    int numero = 0;
    qint64 quantita = 0;
    if (d.destinazione == Molitura::Destinazione::Deposito && d.numeroBolletta > 0) {
        // A printed receipt already carries its number on paper, so that number is either kept or
        // the save refused. Otherwise the number returned by Assegna is used, and the caller must
        // read it back from the result.
        if (d.bollettaStampata) {
            if (!NumeriCDeposito::Libero(tx, d.numeroBolletta, d.nMovimento)) {
                esito.messaggio = MessaggioNumeroOccupato(d.numeroBolletta);
                return esito;
            }
            numero = d.numeroBolletta;
        } else {
            numero = NumeriCDeposito::Assegna(tx, d.numeroBolletta, d.nMovimento);
        }
        quantita = d.quantitaBolletta;
    }

    scriviLotto(db, d, numero, quantita);
    // Must run before unisci: the count then covers only the lot's own weighings, and joined ones
    // cannot hide that it had none. A count of 0 does not stop the save, it only sets
    // pesataMancante.
    const int segnate =
        db.execute(QStringLiteral("UPDATE Movimenti_Carico SET Molito = 1 WHERE Nmovimento = ?"),
                   {d.nMovimento});
    if (cumulativa)
        unisci(db, d);
    tx.commit();

    // Set only after the commit, so a result marked as saved always stands for stored data.
    esito.stato = Esito::Stato::Salvato;
    esito.numeroBolletta = numero;
    esito.pesataMancante = segnate == 0;
    return esito;
}

// Room left in the first-collection tank, negative when it overflows. With a capacity of 50, 46 of
// waste water, 6.5 of extra water and nothing unloaded the result is -2.5; unloading 10 brings it
// to 7.5.
double BilancioAcqueReflue(db::Database &db, const ContestoParametri &parametri)
{
    const double capacita =
        FUNZIONI::ValoreNumerico(parametri.valore(QStringLiteral("CapacitaAcqueReflue")));
    db::Statement st =
        db.query(QStringLiteral("SELECT TOTAL(AcqueReflue), TOTAL(Plus) FROM Movimenti"));
    // An aggregate without grouping yields exactly one row even on an empty table, and TOTAL gives
    // 0 rather than null.
    st.next();
    const double prodotte =
        FUNZIONI::ValoreNumerico2(st.value(0)) + FUNZIONI::ValoreNumerico2(st.value(1));
    // Only the documents that leave the first-collection tank empty it: spreadings from the
    // storage tank took water that had already left it.
    const double scaricate = FUNZIONI::ValoreNumerico2(
        db.scalar(QStringLiteral("SELECT TOTAL(Quantita) FROM DDTScaricoAcqueReflue "
                                 "WHERE COALESCE(ScaricoStoccaggio, 0) = 0")));
    // Rounding removes the tiny remainders of floating-point sums, which could otherwise make an
    // exactly full tank look overfull.
    return Formato::arrotonda(capacita - prodotte + scaricate, 4);
}

// Returns true only when the tank is over capacity and the user agrees to unload it; acting on
// that answer is left to the caller.
bool Seguiti(db::Database &db, const Molitura::Dati &d, const ContestoParametri &parametri,
             const QDate &dataLavoro, Messaggi &messaggi)
{
    // Availability is tested first so that an empty handler is never called. Without one the
    // return is skipped silently.
    if (d.sansaRitirata == QLatin1String("SI") && restituzioneDisponibile()) {
        RestituzioneSansa r;
        r.nMovimento = d.nMovimento;
        r.produttore = d.clienteID;
        r.kgSansa = d.sansa;
        r.tipoMolitura = d.linea.tipoMolitura;
        r.dataLavoro = dataLavoro;
        // A failed return only shows the message; the waste water check below still runs.
        if (!restituzione()(r)) {
            Messaggi::Messaggio m;
            m.testo = QStringLiteral("Errore 10001. Generazione del ddt ritiro sansa non "
                                     "riuscito. Contattare il fornitore");
            messaggi.mostra(m);
        }
    }
    if (FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("ControlloAcqueReflue"))) !=
        QLatin1String("SI"))
        return false;
    // A balance of exactly 0 means full but not exceeded, so no question is asked.
    if (BilancioAcqueReflue(db, parametri) >= 0)
        return false;
    return messaggi.domanda(
        QStringLiteral("Capacita vasca acque reflue superata. Effettuare lo scarico?"),
        QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione);
}

} // namespace SalvaMolitura
