/*
 * Handles the transport documents that move vegetation waste water out of a tank: proposal,
 * checks, storing, correction, deletion and printing. A DDT holds texts as typed; Controllo and
 * controllaQuantita test them, and valoriRiga turns them into column values in the order of
 * CampiRiga, which the insert, the update, riempiScheda and leggi share. Numbering goes through
 * Progressivi with a series chosen by scaricoStoccaggio, so that flag must be set before a number
 * is proposed, checked or stored. Quantities are in hectolitres here, while the balance and the
 * parcel capacities are in cubic metres, hence the factors of ten.
 */
#include "wastewater/DDTAcqueReflue.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Limiti.h"
#include "foundation/Messaggi.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "foundation/schede/Scheda.h"
#include "registries/Catasto.h"

#include <QHash>

namespace DDTAcqueReflue {

namespace {

// Keeps the first ten characters, so "2016-11-05 00:00:00" reads as 5 November 2016. Null and
// unreadable text both give an invalid QDate, which callers must test with isValid().
QDate dataIso(const QVariant &v)
{
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString txt(const QVariant &v)
{
    return FUNZIONI::TestoNonNullo(v);
}

bool nonVuoto(const QString &t)
{
    return FUNZIONI::CampoValido(t, 0);
}

// Reads one row with its column names in upper case as keys. An empty table gives an empty hash,
// and a column the table lacks is simply absent, so looking it up yields an empty QVariant instead
// of a failed query.
QHash<QString, QVariant> riga(db::Database &db, const QString &tabella)
{
    QHash<QString, QVariant> r;
    db::Statement st = db.query(
        QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(db::Database::quoteIdentifier(tabella)));
    if (st.next())
        for (int i = 0; i < st.columnCount(); ++i)
            r.insert(st.columnName(i).toUpper(), st.value(i));
    return r;
}

// Upper-cases the name to match the keys made by riga and rigaCliente. Code that calls value() on
// the hash directly must write the key in capitals itself.
QString campo(const QHash<QString, QVariant> &r, const char *nome)
{
    return txt(r.value(QString::fromLatin1(nome).toUpper()));
}

// The customer row by code: name, address, postcode, town, province, fiscal code, VAT number.
std::optional<QHash<QString, QVariant>> rigaCliente(db::Database &db, qint64 codice)
{
    db::Statement st =
        db.query(QStringLiteral("SELECT * FROM \"Clienti Esterni\" WHERE Codice = ?"), {codice});
    // No value at all, rather than an empty row, lets callers tell an unknown code from a customer
    // with blank fields.
    if (!st.next())
        return std::nullopt;
    QHash<QString, QVariant> r;
    for (int i = 0; i < st.columnCount(); ++i)
        r.insert(st.columnName(i).toUpper(), st.value(i));
    return r;
}

// Accepts surrounding spaces, so " 12 " gives 12, while "" and "12a" give no value. A negative
// code such as "-1" does parse.
std::optional<qint64> codiceNumerico(const QString &testo)
{
    bool ok = false;
    const qint64 c = testo.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return c;
}

// A quantity of hectolitres as the document stores it: rounded once to Limiti::DecimaliHl.
QVariant hlONull(const QString &t)
{
    // An empty text becomes NULL and not 0, so that leggi can show the field empty again.
    if (t.trimmed().isEmpty())
        return {};
    return Formato::arrotonda(FUNZIONI::ValoreNumerico(QVariant(t)), Limiti::DecimaliHl);
}

QVariant dataONull(const QString &t)
{
    return FUNZIONI::DataSQL(t);
}

} // namespace

// The type list holds the flag as text, "1" for the storage tank and "0" for the first-collection
// tank. It is the one thing that differs between the two series, so each call about a document
// must pass that document's own flag.
Progressivi::TabellaSerie tabellaVasca(bool scaricoStoccaggio)
{
    Progressivi::TabellaSerie t = Progressivi::tabellaFamiglia(
        Progressivi::Famiglia::DDT, QStringLiteral("DdtScaricoAcqueReflue"));
    t.tipi = {scaricoStoccaggio ? QStringLiteral("1") : QStringLiteral("0")};
    return t;
}

Progressivi::Serie serie(db::Database &db, bool scaricoStoccaggio)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::DDT,
                                       tabellaVasca(scaricoStoccaggio));
}

// Uses the same section, key and file as scriviEstremi, so what one save wrote can be offered for
// the next document.
QString estremiSalvati()
{
    return INI_File::LeggiINI(SezioneConfig, ChiaveEstremi, FileConfig);
}

