// Print settings of the print codes, from Stampanti.ini into the settings of each job.
#include "SupportoStampa.h"

#include "foundation/INI_File.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"

#include <QDir>

namespace {

// Writes a small Stampanti.ini into the test's folder, loads print codes over it and checks the
// settings returned, the messages raised and what stays in the global state. A code such as
// "CAT0:FATTURA_MOLITURA" takes a value from its own section, then from its category's section
// [CAT0], then from the settings it is loaded over. Tests using imposta() keep one running result
// in imp, while those calling ImpostaStampa directly hold each job's settings apart. The file has
// to be written before the code is loaded, since the values are read at that moment.
class Impostazioni : public ProvaStampa
{
protected:
    void ini(const char *testo) { cartella.scrivi(QStringLiteral("Stampanti.ini"), testo); }
    // Each code over the settings the previous one left, as the program's prints follow one
    // another.
    void imposta(const char *codice)
    {
        // imp is both the base and the target, so s shows the new values at once. The last
        // argument is the printer used when no section names one.
        imp = Stampa::ImpostaStampa(QString::fromLatin1(codice), imp,
                                    QStringLiteral("Stampante di sistema"));
    }
    // Bound once to imp, which is assigned in place and never replaced, so the reference stays
    // valid through every load.
    const Stampa::ImpostazioniStampa &s = imp;
};

TEST_F(Impostazioni, SenzaFileValgonoStampanteDelProgrammaTestoEValoriIniziali)
{
    // No file is written here, so the printer comes from the argument inside imposta() and the
    // other values are the start values.
    imposta("CAT0:FATTURA_MOLITURA");
    EXPECT_EQ(s.StampanteCorrente, QStringLiteral("Stampante di sistema"));
    EXPECT_EQ(s.TipoStampa, QStringLiteral("TESTO"));
    EXPECT_EQ(s.FontStampa, QStringLiteral("Courier New"));
    EXPECT_EQ(s.DimensioneFont, QStringLiteral("11,50"));
    EXPECT_EQ(s.OrientamentoStampa, QStringLiteral("V"));
    EXPECT_EQ(s.CopieStampa, QStringLiteral("1"));
}

TEST_F(Impostazioni, LaSezioneDelDocumentoPrevaleSullaCategoria)
{
    // The category and the document disagree on printer and mode, while only the category has
    // copies and a layout file. One load thus shows both the override and the fallback, key by
    // key.
    ini("[CAT0]\r\nSTAMPANTE=Laser Ufficio\r\nTIPOSTAMPA=GRAFICA\r\nNCOPIE=2\r\n"
        "FILE_STAMPA_GRAFICA=documento.frf\r\n"
        "[CAT0:FATTURA_MOLITURA]\r\nTIPOSTAMPA=TESTO\r\nSTAMPANTE=Aghi\r\nFONTSIZE=10\r\n"
        "INTESTAZIONE=si\r\n");
    imposta("CAT0:FATTURA_MOLITURA");
    EXPECT_EQ(s.StampanteCorrente, QStringLiteral("Aghi"));
    EXPECT_EQ(s.TipoStampa, QStringLiteral("TESTO"));
    EXPECT_EQ(s.CopieStampa, QStringLiteral("2"));
    EXPECT_EQ(s.DimensioneFont, QStringLiteral("10"));
    // Stored as "si" and "documento.frf": these two values come back in capitals.
    EXPECT_EQ(s.IntestazioneStampa, QStringLiteral("SI"));
    EXPECT_EQ(s.FileStampaGrafica, QStringLiteral("DOCUMENTO.FRF"));

    // This code has no section, so [CAT0] alone answers. Its values must also displace "Aghi" and
    // "TESTO", still in imp from the load before.
    imposta("CAT0:DDT_VENDITA_OLIO");
    EXPECT_EQ(s.StampanteCorrente, QStringLiteral("Laser Ufficio"));
    EXPECT_EQ(s.TipoStampa, QStringLiteral("GRAFICA"));
}

// Copies are 1 to 99 and the font size 4 to 72 points where they are read: a stored value
// outside is said and read as one copy, or as 11,50 points.
TEST_F(Impostazioni, CopieEDimensioneFuoriMisuraSegnalate)
{
    struct Caso
    {
        const char *chiave, *valore, *letto;
        // Whether reading the value must raise a message.
        bool segnalato;
    };
    // The rows sit on both sides of the limits: 1 and 99 copies pass, 0 and 100 do not. A word is
    // treated like a number out of range, and a good size such as "7,20" comes back exactly as
    // written.
    const Caso casi[] = {
        {"NCOPIE", "0", "1", true},          {"NCOPIE", "1", "1", false},
        {"NCOPIE", "99", "99", false},       {"NCOPIE", "100", "1", true},
        {"NCOPIE", "100000", "1", true},     {"NCOPIE", "tre", "1", true},
        {"FONTSIZE", "0,0001", "11,50", true}, {"FONTSIZE", "7,20", "7,20", false},
        {"FONTSIZE", "500", "11,50", true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.chiave) + "=" + c.valore);
        cartella.scrivi(QStringLiteral("Stampanti.ini"),
                        QByteArray("[CAT0:FATTURA_MOLITURA]\r\n") + c.chiave + "=" + c.valore +
                            "\r\n");
        // Without fresh settings a row could pass on the value of the one before: after "99", the
        // row "100" has to give 1.
        imp = Stampa::ImpostazioniStampa{};
        imposta("CAT0:FATTURA_MOLITURA");
        const QString letto = QString::fromLatin1(c.chiave) == QLatin1String("NCOPIE")
                                  ? s.CopieStampa
                                  : s.DimensioneFont;
        EXPECT_EQ(letto, QString::fromLatin1(c.letto));
        // The text stops at "valid" so that it matches whatever ending the message uses for the
        // key.
        EXPECT_EQ(messaggi.contiene(QStringLiteral("Stampanti.ini non è valid")), c.segnalato);
        // A message left from this row would make the next one look reported, as with "0" followed
        // by the accepted "1".
        messaggi.pulisci();
    }
    EXPECT_EQ(Stampa::LeggiCopie(QStringLiteral("99")), 99);
    // A fraction gives no number of copies at all; it is not cut to 2.
    EXPECT_FALSE(Stampa::LeggiCopie(QStringLiteral("2,5")));
}

