// The milling against an archive: the line handler, the checks and their messages, the tank
// check, the save (fields, merge, custody numbers, rollback, follow-ups) and the actions with a
// scripted tank chooser.
#include "ArchivioMolitura.h"

#include "lots/ContestoLotto.h"
#include "milling/AperturaMolitura.h"
#include "milling/AzioniMolitura.h"
#include "milling/LineaMolitura.h"
#include "milling/SalvaMolitura.h"

#include <array>
#include <functional>

namespace {

using Molitura::Dati;

// --- Line handler ---

struct CasoLinea
{
    // Ends up in the test name through the lambda of the instantiation, so it has to be unique
    // within the suite and made of letters, digits or underscores.
    const char *nome;
    // The letter as asked for; attesa is the line the handler settles on, and the remaining fields
    // describe that second line.
    QString lettera;
    QString attesa;
    QString numero;
    QString tipo;
    // An int and not a bool because the handler's lineaGasolio is compared as 0 or 1.
    int gasolio;
};

// ArchivioMolitura is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LineaCasi : public ArchivioMolitura, public ::testing::WithParamInterface<CasoLinea>
{
};

TEST_P(LineaCasi, LetteraNumeroTipoEnergia)
{
    const CasoLinea &c = GetParam();
    // The 2 is the number of lines in use: it keeps B valid and sends C back to A.
    const auto l =
        LineaMolitura::Gestisci(*db, c.lettera, 2, QStringLiteral("1000"), QDate(2024, 11, 15));
    EXPECT_EQ(l.lettera, c.attesa);
    EXPECT_EQ(l.numeroLinea, c.numero);
    EXPECT_EQ(l.tipoMolitura, c.tipo);
    EXPECT_EQ(l.lineaGasolio, c.gasolio);
}

// B differs from A in number, type and energy, so a case that falls back to A has to bring all of
// A's settings with it and not just the letter.
INSTANTIATE_TEST_SUITE_P(
    Molitura, LineaCasi,
    ::testing::Values(CasoLinea{"A", "A", "A", "1", "CONTINUO", 0},
                      CasoLinea{"B", "B", "B", "2", "FREDDO", 1},
                      // Lower case, a line not in use and the empty text all become "A".
                      CasoLinea{"Minuscola", "b", "A", "1", "CONTINUO", 0},
                      CasoLinea{"FuoriUso", "C", "A", "1", "CONTINUO", 0},
                      CasoLinea{"Vuota", "", "A", "1", "CONTINUO", 0}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(ArchivioMolitura, CaricoDelGiornoControCapacita)
{
    // Only the first lot belongs to both the line and the day asked for. The other two would raise
    // the load to 5400 or 5200 if the filter missed the date or the line.
    db->execute(QStringLiteral("INSERT INTO Movimenti (LINEA, \"Data Molitura\", \"Kg Olive\", "
                               "Stato) VALUES ('A', '2024-11-15', 4500, 'MOLITO'), "
                               "('A', '2024-11-14', 900, 'MOLITO'), "
                               "('B', '2024-11-15', 700, 'MOLITO')"));
    const QDate giorno(2024, 11, 15);
    auto l = LineaMolitura::Gestisci(*db, QStringLiteral("A"), 2, QStringLiteral("500"), giorno);
    EXPECT_EQ(l.caricoGiorno, 4500);
    EXPECT_FALSE(l.sopraCapacita); // 5000 equals the capacity
    // 4500 + 501 = 5001 is one kilogram over, the smallest excess in whole kilograms.
    l = LineaMolitura::Gestisci(*db, QStringLiteral("A"), 2, QStringLiteral("501"), giorno);
    EXPECT_TRUE(l.sopraCapacita);

    // A capacity not set, as a new archive has it, is no limit.
    db->execute(QStringLiteral("UPDATE ContaKW SET Potenzialita1 = 0"));
    l = LineaMolitura::Gestisci(*db, QStringLiteral("A"), 2, QStringLiteral("90000"), giorno);
    // Zero means that no limit is set, not that nothing may be milled, so even 90000 kg raise no
    // flag.
    EXPECT_EQ(l.capacita, 0);
    EXPECT_FALSE(l.sopraCapacita);

    // Settings that cannot be read: a diesel line of no capacity, not red either.
    db->execute(QStringLiteral("DELETE FROM ContaKW"));
    // The handler does not pass on the missing row as an exception, as leggiLinea() does; it
    // answers with fallback settings.
    l = LineaMolitura::Gestisci(*db, QStringLiteral("A"), 2, QStringLiteral("1"), giorno);
    EXPECT_EQ(l.lineaGasolio, 1);
    EXPECT_EQ(l.capacita, 0);
    EXPECT_FALSE(l.sopraCapacita);
}

TEST_F(ArchivioMolitura, ConsumoConSorteggioFisso)
{
    const auto l = LineaMolitura::Gestisci(*db, QStringLiteral("A"), 2, QStringLiteral("1000"), {});
    // The random draw is passed in as a function, which makes the result repeatable: for this line
    // a draw of 0.5 gives 0,040 and a draw of 0.0 gives 0,020.
    EXPECT_EQ(LineaMolitura::ConsumoLinea(l, true, [] { return 0.5; }), QStringLiteral("0,040"));
    EXPECT_EQ(LineaMolitura::ConsumoLinea(l, true, [] { return 0.0; }), QStringLiteral("0,020"));
    // With the flag off, the result stays empty whatever the draw would give.
    EXPECT_EQ(LineaMolitura::ConsumoLinea(l, false, [] { return 0.5; }), QString());
}

// --- Checks ---

struct CasoControllo
{
    const char *nome;
    // Spoils a milling that would otherwise pass, so the message can only come from the fields
    // changed here.
    std::function<void(Dati &)> cambia;
    const char *messaggio;
};

class ControlloCasi : public ArchivioMolitura, public ::testing::WithParamInterface<CasoControllo>
{
};

// Controllo() stops at the first rule that fails, so each case also depends on the rules before it
// being met by milling().
TEST_P(ControlloCasi, PrimoMessaggio)
{
    Dati d = milling();
    GetParam().cambia(d);
    QString msg;
    // Fallito means that the data are wrong; a user who declines a question gives Annullato
    // instead.
    EXPECT_EQ(Molitura::Controllo(*db, d, parametri, messaggi, msg),
              Molitura::EsitoControllo::Fallito);
    EXPECT_EQ(msg, QString::fromUtf8(GetParam().messaggio));
}

// The cases follow the checks one at a time and compare the full text of the message. Choices are
// matched exactly, so "si" in lower case is refused. The quantities are added up: 150 of oil, 800
// of pomace and 100 of kernel make 1050 kg, more than the 1000 kg of olives milled.
INSTANTIATE_TEST_SUITE_P(
    Molitura, ControlloCasi,
    ::testing::Values(
        CasoControllo{"DataFuoriStagione", [](Dati &d) { d.dataMolitura = "15/11/2023"; },
                      "Data di Molitura non valida!"},
        // The date comes first, then the oil, even when both are wrong.
        CasoControllo{"OlioVuoto",
                      [](Dati &d) {
                          // Both the oil and the pomace are missing, and the message has to be
                          // about the oil, whose check comes earlier.
                          d.olio.clear();
                          d.sansa.clear();
                      },
                      "Inserire la quantità di olio prodotto"},
        CasoControllo{"Consumo", [](Dati &d) { d.kwKg.clear(); }, "Inserire KW Consumati 1 KG"},
        CasoControllo{"Sansa", [](Dati &d) { d.sansa = "x"; },
                      "Quantità di sansa prodotta non valida"},
        CasoControllo{"Resa", [](Dati &d) { d.resa = "__,__"; }, "Resa non valida!"},
        CasoControllo{"Acidita", [](Dati &d) { d.acidita.clear(); },
                      "Acidità Olio prodotto non valida!"},
        CasoControllo{"Pagamento", [](Dati &d) { d.pagamento.clear(); },
                      "Inserire il Pagamento (DENARO,NATURA,CORRISPETTIVO)!"},
        CasoControllo{"SansaRitirataMinuscola", [](Dati &d) { d.sansaRitirata = "si"; },
                      "Sansa ritirata dal produttore? (SI/NO)"},
        CasoControllo{"TipoOlio", [](Dati &d) { d.tipoOlioDesc.clear(); },
                      "Specificare il tipo di olio"},
        // Nothing proposed and nothing chosen: the list shows no category.
        CasoControllo{"NessunaCategoria",
                      [](Dati &d) {
                          // The proposed id and the shown description are both emptied, as when
                          // the list stands on no entry.
                          d.tipoOlio = QVariant();
                          d.tipoOlioDesc.clear();
                      },
                      "Specificare il tipo di olio"},
        CasoControllo{"NessunaSpunta",
                      [](Dati &d) {
                          // Every weighing is unticked, so no olives at all are chosen for
                          // milling.
                          for (auto &p : d.pesate)
                              p.spuntata = false;
                      },
                      "E' necessario molire almeno una partita di olive"},
        CasoControllo{"SoloAltrePesate",
                      [](Dati &d) {
                          // Ticks every weighing except the one of the selected load. This needs
                          // at least one other weighing in milling(); otherwise nothing would be
                          // ticked and the previous message would come instead.
                          for (auto &p : d.pesate)
                              p.spuntata = p.nMovimento != d.nMovimento;
                      },
                      "Il carico selezionato deve essere incluso tra i carichi da molire"},
        // A cold line asks the temperature whatever the choice.
        CasoControllo{"LineaFreddo",
                      [](Dati &d) {
                          // Only the type of the line makes this milling a cold one here; the
                          // user's own choice is left as it was.
                          d.linea.tipoMolitura = "FREDDO";
                          d.temperatura = "tiepida";
                      },
                      "Temperatura non valida!"},
        CasoControllo{"MolituraFreddoTemperatura",
                      [](Dati &d) {
                          // The reverse case: the line is unchanged and the choice alone makes the
                          // temperature compulsory.
                          d.molituraFreddo = "SI";
                          d.temperatura.clear();
                      },
                      "Temperatura non valida!"},
        CasoControllo{"MolituraFreddoOra",
                      [](Dati &d) {
                          // The temperature keeps its valid value, so that the check gets as far
                          // as the hour. The text has the shape of a time, but its numbers are out
                          // of range.
                          d.molituraFreddo = "SI";
                          d.ora = "25:99";
                      },
                      "Ora Molitura non valida!"},
        CasoControllo{"Gasolio", [](Dati &d) { d.gasolio = "8 litri"; },
                      "Consumo gasolio non valido!"},
        CasoControllo{"Esano",
                      [](Dati &d) {
                          // For a pomace mill the same field is reported as hexane, so only the
                          // wording of the message changes.
                          d.sansificio = true;
                          d.gasolio = "?";
                      },
                      "Consumo esano non valido!"},
        CasoControllo{"SopraLaQuantita", [](Dati &d) { d.sansa = "800"; },
                      "Olio (150 kg), sansa (800 kg) e nocciolino (100 kg) fanno 1050 kg, più "
                      "delle olive lavorate (1000 kg): correggere le quantità."},
        // The pomace of twice the olives that was once accepted.
        CasoControllo{"SansaDoppiaDelleOlive",
                      [](Dati &d) {
                          // 150 + 2080 + 100 = 2330 kg against 1000 kg of olives. The negative
                          // waste water goes with it, and the message is still the one about the
                          // sum.
                          d.sansa = "2080";
                          d.acqueReflue = "-13,3";
                      },
                      "Olio (150 kg), sansa (2080 kg) e nocciolino (100 kg) fanno 2330 kg, più "
                      "delle olive lavorate (1000 kg): correggere le quantità."},
        CasoControllo{"MolendaSopraOlio",
                      [](Dati &d) {
                          // 151 kg kept as payment in kind against 150 kg of oil produced, one
                          // kilogram too many.
                          d.pagamento = "NATURA";
                          d.molenda = "151";
                      },
                      "La molenda non può superare l'olio prodotto"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(ArchivioMolitura, ControlloAccettaIlLottoDelFrantoioSenzaPagamentoEIlGasolioVuoto)
{
    Dati d = milling();
    // With customer 0 the payment may stay empty; for the customer of milling() the same gap is
    // refused.
    d.clienteID = 0;
    d.pagamento.clear();
    // An empty diesel figure passes, while a text that is not a number, such as "8 litri", does
    // not.
    d.gasolio.clear();
    QString msg;
    EXPECT_EQ(Molitura::Controllo(*db, d, parametri, messaggi, msg),
              Molitura::EsitoControllo::Superato)
        << msg.toStdString();
}

TEST_F(ArchivioMolitura, CapacitaSuperataChiedeENoAnnulla)
{
    // Leaves room for exactly 1000 kg on line A that day, given its capacity of 5000.
    db->execute(QStringLiteral("INSERT INTO Movimenti (LINEA, \"Data Molitura\", \"Kg Olive\", "
                               "Stato) VALUES ('A', '2024-11-15', 4000, 'MOLITO')"));
    Dati d = milling();
    QString msg;
    // 4000 + 1000 equals the capacity: no question.
    EXPECT_EQ(Molitura::Controllo(*db, d, parametri, messaggi, msg),
              Molitura::EsitoControllo::Superato);

    // 4000 + 1001 = 5001, so the question has to name an excess of 1 kg.
    d.kgOlive = QStringLiteral("1001");
    // The answer is queued before the call, because the question is asked and answered inside
    // Controllo().
    messaggi.rispondiNo();
    EXPECT_EQ(Molitura::Controllo(*db, d, parametri, messaggi, msg),
              Molitura::EsitoControllo::Annullato);
    EXPECT_EQ(msg, QStringLiteral("Operazione di Molitura annullata"));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral(
        "Attenzione è stata superatala capacita lavorativa della linea A per kg : 1. \r\n"
        "Continuare ugualmente l'operazione di molitura delle olive?")));

    // The same data with the other answer: going over the capacity is a warning that the user may
    // accept, not an error.
    messaggi.rispondiSi();
    EXPECT_EQ(Molitura::Controllo(*db, d, parametri, messaggi, msg),
              Molitura::EsitoControllo::Superato);
    // Empties the list of shown messages, which the loop below expects to stay empty.
    messaggi.pulisci();

    // A line whose capacity is not set asks nothing, however much is milled.
    for (const double capacita : {0.0, -5.0}) {
        SCOPED_TRACE(capacita);
        // The capacity is changed in the data and not in the archive, since the check takes it
        // from the line already loaded. A negative value counts as not set, like 0.
        d.linea.capacita = capacita;
        d.kgOlive = QStringLiteral("90000");
        // No answer queued: a question would fail the test at once.
        EXPECT_EQ(Molitura::Controllo(*db, d, parametri, messaggi, msg),
                  Molitura::EsitoControllo::Superato)
            << msg.toStdString();
        EXPECT_TRUE(messaggi.testi_mostrati().isEmpty());
    }
}

// --- The oil category proposed ---

// The default oil type of the settings proposes the category of its position (position p
// belongs to category p), whatever the position's name, when the mill is offered it.
struct CasoCategoria
{
    const char *nome;
    // A null pointer stands for a position without a name and is written to the archive as NULL.
    std::array<const char *, 6> tipi; // TipoOlio0 to TipoOlio5
    std::array<bool, 6> predefiniti;  // Standard0 to Standard5
    bool sansificio;
    // Null and 0 are different answers here, because 0 is the id of a real category.
    QVariant attesa; // CategorieOlio.Id proposed, Null: none
    // The acidity of the marked position as the form shows it, with a decimal comma. It is
    // expected even where no category can be proposed.
    const char *acidita;
};

class CategoriaCasi : public ArchivioMolitura, public ::testing::WithParamInterface<CasoCategoria>
{
};

TEST_P(CategoriaCasi, PropostaDalTipoPredefinito)
{
    const CasoCategoria &c = GetParam();
    // Removes the categories the archive came with, so that the ids and the mill flags are exactly
    // those listed next.
    db->execute(QStringLiteral("DELETE FROM CategorieOlio"));
    // The ids are out of order on purpose for the lookup: the category has to be found by its id
    // and not by its place among the rows. Id 4 is missing, 5 is offered to nobody, and 8 only to
    // pomace mills.
    db->execute(QStringLiteral(
        "INSERT INTO CategorieOlio (Id, Acronimo, Descrizione, Frantoio, Sansificio) VALUES "
        "(1, 'VER', 'Vergine', 1, 0), (2, 'EXT', 'Extravergine', 1, 0), "
        "(3, 'CLA', 'Non Classificato', 1, 0), (0, 'LAM', 'Lampante', 1, 0), "
        "(5, 'OLI', 'Olio di oliva', 0, 0), (8, 'SAG', 'Olio di sansa greggio', 0, 1)"));
    // Each position gets its own acidity, 0.2 plus 0.1 for each step, so the acidity expected also
    // tells which position was used: 0,4 can only be position 2.
    for (int i = 0; i < 6; ++i)
        db->execute(QStringLiteral("UPDATE TipoOlio SET TipoOlio%1 = ?, Standard%1 = ?, "
                                   "AciditaFrom%1 = ?")
                        .arg(i),
                    {c.tipi[i] ? QVariant(QString::fromUtf8(c.tipi[i])) : QVariant(),
                     c.predefiniti[i] ? 1 : 0, 0.2 + 0.1 * i});
    // Set in the parameters before the lot context is built on them and before the proposal reads
    // them.
    parametri.imposta(QStringLiteral("Sansificio"), c.sansificio);
    ContestoLotto contesto(db, parametri);
    const auto p = AperturaMolitura::Proponi(*db, contesto, parametri, LineaMolitura::Linea{},
                                             QDate(2024, 11, 15), {});
    // Null is compared first because toLongLong() turns a Null into 0, which would pass for
    // Lampante.
    EXPECT_EQ(p.categoria.isNull(), c.attesa.isNull());
    if (!c.attesa.isNull()) {
        EXPECT_EQ(p.categoria.toLongLong(), c.attesa.toLongLong());
    }
    EXPECT_EQ(p.acidita, QString::fromUtf8(c.acidita));
}

// The mark decides and the name does not: position 1 without a name still proposes category 1 with
// acidity 0,3. With nothing marked there is no category and the acidity is 5. A pomace mill is the
// exception to the rule of position: position 0 gives the acidity 0,2, but the category is 8.
INSTANTIATE_TEST_SUITE_P(
    Molitura, CategoriaCasi,
    ::testing::Values(
        // A new archive: each position named as its category, the default on Extravergine.
        CasoCategoria{"ArchivioNuovo",
                      {"LAMPANTE", "VERGINE", "EXTRAVERGINE", "NON CLASSIFICATO", nullptr, nullptr},
                      {false, false, true, false, false, false},
                      false,
                      qint64(2),
                      "0,4"},
        // An archive made before, its first position named EXTRAVERGINE: the position is
        // Lampante's, and the opening tells the office to check it.
        CasoCategoria{"NomeContrarioAllaCategoria",
                      {"EXTRAVERGINE", nullptr, nullptr, nullptr, nullptr, nullptr},
                      {true, false, false, false, false, false},
                      false,
                      qint64(0),
                      "0,2"},
        // Several marked: the highest wins, for the acidity and the category alike.
        CasoCategoria{"PiuPredefiniti",
                      {"EXTRAVERGINE", "VERGINE", "LAMPANTE", nullptr, nullptr, nullptr},
                      {true, false, true, false, false, false},
                      false,
                      qint64(2),
                      "0,4"},
        CasoCategoria{"NessunPredefinito",
                      {"EXTRAVERGINE", "VERGINE", nullptr, nullptr, nullptr, nullptr},
                      {false, false, false, false, false, false},
                      false,
                      QVariant(),
                      "5"},
        CasoCategoria{"PredefinitoSenzaNome",
                      {"EXTRAVERGINE", nullptr, nullptr, nullptr, nullptr, nullptr},
                      {false, true, false, false, false, false},
                      false,
                      qint64(1),
                      "0,3"},
        // Position 4 has no category, position 5's is not offered to mills: nothing proposed.
        CasoCategoria{"PosizioneSenzaCategoria",
                      {nullptr, nullptr, nullptr, nullptr, "DOP COLLINE", nullptr},
                      {false, false, false, false, true, false},
                      false,
                      QVariant(),
                      "0,6"},
        CasoCategoria{"CategoriaNonDelFrantoio",
                      {nullptr, nullptr, nullptr, nullptr, nullptr, "OLIO DI OLIVA"},
                      {false, false, false, false, false, true},
                      false,
                      QVariant(),
                      "0,7"},
        CasoCategoria{"Sansificio",
                      {"EXTRAVERGINE", nullptr, nullptr, nullptr, nullptr, nullptr},
                      {true, false, false, false, false, false},
                      true,
                      qint64(8),
                      "0,2"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

struct CasoPostura
{
    const char *nome;
    qint64 postura;
    // Changes the milling and not the tank; the tanks are those the fixture's archive already
    // holds.
    std::function<void(Dati &)> cambia;
    const char *messaggio; // empty: accepted
};

class PosturaCasi : public ArchivioMolitura, public ::testing::WithParamInterface<CasoPostura>
{
};

TEST_P(PosturaCasi, TipoOlioEFlag)
{
    Dati d = milling();
    GetParam().cambia(d);
    const QString atteso = QString::fromUtf8(GetParam().messaggio);
    // The result and the message are tied together: an empty expected text means that the tank
    // must be accepted.
    EXPECT_EQ(Molitura::ControllaTipoOlioPostura(*db, GetParam().postura, d, messaggi),
              atteso.isEmpty());
    // The text is looked for only after a refusal, since an accepted tank has none to compare.
    if (!atteso.isEmpty()) {
        EXPECT_TRUE(messaggi.contiene(atteso))
            << messaggi.testi_mostrati().join('\n').toStdString();
    }
}

// Tank 1 suits the plain milling but no cold, first cold pressing or organic oil; tank 2 wants
// cold milled oil; tank 3 holds another category; 99 does not exist. A pomace mill skips the
// flags, so tank 2 accepts its oil, but not the category, so tank 3 still refuses it. A choice
// other than SI or NO, such as "?", is not held against the tank's flag.
INSTANTIATE_TEST_SUITE_P(
    Molitura, PosturaCasi,
    ::testing::Values(
        CasoPostura{"Adatta", 1, [](Dati &) {}, ""},
        CasoPostura{"Mancante", 99, [](Dati &) {}, "Attenzione! postura non trovata"},
        CasoPostura{"AltraCategoria", 3, [](Dati &) {},
                    "Attenzione la postura non prevede questa tipologia di olio"},
        CasoPostura{"AltraCategoriaAncheAlSansificio", 3, [](Dati &d) { d.sansificio = true; },
                    "Attenzione la postura non prevede questa tipologia di olio"},
        CasoPostura{"FreddoSenzaMF", 1, [](Dati &d) { d.molituraFreddo = "SI"; },
                    "Attenzione la postura scelta non puo' contenere olio ottenuto con molitura "
                    "a freddo"},
        CasoPostura{"MFSenzaFreddo", 2, [](Dati &) {},
                    "Attenzione la postura scelta richiede olio ottenuto con molitura a freddo"},
        CasoPostura{"SansificioIgnoraIFlag", 2, [](Dati &d) { d.sansificio = true; }, ""},
        CasoPostura{"PrimaSpremitura", 1, [](Dati &d) { d.psf = "SI"; },
                    "Attenzione la postura scelta non puo' contenere olio ottenuto con prima "
                    "spremitura a freddo"},
        CasoPostura{"Biologico", 1, [](Dati &d) { d.bio = "SI"; },
                    "Attenzione la postura scelta non puo' contenere olio biologico"},
        CasoPostura{"SceltaNonSiNo", 2, [](Dati &d) { d.molituraFreddo = "?"; }, ""}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