Proposta proponi(db::Database &db, bool scaricoStoccaggio, const AcqueReflue::Bilancio &bilancio,
                 const QDate &dataLavoro, const QString &estremi)
{
    // The proposal draws its defaults from the single settings row; fields missing there go
    // through campo like null ones.
    const QHash<QString, QVariant> p = riga(db, QStringLiteral("Parametri"));
    Proposta pr;
    DDT &d = pr.ddt;
    // Only a proposal: the number is settled in salvaUnaVolta, which is told what was proposed so
    // that it can tell an untouched number from a typed one.
    d.nddt = QString::number(Progressivi::proponi(db, serie(db, scaricoStoccaggio)));
    d.data = Formato::data(dataLavoro);
    d.dataSpandimento = d.data;
    d.codice = QStringLiteral("0");
    d.descrizioneMerci = QStringLiteral("Acque Reflue di Vegetazione");
    d.um = QStringLiteral("hl");
    d.destinazioneMerci = campo(p, "DestinazioneAcqueReflue");
    d.causale = campo(p, "CausaleScaricoAcqueReflue");
    d.trasporto = QStringLiteral("MITTENTE");
    d.scaricoStoccaggio = scaricoStoccaggio;
    // The default load is the settings field that belongs to the tank being emptied; a blank
    // setting proposes "0", which controllaQuantita refuses until the user types a quantity.
    const QString carico =
        campo(p, scaricoStoccaggio ? "StoccaggioCisterna" : "CapacitaCisternaTrasportoAcqueReflue");
    d.quantita = carico.trimmed().isEmpty() ? QStringLiteral("0") : carico;
    d.quantitaApplicata = d.quantita;
    d.estremiComunicazione = estremi;
    const QString giacenza = scaricoStoccaggio ? bilancio.giacenzaStoccaggio : bilancio.residua;
    // The balance shows cubic metres and the document works in hectolitres: a stock shown as
    // "12,5" becomes 125. The text is read back with valore so that the result agrees with the
    // shown figure.
    pr.residuaHl = Formato::testoNumero(AcqueReflue::valore(giacenza) * 10.0);
    pr.residuaPrimaRaccolta = bilancio.residua;
    pr.t1Completa = scaricoStoccaggio;
    return pr;
}

// Returns the message of the first check that fails, or an empty text when the document may be
// stored. The order decides which message the user sees first, and later checks rely on earlier
// ones: the date comparison needs `data` already known to be valid.
QString Controllo(db::Database &db, const DDT &d)
{
    if (!FUNZIONI::CampoValido(d.nddt, -1))
        return QStringLiteral("Numero DDT Non Valido!");
    const QDate data = Formato::leggiData(d.data.trimmed());
    if (!data.isValid())
        return QStringLiteral("Data Non Valida!");
    if (!nonVuoto(d.descrizioneMerci))
        return QStringLiteral("Descrizione Merci Non Valida!");
    if (!nonVuoto(d.um))
        return QStringLiteral("UM Non Valido!");
    if (!FUNZIONI::CampoValido(d.quantita, -1))
        return QStringLiteral("Qta Non Valida!");
    // The same check runs again inside salvaUnaVolta, so a quantity is tested even when a save
    // does not pass through here.
    if (const QString m = controllaQuantita(d); !m.isEmpty())
        return m;
    if (!nonVuoto(d.trasporto))
        return QStringLiteral("Trasporto A Mezzo Non Valido!");
    if (!nonVuoto(d.causale))
        return QStringLiteral("Causale del trasporto non valida");
    // Must be a whole number from 1 to NumeroMassimo, because the save casts it to qint32 and
    // would drop a fraction. When controllaIntervallo has no objection to the value, as with a
    // fraction inside the range, the message about whole numbers is used instead.
    const double numero = FUNZIONI::ValoreNumerico(QVariant(d.nddt));
    if (numero != std::floor(numero) || numero < 1 || numero > Progressivi::NumeroMassimo)
        return Progressivi::controllaIntervallo(numero).isEmpty()
                   ? QStringLiteral("Il numero del DDT deve essere un numero intero: correggerlo.")
                   : Progressivi::controllaIntervallo(numero);
    // A new document may not be dated before the last one of its series; the same day is accepted.
    // With the last one on 10 November, the 9th is refused and the 10th passes. A stored document
    // skips this test, its date being handled by the correction.
    if (d.id == 0) {
        const QDate ultima =
            Progressivi::dataUltimoDocumento(db, serie(db, d.scaricoStoccaggio), data);
        if (ultima.isValid() && data < ultima)
            return Progressivi::messaggioDataAnteriore(ultima);
    }
    // Values the archive could not hold.
    if (!d.dataSpandimento.trimmed().isEmpty() &&
        !Formato::leggiData(d.dataSpandimento.trimmed()).isValid())
        return QStringLiteral("La data di spandimento non è una data valida: scriverla come "
                              "gg/mm/aaaa.");
    if (!d.quantitaApplicata.trimmed().isEmpty() && !FUNZIONI::CampoValido(d.quantitaApplicata, -1))
        return QStringLiteral("La quantità applicata al terreno non è un numero: correggerla.");
    // The table refers to the fields of `d` without copying them, which holds because it lives no
    // longer than this call. A text of exactly the stated length passes.
    const struct
    {
        const QString &valore;
        int lunghezza;
        const char *nome;
    } testi[] = {{d.mezzoTrasporto, 50, "Il mezzo di trasporto"},
                 {d.targa, 20, "La targa"},
                 {d.estremiComunicazione, 50, "Gli estremi della comunicazione"}};
    for (const auto &t : testi)
        if (t.valore.size() > t.lunghezza)
            return QStringLiteral("%1 supera i %2 caratteri ammessi: accorciarlo.")
                .arg(QString::fromLatin1(t.nome))
                .arg(t.lunghezza);
    // Water sent to the storage tank has no customer: valoriRiga stores -1 whatever the code field
    // says, so the code is neither parsed nor looked up.
    if (!d.invioVascaStoccaggio) {
        const auto codice = codiceNumerico(d.codice);
        if (!codice)
            return QStringLiteral("Il codice del cliente deve essere un numero: correggerlo.");
        if (!rigaCliente(db, *codice))
            return QStringLiteral("Cliente non trovato");
    }
    // A spreading goes onto a parcel: its capacity is checked against that parcel only.
    if (!d.trasferimento() && d.idTerreno == 0)
        return MessaggioTerreno;
    return {};
}