TEST_F(Impostazioni, UnModoDiStampaScrittoMaleValeTesto)
{
    // Modes are compared with their capitals, so "grafica" and "Testo" are not modes. An unknown
    // mode counts as missing: the search goes on to the category and ends at "TESTO" only when
    // that has no good value either.
    ini("[CAT0]\r\nTIPOSTAMPA=grafica\r\n"
        "[CAT0:RICEVUTE_FISCALI]\r\nTIPOSTAMPA=PRESTAMPATO\r\n"
        "[CAT1]\r\nTIPOSTAMPA=DIRETTA\r\n[CAT1:MOVIMENTI]\r\nTIPOSTAMPA=Testo\r\n");
    imposta("CAT0:FATTURA_MOLITURA");
    EXPECT_EQ(s.TipoStampa, QStringLiteral("TESTO"));
    // "Testo" in the document's section is passed over and [CAT1] gives "DIRETTA", which shows
    // that a bad mode does not become "TESTO" straight away.
    imposta("CAT1:MOVIMENTI");
    EXPECT_EQ(s.TipoStampa, QStringLiteral("DIRETTA"));

    // The same bad "PRESTAMPATO" as before, now with a valid mode in the category to fall back on.
    ini("[CAT0]\r\nTIPOSTAMPA=DIRETTA\r\n[CAT0:RICEVUTE_FISCALI]\r\nTIPOSTAMPA=PRESTAMPATO\r\n");
    imposta("CAT0:RICEVUTE_FISCALI");
    EXPECT_EQ(s.TipoStampa, QStringLiteral("DIRETTA"));
}

