/*
 * Builds a hand-over database in a program folder and fills it with fixed sample data for the
 * print tools to read. The constructor opens the database and marks a hand-over as waiting; the
 * instance methods then insert rows through that one connection. The list of `DOC` columns drives
 * the document insert, so names, placeholders and values stay in step. The damaged variants are
 * made separately from a bare path, and one of them fills a complete instance first and then cuts
 * its file.
 */
#include "ConsegnaProva.h"

#include "consegna/DatiStampa.h"

#include <QFile>
#include <QFileInfo>

namespace {
// The names go straight into the INSERT text, so each must be a real column of `DOC`. Their order
// is free, because the insert names its columns.
QStringList colonneDoc()
{
    QStringList c{QStringLiteral("ID")};
    for (int i = 1; i <= 5; ++i)
        c << QStringLiteral("Mittente_Riga%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        c << QStringLiteral("Destinatario_Riga%1").arg(i);
    c << QStringLiteral("NDOC") << QStringLiteral("DataDoc") << QStringLiteral("SERIEDOC");
    // The name is the outer loop, giving Rip_Imponibile1 to 3, then Rip_Imposta1 to 3, then
    // Rip_AliquotaIVA1 to 3.
    for (const char *n : {"Rip_Imponibile", "Rip_Imposta", "Rip_AliquotaIVA"})
        for (int i = 1; i <= 3; ++i)
            c << QStringLiteral("%1%2").arg(QLatin1String(n)).arg(i);
    c << QStringLiteral("Tot_Imponibile") << QStringLiteral("Tot_IVA")
      << QStringLiteral("TOT_Fattura") << QStringLiteral("Trasporto")
      << QStringLiteral("Gradi_Acidita") << QStringLiteral("TipoDoc")
      << QStringLiteral("AspettoBeni") << QStringLiteral("NColli") << QStringLiteral("Annotazioni")
      << QStringLiteral("Vettore") << QStringLiteral("Causale")
      << QStringLiteral("DestinazioneMerci") << QStringLiteral("Riga_Descrittiva");
    for (int i = 1; i <= 5; ++i)
        c << QStringLiteral("Header%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        c << QStringLiteral("Footer%1").arg(i);
    c << QStringLiteral("RicevutaPrivato");
    return c;
}
} // namespace

// Built during static initialisation, so static initialisers in other source files must not rely
// on it being filled yet.
const QStringList ConsegnaProva::ColonneDoc = colonneDoc();

ConsegnaProva::ConsegnaProva(const QString &cartellaProgramma)
    : m_percorso(DatiStampa::PercorsoIn(cartellaProgramma))
{
    // The tables exactly as the main program creates them, and a hand-over waiting.
    m_db = DatiStampa::Apri(m_percorso);
    // Replaces row 1 if the file already held one, so a reopened database also starts from
    // sequence 1.
    impostaConsegna(1, DatiStampa::StatoAttesa);
}

// Runs twelve inserts, one in `DOC` and eleven in `DOC_TAB`, and opens no transaction itself; a
// caller adding many documents should wrap the calls in one.
void ConsegnaProva::aggiungiDocumento(int id, const Campi &campi, const std::vector<Riga> &righe)
{
    QStringList segnaposti;
    QVariantList valori;
    for (const QString &c : ColonneDoc) {
        segnaposti << QStringLiteral("?");
        // The number comes from `id` even if `campi` has an "ID" key. A key that is not in
        // `ColonneDoc` is silently ignored, so a misspelt field shows up only as an empty column.
        valori << (c == QLatin1String("ID") ? QVariant(id) : QVariant(campi.value(c)));
    }
    m_db->execute(
        QStringLiteral("INSERT INTO DOC (%1) VALUES (%2)")
            .arg(ColonneDoc.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", "))),
        valori);
    // With two rows given, indexes 0 and 1 carry them and 2 to 10 are blank. Rows past the
    // eleventh are dropped.
    for (int i = 0; i < 11; ++i) {
        const Riga r = i < int(righe.size()) ? righe[std::size_t(i)] : Riga{};
        m_db->execute(QStringLiteral("INSERT INTO DOC_TAB (ID, DESCRIZIONE, UM, Quantita, "
                                     "PrezzoU, Imponibile, Aliquota) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {QString::number(id), r.descrizione, r.um, r.quantita, r.prezzo, r.importo,
                       r.aliquota});
    }
}