// Sums what other documents already put on a parcel, on the given day and overall, in cubic
// metres. The document being edited is left out through idEscluso, otherwise its stored quantity
// would count together with the new one. Transfers from the first-collection tank to the storage
// tank are left out too, as they reach no land.
SommeTerreno sommeTerreno(db::Database &db, qint32 idTerreno, const QDate &data, qint64 idEscluso)
{
    SommeTerreno s;
    if (idTerreno == 0)
        return s;
    // The CASE has no ELSE, so rows of other days give NULL, which TOTAL ignores. TOTAL yields 0.0
    // where SUM would yield NULL, so a parcel with no documents needs no special case.
    db::Statement st = db.query(
        QStringLiteral("SELECT TOTAL(CASE WHEN substr(Data, 1, 10) = ? THEN Quantita END), "
                       "TOTAL(Quantita) FROM DDTScaricoAcqueReflue WHERE IDTERRENO = ? "
                       "AND COALESCE(ID, 0) <> ? AND NOT (%1 AND %2)")
            .arg(AcqueReflue::VersoStoccaggio, AcqueReflue::DallaPrimaRaccolta),
        {data.toString(Qt::ISODate), idTerreno, idEscluso});
    if (st.next()) {
        // Stored hectolitres become cubic metres: 155 gives 15.5. The two rounded sums feed the
        // warnings of avvisiQuantita, while `inviato` keeps the season's figure unrounded, the
        // kind of value chiedeCapacita takes and rounds itself.
        s.giorno = Formato::arrotonda(st.value(0).toDouble() / 10.0, 2);
        s.stagione = Formato::arrotonda(st.value(1).toDouble() / 10.0, 2);
        s.inviato = st.value(1).toDouble() / 10.0;
    }
    return s;
}

// Gives no value for id 0, which means no parcel chosen, and for an id that Catasto does not find.
std::optional<DatiTerreno> terreno(db::Database &db, qint32 id)
{
    if (id == 0)
        return std::nullopt;
    const auto t = Catasto::Leggi(db, id);
    if (!t)
        return std::nullopt;
    DatiTerreno r;
    r.id = id;
    r.descrizione = t->Comune + QStringLiteral(" - ") + t->Localita;
    r.foglio = t->Foglio;
    r.particella = t->Particella;
    r.subParticella = t->SubParticella;
    r.superficie = t->Superficie;
    // The parcel's total capacity is its own absorption per unit of surface times its surface: 80
    // on a surface of 2.5 gives 200. It is separate from the daily and yearly limits, which come
    // from the settings through capacitaSuolo.
    r.capacita = static_cast<float>(FUNZIONI::ValoreNumerico(QVariant(t->CapAssorbimento)) *
                                    FUNZIONI::ValoreNumerico(QVariant(t->Superficie)));
    return r;
}