// A print loads its code over the start values: what an earlier print read, or was given as
// its own, is not carried into the next one.
TEST_F(Impostazioni, IValoriNonDettiSonoQuelliInizialiNonDellaStampaPrecedente)
{
    // All three values differ from the start values, so any of them carried into a later print
    // would show.
    ini("[CAT2:REGISTRO_IVA]\r\nORIENTAMENTO=O\r\nFONTNAME=Lucida Console\r\nNCOPIE=3\r\n");
    const Stampa::ImpostazioniStampa iva =
        Stampa::ImpostaStampa(QStringLiteral("CAT2:REGISTRO_IVA"));
    EXPECT_EQ(iva.OrientamentoStampa, QStringLiteral("O"));
    // Settings changed by the caller and passed as the base. CAT1:RIEPILOGO has no section in the
    // file, so size 10 and orientation "O" come through untouched.
    Stampa::ImpostazioniStampa proprie = Stampa::ImpostazioniCorrenti();
    proprie.DimensioneFont = QStringLiteral("10");
    proprie.OrientamentoStampa = QStringLiteral("O");
    const Stampa::ImpostazioniStampa riepilogo =
        Stampa::ImpostaStampa(QStringLiteral("CAT1:RIEPILOGO"), proprie);
    EXPECT_EQ(riepilogo.DimensioneFont, QStringLiteral("10"));
    EXPECT_EQ(riepilogo.OrientamentoStampa, QStringLiteral("O"));

    // Called with no base, so the load begins from the start values although two earlier ones
    // ended with "O".
    const Stampa::ImpostazioniStampa movimenti =
        Stampa::ImpostaStampa(QStringLiteral("CAT1:MOVIMENTI"));
    EXPECT_EQ(movimenti.OrientamentoStampa, QStringLiteral("V"));
    EXPECT_EQ(movimenti.DimensioneFont, QStringLiteral("11,50"));
    EXPECT_EQ(movimenti.FontStampa, QStringLiteral("Courier New"));
    EXPECT_EQ(movimenti.CopieStampa, QStringLiteral("1"));
    // The loads return their result and leave the shared state as it was.
    EXPECT_EQ(GLOBALI::stato().OrientamentoStampa, QStringLiteral("V"));
    EXPECT_EQ(GLOBALI::stato().DimensioneFont, QStringLiteral("11,50"));
}

TEST_F(Impostazioni, LaSolaCategoriaSiLeggeUnaVolta)
{
    // A code without a colon has only its category's section to read.
    ini("[CAT3]\r\nTIPOSTAMPA=GRAFICA\r\nFILE_STAMPA_GRAFICA=ModelloF.frf\r\n");
    imposta("CAT3");
    EXPECT_EQ(s.TipoStampa, QStringLiteral("GRAFICA"));
    EXPECT_EQ(s.FileStampaGrafica, QStringLiteral("MODELLOF.FRF"));
}

TEST_F(Impostazioni, IlLavoroTieneLeSueImpostazioniELoStatoNonCambia)
{
    ini("[CAT0]\r\nSTAMPANTE=Laser\r\nTIPOSTAMPA=GRAFICA\r\nORIENTAMENTO=O\r\n"
        "FILE_STAMPA_GRAFICA=fattura.frf\r\n[CAT1]\r\nSTAMPANTE=Aghi\r\n");
    Stampa::ImpostaStampanteAttuale(QStringLiteral("Laser"));
    // The preview flag is taken from the global state at the moment of the load. Clearing it
    // before the second load must leave the first job in preview and the second out of it.
    GLOBALI::stato().ModoAnteprima = true;
    const Stampa::ImpostazioniStampa fattura =
        Stampa::ImpostaStampa(QStringLiteral("CAT0:FATTURA_MOLITURA"));
    GLOBALI::stato().ModoAnteprima = false;
    const Stampa::ImpostazioniStampa lista =
        Stampa::ImpostaStampa(QStringLiteral("CAT1:MOVIMENTI"));

    // The first job is what its code said, whatever was loaded after it.
    EXPECT_EQ(fattura.StampanteCorrente, QStringLiteral("Laser"));
    EXPECT_EQ(fattura.TipoStampa, QStringLiteral("GRAFICA"));
    EXPECT_EQ(fattura.FileStampaGrafica, QStringLiteral("FATTURA.FRF"));
    EXPECT_TRUE(fattura.ModoAnteprima);
    EXPECT_EQ(fattura.FileTabulato, cartella.file(QStringLiteral("tabulato.txt")));
    EXPECT_EQ(lista.StampanteCorrente, QStringLiteral("Aghi"));
    EXPECT_EQ(lista.TipoStampa, QStringLiteral("TESTO"));
    EXPECT_FALSE(lista.ModoAnteprima);
    // A key the second code's sections leave empty takes the start value, not the first print's.
    EXPECT_EQ(lista.OrientamentoStampa, QStringLiteral("V"));
    EXPECT_EQ(GLOBALI::stato().OrientamentoStampa, QStringLiteral("V"));
    EXPECT_EQ(GLOBALI::stato().TipoStampa, QStringLiteral("TESTO"));
}

