#include "foundation/upgrade/Archivi.h"

#include "foundation/Ambiente.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/CompletamentoSchema.h"
#include "foundation/upgrade/FunctionDB.h"
#include "foundation/upgrade/SchemaArchivi.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <stdexcept>

namespace Archivi {

namespace {

[[noreturn]] void errore(const QString &testo)
{
    throw std::runtime_error(testo.toStdString());
}

// The yield band, in percent of the olives, a new archive starts with.
constexpr double ResaMinimaIniziale = 10;
constexpr double ResaMassimaIniziale = 25;

const char *const Mesi[] = {"GENNAIO", "FEBBRAIO", "MARZO",     "APRILE",  "MAGGIO",   "GIUGNO",
                            "LUGLIO",  "AGOSTO",   "SETTEMBRE", "OTTOBRE", "NOVEMBRE", "DICEMBRE"};

// The Italian towns shipped with the program, one a line: ISTAT;Descrizione;SiglaProv;CAP;
// CodiceFiscale;Regione;Provincia. Names are stored in capitals, as towns are searched.
void caricaComuni(db::Database &d)
{
    QFile file(QStringLiteral(":/archivi/comuni.csv"));
    if (!file.open(QIODevice::ReadOnly))
        errore(QStringLiteral("Elenco dei comuni non disponibile."));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    in.readLine();
    const QString inserisci = QStringLiteral("INSERT INTO Comuni (ISTAT, Descrizione, SiglaProv, "
                                             "CAP, CodiceFiscale) VALUES (?, ?, ?, ?, ?)");
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(QLatin1Char(';'));
        if (c.size() < 5)
            continue;
        d.execute(inserisci, {c[0], c[1].toUpper(), c[2], c[3], c[4]});
    }
}

// The rows a new mill starts from: the open season, the settings' one row and the one-row and
// fixed-row tables that the windows edit but never add to.
void datiModello(db::Database &d)
{
    d.execute(QStringLiteral("INSERT INTO PWD (PWD) VALUES (?)"), {QStringLiteral("q5087k64r")});
    d.execute(QStringLiteral("INSERT INTO VERSIONE (Versione) VALUES (?)"),
              {QString::number(SchemaArchivi::VersioneBase)});
    // The settings a new office would otherwise have to type before it may leave their boxes:
    // the first form F is number 1, and the season's yield band is the usual one for olives.
    d.execute(QStringLiteral("INSERT INTO Parametri (STATOCAMPAGNA, CampagnaOlearia, NContaKW, "
                             "MODELLOF, ResaMin, ResaMax) VALUES (?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("APERTA"), CampagnaDellaData(Ambiente::oggi()), 1,
               QStringLiteral("1"), ResaMinimaIniziale, ResaMassimaIniziale});
    // Each family of documents (transport documents, invoices, self-invoices, receipts) is one
    // sequence of numbers in a new mill, so that no two documents of a family and year print
    // the same number whatever table they are kept in.
    if (!db::Schema::fieldExists(d, QStringLiteral("Parametri"), QStringLiteral("NUMERATOREUNICO")))
        db::Schema::addField(d, QStringLiteral("Parametri"),
                             {QStringLiteral("NUMERATOREUNICO"), db::FieldType::YesNo});
    d.execute(QStringLiteral("UPDATE Parametri SET NumeratoreUnico = ?"), {1});
    d.execute(QStringLiteral("INSERT INTO InfoFrantoio (Codice) VALUES (?)"), {0});
    // Position p of the oil types belongs to oil category p: each named as its category, the
    // default on Extravergine (category 2).
    d.execute(QStringLiteral("INSERT INTO TipoOlio (TipoOlio0, TipoOlio1, TipoOlio2, TipoOlio3, "
                             "Standard0, Standard1, Standard2, Standard3, Standard4, Standard5) "
                             "VALUES (?, ?, ?, ?, 0, 0, 1, 0, 0, 0)"),
              {QStringLiteral("LAMPANTE"), QStringLiteral("VERGINE"),
               QStringLiteral("EXTRAVERGINE"), QStringLiteral("NON CLASSIFICATO")});
    d.execute(QStringLiteral("INSERT INTO ContaKW (TIPO1, TIPOLINEA1) VALUES (?, ?)"),
              {QStringLiteral("CONTINUO"), QStringLiteral("ELETTRICA")});
    // The processing declaration's standard print columns, which the columns window restores.
    d.execute(QStringLiteral(
        "INSERT INTO FormatoModelloF (CognomeProd, NomeProd, \"Cf/PivaProd\", ProvProd, "
        "CognomeAcqu, NomeAcqu, \"Cf/PivaAcqu\", IndirizzoAcqu, ComuneAcqu, ProvAcqu, CapAcqu, "
        "DataEntrata, QuantitaEntrata, DataMolitura, QuantitaMolita, QuantitaOlio, "
        "OlioRestituito, Molenda, SansaProdotta, SansaRitirata, SansaCeduta) VALUES (6, 39, 60, "
        "79, 6, 43, 66, 6, 51, 72, 78, 6, 17, 26, 38, 50, 62, 73, 14, 40, 65)"));
    d.execute(QStringLiteral("INSERT INTO Parametri_Passepartout DEFAULT VALUES"));
    d.execute(QStringLiteral("INSERT INTO Progressivi (RegistroProvvisorio) VALUES (1)"));
    for (int linea = 0; linea < 5; ++linea)
        d.execute(QStringLiteral("INSERT INTO SituazioneMensileContatori (ID) VALUES (?)"),
                  {QString::number(linea)});
    for (int mese = 1; mese <= 12; ++mese)
        d.execute(QStringLiteral("INSERT INTO ResaMese (ID, Mese) VALUES (?, ?)"),
                  {mese, QString::fromUtf8(Mesi[mese - 1])});
    // One row per calendar day, 29 February included; the daily quantities relabel them.
    const QDate bisestile(2000, 1, 1);
    for (QDate g = bisestile; g.year() == 2000; g = g.addDays(1))
        d.execute(QStringLiteral("INSERT INTO Quantita_lavorazione (Mese, Giorno) VALUES (?, ?)"),
                  {QString::fromUtf8(Mesi[g.month() - 1]), QString::number(g.day())});
    caricaComuni(d);
}

} // namespace

