#include "tanks/RegistroPostura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/TabelleTemporanee.h"
#include "tanks/RegistroPostura_Fonti.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace RegistroPostura {

namespace {

const QString Campi =
    QStringLiteral("Data, TipoMov, Note, ProdCliFor, Terreno, Lotto, Carico, Scarico, Quantita");

// The work table of this connection, with the fields the archive declares for it; made once
// per connection (a TEMP table lasts as long as the connection).
void preparaTabella(db::Database &db)
{
    static const QString crea = TabelleTemporanee::istruzione(QStringLiteral("TEMP_MovPostura"));
    db.execute(crea);
}

// Rows of the same date keep the order of adding; rows without a date come first. The dates
// are taken out once and their places sorted, then each movement is moved to its place.
void ordina(std::vector<Movimento> &movimenti)
{
    struct Chiave
    {
        bool data;
        QString giorno;
        size_t posto;
    };
    std::vector<Chiave> chiavi;
    chiavi.reserve(movimenti.size());
    for (size_t i = 0; i < movimenti.size(); ++i)
        chiavi.push_back({!movimenti[i].Data.isNull(), movimenti[i].Data.toString(), i});
    std::stable_sort(chiavi.begin(), chiavi.end(), [](const Chiave &a, const Chiave &b) {
        if (!a.data || !b.data)
            return !a.data && b.data;
        return a.giorno < b.giorno;
    });
    // The movements are put in their places by following each cycle of the order, in place:
    // a second ledger as large as the first would be allocated and freed on every load.
    std::vector<size_t> da(chiavi.size());
    for (size_t i = 0; i < chiavi.size(); ++i)
        da[i] = chiavi[i].posto;
    for (size_t inizio = 0; inizio < da.size(); ++inizio) {
        if (da[inizio] == inizio)
            continue;
        Movimento tenuto = std::move(movimenti[inizio]);
        size_t qui = inizio;
        while (da[qui] != inizio) {
            movimenti[qui] = std::move(movimenti[da[qui]]);
            const size_t prossimo = da[qui];
            da[qui] = qui;
            qui = prossimo;
        }
        movimenti[qui] = std::move(tenuto);
        da[qui] = qui;
    }
}

QVariant quantita(qint32 kg, bool lato)
{
    return lato ? QVariant(kg) : QVariant();
}

// Empties the work table and writes the ledger into it. Only the TEMP table is written, so the
// transaction takes no lock on the archive.
void scrivi(db::Database &db, const Registro &r)
{
    preparaTabella(db);
    db::Transaction tx(db, db::Database::TransactionMode::Deferred);
    db.execute(QStringLiteral("DELETE FROM temp.TEMP_MovPostura"));
    const QString inserisci = QStringLiteral(
        "INSERT INTO temp.TEMP_MovPostura (ID, Data, Ora, TipoMov, Note, ProdCliFor, "
        "IDProdCliFor, Lotto, IDMov, IDDocumento, IDPostura, Postura, Quantita, Carico, Scarico) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    {
        // One statement for every row, run again with the row's values.
        std::optional<db::Statement> st;
        for (const Movimento &m : r.movimenti) {
            const QVariant valori[] = {m.ID,
                                       m.Data,
                                       m.Ora,
                                       m.TipoMov,
                                       m.Note,
                                       m.ProdCliFor,
                                       m.IDProdCliFor,
                                       m.Lotto,
                                       m.IDMov,
                                       m.IDDocumento,
                                       m.IDPostura,
                                       r.Postura,
                                       m.Quantita,
                                       quantita(m.Carico, m.carico),
                                       quantita(m.Scarico, !m.carico)};
            if (st) {
                st->esegui(valori, std::size(valori));
            } else {
                st.emplace(db, inserisci, QVariantList(std::begin(valori), std::end(valori)));
                st->next();
            }
        }
    }
    tx.commit();
}

} // namespace

