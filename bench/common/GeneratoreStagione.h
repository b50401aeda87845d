#pragma once

// The season generator's working state, shared by its two source files: the lots are built in
// memory first, the documents mark the lots they cover, and the lots are written last.
#include "Inseritore.h"
#include "Stagione.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace bench {

// A weighing of a lot, written with the lot once its documents are known.
struct Pesata
{
    int numero = 0;
    double kg = 0;
    QTime ora;
    int cestello = 0;
};

struct Lotto
{
    int numero = 0;
    int produttore = 0; // 0: the mill's own olives
    int pesata = 0;     // the last weighing's number
    int pesate = 1;
    QString numeriPesate; // "a-b-c" when several weighings
    std::vector<Pesata> righePesate;
    QDate entrata;
    QTime oraEntrata;
    bool molito = false;
    QDate molitura;
    QTime oraMolitura;
    QString linea;
    int tipoOlive = 0;
    bool freddo = false;
    bool psf = false;
    double olive = 0;
    double olio = 0;
    double resa = 0;
    double sansa = 0;
    double molenda = 0;
    bool natura = false;        // fee paid in oil
    bool sansaRitirata = false; // the producer takes the pomace back
    int categoria = 1;          // oil category code
    int postura = 0;
    int posturaMolenda = 0;
    int qualita = 1;
    QString prov;
    // Filled by the documents that cover the lot.
    bool coperto = false;   // by a milling invoice or a fiscal receipt
    bool ceduto = false;    // by a self-invoice or a producer's receipt
    bool prelevato = false; // custody oil withdrawn or bought
    int nddt = 0;
    QDate dataScarico;
    double ritirato = 0;
    double acquistato = 0;
    int nRicevutaAcquisto = 0;
    int nDocAcquisto = 0;
    QDate dataAcquisto;
    QString fattura = QStringLiteral("0");
    QString cessione = QStringLiteral("NO");
    int idRicevutaFiscale = 0;
    int idRicevutaProduttore = 0;
    int fornitoreOlive = 0;
    int nDocAcquistoOlive = 0;
    QDate dataDocAcquistoOlive;
};

enum class Famiglia { Autofattura, DDT, Fattura, Ricevuta };

// A document waiting for its number: written by `scrivi` once the numbers of its family are
// given out in date order.
struct Documento
{
    QDate data;
    std::function<void(int numero)> scrivi;
};

class GeneratoreStagione
{
public:
    GeneratoreStagione(db::Database &db, const OpzioniStagione &opzioni);
    RiepilogoStagione genera();

private:
    // Stagione.cpp
    void anagrafiche();
    void posture();
    void lotti();
    void scriviLotti();
    void trasferimenti();
    void numera();
    // StagioneDocumenti.cpp
    void documentiLotti();
    void documentiPosture();
    void fattureMolitura(int quanti);
    void ricevuteFiscali(int quanti);
    void ritiri(int quanti);
    void acquistiOlio(int documenti, int ricevute);
    void cessioniSansa(int autofatture, int ricevute);
    void acquistiOlive(int documenti, int ricevute);
    void venditeOlio(int fatture, int ddt);
    void acquistiTerzi(int quanti);
    void sansa(int ddt, int fatture);
    void acqueReflue(int quanti);
    void docVarie(int quanti);
    void venditeOlive(int quanti);

    // Helpers
    Inseritore &tabella(const char *nome);
    int prossimoId(const char *tabella);
    double caso(double da, double a);
    int intero(int da, int a); // from `da` to `a`, both included
    bool probabile(double p);
    QTime ora(int daOra, int aOra);
    QDate dopo(const QDate &d, int giorniMax) const;
    int posturaDellaCategoria(int indice);
    void aggiungi(Famiglia famiglia, const QDate &data, std::function<void(int)> scrivi);
    // Chooses `quanti` documents among the lots `idonei` (indices into m_lotti, in date order):
    // each covers one lot and, now and then, the previous lot of the same producer that is
    // also eligible and not chosen. Calls `copri` with the lots of each.
    void raggruppa(const std::vector<int> &idonei, int quanti,
                   const std::function<void(const std::vector<int> &)> &copri);
    std::vector<int> lottiDove(const std::function<bool(const Lotto &)> &condizione) const;
    static double arrotonda(double v, int decimali = 2);
    // A time of the working day derived from a document's number.
    static QTime oraFissa(int numero);
    QDate giornoQualsiasi(int primoGiorno = 0);

    db::Database &m_db;
    OpzioniStagione m_opzioni;
    QRandomGenerator m_caso;
    QDate m_inizio;
    QDate m_fine;
    std::vector<Lotto> m_lotti;
    std::vector<int> m_categorie{1};
    int m_postureMolenda = 1;
    std::map<QString, std::unique_ptr<Inseritore>> m_tabelle;
    std::vector<QString> m_ordine;
    std::map<QString, int> m_ids;
    std::vector<Documento> m_documenti[4];
};

} // namespace bench
