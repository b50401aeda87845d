// The ordered keys of an archive window: moves at the ends, an empty list, where the window
// stands after the list is read again (a delete of the last, first or only key), a search that
// finds and one that does not; then the same through the frame on the carriers' table.
#include "../registries/ArchivioAnagrafiche.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/db/Database.h"
#include "foundation/ui/FinestraScheda.h"
#include "foundation/ui/OrdineChiavi.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using Mossa = OrdineChiavi::Mossa;
using Chiave = std::optional<qint64>;

OrdineChiavi ordineDi(std::vector<qint64> chiavi)
{
    OrdineChiavi o;
    o.imposta(std::move(chiavi));
    return o;
}

TEST(OrdineChiavi, MosseAiBordiESuElencoVuoto)
{
    struct Caso
    {
        const char *nome;
        std::vector<qint64> chiavi;
        Chiave corrente;
        Mossa mossa;
        Chiave attesa;
    };
    const Caso casi[] = {
        {"successivo nel mezzo", {10, 20, 30}, 20, Mossa::Successivo, 30},
        {"precedente nel mezzo", {10, 20, 30}, 20, Mossa::Precedente, 10},
        {"successivo sull'ultimo", {10, 20, 30}, 30, Mossa::Successivo, std::nullopt},
        {"precedente sul primo", {10, 20, 30}, 10, Mossa::Precedente, std::nullopt},
        {"primo dal mezzo", {10, 20, 30}, 20, Mossa::Primo, 10},
        {"primo sul primo", {10, 20, 30}, 10, Mossa::Primo, std::nullopt},
        {"ultimo dal primo", {10, 20, 30}, 10, Mossa::Ultimo, 30},
        {"ultimo sull'ultimo", {10, 20, 30}, 30, Mossa::Ultimo, std::nullopt},
        {"una sola chiave", {7}, 7, Mossa::Successivo, std::nullopt},
        {"elenco vuoto, successivo", {}, std::nullopt, Mossa::Successivo, std::nullopt},
        {"elenco vuoto, primo", {}, std::nullopt, Mossa::Primo, std::nullopt},
        {"elenco vuoto, ultimo", {}, std::nullopt, Mossa::Ultimo, std::nullopt},
        // A row not in the list (none shown, or another archive's): no neighbour to move to,
        // while the ends are still reachable.
        {"corrente non elencata, successivo", {10, 20}, 99, Mossa::Successivo, std::nullopt},
        {"corrente non elencata, precedente", {10, 20}, 99, Mossa::Precedente, std::nullopt},
        {"nessuna corrente, primo", {10, 20}, std::nullopt, Mossa::Primo, 10},
        {"nessuna corrente, ultimo", {10, 20}, std::nullopt, Mossa::Ultimo, 20},
        // The order is the archive's, not the keys'.
        {"ordine non crescente", {30, 10, 20}, 10, Mossa::Successivo, 20},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ordineDi(c.chiavi).destinazione(c.mossa, c.corrente), c.attesa);
    }
}

TEST(OrdineChiavi, PosizioneEContatore)
{
    struct Caso
    {
        const char *nome;
        std::vector<qint64> chiavi;
        Chiave corrente;
        int posizione;
        QString contatore;
    };
    const Caso casi[] = {
        {"prima", {10, 20, 30}, 10, 0, QStringLiteral("Ricevuta 1 di 3")},
        {"ultima", {10, 20, 30}, 30, 2, QStringLiteral("Ricevuta 3 di 3")},
        {"nessuna mostrata", {10, 20, 30}, std::nullopt, -1, QStringLiteral("Ricevuta 0 di 0")},
        {"non elencata", {10, 20, 30}, 40, -1, QStringLiteral("Ricevuta 0 di 0")},
        {"elenco vuoto", {}, std::nullopt, -1, QStringLiteral("Ricevuta 0 di 0")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const OrdineChiavi o = ordineDi(c.chiavi);
        EXPECT_EQ(o.posizioneDi(c.corrente), c.posizione);
        EXPECT_EQ(o.contatore(QStringLiteral("Ricevuta "), c.corrente), c.contatore);
    }
    const OrdineChiavi o = ordineDi({10, 20});
    EXPECT_EQ(o.chiave(1), Chiave(20));
    EXPECT_EQ(o.chiave(2), std::nullopt);
    EXPECT_EQ(o.chiave(-1), std::nullopt);
}

TEST(OrdineChiavi, DopoLaRiletturaStaSullaVolutaOSullaPrima)
{
    // The list as read again after the change, and the key the window asks to stand on (the
    // deleted one when it went).
    struct Caso
    {
        const char *nome;
        std::vector<qint64> riletto;
        Chiave voluta;
        Chiave attesa;
    };
    const Caso casi[] = {
        {"eliminata l'ultima", {10, 20}, 30, 10},
        {"eliminata la prima", {20, 30}, 10, 20},
        {"eliminata l'unica", {}, 10, std::nullopt},
        {"eliminata nel mezzo", {10, 30}, 20, 10},
        {"voluta ancora elencata", {10, 20, 30}, 20, 20},
        {"nessuna voluta", {10, 20, 30}, std::nullopt, 10},
        {"archivio vuoto", {}, std::nullopt, std::nullopt},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ordineDi(c.riletto).daMostrare(c.voluta), c.attesa);
    }
}

