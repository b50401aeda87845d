// Print settings of the print codes, from Stampanti.ini into the print state.
#include "SupportoStampa.h"

#include "foundation/INI_File.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"

namespace {

class Impostazioni : public ProvaStampa
{
protected:
    void ini(const char *testo) { cartella.scrivi(QStringLiteral("Stampanti.ini"), testo); }
    void imposta(const char *codice)
    {
        Stampa::ImpostaStampa(QString::fromLatin1(codice), GLOBALI::stato(),
                              QStringLiteral("Stampante di sistema"));
    }
    const GLOBALI::StatoLavoro &s = GLOBALI::stato();
};

TEST_F(Impostazioni, SenzaFileValgonoStampanteDelProgrammaTestoEValoriIniziali)
{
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
    ini("[CAT0]\r\nSTAMPANTE=Laser Ufficio\r\nTIPOSTAMPA=GRAFICA\r\nNCOPIE=2\r\n"
        "FILE_STAMPA_GRAFICA=documento.frf\r\n"
        "[CAT0:FATTURA_MOLITURA]\r\nTIPOSTAMPA=TESTO\r\nSTAMPANTE=Aghi\r\nFONTSIZE=10\r\n"
        "INTESTAZIONE=si\r\n");
    imposta("CAT0:FATTURA_MOLITURA");
    EXPECT_EQ(s.StampanteCorrente, QStringLiteral("Aghi"));
    EXPECT_EQ(s.TipoStampa, QStringLiteral("TESTO"));
    EXPECT_EQ(s.CopieStampa, QStringLiteral("2"));
    EXPECT_EQ(s.DimensioneFont, QStringLiteral("10"));
    EXPECT_EQ(s.IntestazioneStampa, QStringLiteral("SI"));
    EXPECT_EQ(s.FileStampaGrafica, QStringLiteral("DOCUMENTO.FRF"));

    imposta("CAT0:DDT_VENDITA_OLIO");
    EXPECT_EQ(s.StampanteCorrente, QStringLiteral("Laser Ufficio"));
    EXPECT_EQ(s.TipoStampa, QStringLiteral("GRAFICA"));
}

TEST_F(Impostazioni, UnModoDiStampaScrittoMaleValeTesto)
{
    ini("[CAT0]\r\nTIPOSTAMPA=grafica\r\n"
        "[CAT0:RICEVUTE_FISCALI]\r\nTIPOSTAMPA=PRESTAMPATO\r\n"
        "[CAT1]\r\nTIPOSTAMPA=DIRETTA\r\n[CAT1:MOVIMENTI]\r\nTIPOSTAMPA=Testo\r\n");
    imposta("CAT0:FATTURA_MOLITURA");
    EXPECT_EQ(s.TipoStampa, QStringLiteral("TESTO"));
    imposta("CAT1:MOVIMENTI");
    EXPECT_EQ(s.TipoStampa, QStringLiteral("DIRETTA"));

    ini("[CAT0]\r\nTIPOSTAMPA=DIRETTA\r\n[CAT0:RICEVUTE_FISCALI]\r\nTIPOSTAMPA=PRESTAMPATO\r\n");
    imposta("CAT0:RICEVUTE_FISCALI");
    EXPECT_EQ(s.TipoStampa, QStringLiteral("DIRETTA"));
}

TEST_F(Impostazioni, IValoriNonDettiRestanoQuelliDellaStampaPrecedente)
{
    ini("[CAT2:REGISTRO_IVA]\r\nORIENTAMENTO=O\r\nFONTNAME=Lucida Console\r\n");
    imposta("CAT2:REGISTRO_IVA");
    EXPECT_EQ(s.OrientamentoStampa, QStringLiteral("O"));
    imposta("CAT1:MOVIMENTI");
    EXPECT_EQ(s.OrientamentoStampa, QStringLiteral("O"));
    EXPECT_EQ(s.FontStampa, QStringLiteral("Lucida Console"));
}

TEST_F(Impostazioni, LaSolaCategoriaSiLeggeUnaVolta)
{
    ini("[CAT3]\r\nTIPOSTAMPA=GRAFICA\r\nFILE_STAMPA_GRAFICA=ModelloF.frf\r\n");
    imposta("CAT3");
    EXPECT_EQ(s.TipoStampa, QStringLiteral("GRAFICA"));
    EXPECT_EQ(s.FileStampaGrafica, QStringLiteral("MODELLOF.FRF"));
}

TEST_F(Impostazioni, StampantiDelleCategorieNonInstallateDiventanoLaPredefinita)
{
    ini("[CAT0]\r\nSTAMPANTE=Vecchia\r\n[CAT1]\r\nSTAMPANTE=Laser\r\n");
    Stampa::VerificaStampantiCategorie({QStringLiteral("Laser"), QStringLiteral("Aghi")},
                                       QStringLiteral("Aghi"));
    auto leggi = [](const char *sezione) {
        return INI_File::LeggiINI(QString::fromLatin1(sezione), QStringLiteral("STAMPANTE"),
                                  QStringLiteral("Stampanti.ini"));
    };
    EXPECT_EQ(leggi("CAT0"), QStringLiteral("Aghi"));
    EXPECT_EQ(leggi("CAT1"), QStringLiteral("Laser"));
    EXPECT_EQ(leggi("CAT4"), QStringLiteral("Aghi"));
}

TEST_F(Impostazioni, CopieDelleStampeDirette)
{
    auto archivio = db::Database::open(cartella.file(QStringLiteral("prova.tvr")),
                                       db::Database::OpenMode::Create);
    archivio->execute(QStringLiteral("CREATE TABLE Parametri (NCOPIEStampa INTEGER)"));
    archivio->execute(QStringLiteral("INSERT INTO Parametri VALUES (NULL)"));
    EXPECT_EQ(Stampa::CopieStampaDiretta(*archivio), 1);
    archivio->execute(QStringLiteral("UPDATE Parametri SET NCOPIEStampa = 0"));
    EXPECT_EQ(Stampa::CopieStampaDiretta(*archivio), 1);
    archivio->execute(QStringLiteral("UPDATE Parametri SET NCOPIEStampa = -2"));
    EXPECT_EQ(Stampa::CopieStampaDiretta(*archivio), 1);
    archivio->execute(QStringLiteral("UPDATE Parametri SET NCOPIEStampa = 3"));
    EXPECT_EQ(Stampa::CopieStampaDiretta(*archivio), 3);

    GLOBALI::stato().DatabaseCampagna = archivio;
    Stampa::LeggiCopieStampaDiretta();
    EXPECT_EQ(GLOBALI::stato().CopieStampaDiretta, 3);
}

} // namespace
