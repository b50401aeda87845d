// The custody receipt: its three forms as golden files, the column rule where a long value
// pushes the next item to a new line, and how the receipt goes out.
#include "SupportoStampa.h"

#include "printing/layouts/RicevutaCDeposito.h"

#include <functional>

namespace {

using Stampa::RicevutaCDeposito;
using Variante = RicevutaCDeposito::Variante;

Stampa::ProduttoreRicevuta rossi()
{
    return {QStringLiteral("ROSSI MARIO"), QStringLiteral("01/01/1960"),
            QStringLiteral("SPOLETO"),     QStringLiteral("06049"),
            QStringLiteral("PG"),          QStringLiteral("RSSMRA60A01I921X"),
            QStringLiteral("01234567890")};
}

// A milling into custody of 1500 kg of oil paid in money, acidity printed.
RicevutaCDeposito molitura()
{
    RicevutaCDeposito r;
    r.variante = Variante::Molitura;
    r.numero = QStringLiteral("17");
    r.data = QStringLiteral("12/11/2024");
    r.produttore = rossi();
    r.quantita = QStringLiteral("1500");
    r.olioProdotto = QStringLiteral("1500");
    r.molenda = QStringLiteral("0");
    r.acidita = QStringLiteral("0,3");
    r.stampaAcidita = true;
    return r;
}

struct CasoRicevuta
{
    const char *nome;
    std::function<RicevutaCDeposito()> ricevuta;
};

class RicevutaGolden : public ::testing::TestWithParam<CasoRicevuta>
{
};

TEST_P(RicevutaGolden, ComeIlFileAtteso)
{
    const QStringList righe = Stampa::LayoutRicevutaCDeposito(GetParam().ricevuta());
    confrontaGolden(QStringLiteral("printing/golden/ricevuta_cdeposito/%1.txt")
                        .arg(QLatin1String(GetParam().nome)),
                    byteRighe(righe));
}

INSTANTIATE_TEST_SUITE_P(
    RicevutaCDeposito, RicevutaGolden,
    ::testing::Values(
        CasoRicevuta{"molitura_denaro", molitura},
        // Fee in oil: the oil row carries the custody quantity, the fee row the oil produced
        // and the fee; the three optional rows follow; no acidity.
        CasoRicevuta{"molitura_natura_tre_righe",
                     [] {
                         RicevutaCDeposito r = molitura();
                         r.quantita = QStringLiteral("1380");
                         r.molenda = QStringLiteral("120");
                         r.stampaAcidita = false;
                         r.biologico = r.molituraFreddo = r.primaSpremitura = true;
                         return r;
                     }},
        // A name of more than 34 characters: the birth date goes to column 57 of a new line.
        CasoRicevuta{"molitura_nome_lungo",
                     [] {
                         RicevutaCDeposito r = molitura();
                         r.produttore->nome =
                             QStringLiteral("DELLA ROVERE BARTOLOMEI MARIA ADELAIDE");
                         return r;
                     }},
        CasoRicevuta{"archivio_postura",
                     [] {
                         RicevutaCDeposito r = molitura();
                         r.variante = Variante::Archivio;
                         r.quantita = QStringLiteral("1380");
                         r.tipoOlio = QStringLiteral("EXTRAVERGINE");
                         r.idPostura = 4;
                         r.biologico = true;
                         return r;
                     }},
        // The receipt window without the lot's producer leaves out the producer's lines; a
        // lot without a tank prints no tank row.
        CasoRicevuta{"archivio_senza_produttore",
                     [] {
                         RicevutaCDeposito r = molitura();
                         r.variante = Variante::Archivio;
                         r.produttore.reset();
                         r.tipoOlio = QStringLiteral("VERGINE");
                         r.data.clear();
                         return r;
                     }},
        // A four-character acidity moves the closing " |" of the oil row two columns right.
        CasoRicevuta{"differita_acidita_quattro_caratteri",
                     [] {
                         RicevutaCDeposito r = molitura();
                         r.variante = Variante::Differita;
                         r.quantita = QStringLiteral("1380,5");
                         r.acidita = QStringLiteral("0,35");
                         return r;
                     }}),
    [](const auto &caso) { return std::string(caso.param.nome); });

int colonnaDi(const QString &riga, const QString &testo)
{
    return static_cast<int>(riga.indexOf(testo)) + 1;
}

TEST(LayoutRicevutaCDeposito, ColonneDelRiquadro)
{
    const QStringList r = Stampa::LayoutRicevutaCDeposito(molitura());
    // Seven blanks and the pitch character, the box from 8 to 68, seven empty closing lines.
    EXPECT_EQ(r[0], QString(7, QLatin1Char(' ')) + QChar(18));
    EXPECT_EQ(r[1], QString(7, QLatin1Char(' ')) + QLatin1Char('+') +
                        QString(59, QLatin1Char('-')) + QLatin1Char('+'));
    EXPECT_EQ(colonnaDi(r[2], QStringLiteral("RICEVUTA OLIO")), 23);
    EXPECT_EQ(colonnaDi(r[5], QStringLiteral("CONSEGNA N. 17")), 15);
    EXPECT_EQ(colonnaDi(r[5], QStringLiteral("DATA : 12/11/2024")), 45);
    EXPECT_EQ(colonnaDi(r[9], QStringLiteral("01/01/1960")), 57);
    EXPECT_EQ(colonnaDi(r[11], QStringLiteral("P.IVA :01234567890")), 49);
    EXPECT_EQ(colonnaDi(r[16], QStringLiteral("ACIDITA' 0,3")), 40);
    EXPECT_EQ(r[16].mid(51, 11), QStringLiteral("|      1500"));
    EXPECT_EQ(r[16].size(), 68);
    for (int i = r.size() - 7; i < r.size(); ++i)
        EXPECT_TRUE(r[i].isEmpty()) << i;

    RicevutaCDeposito archivio = molitura();
    archivio.variante = Variante::Archivio;
    EXPECT_EQ(
        colonnaDi(Stampa::LayoutRicevutaCDeposito(archivio)[2], QStringLiteral("RICEVUTA OLIO")),
        26);
}

TEST(LayoutRicevutaCDeposito, NomeLungoPortaLaDataDiNascitaAColonna57)
{
    RicevutaCDeposito ricevuta = molitura();
    ricevuta.produttore->nome = QString(35, QLatin1Char('N'));
    const QStringList r = Stampa::LayoutRicevutaCDeposito(ricevuta);
    // The name line ends with the name, without its closing bar.
    EXPECT_TRUE(r[9].endsWith(QString(35, QLatin1Char('N'))));
    EXPECT_EQ(r[10],
              QString(56, QLatin1Char(' ')) + QStringLiteral("01/01/1960") + QStringLiteral(" |"));
    EXPECT_TRUE(r[11].contains(QStringLiteral("RESIDENTE  : SPOLETO - 06049 - PG")));
}

TEST(LayoutRicevutaCDeposito, RigaDellaMolendaSoloConOlioTrattenuto)
{
    RicevutaCDeposito ricevuta = molitura();
    ricevuta.quantita = QStringLiteral("460");
    ricevuta.olioProdotto = QStringLiteral("500");
    ricevuta.molenda = QStringLiteral("40");
    const QStringList r = Stampa::LayoutRicevutaCDeposito(ricevuta);
    EXPECT_TRUE(r[16].endsWith(QStringLiteral("|       460     |")));
    EXPECT_EQ(r[17], QString(7, QLatin1Char(' ')) +
                         QStringLiteral("|  PRODOTTO KG 500 - MOLENDA KG 40") +
                         QString(10, QLatin1Char(' ')) + QStringLiteral("|") +
                         QString(15, QLatin1Char(' ')) + QStringLiteral("|"));

    for (const QString &senza : {QStringLiteral("0"), QString()}) {
        ricevuta.molenda = senza;
        EXPECT_FALSE(Stampa::LayoutRicevutaCDeposito(ricevuta)
                         .join(QLatin1Char('\n'))
                         .contains(QStringLiteral("MOLENDA KG")))
            << senza.toStdString();
    }
}

// The receipt goes out as text also when its print code says "GRAFICA", and the pitch
// character at column 8 prints as the empty line it takes on paper.
class InvioRicevuta : public ProvaStampa
{
protected:
    class Stampanti : public Stampa::ServizioStampanti
    {
    public:
        QStringList installate() override { return {QStringLiteral("UFFICIO")}; }
        QString predefinita() override { return QStringLiteral("UFFICIO"); }
        bool stampaTesto(const QString &, const Stampa::ImpostazioniTesto &,
                         Stampa::TestoDaStampare &testo, QString &) override
        {
            lavori += PagineTesto(testo);
            return true;
        }
        QList<QStringList> lavori;
    } stampanti;

    InvioRicevuta()
    {
        Stampa::servizi().stampanti = &stampanti;
        imp.StampanteCorrente = QStringLiteral("UFFICIO");
    }
};

TEST_F(InvioRicevuta, GraficaVaComeTesto)
{
    imp.TipoStampa = QStringLiteral("GRAFICA");
    ASSERT_TRUE(Stampa::StampaRicevutaCDeposito(molitura(), imp));
    EXPECT_EQ(fileStampa(), byteRighe(Stampa::LayoutRicevutaCDeposito(molitura())));
    ASSERT_EQ(stampanti.lavori.size(), 1);
    const QStringList &pagina = stampanti.lavori.first();
    EXPECT_TRUE(pagina.first().isEmpty());
    EXPECT_TRUE(pagina[2].contains(QStringLiteral("RICEVUTA OLIO C/DEPOSITO")));
}

} // namespace
