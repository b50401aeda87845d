// A producer's delete refused while another row names him, Close's clean-up of a blank row, and
// the search list's statements run on the archive.
#include "ArchivioAnagrafiche.h"

#include "registries/Produttori.h"

#include <gtest/gtest.h>

namespace {

// Takes the alias too, because the search cases need a row whose alias resembles the searched
// surname. The values are bound, so names holding %, _ or * reach the table unchanged.
void inserisci(db::Database &db, qint64 codice, const QString &cognome, const QString &nome = {},
               const QVariant &sian = {}, const QString &alias = {})
{
    db.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN, "
                              "Alias) VALUES (?, ?, ?, ?, ?)"),
               {codice, cognome, nome, sian, alias});
}

// Asks the table itself, so the tests can compare what a delete or save reports with what was
// really stored.
bool esiste(db::Database &db, qint64 codice)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Produttori WHERE Codice = ?"), {codice})
               .toInt() > 0;
}

// --- delete ---

struct CasoRiferimento
{
    const char *nome;
    // Run as it stands before the delete. It must keep the column's own form of the reference:
    // some hold the number 5, others the text '5', and DocVarie a letter and number such as 'P5'.
    const char *insert; // names producer 5 (fixed text of the test's own)
    QString messaggio;  // empty: the delete goes through
};

void PrintTo(const CasoRiferimento &c, std::ostream *os)
{
    *os << c.nome;
}

// The plain TEST cases further down use the same suite name. The parameterized ones run under
// "Casi/EliminaProduttore", so a filter on "EliminaProduttore.*" alone leaves them out.
class EliminaProduttore : public ::testing::TestWithParam<CasoRiferimento>
{
};

// Builds the expected refusal for a single table with the registry's own message function, so the
// cases state only the label. The fixed opening words are checked separately in
// PiuRiferimentiElencati.
QString riferimenti(const char *etichetta)
{
    return MessaggioRiferimenti({QString::fromUtf8(etichetta)});
}

// Each case adds one row and then deletes producer 5. The result, the message and the table's
// content must agree: a refusal leaves the row in place, a success removes it.
TEST_P(EliminaProduttore, RifiutatoSeUnAltraRigaLoNomina)
{
    const CasoRiferimento &c = GetParam();
    ArchivioAnagrafiche archivio;
    inserisci(archivio.db(), 5, QStringLiteral("ROSSI"));
    // A second producer serves as a control: deleting 5 must not touch him, and the case
    // ProduttoreDiverso points its consignment at him to show that only references to 5 count.
    inserisci(archivio.db(), 6, QStringLiteral("BIANCHI"));
    archivio.db().execute(QString::fromLatin1(c.insert));

    const EsitoEliminazione esito = Produttori::Elimina(archivio.db(), 5);
    EXPECT_EQ(esito.ok, c.messaggio.isEmpty());
    EXPECT_EQ(esito.messaggio, c.messaggio);
    // The row must still be there exactly when a message is expected; a refusal that came after
    // the delete had run would fail here.
    EXPECT_EQ(esiste(archivio.db(), 5), !c.messaggio.isEmpty());
    EXPECT_TRUE(esiste(archivio.db(), 6));
}

