/*
 * Validates, prepares and deletes producer rows, and supplies the SQL of their search list. For a
 * new row, Proposte fills in defaults that the field tests accept. On a save, the options built by
 * OpzioniSalvataggio carry Controllo to the archive, while PrimaDiScrivere completes fields left
 * blank. Both delete paths stop code 0 themselves and then hand the list from Riferimenti to the
 * archive. The lists and statements are constants; the row and the database come from the caller.
 */
#include "registries/Produttori.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "registries/Soggetti.h"

#include <cmath>

namespace Produttori {

namespace {

// The same test as Soggetti::Compilato, taking a plain literal so that the checks can name their
// fields from a table of C strings.
bool compilato(const Scheda &scheda, const char *campo)
{
    return FUNZIONI::CampoValido(scheda.testo(QString::fromLatin1(campo)), 0);
}

// Any value other than 0 is true, so 1 and -1 both count.
bool vero(const QVariant &valore)
{
    return FUNZIONI::ValoreNumerico(valore) != 0;
}

// An empty text passes, because the loop finds nothing to refuse, so the caller must test the
// length as well. Comparing with '0' and '9' keeps out the digits of other scripts, which
// QChar::isDigit would accept.
bool soloCifre(const QString &testo)
{
    for (const QChar c : testo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The label is read as UTF-8 because it is text for people and may hold accents. The filter is for
// tables where the same field names different kinds of subject, as in DDTScaricoSansa.
Riferimento numero(const char *tabella, const char *campo, const char *etichetta,
                   const char *filtro = "")
{
    Riferimento r;
    r.tabella = QString::fromLatin1(tabella);
    r.campo = QString::fromLatin1(campo);
    r.tipo = Riferimento::Tipo::Numero;
    r.etichetta = QString::fromUtf8(etichetta);
    r.filtro = QString::fromLatin1(filtro);
    return r;
}

// Starts from numero and changes the type, for columns that hold the code as text. The filter
// stays empty here; a prefix takes its place for DocVarie.
Riferimento testo(const char *tabella, const char *campo, const char *etichetta,
                  const char *prefisso = "")
{
    Riferimento r = numero(tabella, campo, etichetta);
    r.tipo = Riferimento::Tipo::Testo;
    r.prefisso = QString::fromLatin1(prefisso);
    return r;
}

// The list reads only the columns it shows (the detail is read by the code): a keystroke on a
// large registry then moves a few columns per row, not the whole record.
const QString selezione = QStringLiteral(
    "SELECT Codice, IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'') AS RagioneSociale, DataNascita, "
    "Privacy, TrasmessoSIAN, CodiceSoggettoSIAN FROM Produttori");

} // namespace

QString MessaggioDuplicato()
{
    return QStringLiteral("Codice produttore esiste già in archivio. Modificare e riprovare");
}

QString MessaggioMovimenti()
{
    return QStringLiteral("Impossibile eliminare il produttore. Esistono movimenti di molitura.");
}

QString MessaggioFrantoio()
{
    return QStringLiteral(
        "Impossibile eliminare il produttore con codice 0: contiene i dati del frantoio.");
}

ArchivioSchede Archivio()
{
    return ArchivioSchede(QString::fromLatin1(Tabella));
}

bool Controllo(const Scheda &scheda, QString &MsgErr)
{
    // The row's code is turned back into text, so "00" stored as the number 0 is seen here as "0"
    // and gets all the mill's exemptions.
    return Controllo(scheda, scheda.testo(QStringLiteral("Codice")), MsgErr);
}

bool Controllo(const Scheda &scheda, const QString &codiceDigitato, QString &MsgErr)
{
    struct Prova
    {
        const char *campo;
        const char *messaggio;
    };
    // The code names the producer on every lot and document: a whole number from 0 (the mill)
    // up, whatever the window let through.
    if (const QString codice = codiceDigitato.trimmed(); !codice.isEmpty()) {
        // An empty code skips this test altogether. A value of 2.5 fails because its truncation is
        // 2, and 2147483648 fails because the limit is the largest signed 32-bit integer. The test
        // that a number was read comes first, since the others use its value.
        const auto n = Formato::leggiNumero(codice);
        if (!n || *n < 0 || *n != std::trunc(*n) || *n > 2147483647.0) {
            MsgErr = QStringLiteral("Il codice del produttore deve essere un numero intero da 0 "
                                    "a 2147483647.");
            return false;
        }
    }
    // The called check has already written its own message, so it is passed on unchanged.
    if (!Soggetti::ControlloCodiciContabili(scheda, MsgErr))
        return false;
    if (!compilato(scheda, "Cognome")) {
        MsgErr = QStringLiteral("Inserire il Cognome o la Ragione Sociale!");
        return false;
    }
    // Either code is enough; the row is refused only when both are blank.
    if (!compilato(scheda, "CF") && !compilato(scheda, "PIVA")) {
        MsgErr = QStringLiteral("Inserire il codice fiscale e/o la partita iva");
        return false;
    }
    // The order of the entries is the order of the messages: with both address and CAP missing,
    // the user is told of the address first.
    static const Prova riempiti[] = {
        {"Indirizzo", "Inserire l'indirizzo del Produttore!"},
        {"Citta", "Inserire il comune del produttore!"},
        {"Cap", "Inserire il CAP del Produttore!"},
        {"Prov", "Inserire la Provincia del Produttore!"},
    };
    for (const Prova &p : riempiti) {
        if (!compilato(scheda, p.campo)) {
            MsgErr = QString::fromUtf8(p.messaggio);
            return false;
        }
    }
    // The mill's own row is written from the company data, whose town may be missing from the
    // towns' table: its ISTAT code may be left empty.
    const bool frantoio = codiceDigitato.trimmed() == QLatin1String("0");
    if (!frantoio && !compilato(scheda, "ISTAT")) {
        MsgErr = QStringLiteral("Inserire il codice ISTAT");
        return false;
    }
    // A saved row holds the town's six digits.
    const QString istat = scheda.testo(QStringLiteral("ISTAT"));
    // The mill is excused only from an empty code: once filled, it must have the same form as the
    // others. "01234" fails on its length and "01A234" on its letter. The length test also catches
    // the empty text that soloCifre would accept.
    if ((!frantoio || compilato(scheda, "ISTAT")) && (istat.size() != 6 || !soloCifre(istat))) {
        MsgErr = QStringLiteral("Richiesto codice numerico di 6 cifre per il codice ISTAT");
        return false;
    }
    // The mill's own row holds "X" as payment and self-invoice.
    if (frantoio)
        return true;
    // `frantoio` compares the text while this test compares the value, which is why "00" gets this
    // far and then skips only the payment.
    if (FUNZIONI::ValoreNumerico(codiceDigitato) != 0 &&
        !PagamentoValido(scheda.testo(QStringLiteral("Pagamento")))) {
        MsgErr = QStringLiteral("Inserire il Pagamento (DENARO,NATURA,CORRISPETTIVO)!");
        return false;
    }
    if (!AutofatturaValida(scheda.testo(QStringLiteral("Autofattura")))) {
        MsgErr = QStringLiteral("Inserire nel campo Autofattura (SI,NO)!");
        return false;
    }
    return true;
}

ArchivioSchede::Opzioni OpzioniSalvataggio(const QVariant &sianProposto)
{
    ArchivioSchede::Opzioni o;
    // The lambda picks the two-argument overload, so the save tests the code as the row holds it,
    // not as it was typed.
    o.controllo = [](const Scheda &s, QString &MsgErr) {
        return Controllo(s, MsgErr);
    };
    o.codiceOccupato = ArchivioSchede::CodiceOccupato::Rifiuta;
    o.messaggioDuplicato = MessaggioDuplicato();
    o.codiceSian = true;
    o.sianProposto = sianProposto;
    return o;
}

void Proposte(db::Database &db, const ContestoParametri &parametri, Scheda &scheda)
{
    // Each field set in this function is overwritten whatever the row held, so the proposals must
    // come before the user's own input.
    scheda.imposta(QStringLiteral("CodiceSoggettoSIAN"), Progressivi::ProgressivoCodiceSian(db));
    const bool molenda =
        FUNZIONI::ValoreNumerico(parametri.valore(QStringLiteral("Percentualemolenda"))) != 0;
    // A percentage such as 8 proposes NATURA and 0 proposes DENARO; PagamentoValido accepts both.
    scheda.imposta(QStringLiteral("Pagamento"),
                   molenda ? QStringLiteral("NATURA") : QStringLiteral("DENARO"));
    scheda.imposta(QStringLiteral("Autofattura"), QStringLiteral("SI"));
    scheda.imposta(QStringLiteral("DestinazioneMerci"), QStringLiteral("IDEM"));
    scheda.imposta(QStringLiteral("Linea"), QStringLiteral("NESSUNA"));
    scheda.imposta(QStringLiteral("TrasmessoSian"), false);
    scheda.imposta(QStringLiteral("MF"), vero(parametri.valore(QStringLiteral("MolituraFreddo"))));
    scheda.imposta(QStringLiteral("PSF"), vero(parametri.valore(QStringLiteral("PSF"))));
}

void PrimaDiScrivere(Scheda &scheda)
{
    // Only a truly empty name is replaced. The single blank still counts as no name in
    // EliminaSenzaNome, which trims before it looks.
    if (scheda.testo(QStringLiteral("Nome")).isEmpty())
        scheda.imposta(QStringLiteral("Nome"), QStringLiteral(" "));
    // This copies the row's own code, so `Codice` must be set before the row gets here.
    Soggetti::CodiciContabiliProposti(scheda);
}

const std::vector<Riferimento> &Riferimenti()
{
    // Built once at the first call and then shared, so the returned reference stays valid for
    // later calls.
    static const std::vector<Riferimento> elenco = [] {
        // Prepared apart from the list because numero has no parameter for an own message.
        Riferimento movimenti = numero("Movimenti", "ClienteID", "Movimenti");
        movimenti.messaggioProprio = MessaggioMovimenti();
        // A table missing from this list does not hold back a delete, so any new table that names
        // producers must be added here. `IdSansificio` counts only in rows of reason 'RP', since
        // those of 'CS' name a pomace plant, and Catasto counts only owners of type 1. Without
        // these filters another subject with the same number would block the producer's delete.
        return std::vector<Riferimento>{
            movimenti,
            numero("Movimenti_Carico", "CodProduttore", "Movimenti di carico"),
            numero("FattureMolitura", "ProduttoreID", "Fatture di molitura"),
            numero("RicevuteFiscali", "CodProduttore", "Ricevute fiscali"),
            testo("DDTSCARICO", "IDPRODUTTORE", "DDT di scarico olio"),
            numero("DocAcquisto", "IDPRODUTTORE", "Documenti di acquisto olio"),
            numero("RicevuteAcquistoOlio", "IDPRODUTTORE", "Ricevute di acquisto olio"),
            numero("DocCessioneSansa", "ProduttoreID", "Documenti di cessione sansa"),
            testo("MovScProduttori", "CodMittente", "Fatture di vendita olio del produttore"),
            numero("Impegni", "IdProduttore", "Impegni"),
            numero("P1_ScaricoOlio", "CodProduttore", "Prospetti P1"),
            numero("RICEVUTEPRODUTTORI", "CodProduttore", "Ricevute dei produttori"),
            numero("DDTScaricoSansa", "IdSansificio", "DDT di restituzione sansa",
                   "CausaleScarico = 'RP'"),
            testo("DocVarie", "CodMittente", "Documenti vari", "P"),
            testo("DocVarie", "CodDestinatario", "Documenti vari", "P"),
            testo("Fornitori", "CodProdCollegato", "Fornitori"),
            numero("Catasto", "IDProprietario", "Catasto", "TipoProprietario = 1"),
        };
    }();
    return elenco;
}

bool CodiceEliminabile(qint64 codice, QString &MsgErr)
{
    // MsgErr is left as it was when the code may be deleted.
    if (codice != 0)
        return true;
    MsgErr = MessaggioFrantoio();
    return false;
}

EsitoEliminazione Elimina(db::Database &db, qint64 codice)
{
    EsitoEliminazione esito;
    // A refused code returns before the database is touched, with the message written straight
    // into the result.
    if (!CodiceEliminabile(codice, esito.messaggio))
        return esito;
    return Archivio().elimina(db, codice, Riferimenti());
}

bool EliminaSenzaNome(db::Database &db, qint64 codice)
{
    // Code 0 is tested directly, without CodiceEliminabile, because this clean-up reports no
    // message.
    if (codice == 0)
        return false;
    // Opened before the row is read, so that finding the names blank and deleting the row belong
    // to one transaction. The refusals below return without reaching the commit.
    db::Transaction tx(db);
    const auto scheda = Archivio().leggi(db, codice);
    // A row that is not there is ruled out first, since the names can only be read from one that
    // exists. Trimming matters because PrimaDiScrivere stores an empty given name as one blank.
    if (!scheda || !scheda->testo(QStringLiteral("Cognome")).trimmed().isEmpty() ||
        !scheda->testo(QStringLiteral("Nome")).trimmed().isEmpty())
        return false;
    const EsitoEliminazione esito = Archivio().elimina(db, codice, Riferimenti());
    if (!esito.ok)
        return false;
    tx.commit();
    return true;
}

const StatementiRicerca &Ricerca()
{
    // The parts are the base select and the endings for a number, a text and an empty search. Each
    // ending begins with a blank because it is joined straight to the select. The number ending
    // has two placeholders, so 7 can list both the producer with code 7 and another whose SIAN
    // number is 7.
    static const StatementiRicerca statementi{
        selezione,
        QStringLiteral(" WHERE Codice = ? OR CodiceSoggettoSIAN = ? ORDER BY Codice"),
        QStringLiteral(" WHERE Cognome") + QLatin1String(FUNZIONI::ClausolaLike) +
            QStringLiteral(" ORDER BY Cognome, Nome"),
        QStringLiteral(" ORDER BY Codice"),
    };
    return statementi;
}

QString StatementoApertura()
{
    return selezione + QStringLiteral(" ORDER BY Cognome, Nome");
}

QString StatementoOrdinamento(const QString &colonna)
{
    // The heading is only compared, and each accepted one has its own fixed statement, so its text
    // does not enter the SQL.
    if (colonna == QLatin1String("Codice"))
        return selezione + QStringLiteral(" ORDER BY Codice");
    // This column is computed from two others, so the order uses those: surname first, given name
    // among equal surnames.
    if (colonna == QLatin1String("RagioneSociale"))
        return selezione + QStringLiteral(" ORDER BY Cognome, Nome");
    if (colonna == QLatin1String("CodiceSoggettoSIAN"))
        return selezione + QStringLiteral(" ORDER BY CodiceSoggettoSIAN");
    return {};
}

bool LineaValida(const QString &linea)
{
    static const QStringList linee{QStringLiteral("NESSUNA"), QStringLiteral("A"),
                                   QStringLiteral("B"),       QStringLiteral("C"),
                                   QStringLiteral("D"),       QStringLiteral("E")};
    // Case counts: "A" passes and "a" does not.
    return linea.isEmpty() || linee.contains(linea);
}

bool PagamentoValido(const QString &pagamento)
{
    // Unlike the line, the payment may not be empty.
    return pagamento == QLatin1String("CORRISPETTIVO") || pagamento == QLatin1String("NATURA") ||
           pagamento == QLatin1String("DENARO");
}

bool AutofatturaValida(const QString &autofattura)
{
    return autofattura == QLatin1String("SI") || autofattura == QLatin1String("NO");
}

bool ControlloCodiceFiscale(const QString &nome, const QString &cognome, const QString &dataNascita,
                            const QString &sesso, bool comuneTrovato, QString &MsgErr)
{
    // Lengths are taken after trimming, so "Al " counts 2 and fails; both names share one message.
    // The sex is compared exactly, so "m" fails too. MsgErr is left as it was when all the tests
    // pass.
    if (nome.trimmed().size() < 3 || cognome.trimmed().size() < 3)
        MsgErr = QStringLiteral("Nome non valido");
    else if (!Formato::leggiData(dataNascita.trimmed()).isValid())
        MsgErr = QStringLiteral("Data di nascita non valida");
    else if (sesso != QLatin1String("F") && sesso != QLatin1String("M"))
        MsgErr = QStringLiteral("Specificare campo sesso M o F ");
    else if (!comuneTrovato)
        MsgErr = QStringLiteral("Comune di Nascita non trovato");
    else
        return true;
    return false;
}

} // namespace Produttori