TEST(OrdineChiavi, RicercaSpostaSoloSuUnRitrovamento)
{
    struct Caso
    {
        const char *nome;
        std::vector<qint64> trovate;
        int da;
        Chiave attesa;
    };
    // The order by date and number: 30 comes before 10.
    const std::vector<qint64> chiavi = {30, 10, 20, 40};
    const Caso casi[] = {
        {"una trovata", {20}, 0, 20},
        {"la prima nell'ordine dell'archivio", {10, 30}, 0, 30},
        {"nessuna trovata", {}, 0, std::nullopt},
        {"trovate non elencate", {99, 98}, 0, std::nullopt},
        {"dalla posizione data", {30, 20}, 1, 20},
        {"dopo l'ultima trovata", {30}, 1, std::nullopt},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ordineDi(chiavi).primaTra(c.trovate, c.da), c.attesa);
    }
}

// The frame on the carriers, browsed as an archive by name descending.
class ArchivioVettori : public FinestraScheda
{
public:
    ArchivioVettori()
        : FinestraScheda(ArchivioSchede(QStringLiteral("Vettori")))
    {
        ragione = new QLineEdit(this);
        lega(ragione, QStringLiteral("RagioneS"));
        setPoliticaSpostamento(Politica::ControllaEScrivi);
    }
    bool ControlloScheda(const Scheda &s, QString &MsgErr) override
    {
        if (s.testo(QStringLiteral("RagioneS")).trimmed().isEmpty()) {
            MsgErr = QStringLiteral("Ragione Sociale Non Valida!");
            return false;
        }
        return true;
    }
    std::vector<qint64> leggiOrdine()
    {
        std::vector<qint64> chiavi;
        auto s = ArchivioAperto::corrente().database().query(
            QStringLiteral("SELECT Codice FROM Vettori ORDER BY RagioneS DESC"));
        while (s.next())
            chiavi.push_back(s.value(0).toLongLong());
        return chiavi;
    }
    QLineEdit *ragione;
};

class OrdineNellaFinestra : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int codice : {1, 2, 3})
            archivio.db().execute(QStringLiteral("INSERT INTO Vettori (Codice, RagioneS) "
                                                 "VALUES (?, ?)"),
                                  {codice, QStringList{"ALFA", "BETA", "GAMMA"}[codice - 1]});
    }
    ArchivioAnagrafiche archivio;
    ArchivioVettori finestra;
};