QString CampagnaDellaData(const QDate &data)
{
    const int primo = data.month() >= 8 ? data.year() : data.year() - 1;
    return QStringLiteral("%1/%2").arg(primo).arg(primo + 1);
}

void CreaArchivioBase(const QString &percorso)
{
    if (QFileInfo::exists(percorso))
        errore(QStringLiteral("L'archivio %1 esiste già.").arg(percorso));
    // Built aside and renamed at the end, so a failure never leaves a half-made archive.
    const QString provvisorio = percorso + QStringLiteral(".tmp");
    QFile::remove(provvisorio);
    try {
        {
            auto d = db::Database::open(provvisorio, db::Database::OpenMode::Create);
            db::Transaction t(*d);
            for (const auto &tabella : SchemaArchivi::TabelleArchivioBase())
                db::Schema::createTable(*d, tabella.nome, tabella.campi);
            for (const auto &tabella : SchemaArchivi::TabelleCampagnaBase())
                db::Schema::createTable(*d, tabella.nome, tabella.campi);
            for (const auto &indice : SchemaArchivi::IndiciArchivioBase())
                db::Schema::createIndex(*d, indice.nome, indice.tabella, indice.campi,
                                        indice.unico);
            datiModello(*d);
            t.commit();
        }
        if (!QFile::rename(provvisorio, percorso))
            errore(QStringLiteral("Impossibile creare l'archivio %1.").arg(percorso));
    } catch (...) {
        QFile::remove(provvisorio);
        throw;
    }
}

void CompletaArchivioBase(const QString &percorso)
{
    auto d = db::Database::open(percorso);
    const auto &tabelle = SchemaArchivi::TabelleArchivioBase();
    const auto &indici = SchemaArchivi::IndiciArchivioBase();
    if (!CompletamentoSchema::DaCompletare(*d, tabelle, indici))
        return;
    db::Transaction t(*d);
    FunctionDB f(*d, [](const QString &) {});
    CompletamentoSchema::Completa(f, tabelle, indici);
    f.ApplicaCampiAggiunti();
    t.commit();
}

void NuovoArchivioCampagna(const QString &percorsoBase, const QString &destinazione)
{
    if (!QFileInfo::exists(percorsoBase))
        errore(QStringLiteral("Archivio di base %1 non trovato.").arg(percorsoBase));
    if (QFileInfo::exists(destinazione))
        errore(QStringLiteral("L'archivio %1 esiste già.").arg(destinazione));
    const QString provvisorio = destinazione + QStringLiteral(".tmp");
    QFile::remove(provvisorio);
    if (!QFile::copy(percorsoBase, provvisorio))
        errore(QStringLiteral("Impossibile copiare l'archivio di base in %1.").arg(destinazione));
    QFile::setPermissions(provvisorio, QFile::permissions(provvisorio) | QFileDevice::WriteOwner);
    const auto esito = AggiornamentoDB::AggiornaFrantoio(provvisorio);
    if (esito.esito != AggiornamentoDB::Esito::Aggiornato &&
        esito.esito != AggiornamentoDB::Esito::GiaAggiornato) {
        QFile::remove(provvisorio);
        errore(esito.messaggio);
    }
    if (!QFile::rename(provvisorio, destinazione)) {
        QFile::remove(provvisorio);
        errore(QStringLiteral("Impossibile creare l'archivio %1.").arg(destinazione));
    }
}

} // namespace Archivi