Registro Carica(db::Database &db, qint32 id, Genere genere, Messaggi &messaggi)
{
    Registro r;
    QVariant esistenza;
    {
        db::Statement st(
            db, QStringLiteral("SELECT Descrizione, EsistenzaI FROM Posture WHERE ID = ?"), {id});
        if (st.next()) {
            r.trovata = true;
            r.Postura = FUNZIONI::TestoNonNullo(st.value(0));
            esistenza = st.value(1);
        }
    }
    if (!r.trovata) {
        scrivi(db, r);
        messaggi.mostra({QStringLiteral("Errore postura non trovata")});
        return r;
    }
    r.ContenutoIniziale =
        (esistenza.typeId() == QMetaType::Double ? Formato::testoNumero(esistenza.toDouble())
                                                 : FUNZIONI::TestoNonNullo(esistenza)) +
        QStringLiteral(" Kg");

    using namespace Fonti;
    Contesto c{db, id, r.Postura, messaggi, r.movimenti};
    switch (genere) {
    case Genere::Tutti:
        for (auto *caricatore :
             {&OlioAcquistatoDaProduttori, &OlioAcquistatoDaTerzi, &OlioDaOliveProprie,
              &OlioDaOliveAcquistate, &OlioCaricatoInCDeposito, &OlioScaricatoDaCDeposito,
              &OlioDaMolenda, &OlioTrasferimentoCarico, &OlioTrasferimentoScarico,
              &OlioConfezionato, &OlioVenduto})
            caricatore(c);
        break;
    case Genere::AcquistatoProduttori:
        OlioAcquistatoDaProduttori(c);
        break;
    case Genere::AcquistatoDaTerzi:
        OlioAcquistatoDaTerzi(c);
        break;
    case Genere::OliveProprie:
        OlioDaOliveProprie(c);
        break;
    case Genere::OliveAcquistate:
        OlioDaOliveAcquistate(c);
        break;
    case Genere::CaricatoCDeposito:
        OlioCaricatoInCDeposito(c);
        break;
    case Genere::ScaricatoCDeposito:
        OlioScaricatoDaCDeposito(c);
        break;
    case Genere::Molenda:
        OlioDaMolenda(c);
        break;
    case Genere::TrasferimentoCarico:
        OlioTrasferimentoCarico(c);
        break;
    case Genere::TrasferimentoScarico:
        OlioTrasferimentoScarico(c);
        break;
    case Genere::Venduto:
        OlioVenduto(c);
        break;
    }

    // The running balance starts from the opening stock, which is not a row.
    ordina(r.movimenti);
    qint64 saldo = qint64(Formato::arrotonda(FUNZIONI::ValoreNumerico(esistenza), 0));
    for (Movimento &m : r.movimenti) {
        saldo += qint64(m.Carico) - qint64(m.Scarico);
        m.Quantita = saldo;
        r.TotaleEntrata += m.Carico;
        r.TotaleUscita += m.Scarico;
    }
    scrivi(db, r);
    return r;
}

QString CodiceLotto(const QString &prefisso, const QVariant &numero)
{
    // A whole number of zero or more, the usual case, is written without formatting machinery.
    const int tipo = numero.typeId();
    if ((tipo == QMetaType::LongLong || tipo == QMetaType::Int) && numero.toLongLong() >= 0) {
        const QString cifre = QString::number(numero.toLongLong());
        QString codice;
        codice.reserve(prefisso.size() + std::max<qsizetype>(cifre.size(), 6));
        codice += prefisso;
        for (qsizetype i = cifre.size(); i < 6; ++i)
            codice += QLatin1Char('0');
        codice += cifre;
        return codice;
    }
    if (numero.isNull() || FUNZIONI::TestoNonNullo(numero).isEmpty())
        return prefisso;
    return prefisso + QStringLiteral("%1").arg(numero.toLongLong(), 6, 10, QLatin1Char('0'));
}

QString SqlElenco()
{
    return QStringLiteral("SELECT %1 FROM temp.TEMP_MovPostura ORDER BY Data, ID").arg(Campi);
}

QString ControlloPeriodo(const QString &dal, const QString &al, const ContestoParametri &parametri)
{
    if (!FUNZIONI::DataInCampagna(dal, parametri) || !FUNZIONI::DataInCampagna(al, parametri))
        return QStringLiteral("Data Errata!");
    if (!FUNZIONI::DataMaggioreUguale(dal, al))
        return QStringLiteral("Data Iniziale Maggiore Di Quella Finale!");
    return {};
}

QString SqlPeriodo(db::Database &db, const QDate &dal, const QDate &al)
{
    db.execute(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS TEMP_MovPosturaPeriodo (Dal DATETIME, Al DATETIME)"));
    db::Transaction tx(db, db::Database::TransactionMode::Deferred);
    db.execute(QStringLiteral("DELETE FROM temp.TEMP_MovPosturaPeriodo"));
    db.execute(QStringLiteral("INSERT INTO temp.TEMP_MovPosturaPeriodo (Dal, Al) VALUES (?, ?)"),
               {dal, al});
    tx.commit();
    return QStringLiteral("SELECT %1 FROM temp.TEMP_MovPostura WHERE Data BETWEEN "
                          "(SELECT Dal FROM temp.TEMP_MovPosturaPeriodo) AND "
                          "(SELECT Al FROM temp.TEMP_MovPosturaPeriodo) ORDER BY Data, ID")
        .arg(Campi);
}

LayoutTabulato LayoutStampa()
{
    LayoutTabulato l;
    l.NumeroColonne = 10;
    l.Intestazione = {QStringLiteral("PROG"),           QStringLiteral("DATA"),
                      QStringLiteral("TIPO MOVIMENTO"), QStringLiteral("NOTE"),
                      QStringLiteral("SOGGETTO"),       QStringLiteral("TERRENO"),
                      QStringLiteral("LOTTO"),          QStringLiteral("ENTRATA"),
                      QStringLiteral("USCITA"),         QStringLiteral("GIACENZA")};
    const int larghezze[] = {4, 10, 30, 35, 25, 30, 15, 10, 10, 10};
    int inizio = 2;
    l.Posizione << QString::number(inizio);
    for (int w : larghezze) {
        inizio += w + 2;
        l.Posizione << QString::number(inizio);
    }
    // By query field: Carico and Scarico are totalled.
    l.Totalizza = {false, false, false, false, false, false, true, true, false};
    return l;
}

QString TitoloStampa(const QString &postura, const QString &contenutoIniziale)
{
    return QStringLiteral("Movimenti Postura ") + postura +
           QStringLiteral(" Contenuto Iniziale: ") + contenutoIniziale;
}

} // namespace RegistroPostura