TEST_F(OrdineNellaFinestra, MosseContatoreEAssestamento)
{
    ASSERT_TRUE(finestra.ricaricaOrdine(finestra.leggiOrdine()));
    EXPECT_EQ(finestra.ragione->text(), QStringLiteral("GAMMA"));
    EXPECT_EQ(finestra.contatore(QStringLiteral("Doc. ")), QStringLiteral("Doc. 1 di 3"));
    EXPECT_FALSE(finestra.sposta(Mossa::Precedente));
    EXPECT_TRUE(finestra.sposta(Mossa::Ultimo));
    EXPECT_EQ(finestra.ragione->text(), QStringLiteral("ALFA"));
    EXPECT_EQ(finestra.posizione(), 2);

    // A refused edit stops the move, and the window stays with the text typed.
    finestra.ragione->setText(QString());
    finestra.ragione->textEdited(QString());
    EXPECT_FALSE(finestra.sposta(Mossa::Precedente));
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Ragione Sociale Non Valida!")));
    EXPECT_EQ(finestra.posizione(), 2);
    // Put right, a move to the row shown settles it without moving.
    finestra.ragione->setText(QStringLiteral("ALFA SRL"));
    finestra.ragione->textEdited(QStringLiteral("ALFA SRL"));
    EXPECT_TRUE(finestra.vaiAPosizione(2));
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT RagioneS FROM Vettori WHERE Codice = 1")),
              QVariant(QStringLiteral("ALFA SRL")));
    EXPECT_FALSE(finestra.vaiAPosizione(3));

    // At the end a move button still settles what was typed, and stays.
    finestra.ragione->setText(QStringLiteral("ALFA SPA"));
    finestra.ragione->textEdited(QStringLiteral("ALFA SPA"));
    EXPECT_FALSE(finestra.sposta(Mossa::Successivo));
    EXPECT_FALSE(finestra.modificata());
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT RagioneS FROM Vettori WHERE Codice = 1")),
              QVariant(QStringLiteral("ALFA SPA")));
    EXPECT_EQ(finestra.posizione(), 2);
    EXPECT_TRUE(finestra.vaiAPosizione(1));
    EXPECT_EQ(finestra.contatore(QStringLiteral("Doc. ")), QStringLiteral("Doc. 2 di 3"));
}

TEST_F(OrdineNellaFinestra, EliminazioneERicercaRiposizionano)
{
    ASSERT_TRUE(finestra.ricaricaOrdine(finestra.leggiOrdine(), 2));
    EXPECT_EQ(finestra.ragione->text(), QStringLiteral("BETA"));

    // A search that finds nothing listed leaves the window where it is.
    EXPECT_FALSE(finestra.vaiATrovata({7}));
    EXPECT_EQ(finestra.chiaveCorrente(), QVariant(qlonglong(2)));
    EXPECT_TRUE(finestra.vaiATrovata({1, 3}));
    EXPECT_EQ(finestra.ragione->text(), QStringLiteral("GAMMA"));
    // Through the search's own query, its value bound.
    EXPECT_FALSE(finestra.vaiATrovata(
        QStringLiteral("SELECT Codice FROM Vettori WHERE RagioneS = ?"), {QStringLiteral("Z'")}));
    EXPECT_EQ(finestra.chiaveCorrente(), QVariant(qlonglong(3)));
    EXPECT_TRUE(finestra.vaiATrovata(
        QStringLiteral("SELECT Codice FROM Vettori WHERE RagioneS > ?"), {QStringLiteral("A")}));
    EXPECT_EQ(finestra.ragione->text(), QStringLiteral("GAMMA"));
    EXPECT_TRUE(finestra.vaiATrovata(
        QStringLiteral("SELECT Codice FROM Vettori WHERE RagioneS = ?"), {QStringLiteral("ALFA")}));
    EXPECT_EQ(finestra.chiaveCorrente(), QVariant(qlonglong(1)));

    // The row shown deleted by another way: read again, the window stands on the first.
    archivio.db().execute(QStringLiteral("DELETE FROM Vettori WHERE Codice = 3"));
    ASSERT_TRUE(finestra.ricaricaOrdine(finestra.leggiOrdine(), 3));
    EXPECT_EQ(finestra.ragione->text(), QStringLiteral("BETA"));
    EXPECT_EQ(finestra.contatore(QStringLiteral("Doc. ")), QStringLiteral("Doc. 1 di 2"));

    // The last one gone: no row, nothing to move to.
    archivio.db().execute(QStringLiteral("DELETE FROM Vettori"));
    EXPECT_FALSE(finestra.ricaricaOrdine(finestra.leggiOrdine(), 2));
    EXPECT_FALSE(finestra.haScheda());
    EXPECT_EQ(finestra.posizione(), -1);
    EXPECT_FALSE(finestra.sposta(Mossa::Primo));
    EXPECT_FALSE(finestra.vaiAPosizione(0));
    EXPECT_EQ(finestra.contatore(QStringLiteral("Doc. ")), QStringLiteral("Doc. 0 di 0"));
}

} // namespace