TEST_F(Impostazioni, StampantiDelleCategorieNonInstallateDiventanoLaPredefinita)
{
    ini("[CAT0]\r\nSTAMPANTE=Vecchia\r\n[CAT1]\r\nSTAMPANTE=Laser\r\n");
    // "Vecchia" is not among the installed printers and becomes the default "Aghi", while "Laser"
    // is installed and stays. CAT4 has no section and is given the default too.
    EXPECT_TRUE(Stampa::VerificaStampantiCategorie(
        {QStringLiteral("Laser"), QStringLiteral("Aghi")}, QStringLiteral("Aghi")));
    // Reads the file itself, since the correction has to be stored and not just returned.
    auto leggi = [](const char *sezione) {
        return INI_File::LeggiINI(QString::fromLatin1(sezione), QStringLiteral("STAMPANTE"),
                                  QStringLiteral("Stampanti.ini"));
    };
    EXPECT_EQ(leggi("CAT0"), QStringLiteral("Aghi"));
    EXPECT_EQ(leggi("CAT1"), QStringLiteral("Laser"));
    EXPECT_EQ(leggi("CAT4"), QStringLiteral("Aghi"));
}

TEST_F(Impostazioni, UnFileDelleImpostazioniNonScrivibileLoDice)
{
    // A folder where the settings file should be: nothing can be written there.
    ASSERT_TRUE(QDir(cartella.percorso()).mkdir(QStringLiteral("Stampanti.ini")));
    EXPECT_FALSE(
        Stampa::VerificaStampantiCategorie({QStringLiteral("Laser")}, QStringLiteral("Laser")));
    // One message for the whole check, however many categories were missing a printer.
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(
        messaggi.contiene(QStringLiteral("Impossibile scrivere le impostazioni di stampa")));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Stampanti.ini")));
}

TEST_F(Impostazioni, CopieDelleStampeDirette)
{
    auto archivio = db::Database::open(cartella.file(QStringLiteral("prova.tvr")),
                                       db::Database::OpenMode::Create);
    archivio->execute(QStringLiteral("CREATE TABLE Parametri (NCOPIEStampa INTEGER)"));
    // NULL, 0 and -2 all count as one copy; 3 is the first value here that is taken as stored.
    archivio->execute(QStringLiteral("INSERT INTO Parametri VALUES (NULL)"));
    EXPECT_EQ(Stampa::CopieStampaDiretta(*archivio), 1);
    archivio->execute(QStringLiteral("UPDATE Parametri SET NCOPIEStampa = 0"));
    EXPECT_EQ(Stampa::CopieStampaDiretta(*archivio), 1);
    archivio->execute(QStringLiteral("UPDATE Parametri SET NCOPIEStampa = -2"));
    EXPECT_EQ(Stampa::CopieStampaDiretta(*archivio), 1);
    archivio->execute(QStringLiteral("UPDATE Parametri SET NCOPIEStampa = 3"));
    EXPECT_EQ(Stampa::CopieStampaDiretta(*archivio), 3);

    // LeggiCopieStampaDiretta takes no argument: it reads the database held in the global state
    // and stores the count there, so the database must be set first.
    GLOBALI::stato().DatabaseCampagna = archivio;
    Stampa::LeggiCopieStampaDiretta();
    EXPECT_EQ(GLOBALI::stato().CopieStampaDiretta, 3);
}

} // namespace