// Collects warnings without blocking anything: the caller gets a list, possibly empty, and decides
// what to do. The stock is compared in hectolitres, the land limits in cubic metres.
std::vector<Avviso> avvisiQuantita(const DDT &d, double residuaHl,
                                   const QString &residuaPrimaRaccolta, const SommeTerreno &somme,
                                   double superficie, double capGiornaliera, double capAnnuale)
{
    std::vector<Avviso> avvisi;
    const double q = FUNZIONI::ValoreNumerico2(QVariant(d.quantita));
    if (residuaHl < q)
        avvisi.push_back({QStringLiteral("Acqua Residua ") + residuaPrimaRaccolta,
                          QStringLiteral("Valore Indicato Non Valido")});
    // A transfer touches no land; a spreading with no parcel chosen has no capacity to pass.
    if (d.trasferimento() || d.idTerreno == 0)
        return avvisi;
    // Compared on the two decimals of the shown figures, so that a sum equal to the limit does
    // not warn because of the binary expansion of its parts.
    const auto supera = [](double valore, double limite) {
        return Formato::arrotonda(valore, 4) > Formato::arrotonda(limite, 4);
    };
    // Reaching the limit is allowed, passing it is not. With 5 already spread that day and a limit
    // of 2 x 10 = 20, a document of 150 hl adds 15 and gives no warning, while 151 hl makes 20.1
    // and does.
    if (supera(q / 10.0 + somme.giorno, superficie * capGiornaliera))
        avvisi.push_back({QStringLiteral("Attenzione! Capacità giornaliera del terreno superata."),
                          QStringLiteral("Torchivar")});
    if (supera(q / 10.0 + somme.stagione, superficie * capAnnuale))
        avvisi.push_back({QStringLiteral("Attenzione! Capacità annuale del terreno superata."),
                          QStringLiteral("Torchivar")});
    return avvisi;
}

CapacitaSuolo capacitaSuolo(db::Database &db)
{
    const QHash<QString, QVariant> p = riga(db, QStringLiteral("Parametri"));
    // These lookups bypass campo, so the column names must be in capitals like the keys that riga
    // builds.
    return {FUNZIONI::ValoreNumerico(p.value(QStringLiteral("CAPACITAASSORBIMENTOGIORNALIERA"))),
            FUNZIONI::ValoreNumerico(p.value(QStringLiteral("CAPACITAASSORBIMENTOANNUALE")))};
}

// Tells whether this document would take the parcel beyond its total capacity. With 30 already
// sent and a capacity of 40, 100 hl makes exactly 40 and gives false, 105 hl makes 40.5 and gives
// true. Transfers and documents with no parcel never ask.
bool chiedeCapacita(const DDT &d, double inviato, float capacita)
{
    if (d.trasferimento() || d.idTerreno == 0)
        return false;
    const double q = FUNZIONI::ValoreNumerico2(QVariant(d.quantita));
    return Formato::arrotonda(inviato + q / 10.0, 4) > Formato::arrotonda(capacita, 4);
}

namespace {

// The values must stay in the order and number of CampiRiga, since the statements bind them by
// position; a column added to one needs its place in the other, in leggi and among the
// placeholders of the insert. The number comes as a parameter because the one assigned on saving
// can differ from the text in `d`.
QVariantList valoriRiga(const DDT &d, qint32 numero)
{
    const bool trasferimento = d.trasferimento();
    // The code -1 stands for the storage tank as recipient, the same value titolareStoccaggio
    // returns. Elsewhere a code that is no number falls back to 0.
    const QVariant codice =
        d.invioVascaStoccaggio ? QVariant(-1) : QVariant(codiceNumerico(d.codice).value_or(0));
    return {numero,
            dataONull(d.data),
            codice,
            d.descrizioneMerci,
            d.um,
            hlONull(d.quantita),
            d.destinazioneMerci,
            d.causale,
            d.trasporto,
            d.vettore,
            d.annotazioni,
            trasferimento ? 0 : d.idTerreno,
            dataONull(d.dataSpandimento),
            hlONull(d.quantitaApplicata),
            d.mezzoTrasporto,
            d.targa,
            d.estremiComunicazione,
            d.invioVascaStoccaggio ? 1 : 0,
            d.scaricoStoccaggio ? 1 : 0};
}

// Also split at run time on a comma followed by one space, by the update and by riempiScheda, so
// the separator must be kept exactly. The names hold 19 columns; ID is not among them and is bound
// last by the statements that need it.
const QString CampiRiga = QStringLiteral(
    "NDDT, Data, IdClienteEsterno, DescrizioneMerci, UM, Quantita, DestinazioneMerci, Causale, "
    "TrasportoAMezzo, Vettore, Annotazioni, IDTERRENO, DATASPANDIMENTO, QUANTITAAPPLICATA, "
    "MezzoTrasporto, Targa, EstremiComunicazione, InvioVascaStoccaggio, ScaricoStoccaggio");

} // namespace