// One case for each kind of reference, plus look-alikes that must not block. In DocVarie 'P5'
// refuses as sender or as addressee, but 'C5' and 'F5' do not; a parcel counts with
// TipoProprietario 1 and not with 2; a pomace document counts with 'RP' and not with 'CS'. A new
// table that refers to producers needs a case here and, where its number is shared with other
// subjects, a look-alike too.
INSTANTIATE_TEST_SUITE_P(
    Casi, EliminaProduttore,
    ::testing::Values(
        // A consignment in any state refuses the delete with the consignments' message.
        CasoRiferimento{"Movimenti",
                        "INSERT INTO Movimenti (ClienteID, Stato) VALUES (5, 'CARICATO')",
                        Produttori::MessaggioMovimenti()},
        CasoRiferimento{"MovimentiCarico",
                        "INSERT INTO Movimenti_Carico (CodProduttore) VALUES (5)",
                        riferimenti("Movimenti di carico")},
        CasoRiferimento{"FattureMolitura", "INSERT INTO FattureMolitura (ProduttoreID) VALUES (5)",
                        riferimenti("Fatture di molitura")},
        CasoRiferimento{"RicevuteFiscali", "INSERT INTO RicevuteFiscali (CodProduttore) VALUES (5)",
                        riferimenti("Ricevute fiscali")},
        CasoRiferimento{"DdtScaricoOlio", "INSERT INTO DDTSCARICO (IDPRODUTTORE) VALUES ('5')",
                        riferimenti("DDT di scarico olio")},
        CasoRiferimento{"DocAcquisto", "INSERT INTO DocAcquisto (IDPRODUTTORE) VALUES (5)",
                        riferimenti("Documenti di acquisto olio")},
        CasoRiferimento{"RicevuteAcquistoOlio",
                        "INSERT INTO RicevuteAcquistoOlio (IDPRODUTTORE) VALUES (5)",
                        riferimenti("Ricevute di acquisto olio")},
        CasoRiferimento{"DocCessioneSansa",
                        "INSERT INTO DocCessioneSansa (ProduttoreID) VALUES (5)",
                        riferimenti("Documenti di cessione sansa")},
        CasoRiferimento{
            "FattureVenditaOlioDelProduttore",
            "INSERT INTO MovScProduttori (CodMittente, CodDestinatario) VALUES ('5', '1')",
            riferimenti("Fatture di vendita olio del produttore")},
        CasoRiferimento{"Impegni", "INSERT INTO Impegni (IdProduttore) VALUES (5)",
                        riferimenti("Impegni")},
        CasoRiferimento{"P1", "INSERT INTO P1_ScaricoOlio (CodProduttore) VALUES (5)",
                        riferimenti("Prospetti P1")},
        CasoRiferimento{"RicevuteProduttori",
                        "INSERT INTO RICEVUTEPRODUTTORI (CodProduttore) VALUES (5)",
                        riferimenti("Ricevute dei produttori")},
        CasoRiferimento{
            "RestituzioneSansa",
            "INSERT INTO DDTScaricoSansa (IdSansificio, CausaleScarico) VALUES (5, 'RP')",
            riferimenti("DDT di restituzione sansa")},
        // Pomace sold to plant 5 does not name producer 5.
        CasoRiferimento{
            "SansaVendutaAlSansificio",
            "INSERT INTO DDTScaricoSansa (IdSansificio, CausaleScarico) VALUES (5, 'CS')",
            {}},
        CasoRiferimento{"DocVarieMittente",
                        "INSERT INTO DocVarie (CodMittente, CodDestinatario) VALUES ('P5', 'C1')",
                        riferimenti("Documenti vari")},
        CasoRiferimento{"DocVarieDestinatario",
                        "INSERT INTO DocVarie (CodMittente, CodDestinatario) VALUES ('F1', 'P5')",
                        riferimenti("Documenti vari")},
        CasoRiferimento{"DocVarieAltroSoggetto",
                        "INSERT INTO DocVarie (CodMittente, CodDestinatario) VALUES ('C5', 'F5')",
                        {}},
        CasoRiferimento{
            "FornitoreCollegato",
            "INSERT INTO Fornitori (Codice, Cognome, CodProdCollegato) VALUES (9, 'F', '5')",
            riferimenti("Fornitori")},
        CasoRiferimento{
            "TerrenoDelProduttore",
            "INSERT INTO Catasto (ID, TipoProprietario, IDProprietario) VALUES (1, 1, 5)",
            riferimenti("Catasto")},
        // A supplier's parcel with the same number is someone else's.
        CasoRiferimento{
            "TerrenoDelFornitore",
            "INSERT INTO Catasto (ID, TipoProprietario, IDProprietario) VALUES (1, 2, 5)",
            {}},
        CasoRiferimento{"ProduttoreDiverso", "INSERT INTO Movimenti (ClienteID) VALUES (6)", {}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Two tables name the producer at once. The check must go on after the first hit, so that the user
// sees all the places to clear.
TEST(EliminaProduttore, PiuRiferimentiElencati)
{
    ArchivioAnagrafiche archivio;
    inserisci(archivio.db(), 5, QStringLiteral("ROSSI"));
    archivio.db().execute(QStringLiteral("INSERT INTO Impegni (IdProduttore) VALUES (5)"));
    archivio.db().execute(QStringLiteral(
        "INSERT INTO Catasto (ID, TipoProprietario, IDProprietario) VALUES (1, 1, 5)"));
    const EsitoEliminazione esito = Produttori::Elimina(archivio.db(), 5);
    EXPECT_FALSE(esito.ok);
    // Only the opening and the presence of both labels are tested, which leaves their order and
    // separator free.
    EXPECT_TRUE(esito.messaggio.startsWith(
        QStringLiteral("Impossibile eliminare. Riferimenti presenti in: ")));
    EXPECT_TRUE(esito.messaggio.contains(QStringLiteral("Impegni")));
    EXPECT_TRUE(esito.messaggio.contains(QStringLiteral("Catasto")));
    EXPECT_TRUE(esiste(archivio.db(), 5));
}

// Nothing refers to code 0 here, so the refusal comes from the code alone, and it has its own
// message.
TEST(EliminaProduttore, CodiceZeroMai)
{
    ArchivioAnagrafiche archivio;
    inserisci(archivio.db(), 0, QStringLiteral("FRANTOIO"));
    const EsitoEliminazione esito = Produttori::Elimina(archivio.db(), 0);
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.messaggio, Produttori::MessaggioFrantoio());
    EXPECT_TRUE(esiste(archivio.db(), 0));
}

// --- Close's clean-up ---

TEST(ProduttoreSenzaNome, EliminatoAllaChiusuraSoloSeNienteLoNomina)
{
    // Each row differs from a deletable one in a single respect: its code, a reference, or one of
    // the two names. Row 1 is the only one that may go.
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // As blank as row 1, so only its code 0 protects it.
    inserisci(db, 0, QStringLiteral(" "), QStringLiteral(" "));
    inserisci(db, 1, QStringLiteral("  "), QStringLiteral(" "));
    // Empty names instead of spaces, and also the row the consignment below refers to.
    inserisci(db, 2, QString(), QString());
    // A given name without a surname, and in the next row the reverse: either one alone is enough
    // to keep the producer.
    inserisci(db, 3, QStringLiteral(" "), QStringLiteral("MARIO"));
    inserisci(db, 4, QStringLiteral("ROSSI"), QString());
    db.execute(QStringLiteral("INSERT INTO Movimenti (ClienteID) VALUES (2)"));

    // True means that the row was deleted; each refusal returns false and gives no message, unlike
    // Elimina.
    EXPECT_TRUE(Produttori::EliminaSenzaNome(db, 1));
    EXPECT_FALSE(esiste(db, 1));
    EXPECT_FALSE(Produttori::EliminaSenzaNome(db, 2)); // a consignment names it
    EXPECT_TRUE(esiste(db, 2));
    EXPECT_FALSE(Produttori::EliminaSenzaNome(db, 0)); // the mill
    EXPECT_TRUE(esiste(db, 0));
    EXPECT_FALSE(Produttori::EliminaSenzaNome(db, 3));
    EXPECT_FALSE(Produttori::EliminaSenzaNome(db, 4));
    // A code with no row is an ordinary false, not an error.
    EXPECT_FALSE(Produttori::EliminaSenzaNome(db, 99)); // gone already
    EXPECT_TRUE(esiste(db, 3));
    EXPECT_TRUE(esiste(db, 4));
}

// --- search ---

struct CasoRicerca
{
    const char *nome;
    QString testo;
    // Compared as a whole vector, so a right set of producers in the wrong order fails as well.
    std::vector<qint64> codici; // in the list's order
};

void PrintTo(const CasoRicerca &c, std::ostream *os)
{
    *os << c.nome;
}

class RicercaProduttori : public ::testing::TestWithParam<CasoRicerca>
{
};

// Reads only the Codice column and keeps the order in which the rows arrive, so the statement must
// select a column of that name. Both the text search and the heading orders go through here.
std::vector<qint64> codiciTrovati(db::Database &db, const StatementoRicerca &st)
{
    std::vector<qint64> codici;
    auto q = db.query(st.sql, st.parametri);
    while (q.next())
        codici.push_back(q.value(QStringLiteral("Codice")).toLongLong());
    return codici;
}

// The same eight producers serve all the cases. The expected lists are complete, so a row added
// here may have to be added to several of them, at least to the one for the empty text.
TEST_P(RicercaProduttori, ElencoPerTesto)
{
    const CasoRicerca &c = GetParam();
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // The SIAN codes are chosen to cross the producer codes: row 2 holds SIAN 7, so the number 7
    // must find both producer 2 and producer 7. No row holds SIAN 10, so 10 finds this producer by
    // his code alone.
    inserisci(db, 10, QStringLiteral("ROSSINI"), QStringLiteral("ANNA"), 3);
    // A decoy: the given name and the alias begin with "ROS" but the surname does not, so a prefix
    // search must pass him over.
    inserisci(db, 7, QStringLiteral("VERDI"), QStringLiteral("ROSA"), 12, QStringLiteral("ROSSO"));
    inserisci(db, 2, QStringLiteral("ROSSI"), QStringLiteral("MARIO"), 7);
    inserisci(db, 3, QStringLiteral("ROSSI"), QStringLiteral("ALDO"), 4);
    inserisci(db, 4, QStringLiteral("100% BIO"), QString(), 5);
    // Paired with AZIENDA ROSSA below: if the underscore worked as a wildcard, "AZ_" would find
    // both. That second row also has ROSSA inside the surname, which a prefix must not match.
    inserisci(db, 5, QStringLiteral("AZ_AGRICOLA"), QString(), 6);
    inserisci(db, 6, QStringLiteral("AZIENDA ROSSA"), QString(), 8);
    // If the asterisk worked as a wildcard, "ROS*" would also bring in the ROSSI and ROSSINI rows.
    inserisci(db, 8, QStringLiteral("ROS*A"), QString(), 9);

    // The search description and the typed text are turned into SQL plus bound parameters, and
    // both must be passed on together.
    const StatementoRicerca st = ComponiRicerca(Produttori::Ricerca(), c.testo);
    EXPECT_EQ(codiciTrovati(db, st), c.codici);
}

// "ros" in lower case finds upper-case surnames and gives 8, 3, 2, 10: ROS*A sorts before ROSSI
// because the asterisk precedes the letters, ALDO comes before MARIO, and ROSSINI is last. "007"
// is read as the number 7. An empty text lists everybody by code, whereas "%" finds nobody, since
// no surname begins with that sign.
INSTANTIATE_TEST_SUITE_P(
    Casi, RicercaProduttori,
    ::testing::Values(
        // A number finds the code and the SIAN number, by code.
        CasoRicerca{"Numero", "7", {2, 7}}, CasoRicerca{"NumeroConZeri", "007", {2, 7}},
        CasoRicerca{"NumeroSoloCodice", "10", {10}}, CasoRicerca{"NumeroNonTrovato", "999", {}},
        // A prefix of the surname alone, by surname and given name; neither the given name
        // ROSA nor the alias ROSSO is searched.
        CasoRicerca{"Prefisso", "ros", {8, 3, 2, 10}},
        CasoRicerca{"PrefissoLungo", "rossi", {3, 2, 10}},
        CasoRicerca{"PercentualeLetterale", "100%", {4}}, CasoRicerca{"PercentualeSola", "%", {}},
        CasoRicerca{"TrattinoBassoLetterale", "AZ_", {5}},
        CasoRicerca{"AsteriscoLetterale", "ROS*", {8}},
        CasoRicerca{"Vuoto", "", {2, 3, 4, 5, 6, 7, 8, 10}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// The three rows have a different order by code, by surname and by SIAN code, so a statement that
// sorts by the wrong column cannot pass by chance.
TEST(RicercaProduttori, OrdinamentiDelleIntestazioni)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    inserisci(db, 1, QStringLiteral("VERDI"), QString(), 2);
    inserisci(db, 2, QStringLiteral("BIANCHI"), QString(), 3);
    inserisci(db, 3, QStringLiteral("ROSSI"), QString(), 1);
    // Wraps a bare SQL text with an empty parameter list, which fits only statements without
    // placeholders.
    auto ordine = [&](const QString &sql) {
        return codiciTrovati(db, {sql, {}});
    };
    // The list opens in surname order: BIANCHI, ROSSI, VERDI. The RagioneSociale heading below
    // must give the same sequence.
    EXPECT_EQ(ordine(Produttori::StatementoApertura()), (std::vector<qint64>{2, 3, 1}));
    EXPECT_EQ(ordine(Produttori::StatementoOrdinamento(QStringLiteral("Codice"))),
              (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(ordine(Produttori::StatementoOrdinamento(QStringLiteral("RagioneSociale"))),
              (std::vector<qint64>{2, 3, 1}));
    // SIAN codes 1, 2, 3 belong to producers 3, 1, 2.
    EXPECT_EQ(ordine(Produttori::StatementoOrdinamento(QStringLiteral("CodiceSoggettoSIAN"))),
              (std::vector<qint64>{3, 1, 2}));
    // The birth-date heading gives no order.
    EXPECT_TRUE(Produttori::StatementoOrdinamento(QStringLiteral("DataNascita")).isEmpty());
}

// --- save ---

TEST(SalvaProduttore, CodiceOSianGiaPresentiRifiutati)
{
    // Three saves against one stored producer with code 5 and SIAN code 30: first the code
    // clashes, then the SIAN code, then neither.
    ArchivioAnagrafiche archivio;
    inserisci(archivio.db(), 5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"), 30);
    // Fills in what the input check demands, with PIVA standing in for the fiscal code, so that
    // only the code and the SIAN code can cause a refusal.
    auto nuovo = [](qint64 codice, qint64 sian) {
        Scheda s = Produttori::Archivio().nuova();
        for (const auto &[campo, valore] :
             std::vector<std::pair<QString, QVariant>>{{"Codice", codice},
                                                       {"Cognome", "NERI"},
                                                       {"PIVA", "01234567897"},
                                                       {"Indirizzo", "VIA ROMA 1"},
                                                       {"Citta", "ROMA"},
                                                       {"Cap", "00100"},
                                                       {"Prov", "RM"},
                                                       {"ISTAT", "058091"},
                                                       {"Pagamento", "DENARO"},
                                                       {"Autofattura", "SI"},
                                                       {"CodiceSoggettoSIAN", sian}})
            s.imposta(campo, valore);
        return s;
    };
    // Another workstation stored code 5 meanwhile: the duplicate-code message, nothing written.
    Scheda doppio = nuovo(5, 31);
    // SIAN code 31 is free, so this refusal can only be due to code 5.
    EsitoScheda esito =
        Produttori::Archivio().salva(archivio.db(), doppio, Produttori::OpzioniSalvataggio(31));
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.messaggio, Produttori::MessaggioDuplicato());
    EXPECT_EQ(esito.icona, Messaggi::Icona::Critico);
    // A refused save must leave the row marked as new; otherwise it would pass for one already
    // stored.
    EXPECT_TRUE(doppio.isNuova());

    // A SIAN code typed that another subject holds is refused.
    Scheda sianOccupato = nuovo(6, 30);
    // Code 6 is free and only SIAN code 30 is taken. The row's 30 also differs from the 31 given
    // to OpzioniSalvataggio, while in the other two saves they are equal.
    esito = Produttori::Archivio().salva(archivio.db(), sianOccupato,
                                         Produttori::OpzioniSalvataggio(31));
    EXPECT_FALSE(esito.ok);
    // Confirms that the refusal wrote nothing, which the next save relies on because it uses code
    // 6 again.
    EXPECT_FALSE(esiste(archivio.db(), 6));

    Scheda buono = nuovo(6, 31);
    esito = Produttori::Archivio().salva(archivio.db(), buono, Produttori::OpzioniSalvataggio(31));
    // On a failure the message is printed too, so the reason for the refusal shows in the test
    // output.
    EXPECT_TRUE(esito.ok) << esito.messaggio.toStdString();
    EXPECT_TRUE(esiste(archivio.db(), 6));
}

} // namespace
