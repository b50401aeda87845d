// The names of the default layouts written into Stampanti.ini at start.
#include "SupportoStampa.h"

#include "foundation/INI_File.h"
#include "printing/CodiciStampa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/layouts/LayoutPredefiniti.h"

#include <QDir>
#include <QFileInfo>

namespace {

class NomiPredefiniti : public ProvaStampa
{
protected:
    void ini(const char *testo) { cartella.scrivi(QStringLiteral("Stampanti.ini"), testo); }
    static QString layout(const char *sezione)
    {
        return INI_File::LeggiINI(QString::fromLatin1(sezione),
                                  QStringLiteral("FILE_STAMPA_GRAFICA"),
                                  QStringLiteral("Stampanti.ini"));
    }
};

TEST_F(NomiPredefiniti, ScrittiSoloDoveNeLaSezioneNeLaCategoriaNeHannoUno)
{
    ini("[CAT0:FATTURA_MOLITURA]\r\nFILE_STAMPA_GRAFICA=MIA_FATTURA.frf\r\n"
        "[CAT0:DDT_VENDITA_OLIO]\r\nFILE_STAMPA_GRAFICA=\r\nNCOPIE=2\r\n"
        "[CAT2]\r\nFILE_STAMPA_GRAFICA=REGISTRI.frf\r\n");
    LayoutPredefiniti::installa();

    // The user's own layout, for the document or for its whole category, stays.
    EXPECT_EQ(layout("CAT0:FATTURA_MOLITURA"), QStringLiteral("MIA_FATTURA.frf"));
    EXPECT_EQ(layout("CAT2:REGISTRO_MOLITURA"), QString());
    // An empty key is no value: the default goes in, the section's other keys stay.
    EXPECT_EQ(layout("CAT0:DDT_VENDITA_OLIO"), QStringLiteral("DDT_VENDITA_OLIO.frf"));
    EXPECT_EQ(INI_File::LeggiINI(QStringLiteral("CAT0:DDT_VENDITA_OLIO"), QStringLiteral("NCOPIE"),
                                 QStringLiteral("Stampanti.ini")),
              QStringLiteral("2"));
    EXPECT_EQ(layout("CAT0:RICEVUTE_FISCALI"), QStringLiteral("RICEVUTE_FISCALI.frf"));
    // The category itself gets none, nor does a code without a default layout.
    EXPECT_EQ(layout("CAT0"), QString());
    EXPECT_EQ(layout("CAT0:RICEVUTA_CARICO_OLIVE"), QString());
    EXPECT_FALSE(cartella.leggi(QStringLiteral("Stampanti.ini")).contains("RegSansa"));
    // The layout is installed where the print of that code will look for it.
    const auto s = Stampa::ImpostaStampa(QStringLiteral("CAT0:DDT_RITIRO_OLIO"), imp, QString());
    EXPECT_EQ(s.FileStampaGrafica, QStringLiteral("DDT_RITIRO_OLIO.FRF"));
    EXPECT_TRUE(QFileInfo::exists(cartella.file(QStringLiteral("Report/DDT_RITIRO_OLIO.frf"))));

    // A second start finds every name in place and writes nothing.
    const QByteArray prima = cartella.leggi(QStringLiteral("Stampanti.ini"));
    EXPECT_EQ(LayoutPredefiniti::ScriviNomiPredefiniti(LayoutPredefiniti::predefiniti()), 0);
    EXPECT_EQ(cartella.leggi(QStringLiteral("Stampanti.ini")), prima);
}

TEST_F(NomiPredefiniti, OgniLayoutPredefinitoNominaUnCodiceDiStampa)
{
    const QStringList layout = LayoutPredefiniti::predefiniti();
    ASSERT_FALSE(layout.isEmpty());
    const int scritti = LayoutPredefiniti::ScriviNomiPredefiniti(layout);
    // Every default but the pomace register's, which its window names itself.
    int attesi = 0;
    for (const QString &file : layout) {
        if (file.compare(QLatin1String("RegSansa.frf"), Qt::CaseInsensitive) == 0)
            continue;
        ++attesi;
        const QString documento = QFileInfo(file).completeBaseName();
        bool trovato = false;
        for (const QString &codice : CodiciStampa::TuttiICodici())
            trovato = trovato || codice.mid(5) == documento;
        EXPECT_TRUE(trovato) << qPrintable(file);
    }
    EXPECT_EQ(scritti, attesi);
}

TEST_F(NomiPredefiniti, FileNonScrivibile)
{
    // A folder where the settings file should be: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(cartella.file(QStringLiteral("Stampanti.ini"))));
    EXPECT_EQ(LayoutPredefiniti::ScriviNomiPredefiniti({QStringLiteral("FATTURA_MOLITURA.frf")}),
              -1);
}

} // namespace