// Amounts are text in Italian notation and agree with each other: 22% of 1.234,50 is 271,59, and
// together they make 1.506,09. Change one and the others must follow.
ConsegnaProva::Campi ConsegnaProva::documentoCompleto(const QString &numero)
{
    return {
        {QStringLiteral("Mittente_Riga1"), QStringLiteral("FRANTOIO OLEARIO SAN MARCO")},
        {QStringLiteral("Mittente_Riga2"), QStringLiteral("Via degli Ulivi 12")},
        {QStringLiteral("Mittente_Riga3"), QStringLiteral("06081 ASSISI (PG)")},
        {QStringLiteral("Mittente_Riga4"), QStringLiteral("P.IVA 01234567890")},
        {QStringLiteral("Destinatario_Riga1"), QStringLiteral("ROSSI MARIO")},
        {QStringLiteral("Destinatario_Riga2"), QStringLiteral("Via Roma 5")},
        {QStringLiteral("Destinatario_Riga3"), QStringLiteral("06083 BASTIA UMBRA (PG)")},
        {QStringLiteral("Destinatario_Riga4"), QStringLiteral("RSSMRA60A01A475X")},
        {QStringLiteral("Destinatario_Riga5"), QStringLiteral("09876543210")},
        {QStringLiteral("NDOC"), numero},
        {QStringLiteral("DataDoc"), QStringLiteral("15/11/2024")},
        {QStringLiteral("SERIEDOC"), QStringLiteral("M")},
        {QStringLiteral("TipoDoc"), QStringLiteral("FATTURA")},
        {QStringLiteral("Rip_Imponibile1"), QStringLiteral("1.234,50")},
        {QStringLiteral("Rip_AliquotaIVA1"), QStringLiteral("22")},
        {QStringLiteral("Rip_Imposta1"), QStringLiteral("271,59")},
        {QStringLiteral("Tot_Imponibile"), QStringLiteral("1.234,50")},
        {QStringLiteral("Tot_IVA"), QStringLiteral("271,59")},
        {QStringLiteral("TOT_Fattura"), QStringLiteral("1.506,09")},
        {QStringLiteral("Annotazioni"), QStringLiteral("Pagamento a vista")},
        {QStringLiteral("Causale"), QStringLiteral("VENDITA")},
        {QStringLiteral("Trasporto"), QStringLiteral("MITTENTE")},
        {QStringLiteral("DestinazioneMerci"), QStringLiteral("IDEM")},
        {QStringLiteral("NColli"), QStringLiteral("3")},
        {QStringLiteral("AspettoBeni"), QStringLiteral("LATTE")},
    };
}

// The first row matches the invoice total: 2.469 at 0,50 gives 1.234,50. The second has only a
// description, which covers a row without quantity or price.
std::vector<ConsegnaProva::Riga> ConsegnaProva::righeCompleto()
{
    return {
        {QStringLiteral("MOLITURA OLIVE LOTTO 17"), QStringLiteral("Kg"), QStringLiteral("2.469"),
         QStringLiteral("0,50"), QStringLiteral("1.234,50"), QStringLiteral("22")},
        {QStringLiteral("RIF. DDT N. 44 DEL 14/11/2024"), {}, {}, {}, {}, {}},
    };
}

void ConsegnaProva::aggiungiGiornoRegistro(int giorno, int olive, int olio, const QString &lettura)
{
    // No columns are named, so the twelve values must follow the table's own order. `olive` fills
    // three columns and `olio` two; the halves use integer division, so 5 gives 2.
    m_db->execute(QStringLiteral("INSERT INTO RegistroMolitura VALUES (?, 8, ?, ?, ?, 0, ?, ?, ?, "
                                 "0, ?, ?)"),
                  {giorno, olive, olive, olive, olio, olio, olive / 2, olive / 2, lettura});
}

void ConsegnaProva::riempiRegistro(int righe)
{
    // Days already entered count towards the total: after two days, `righe` = 31 adds 29 blank
    // rows. Days added after the padding would push the register past `righe`.
    while (m_db->scalar(QStringLiteral("SELECT count(*) FROM RegistroMolitura")).toInt() < righe)
        m_db->execute(QStringLiteral("INSERT INTO RegistroMolitura DEFAULT VALUES"));
}

