/*
 * Checks a lot as typed, writes it while guarding the tanks it touches, and answers the lookups
 * behind the lot detail's lists, line settings and receipts. Controlla() works on the row alone,
 * without the database; Scrivi() does not call it, so a caller that wants its messages runs it
 * first. Scrivi() reads the tanks, saves and checks the tanks again in one transaction, and that
 * order is what makes its refusal possible. The remaining functions share no state and take what
 * they need as arguments.
 */
#include "movements/DettaglioLotto.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/schede/Scheda.h"
#include "lots/BilancioLotto.h"
#include "lots/ElencoLotti.h"
#include "lots/LineeLavorazione.h"
#include "lots/NumeriCDeposito.h"
#include "tanks/ElencoPosture.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace DettaglioLotto {

namespace {

// Controlla() walks these tables from top to bottom and stops at the first failure, so their order
// decides which field is reported when several are wrong.
const char *const Date[] = {"Data Entrata", "Data Molitura"};
// Kilograms and litres the user may type: never negative.
const char *const Quantita[] = {"Kg Olive",
                                "Kg Olio",
                                "Sansa",
                                "CPROPRIO",
                                "CDEPOSITO",
                                "Molenda",
                                "OlioRitirato",
                                "OlioAcquistato",
                                "Consumo",
                                "AcqueReflue",
                                "Plus",
                                "Nocciolino",
                                "CORRISPETTIVOMANUALENATURA"};
// Other numbers the user may type.
const char *const Numeri[] = {
    "Numero Pesata", "NBollettaCDeposito", "NRicevutaAcquistoOlio",      "IDRicevutaFiscale",
    "IDPostura",     "IDPosturaScarico",   "CORRISPETTIVOMANUALEDENARO", "IDTerreno"};

// The fields of a lot that name a tank its oil went into or its custody is drawn from.
const char *const CampiPostura[] = {"IDPostura", "IDPosturaScarico", "IDPOSTURAMOLENDA"};

// Ids of 0 or less and ids beyond 32 bits are dropped before the cast. Duplicates are kept: a lot
// loaded into and unloaded from tank 3 adds it twice.
void aggiungiPostura(std::vector<qint32> &posture, const QVariant &v)
{
    const double id = FUNZIONI::ValoreNumerico(v);
    if (id > 0 && id <= double(std::numeric_limits<qint32>::max()))
        posture.push_back(qint32(id));
}

// Judges the stored type, not the content: a Null passes as an empty field, while a text fails
// even when it reads "12".
bool numero(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

// Stops at the first failure, and leaves messaggio and campo untouched when the lot passes, so
// they have a meaning only after a false result.
bool Controlla(const Scheda &lotto, QString &messaggio, QString &campo)
{
    for (const char *c : Date) {
        const QString nome = QString::fromUtf8(c);
        const QVariant v = lotto.valore(nome);
        if (!v.isNull() && v.typeId() != QMetaType::QDate && v.typeId() != QMetaType::QDateTime) {
            messaggio = QStringLiteral("Data non valida");
            campo = nome;
            return false;
        }
    }
    const QVariant ora = lotto.valore(QStringLiteral("OraMolituraFreddo"));
    if (!ora.isNull() && ora.typeId() != QMetaType::QTime && ora.typeId() != QMetaType::QDateTime) {
        messaggio = QStringLiteral("Ora non valida");
        campo = QStringLiteral("OraMolituraFreddo");
        return false;
    }
    for (const char *c : Quantita) {
        const QString nome = QString::fromUtf8(c);
        const QVariant v = lotto.valore(nome);
        if (!numero(v) || (!v.isNull() && v.toDouble() < 0)) {
            messaggio = QStringLiteral("Valore non valido");
            campo = nome;
            return false;
        }
    }
    for (const char *c : Numeri) {
        const QString nome = QString::fromUtf8(c);
        // No sign test here: a negative CORRISPETTIVOMANUALEDENARO, for one, is accepted.
        if (!numero(lotto.valore(nome))) {
            messaggio = QStringLiteral("Valore non valido");
            campo = nome;
            return false;
        }
    }
    const QString resa = lotto.testo(QStringLiteral("resa"));
    // The yield must already be in its completed form: a text that CompletaResa() would still
    // change is refused, not corrected. An empty yield passes.
    if (!resa.isEmpty() && RicalcoloLotto::CompletaResa(resa) != resa) {
        messaggio = QStringLiteral("Valore non valido");
        campo = QStringLiteral("resa");
        return false;
    }
    // The four weights compared below are all in Quantita, so by now each is known to be Null or a
    // number not below 0.
    const auto kg = [&lotto](const char *c) {
        return FUNZIONI::ValoreNumerico(lotto.valore(QString::fromUtf8(c)));
    };
    const double olio = kg("Kg Olio");
    const QString eccedenza =
        BilancioLotto::Eccedenza(kg("Kg Olive"), olio, kg("Sansa"), kg("Nocciolino"));
    if (!eccedenza.isEmpty()) {
        // The yield gives the oil of a milled lot; otherwise the olives are what to correct.
        messaggio = eccedenza;
        campo = olio != 0 ? QStringLiteral("resa") : QStringLiteral("Kg Olive");
        return false;
    }
    return true;
}

// Works on a copy of the row and hands it back only after the commit. Both refusals return before
// tx.commit(), so the caller's lotto stays as it was passed in.
EsitoScheda Scrivi(db::Database &db, const ArchivioSchede &archivio, Scheda &lotto,
                   const ArchivioSchede::Opzioni &opzioni)
{
    // Immediate takes the write lock before the first read, so no other connection can change the
    // tanks between reading their accounts and checking them after the save.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // The tanks as they stand, read inside the write transaction: those the stored lot names
    // (a correction may take its oil out of them) and those the corrected lot names.
    Scheda scritta = lotto;
    // Collects tanks from both sides of the correction: a lot moved from tank 2 to tank 5 needs
    // both, as one loses oil and the other gains it.
    std::vector<qint32> posture;
    if (!lotto.isNuova()) {
        // The column order matters: below, value 0 is taken as the stored loading tank and value 1
        // as the stored unloading tank. A new lot has no stored row, so it skips this block.
        auto st = db.query(QStringLiteral("SELECT IDPostura, IDPosturaScarico, IDPOSTURAMOLENDA "
                                          "FROM Movimenti WHERE NMovimento = ?"),
                           {lotto.chiaveLetta()});
        if (st.next()) {
            for (int c = 0; c < 3; ++c)
                aggiungiPostura(posture, st.value(c));
            // The custody still owed is drawn from the tank that received the lot's oil unless
            // a withdrawal took it from another: the lot moved to another tank takes it along.
            const QString caricata = QStringLiteral("IDPostura");
            const QString scarico = QStringLiteral("IDPosturaScarico");
            const auto modificato = [&](const QString &campo) {
                return lotto.campiModificati().contains(campo, Qt::CaseInsensitive);
            };
            // The equality is tested on the stored values, not the corrected ones. Stored as 2 and
            // 2 with the loading tank corrected to 5, the unloading tank becomes 5 too; stored as
            // 2 and 4, it stays 4.
            if (modificato(caricata) && !modificato(scarico) &&
                FUNZIONI::ValoreNumerico(st.value(0)) == FUNZIONI::ValoreNumerico(st.value(1)))
                scritta.imposta(scarico, scritta.valore(caricata));
        }
    }
    // Runs after the adjustment above, so that an unloading tank changed there is the one put on
    // the list.
    for (const char *campo : CampiPostura)
        aggiungiPostura(posture, scritta.valore(QString::fromLatin1(campo)));
    // Has to come before the save: these accounts are the state ControllaDopo() measures the new
    // one against.
    const auto prima = ElencoPosture::LeggiConti(db, posture);

    EsitoScheda esito = archivio.salva(db, scritta, opzioni);
    if (!esito.ok)
        return esito;
    // The check needs the row already saved, which is why the refusal comes after the write and
    // relies on leaving without a commit. A fresh result is built because esito already reports
    // success.
    if (QString rifiuto = ElencoPosture::ControllaDopo(db, prima, true); !rifiuto.isEmpty()) {
        EsitoScheda e;
        e.messaggio = rifiuto;
        e.icona = Messaggi::Icona::Esclamazione;
        return e;
    }
    tx.commit();
    lotto = scritta;
    return esito;
}

QList<CategorieOlio::Categoria> CategorieLotto(db::Database &db, bool sansificio,
                                               const QVariant &tipoOlio,
                                               const QString &tipoOlioDesc)
{
    QList<CategorieOlio::Categoria> categorie = CategorieOlio::Elenco(db, sansificio);
    // A lot without an oil type, or with one already listed, gets the plain list.
    if (tipoOlio.isNull() || !tipoOlio.isValid() || CategorieOlio::Indice(categorie, tipoOlio) >= 0)
        return categorie;
    bool ok = false;
    // An oil type that does not convert to an integer cannot be an id, so nothing is added for it.
    const qint64 id = tipoOlio.toLongLong(&ok);
    if (!ok)
        return categorie;
    QString nome = CategorieOlio::Descrizione(db, id);
    if (nome.isEmpty())
        nome = tipoOlioDesc;
    // Added at the end, so the positions of the mode's own categories do not shift.
    categorie.append({id, nome});
    return categorie;
}

// The order must stay that of columns 1 to 8 in the query of TerreniProduttore(), since headings
// and values are matched by position alone.
QStringList TitoliTerreni()
{
    return {QStringLiteral("Comune"),     QStringLiteral("Prov"),
            QStringLiteral("Localita"),   QStringLiteral("Foglio"),
            QStringLiteral("Particella"), QStringLiteral("SubParticella"),
            QStringLiteral("Superficie"), QStringLiteral("UPO")};
}

QVector<Terreno> TerreniProduttore(db::Database &db, qint64 codice)
{
    QVector<Terreno> terreni;
    auto st = db.query(QStringLiteral("SELECT ID, Comune, Prov, Localita, Foglio, Particella, "
                                      "SubParticella, Superficie, UPO FROM Catasto "
                                      "WHERE TipoProprietario = 1 AND IDProprietario = ? "
                                      "ORDER BY ID"),
                       {codice});
    while (st.next()) {
        Terreno t;
        t.id = st.value(0).toLongLong();
        // Column 0 is the id and stays out of the displayed texts. Column 7 is the area, formatted
        // as a number; a Null area goes through the text branch instead, so it is not shown as 0.
        for (int c = 1; c <= 8; ++c) {
            const QVariant v = st.value(c);
            t.colonne << (c == 7 && !v.isNull() ? Formato::testoNumero(v.toDouble())
                                                : FUNZIONI::TestoNonNullo(v));
        }
        terreni << t;
    }
    return terreni;
}

// The result is a position in the list passed in, so it holds only while that list keeps its
// order.
int IndiceTerreno(const QVector<Terreno> &terreni, const QVariant &idTerreno)
{
    if (idTerreno.isNull())
        return -1;
    bool ok = false;
    const qint64 id = idTerreno.toLongLong(&ok);
    if (!ok)
        return -1;
    for (int i = 0; i < terreni.size(); ++i)
        if (terreni[i].id == id)
            return i;
    return -1;
}

RicalcoloLotto::Linea LeggiLinea(db::Database &db, int indiceLinea)
{
    // Lines count from 1 here and from 0 in leggiLinea(). An index out of range is clamped, not
    // refused: 0 reads the first line and 7 the fifth.
    const auto l = LineeLavorazione::leggiLinea(db, qBound(1, indiceLinea, 5) - 1);
    RicalcoloLotto::Linea r;
    r.resaSansa = l.resaSansa;
    r.plus = l.plus;
    r.consumoMin = l.consumoMin;
    r.consumoMax = l.consumoMax;
    return r;
}

// Clamps the index as LeggiLinea() does, so an unknown line still yields the type of the nearest
// valid one.
TipoLinea LeggiTipoLinea(db::Database &db, int indiceLinea)
{
    const auto l = LineeLavorazione::leggiLinea(db, qBound(1, indiceLinea, 5) - 1);
    return {l.tipo, l.gasolio() ? 1 : 0};
}

RicalcoloLotto::Impostazioni LeggiImpostazioni(const ContestoParametri &parametri)
{
    // The values are matched by position, so their order has to follow that of the members of
    // RicalcoloLotto::Impostazioni.
    return {parametri.valore(QStringLiteral("ResaMin")),
            parametri.valore(QStringLiteral("ResaMax")),
            parametri.valore(QStringLiteral("Percentualemolenda")),
            parametri.valore(QStringLiteral("PercentualeSu"))};
}

QStringList LettereLinee(const QVariant &nContaKw)
{
    const double n = FUNZIONI::ValoreNumerico(nContaKw);
    // Besides values outside 1 to 5, this refuses fractions such as 2.5, which the cast below
    // would cut to 2. A NaN fails the last comparison and is refused as well.
    if (n < 1 || n > 5 || n != std::floor(n))
        return {};
    return LineeLavorazione::lettereInUso(int(n));
}

QString TitoloElenco(const QString &codice, const QString &ragioneSociale,
                     const QString &codiceFiscale)
{
    // The code is compared as text, so exactly "0" selects the mill's own title.
    if (codice == QLatin1String("0"))
        return QStringLiteral("Movimenti del Frantoio");
    return QStringLiteral("Movimenti del Produttore : ") + ragioneSociale +
           QStringLiteral(" P.IVA/C.F. ") + codiceFiscale;
}

QString ChiaveColonna(int colonna)
{
    // The position in the table is the column number, so an inserted entry renumbers those after
    // it. Names with blanks carry their SQL quotes. The null pointer and the empty text are
    // different cases: the first stands for a computed key, the second for a column that does not
    // sort.
    static const char *const chiavi[] = {"\"Numero Pesata\"",
                                         "\"Data Entrata\"",
                                         "\"Kg Olive\"",
                                         "\"Data Molitura\"",
                                         "\"Kg Olio\"",
                                         nullptr, // the yield: ElencoLotti::resaNumerica()
                                         "Sansa",
                                         "Molenda",
                                         "CDEPOSITO",
                                         "\"Data Scarico\"",
                                         "",
                                         "OlioRitirato",
                                         "IDPostura"};
    if (colonna < 0 || colonna >= int(std::size(chiavi)))
        return {};
    if (!chiavi[colonna])
        return ElencoLotti::resaNumerica();
    return QString::fromUtf8(chiavi[colonna]);
}

QString OrdineDopoClic(const QString &attuale, int colonna)
{
    const QString t = ChiaveColonna(colonna);
    if (t.isEmpty())
        return attuale;
    // With "Sansa Asc" in force, a click on column 6 gives "Sansa Desc" and the next one "Sansa
    // Asc" again; a click on another column starts with its ascending order. The comparison is
    // exact, so the current order must have been written in this same form.
    return attuale == t + QStringLiteral(" Asc") ? t + QStringLiteral(" Desc")
                                                 : t + QStringLiteral(" Asc");
}

QVector<Fornitore> CercaFornitori(db::Database &db, const QString &testo)
{
    // IFNULL is needed because joining a Null with || gives Null, and a supplier without a first
    // name would lose the surname too.
    const QString select =
        QStringLiteral("SELECT Codice, IFNULL(Cognome, '') || ' ' || IFNULL(Nome, '') "
                       "FROM Fornitori");
    QString sql;
    QVariantList parametri;
    const QString t = testo.trimmed();
    bool numerico = false;
    // The conversion succeeds only when the whole trimmed text is an integer: " 12 " searches for
    // code 12, while "12B" searches by surname.
    const qint64 codice = t.toLongLong(&numerico);
    if (numerico) {
        sql = select + QStringLiteral(" WHERE Codice = ?");
        parametri << codice;
    } else if (t.isEmpty()) {
        sql = select;
    } else {
        sql = select + QStringLiteral(" WHERE Cognome") + QLatin1String(FUNZIONI::ClausolaLike);
        parametri << FUNZIONI::ModelloLike(t, FUNZIONI::Corrispondenza::Inizio, true);
    }
    QVector<Fornitore> r;
    auto st = db.query(sql + QStringLiteral(" ORDER BY rowid"), parametri);
    while (st.next())
        r.push_back({st.value(0).toLongLong(), st.value(1).toString()});
    return r;
}

QString ArgomentoRicevutaCDeposito(db::Database &db, qint64 nMovimento, qint64 numeroAttuale,
                                   const QString &quantita)
{
    if (numeroAttuale != 0)
        return QString::number(nMovimento);
    // For lot 57, next number 12 and quantity "30" the result is "57|12|30"; with a receipt
    // already present it is just "57". The next number is looked up only in this case.
    return QString::number(nMovimento) + QLatin1Char('|') +
           QString::number(NumeriCDeposito::Successivo(db)) + QLatin1Char('|') + quantita;
}

// Sets rifiuto and critico only when it returns nothing; after a success they keep whatever the
// caller had in them.
std::optional<qint64> RicevutaAcquistoOlio(db::Database &db, const QString &testo, QString &rifiuto,
                                           bool &critico)
{
    if (testo.trimmed().isEmpty()) {
        rifiuto = QStringLiteral("Nessuna ricevuta acquisto olio associata al movimento");
        critico = false;
        return std::nullopt;
    }
    // The cast cuts a fraction instead of rounding it, so a value of 12.7 looks up receipt 12.
    const auto numero = static_cast<qint64>(Formato::leggiNumeroIniziale(testo));
    // The query selects the constant 1, so a Null result can only mean that no row has this
    // number.
    if (db.scalar(QStringLiteral("SELECT 1 FROM RicevuteAcquistoOlio WHERE NRicevuta = ? LIMIT 1"),
                  {numero})
            .isNull()) {
        rifiuto = QStringLiteral("Impossibile aprire la ricevuta associata");
        critico = true;
        return std::nullopt;
    }
    return numero;
}

} // namespace DettaglioLotto
