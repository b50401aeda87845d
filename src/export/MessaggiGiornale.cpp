/*
 * Composes the Italian sentences that tell the user how the accounting export ended or why it was
 * refused. The functions do no file or database work: they take values already gathered by the run
 * and return finished text. Lists are laid out as one item per line behind a dash, and the
 * refusals close by saying how to put things right. Names of parameters pass through a table that
 * turns them into the labels of the parameters window, and paths are shown with the platform's own
 * separators.
 */
#include "export/GiornaleInterno.h"

#include <QDir>

// The run's sentences for the user.
namespace GiornaleContabile {

QString messaggioParametro(const QString &campo)
{
    return QStringLiteral("Il parametro di contabilità %1 contiene un punto e virgola o un a capo: "
                          "correggerlo nei Parametri Contabilità e ripetere l'esportazione.")
        .arg(campo);
}

QString descrizioneParametro(const QString &campo)
{
    // Built once, at the first call, and shared afterwards. The keys must match the parameter
    // names exactly, including case, and the labels are kept as UTF-8 bytes, which is why they are
    // decoded with fromUtf8 on the way out.
    static const QHash<QString, const char *> descrizioni = {
        {"SezionaleIVA_FE", "IVA: Sezionale Fatture di Vendita"},
        {"SezionaleIVA_FR", "IVA: Sezionale Fatture Acquisto"},
        {"SezionaleIVA_AR", "IVA: Sezionale Autofatture Acquisto"},
        {"IvaNsDebito", "IVA: Iva ns/Debito"},
        {"IvaNsCredito", "IVA: Iva ns/Credito"},
        {"Clienti", "Contropartite generali: Produttori"},
        {"FornitoriProduttori", "Contropartite generali: Fornitori Produttori"},
        {"Fornitori", "Contropartite generali: Fornitori"},
        {"ClientiEsterni", "Contropartite generali: Clienti"},
        {"Sansifici", "Contropartite generali: Sansifici"},
        {"CausaleVendite", "Vendite: Causale Vendite"},
        {"FE_Molitura_PrestazioneServizio", "Vendite, Fatture Molitura: Prestazione servizio"},
        {"FE_Molitura_Sansa", "Vendite, Fatture Molitura: Sansa"},
        {"FE_Molitura_Molenda", "Vendite, Fatture Molitura: Molenda"},
        {"FE_VenditaOlio_Olio", "Vendite, Fatture Vendita Olio: Olio"},
        {"FE_VenditaSansa_Sansa", "Vendite, Fatture Vendita Sansa: Sansa"},
        {"CausaleAcquisti", "Acquisti: Causale Acquisti"},
        {"AFR_CessioneSansa_Sansa", "Acquisti, Autofatture/Fatture Cessione Sansa: Sansa"},
        {"AFR_CessioneSansa_Molenda", "Acquisti, Autofatture/Fatture Cessione Sansa: Molenda"},
        {"AFR_AcquistoOlio_Olio", "Acquisti, Autofatture/Fatture Acquisto Olio Prod: Olio"},
        {"AFR_AcquistoOlioTerzi_Olio", "Acquisti, Autofatture/Fatture Acquisto Olio Terzi: Olio"},
        {"AFR_AcquistoOlive_Olive", "Acquisti, Autofatture/Fatture Acquisto Olive: Olive"},
    };
    // For a name that is not in the table, value() gives a null pointer, and the name itself is
    // then shown in place of a label.
    const char *d = descrizioni.value(campo);
    return d ? QString::fromUtf8(d) : campo;
}

// Expects at least one field in `campi`: the text is composed without testing for an empty set.
QString messaggioParametriMancanti(const QSet<QString> &campi)
{
    QStringList nomi;
    // The walk follows campiParametri() and not the set, because a QSet has no stable order and
    // the list would otherwise change from run to run. A name in `campi` that campiParametri()
    // does not return is not listed.
    for (const QString &c : campiParametri())
        if (campi.contains(c))
            nomi << descrizioneParametro(c);
    return QStringLiteral("Esportazione non eseguita: i documenti da esportare usano questi "
                          "parametri di contabilità, che sono vuoti:\n- ") +
           nomi.join(QStringLiteral("\n- ")) +
           QStringLiteral("\nImpostarli con il pulsante \"Parametri Contabilità\" (o dal menù "
                          "Parametri > Parametri Export) e ripetere l'esportazione. Nessun file è "
                          "stato scritto e nessun documento è stato contrassegnato.");
}

QString messaggioEsportati(int documenti)
{
    return QStringLiteral("Documenti esportati in contabilità : ") + QString::number(documenti);
}

QString messaggioSenzaConto(const QStringList &soggetti)
{
    // Keeps the message box readable when many subjects are at fault: with 32 subjects, the first
    // 30 are named and the last line reads "... e altri 2 soggetti". With exactly 30, no such line
    // is added.
    constexpr qsizetype Nominati = 30;
    QString elenco = soggetti.mid(0, Nominati).join(QStringLiteral("\n- "));
    if (soggetti.size() > Nominati)
        elenco += QStringLiteral("\n- ... e altri %1 soggetti").arg(soggetti.size() - Nominati);
    return QStringLiteral("Esportazione non eseguita: questi soggetti dei documenti da esportare "
                          "non hanno un codice contabile proprio, e i loro documenti andrebbero "
                          "su un conto che non è solo loro:\n- ") +
           elenco +
           QStringLiteral("\nDare a ciascuno il suo codice contabile nell'anagrafica (per i "
                          "produttori \"Codici Contabilità\", F7) e ripetere l'esportazione. "
                          "Nessun file è stato scritto e nessun documento è stato "
                          "contrassegnato.");
}

QString messaggioNienteDaEsportare(const Richiesta &r)
{
    return QStringLiteral("Nessun documento da esportare dal %1 al %2 nelle sezioni scelte: "
                          "nessun file è stato scritto e i file già presenti restano come sono.")
        .arg(Formato::data(r.dal), Formato::data(r.al));
}

// Gives an empty text when neither file was kept, so the caller must be ready for nothing to show.
QString messaggioPrecedenti(const Esito &e)
{
    QStringList nomi;
    // An empty name stands for a file that was not kept. One name is shown alone; two are joined
    // with " e ".
    for (const QString &n : {e.testatePrecedenti, e.righePrecedenti})
        if (!n.isEmpty())
            nomi << QDir::toNativeSeparators(n);
    if (nomi.isEmpty())
        return QString();
    return QStringLiteral("I file dell'esportazione precedente sono stati conservati come %1.")
        .arg(nomi.join(QStringLiteral(" e ")));
}

namespace Interno {

QString erroreFile(const QString &file, const QString &motivo)
{
    // Both values go in through one arg() call, which fills the places in a single pass: a path
    // that happens to contain "%2" is therefore not taken for the place of the reason.
    return QStringLiteral("Impossibile scrivere il file %1 (%2): controllare che la cartella "
                          "esista e che il file non sia aperto da un altro programma, poi "
                          "ripetere l'esportazione.")
        .arg(QDir::toNativeSeparators(file), motivo);
}

QString messaggioNonScrivibili(const QStringList &valori)
{
    return QStringLiteral("Esportazione non eseguita: questi valori contengono un punto e virgola "
                          "o un a capo, che spezzerebbero la riga del file:\n- ") +
           valori.join(QStringLiteral("\n- ")) +
           QStringLiteral("\nCorreggerli nelle anagrafiche o nei documenti e ripetere "
                          "l'esportazione. Nessun file è stato scritto e nessun documento è "
                          "stato contrassegnato.");
}

QString messaggioScartato(const DefSezione &s, const QVariant &numero, const QVariant &dataDoc)
{
    // The first ten characters are the date part of an ISO value: "2024-03-05T00:00:00" is read as
    // "2024-03-05". A null or malformed value gives an invalid QDate, which is passed on to
    // Formato::data as it is.
    const QDate d = QDate::fromString(FUNZIONI::TestoNonNullo(dataDoc).left(10), Qt::ISODate);
    return QStringLiteral("%1 (documento n. %2 del %3): documento non esportato.")
        .arg(s.messaggio, parametro(numero), Formato::data(d));
}

QString messaggioAnnullato()
{
    return QStringLiteral("Esportazione annullata: nessun file è stato scritto e nessun "
                          "documento è stato contrassegnato.");
}

QString messaggioOccupato()
{
    return QStringLiteral(
        "Un altro posto di lavoro sta esportando o salvando nell'archivio: nessun file è "
        "stato scritto e nessun documento è stato contrassegnato. Ripetere l'esportazione "
        "tra qualche istante.");
}

QString messaggioMarcheNonRegistrate()
{
    return QStringLiteral(
        "Nessun documento è stato esportato perché un altro posto di lavoro ne ha "
        "contrassegnato alcuni nel frattempo: ripetere l'esportazione.");
}

} // namespace Interno

} // namespace GiornaleContabile