// Returns an empty text when both quantities can be stored. The applied quantity is optional:
// empty passes and so does 0, but a negative figure or a text that is no number is refused.
QString controllaQuantita(const DDT &d)
{
    // The quantity as stored: a figure that rounds to nothing moves no waste water.
    const auto letta = Formato::leggiNumero(d.quantita);
    // An unreadable text and a figure that quantitaDocumento rejects end in the same empty
    // optional, so both get the one message below.
    const auto quantita =
        letta ? Limiti::quantitaDocumento(*letta, Limiti::DecimaliHl) : std::nullopt;
    if (!quantita)
        return QStringLiteral("La quantità deve essere maggiore di 0: correggere il campo "
                              "\"Quantita\".");
    if (const QString m = Limiti::controllaHl(*quantita, QStringLiteral("Quantita")); !m.isEmpty())
        return m;
    if (d.quantitaApplicata.trimmed().isEmpty())
        return {};
    const auto applicata = Formato::leggiNumero(d.quantitaApplicata);
    if (!applicata)
        return QStringLiteral("La quantità applicata al terreno non è un numero: correggerla.");
    if (*applicata < 0)
        return QStringLiteral("La quantità applicata al terreno non può essere negativa: "
                              "correggerla.");
    return Limiti::controllaHl(*applicata, QStringLiteral("Quantità applicata al terreno (hl)"));
}

namespace {

// One try of the store, in one transaction: `ammesso` holds the numbers the user agreed to leave
// without a document when a stored document's number is corrected, `numerazione` receives the
// outcome of that correction.
EsitoSalva salvaUnaVolta(db::Database &db, const DDT &d, qint32 numeroProposto,
                         const std::optional<Progressivi::VuotiSerie> &ammesso,
                         std::optional<Progressivi::Esito> &numerazione)
{
    EsitoSalva esito;
    // Repeated before the transaction opens, so a refused quantity touches nothing in the archive.
    // The other fields are not tested here: Controllo has to be called first.
    esito.messaggio = controllaQuantita(d);
    if (!esito.messaggio.isEmpty())
        return esito;
    const QDate data = Formato::leggiData(d.data.trimmed());
    const qint32 numero = static_cast<qint32>(FUNZIONI::ValoreNumerico(QVariant(d.nddt)));
    // The number is assigned and the row written inside one transaction. Each return before
    // commit() leaves the work uncommitted, so a number is not taken without its document.
    db::Transaction tx(db);
    const Progressivi::Serie s = serie(db, d.scaricoStoccaggio);
    Progressivi::Esito e;
    if (d.id == 0) {
        Progressivi::Documento doc;
        doc.data = data;
        doc.numero = numero;
        // A proposed number of 0 means that none was proposed, so a match with it does not count.
        doc.proposto = numeroProposto != 0 && numero == numeroProposto;
        doc.vuotoAmmesso = d.vuotoAmmesso;
        // The callback writes the row with the number handed to it, `n`, and not with the one
        // typed. The ID is drawn inside the same transaction as the insert and appended last, as
        // the twentieth value after the 19 of CampiRiga.
        e = Progressivi::memorizza(db, s, doc, [&](qint32 n) {
            esito.id = DatabaseUtil::GetNuovoID(tx, Tabella, QStringLiteral("ID"));
            QVariantList v = valoriRiga(d, n);
            v << esito.id;
            db.execute(
                QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (%1, ID) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(CampiRiga),
                v);
        });
    } else {
        // The previous number and date come from the stored row and not from the form, where the
        // user may have changed both. A row deleted in the meantime ends the save with a message.
        db::Statement st = db.query(
            QStringLiteral("SELECT NDDT, Data FROM DDTScaricoAcqueReflue WHERE ID = ?"), {d.id});
        if (!st.next()) {
            esito.messaggio = QStringLiteral("Il documento non è più in archivio.");
            return esito;
        }
        Progressivi::Correzione c;
        c.numeroPrecedente = static_cast<qint32>(st.value(0).toLongLong());
        c.dataPrecedente = dataIso(st.value(1));
        c.numero = numero;
        c.data = data;
        c.vuotoAmmesso = ammesso;
        esito.id = d.id;
        e = Progressivi::correggi(db, s, c, [&](qint32 n) {
            QStringList assegna;
            for (const QString &f : CampiRiga.split(QStringLiteral(", ")))
                assegna << f + QStringLiteral(" = ?");
            QVariantList v = valoriRiga(d, n);
            v << d.id;
            db.execute(QStringLiteral("UPDATE DDTScaricoAcqueReflue SET %1 WHERE ID = ?")
                           .arg(assegna.join(QStringLiteral(", "))),
                       v);
        });
    }
    // Left empty for a new document, so salva hands correggiChiedendo an outcome just for
    // corrections.
    if (d.id != 0)
        numerazione = e;
    if (!e.memorizzato()) {
        esito.messaggio = e.messaggio();
        esito.prossimo = e.prossimo;
        return esito;
    }
    tx.commit();
    esito.salvato = true;
    esito.numero = e.numero;
    esito.messaggio = e.messaggio();
    // Written after the commit, because the settings file is outside the transaction: a failure
    // there does not undo the stored document and is reported through avvisoIni.
    esito.avvisoIni = !scriviEstremi(d.estremiComunicazione);
    return esito;
}

} // namespace

