#include "foundation/upgrade/AggiornamentoDB.h"

#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "foundation/upgrade/FunctionDB.h"
#include "foundation/upgrade/PassiAggiornamento.h"
#include "foundation/upgrade/SchemaArchivi.h"

namespace AggiornamentoDB {

namespace {

QString messaggioOccupato()
{
    return QStringLiteral("L'archivio è in uso da un'altra postazione e non può essere "
                          "aggiornato ora. Attendere che le altre postazioni lo chiudano e "
                          "riprovare.");
}

void scriviVersione(db::Database &d, int versione)
{
    const QString testo = QString::number(versione);
    if (d.execute(QStringLiteral("UPDATE VERSIONE SET Versione = ?"), {testo}) == 0)
        d.execute(QStringLiteral("INSERT INTO VERSIONE (Versione) VALUES (?)"), {testo});
}

// What the current version adds after the last step: the fields that the subsystems use and no
// step creates, and the indexes that lots, subjects and documents are looked up by.
void completaVersioneCorrente(FunctionDB &f)
{
    db::Database &d = f.database();
    for (const auto &tabella : SchemaArchivi::TabelleCampagna443()) {
        f.DB_TABELLA = tabella.nome;
        f.RichiediTabella();
        for (const db::FieldDef &campo : tabella.campi) {
            f.DB_CAMPO = campo.name;
            if (f.EsisteCampo())
                continue;
            f.DB_TIPO = campo.type;
            f.DB_DIMENSIONE = campo.size;
            f.AggiungiCampo(false);
        }
    }
    for (const auto &indice : SchemaArchivi::Indici443()) {
        const bool esiste =
            d.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                    "AND name = ? COLLATE NOCASE"),
                     {indice.nome})
                .toInt() > 0;
        if (!esiste)
            db::Schema::createIndex(d, indice.nome, db::Schema::actualTableName(d, indice.tabella),
                                    indice.campi);
    }
}

Risultato fallito(int iniziale, int finale, const QString &dettaglio)
{
    Risultato r;
    r.esito = Esito::Fallito;
    r.versioneIniziale = iniziale;
    r.versioneFinale = finale;
    r.messaggio = QStringLiteral("Aggiornamento dell'archivio non riuscito: %1\nL'archivio è "
                                 "rimasto alla versione %2 e non verrà aperto.")
                      .arg(dettaglio)
                      .arg(finale);
    return r;
}

} // namespace

int VersioneDaTesto(const QString &testo)
{
    int i = 0;
    while (i < testo.size() && testo[i] == QLatin1Char(' '))
        ++i;
    qint64 valore = 0;
    bool cifre = false;
    while (i < testo.size() && testo[i].isDigit() && testo[i].unicode() < 128) {
        valore = valore * 10 + testo[i].digitValue();
        cifre = true;
        if (valore > 1000000000)
            break;
        ++i;
    }
    return cifre ? static_cast<int>(valore) : 0;
}

int LeggiVersione(db::Database &d)
{
    return VersioneDaTesto(d.scalar(QStringLiteral("SELECT Versione FROM VERSIONE")).toString());
}

QString MessaggioVersioneSuccessiva()
{
    return QStringLiteral("Attentione l'archivio richiede una versione più aggiornata del "
                          "programma. Contattare il servizio di assistenza tecnica");
}

Risultato AggiornaFrantoio(db::Database &d, const Avanzamento &avanzamento, int versioneObiettivo)
{
    Risultato r;
    int versione = 0;
    try {
        versione = LeggiVersione(d);
    } catch (const db::DbError &e) {
        if (e.isBusy())
            return {Esito::Occupato, 0, 0, messaggioOccupato()};
        return fallito(0, 0, e.message());
    }
    r.versioneIniziale = versione;
    r.versioneFinale = versione;
    if (versione > Archivi::VersioneCorrente) {
        r.esito = Esito::VersioneSuccessiva;
        r.messaggio = MessaggioVersioneSuccessiva();
        return r;
    }
    if (versione >= versioneObiettivo) {
        r.esito = Esito::GiaAggiornato;
        return r;
    }

    FunctionDB f(d, avanzamento);
    int passoCorrente = 0;
    try {
        // Each step is one transaction with its version written last: a step that fails leaves
        // the archive as the previous step left it, and runs again whole next time.
        for (const auto &passo : PassiAggiornamento::PassiSchema()) {
            if (passo.versione > versioneObiettivo)
                break;
            if (LeggiVersione(d) >= passo.versione)
                continue;
            passoCorrente = passo.versione;
            db::Transaction t(d, db::Database::TransactionMode::Exclusive);
            PassiAggiornamento::EseguiSchema(passo, f);
            PassiAggiornamento::EseguiDati(passo.versione, f);
            scriviVersione(d, passo.versione);
            t.commit();
            r.versioneFinale = passo.versione;
        }
        if (versioneObiettivo == Archivi::VersioneCorrente) {
            passoCorrente = Archivi::VersioneCorrente;
            db::Transaction t(d, db::Database::TransactionMode::Exclusive);
            completaVersioneCorrente(f);
            scriviVersione(d, Archivi::VersioneCorrente);
            t.commit();
            r.versioneFinale = Archivi::VersioneCorrente;
        }
    } catch (const db::DbError &e) {
        if (e.isBusy()) {
            r.esito = Esito::Occupato;
            r.messaggio = messaggioOccupato();
            return r;
        }
        return fallito(versione, r.versioneFinale,
                       QStringLiteral("passo %1: %2").arg(passoCorrente).arg(e.message()));
    } catch (const std::exception &e) {
        return fallito(
            versione, r.versioneFinale,
            QStringLiteral("passo %1: %2").arg(passoCorrente).arg(QString::fromUtf8(e.what())));
    }
    r.esito = Esito::Aggiornato;
    if (avanzamento)
        avanzamento(QStringLiteral("Gli archivi sono stati aggiornati alla versione %1")
                        .arg(r.versioneFinale));
    return r;
}

Risultato AggiornaFrantoio(const QString &percorso, const Avanzamento &avanzamento,
                           int versioneObiettivo, int attesaMs)
{
    std::shared_ptr<db::Database> d;
    try {
        d = db::Database::open(percorso, db::Database::OpenMode::ReadWrite, attesaMs);
    } catch (const db::DbError &e) {
        if (e.isBusy())
            return {Esito::Occupato, 0, 0, messaggioOccupato()};
        return fallito(0, 0, e.message());
    }
    try {
        const int versione = LeggiVersione(*d);
        if (versione > Archivi::VersioneCorrente || versione >= versioneObiettivo)
            return AggiornaFrantoio(*d, avanzamento, versioneObiettivo);
        // The whole upgrade holds the file: once the first step has written, no other
        // workstation reads or writes it until this connection closes.
        d->scalar(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        d->begin(db::Database::TransactionMode::Exclusive);
        d->commit();
    } catch (const db::DbError &e) {
        if (e.isBusy())
            return {Esito::Occupato, 0, 0, messaggioOccupato()};
        return fallito(0, 0, e.message());
    }
    return AggiornaFrantoio(*d, avanzamento, versioneObiettivo);
}

} // namespace AggiornamentoDB