void ConsegnaProva::intestazioneRegistro()
{
    m_db->execute(QStringLiteral("INSERT INTO IntestazioneRegistri (CodiceFrantoio, "
                                 "DenominazioneFrantoio, Sitoin, Comune, Prov, Anno, Mese) VALUES "
                                 "('0123456', 'FRANTOIO SAN MARCO', 'Via degli Ulivi 12', "
                                 "'ASSISI', 'PG', '2024', 'NOVEMBRE')"));
}

void ConsegnaProva::aggiungiScaricoSansa(int giorno, int ddt, const QString &destinatario,
                                         double kg)
{
    // Eight values matched by position; only the day, the document number, the addressee and the
    // weight vary.
    m_db->execute(QStringLiteral("INSERT INTO RegistroScaricoSansa VALUES (?, ?, 'CS', ?, "
                                 "'FOLIGNO', 'PG', '01122334455', ?)"),
                  {giorno, ddt, destinatario, kg});
}

void ConsegnaProva::infoFrantoio()
{
    m_db->execute(QStringLiteral("INSERT INTO InfoFrantOio VALUES ('FRANTOIO SAN MARCO', 'Via "
                                 "degli Ulivi 12', 'ASSISI', 'PG', '06081', '01234567890')"));
}

void ConsegnaProva::impostaConsegna(qint64 sequenza, const QString &stato)
{
    // The ID is fixed at 1, so a new state takes the place of the old one instead of adding a row.
    m_db->execute(QStringLiteral("INSERT OR REPLACE INTO Consegna (ID, Sequenza, Stato) VALUES "
                                 "(1, ?, ?)"),
                  {sequenza, stato});
}

QString ConsegnaProva::statoConsegna()
{
    // Queried afresh on each call, so a state committed through another connection is seen too.
    return m_db->scalar(QStringLiteral("SELECT Stato FROM Consegna WHERE ID = 1")).toString();
}

const char *ConsegnaProva::nomeDanno(Danno danno)
{
    // Without a default branch the compiler can warn when a new kind of damage has no name here.
    switch (danno) {
    case Danno::NonSQLite:
        return "NonSQLite";
    case Danno::Troncato:
        return "Troncato";
    case Danno::AltreColonne:
        return "AltreColonne";
    }
    return "";
}

// `percorso` must be the path the constructor derives from the same folder, since the truncated
// case rebuilds the database from the folder alone. Close any connection to the file before
// calling.
QByteArray ConsegnaProva::danneggia(const QString &percorso, Danno danno)
{
    // Without this, the cases that create a database would open the old file and find its tables
    // already there.
    QFile::remove(percorso);
    switch (danno) {
    case Danno::NonSQLite: {
        QFile f(percorso);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("Questo file non contiene dati di stampa.\r\n").repeated(100));
        break;
    }
    case Danno::Troncato: {
        {
            // Enough documents for many pages; half of the file is then lost.
            ConsegnaProva piena(QFileInfo(percorso).absolutePath());
            // One commit covers all 720 inserts. The inner scope then ends the transaction and
            // releases the connection before the file is cut.
            db::Transaction scrittura(piena.db());
            for (int id = 1; id <= 60; ++id)
                piena.aggiungiDocumento(id, documentoCompleto(QString::number(id)),
                                        righeCompleto());
            scrittura.commit();
        }
        QFile f(percorso);
        f.resize(f.size() / 2);
        break;
    }
    case Danno::AltreColonne: {
        // A valid database whose `Consegna` has no `Sequenza` or `Stato` column: the state is
        // there only as a key and value pair, so opening succeeds and a query on the expected
        // columns fails.
        auto d = db::Database::open(percorso, db::Database::OpenMode::Create);
        d->executeScript(QStringLiteral(
            "CREATE TABLE DOC (Numero TEXT NOT NULL, Data TEXT);"
            "CREATE TABLE Consegna (Chiave TEXT PRIMARY KEY, Valore TEXT);"
            "INSERT INTO Consegna VALUES ('Stato', 'ATTESA');"));
        break;
    }
    }
    // Each case has closed its own handle by now, so buffered writes are on disk and the bytes
    // returned are the whole damaged file.
    QFile f(percorso);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