// Lets correggiChiedendo run the store, which may be tried again once the user has agreed to leave
// numbers unused. Each try is a complete transaction of its own and overwrites `fatto`, so the
// caller receives the result of the last one.
EsitoSalva salva(db::Database &db, const DDT &d, qint32 numeroProposto)
{
    EsitoSalva fatto;
    const auto n = Progressivi::correggiChiedendo(
        Messaggi::corrente(), [&](const std::optional<Progressivi::VuotiSerie> &ammesso) {
            std::optional<Progressivi::Esito> numerazione;
            fatto = salvaUnaVolta(db, d, numeroProposto, ammesso, numerazione);
            return numerazione;
        });
    // The user has just declined in the dialog, so the message is emptied to avoid a second
    // notice; `salvato` still tells that nothing was stored.
    if (n && n->rinuncia)
        fatto.messaggio.clear();
    return fatto;
}

// To be called before salva, which reads the consent left in vuotoAmmesso. True means go on; false
// means the user refused the gap, and the number in `d` has been replaced by the next one of that
// year for them to look at again.
bool chiediNumero(db::Database &db, DDT &d, qint32 numeroProposto, Messaggi &messaggi)
{
    // Reset first, so a consent given for an earlier number cannot carry over to the one now
    // typed.
    d.vuotoAmmesso = false;
    const QDate data = Formato::leggiData(d.data.trimmed());
    const qint32 numero = static_cast<qint32>(FUNZIONI::ValoreNumerico(QVariant(d.nddt)));
    // Nothing to ask for a stored document, whose correction asks within salva, for an untouched
    // proposal, or for a number or date that Controllo refuses anyway.
    if (d.id != 0 || numero <= 0 || numero == numeroProposto || !data.isValid())
        return true;
    const Progressivi::Serie s = serie(db, d.scaricoStoccaggio);
    const Progressivi::Vuoto v = Progressivi::chiediVuoto(db, s, data, numero, messaggi);
    if (v == Progressivi::Vuoto::Rifiutato) {
        d.nddt = QString::number(Progressivi::prossimoNellAnno(db, s, data));
        return false;
    }
    d.vuotoAmmesso = v == Progressivi::Vuoto::Ammesso;
    return true;
}

// Fills the form from the same values a save would write, so form and row agree on roundings, on
// the -1 recipient and on nulls.
void riempiScheda(Scheda &scheda, const DDT &d)
{
    const qint32 numero = static_cast<qint32>(FUNZIONI::ValoreNumerico(QVariant(d.nddt)));
    QVariantList valori = valoriRiga(d, numero);
    const QStringList campi = CampiRiga.split(QStringLiteral(", "));
    for (int i = 0; i < campi.size(); ++i) {
        QVariant v = valori.value(i);
        // Dates go in as dates, as the row holds them.
        if (campi[i] == QLatin1String("Data") || campi[i] == QLatin1String("DATASPANDIMENTO")) {
            const QDate data = dataIso(v);
            v = data.isValid() ? QVariant(data) : QVariant();
        }
        scheda.imposta(campi[i], v);
    }
}

// Corrects the number with the series of the document's tank, leaving the writing of the row to
// the caller's `scrivi`.
Progressivi::Esito correggi(db::Database &db, const DDT &d, const Progressivi::Correzione &c,
                            const std::function<void(qint32)> &scrivi)
{
    return Progressivi::correggi(db, serie(db, d.scaricoStoccaggio), c, scrivi);
}

bool scriviEstremi(const QString &estremi)
{
    return INI_File::ScriviINI(SezioneConfig, ChiaveEstremi, estremi, FileConfig);
}

std::optional<DDT> leggi(db::Database &db, qint64 id)
{
    db::Statement st = db.query(
        QStringLiteral("SELECT %1 FROM DDTScaricoAcqueReflue WHERE ID = ?").arg(CampiRiga), {id});
    if (!st.next())
        return std::nullopt;
    // A NULL quantity becomes an empty text and not "0", the reverse of hlONull, so reading and
    // saving a document leaves an unset quantity unset.
    const auto numero = [](const QVariant &v) {
        return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
    };
    DDT d;
    d.id = id;
    // Columns are read by position in the order of CampiRiga, 0 for the number up to 18 for the
    // storage flag.
    d.nddt = txt(st.value(0));
    d.data = Formato::data(dataIso(st.value(1)));
    d.codice = txt(st.value(2));
    d.descrizioneMerci = txt(st.value(3));
    d.um = txt(st.value(4));
    d.quantita = numero(st.value(5));
    d.destinazioneMerci = txt(st.value(6));
    d.causale = txt(st.value(7));
    d.trasporto = txt(st.value(8));
    d.vettore = txt(st.value(9));
    d.annotazioni = txt(st.value(10));
    d.idTerreno = static_cast<qint32>(st.value(11).toLongLong());
    d.dataSpandimento = Formato::data(dataIso(st.value(12)));
    d.quantitaApplicata = numero(st.value(13));
    d.mezzoTrasporto = txt(st.value(14));
    d.targa = txt(st.value(15));
    d.estremiComunicazione = txt(st.value(16));
    d.invioVascaStoccaggio = st.value(17).toLongLong() != 0;
    d.scaricoStoccaggio = st.value(18).toLongLong() != 0;
    return d;
}

// Deletes the document and gives its number back to the series in one transaction, so neither
// happens alone. Returns false, with nothing changed, when the id is not there.
bool elimina(db::Database &db, qint64 id)
{
    db::Transaction tx(db);
    qint32 numero = 0;
    QDate data;
    bool stoccaggio = false;
    {
        // Number, date and tank must be read before the delete, since libera needs them to find
        // the series. The inner block ends the statement's life before the row is removed.
        db::Statement st = db.query(QStringLiteral("SELECT NDDT, Data, ScaricoStoccaggio FROM "
                                                   "DDTScaricoAcqueReflue WHERE ID = ?"),
                                    {id});
        if (!st.next())
            return false;
        numero = static_cast<qint32>(st.value(0).toLongLong());
        data = dataIso(st.value(1));
        stoccaggio = st.value(2).toLongLong() != 0;
    }
    db.execute(QStringLiteral("DELETE FROM DDTScaricoAcqueReflue WHERE ID = ?"), {id});
    Progressivi::libera(db, serie(db, stoccaggio), data, numero);
    tx.commit();
    return true;
}

std::optional<Destinatario> cliente(db::Database &db, qint64 codice)
{
    const auto c = rigaCliente(db, codice);
    if (!c)
        return std::nullopt;
    Destinatario r;
    r.codice = codice;
    r.ragioneS = campo(*c, "RagioneS");
    r.citta = campo(*c, "Citta");
    r.prov = campo(*c, "Prov");
    r.cap = campo(*c, "Cap");
    r.piva = campo(*c, "PIVA");
    r.cf = campo(*c, "CF");
    return r;
}

// Describes the storage tank's holder as a recipient, taken from the settings row and not from the
// customers. Its code -1 is the one valoriRiga stores for water sent to that tank.
Destinatario titolareStoccaggio(db::Database &db)
{
    const QHash<QString, QVariant> p = riga(db, QStringLiteral("Parametri"));
    Destinatario r;
    r.codice = -1;
    r.ragioneS = campo(p, "StoccaggioDenominazione");
    r.citta = campo(p, "StoccaggioLocalita");
    r.piva = campo(p, "StoccaggioPIVA");
    return r;
}

// A base query and its endings: by code, by name, and the plain order for no filter. The name
// pattern must escape its wildcards with a backslash. The object is built once and lives as long
// as the program, so the reference may be kept.
const StatementiRicerca &ricercaClienti()
{
    static const StatementiRicerca s{
        QStringLiteral("SELECT Codice, RagioneS FROM \"Clienti Esterni\""),
        QStringLiteral(" WHERE Codice = ? ORDER BY Codice"),
        QStringLiteral(" WHERE RagioneS LIKE ? ESCAPE '\\' ORDER BY Codice"),
        QStringLiteral(" ORDER BY Codice")};
    return s;
}

// With a text typed, the search is limited to the parcels of this owner whose alias matches. With
// none, the owner does not filter but just orders, and a negative code leaves out the ordering as
// well.
std::vector<DatiTerreno> terreni(db::Database &db, qint64 cliente, const QString &alias)
{
    QString sql = QStringLiteral("SELECT ID FROM Catasto WHERE TipoProprietario = 3");
    QVariantList params;
    if (!alias.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND IDProprietario = ? AND Alias") + FUNZIONI::ClausolaLike;
        params << cliente
               << FUNZIONI::ModelloLike(alias.trimmed(), FUNZIONI::Corrispondenza::Inizio, false);
    } else if (cliente >= 0) {
        // Nothing typed: every waste-water parcel, the recipient's first.
        sql += QStringLiteral(" ORDER BY IDProprietario <> ?, Alias, Comune");
        params << cliente;
    }
    if (!alias.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY Alias, Comune");
    // The ids are gathered first and the statement closed, because terreno runs a query of its own
    // for each. A parcel that can no longer be read is skipped.
    std::vector<qint32> ids;
    {
        db::Statement st = db.query(sql, params);
        while (st.next())
            ids.push_back(static_cast<qint32>(st.value(0).toLongLong()));
    }
    std::vector<DatiTerreno> r;
    for (qint32 id : ids)
        if (const auto t = terreno(db, id))
            r.push_back(*t);
    return r;
}

QStringList vettori(db::Database &db)
{
    QStringList r;
    db::Statement st = db.query(QStringLiteral(
        "SELECT RagioneS FROM Vettori WHERE RagioneS IS NOT NULL ORDER BY RagioneS"));
    while (st.next())
        r << st.value(0).toString();
    return r;
}

std::vector<std::pair<QString, QString>> mezzi(db::Database &db)
{
    std::vector<std::pair<QString, QString>> r;
    db::Statement st = db.query(QStringLiteral(
        "SELECT Targa, Tipo FROM MezziTrasporto WHERE Targa IS NOT NULL ORDER BY Targa"));
    while (st.next())
        r.emplace_back(st.value(0).toString(), txt(st.value(1)));
    return r;
}

// Builds the printed document from the texts of `d`, so it shows what is on the form. The sender
// follows the tank being emptied: the storage tank's holder from the settings, or the mill.
DocumentoStampa recordDDT(db::Database &db, const DDT &d)
{
    const QHash<QString, QVariant> p = riga(db, QStringLiteral("Parametri"));
    DocumentoStampa doc;
    if (d.scaricoStoccaggio) {
        doc.Mittente_Riga1 = campo(p, "StoccaggioDenominazione");
        doc.Mittente_Riga2 = campo(p, "StoccaggioIndirizzo");
        doc.Mittente_Riga3 = campo(p, "StoccaggioLocalita");
        doc.Mittente_Riga4 = Stampa::PartitaIvaMittente(campo(p, "StoccaggioPIVA"));
    } else {
        const InfoFrantoio::Dati f = InfoFrantoio::leggi(db);
        doc.impostaMittente(Stampa::MittenteFrantoio(f, true));
    }
    // Water sent to the storage tank is addressed to its holder. Otherwise the customer is looked
    // up, and a code that is no number or matches no one leaves the recipient lines as they were
    // created, without an error.
    if (d.invioVascaStoccaggio) {
        doc.Destinatario_Riga1 = campo(p, "StoccaggioDenominazione");
        doc.Destinatario_Riga2 = campo(p, "StoccaggioIndirizzo");
        doc.Destinatario_Riga3 = campo(p, "StoccaggioLocalita");
        doc.Destinatario_Riga4 = campo(p, "StoccaggioPIVA");
    } else if (const auto codice = codiceNumerico(d.codice)) {
        if (const auto c = rigaCliente(db, *codice)) {
            doc.Destinatario_Riga1 = campo(*c, "RagioneS");
            doc.Destinatario_Riga2 = campo(*c, "Indirizzo");
            doc.Destinatario_Riga3 = campo(*c, "Cap") + QLatin1Char(' ') + campo(*c, "Citta") +
                                     QLatin1Char(' ') + campo(*c, "Prov");
            doc.Destinatario_Riga4 = campo(*c, "CF");
            doc.Destinatario_Riga5 = campo(*c, "PIVA");
        }
    }
    doc.DestinazioneMerci = d.destinazioneMerci;
    doc.NDOC = d.nddt;
    doc.DataDoc = d.data;
    const QString serieDoc = campo(p, "Serie_DDTSCARICOACQUA");
    // The slash is added only when a series is set, so "A" prints as "/A" and a blank setting
    // prints no stray slash after the number.
    doc.SERIEDOC = serieDoc.isEmpty() ? QString() : QStringLiteral("/") + serieDoc;
    // The goods go in the element with index 1 of the three arrays; the indexes must match for
    // them to describe the same line.
    doc.Quantita[1] = d.quantita;
    doc.DESCRIZIONE[1] = d.descrizioneMerci;
    doc.UM[1] = d.um;
    doc.CAUSALE = d.causale;
    doc.Trasporto = d.trasporto;
    doc.Vettore = d.vettore;
    doc.Annotazioni = d.annotazioni;
    return doc;
}

} // namespace DDTAcqueReflue
