#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

class ContestoParametri;
namespace db {
class Database;
}

// The pomace stock: how much pomace the mill produced (the lots' `Sansa` by milling date) and
// how much left it on transport documents, month by month over the season and for the whole
// archive.
namespace GiacenzaSansa {

// The grouped sums the computation starts from; months keyed "yyyy-MM".
struct Somme
{
    QHash<QString, double> prodotta;
    double prodottaTotale = 0;
    // One reason's documents: the verified weight of those with a return ticket
    // (`NBolletta` not 0), the declared quantity of those without (0 or empty).
    struct Scarichi
    {
        QHash<QString, double> conBolletta, senzaBolletta;
        double totaleConBolletta = 0, totaleSenzaBolletta = 0;
    };
    Scarichi cs, ce, au;
    // Returns to producers: the declared quantity.
    QHash<QString, double> restituita;
    double restituitaTotale = 0;
};

// Two grouped reads of the open archive: the lots by milling month, the documents by reason,
// month and return ticket.
Somme leggi(db::Database &db);

// One row of figures: plain numbers, a decimal comma when not whole.
struct Figure
{
    QString prodotta = QStringLiteral("0");
    QString scaricata = QStringLiteral("0");     // CS
    QString cedutaTerzi = QStringLiteral("0");   // CE
    QString altroUtilizzo = QStringLiteral("0"); // AU
    QString restituita = QStringLiteral("0");    // RP
    QString residua = QStringLiteral("0");
};

struct Situazione
{
    // Indexed by calendar month 1-12 (0 unused).
    std::array<Figure, 13> mesi;
    Figure attuale;
};

// The year a month row belongs to: January to July the season's second year, August to
// December its first.
int annoDelMese(int mese, int primo, int secondo);

// The months and the current situation of `somme` for season `campagna` ("yyyy/yyyy"), with
// the opening stock (whole kilograms) and the December residual of the previous computation
// (January's start when December was milled). Each reason's two sums are rounded to whole
// kilograms apart; a month without milling restarts from 0; only whole kilograms enter a
// residual; the opening stock enters only the current situation.
Situazione calcola(const Somme &somme, const QString &campagna, double giacenzaIniziale,
                   const QString &residuaDicembre);

// The whole-kilogram part of a figure (toward zero).
double chiliInteri(const QString &figura);

} // namespace GiacenzaSansa

// The pomace stock of the open archive, shared by the stock window and the new-document
// starts. Its figures start at "0"; a computation reads the two grouped sums and replaces them.
// Several requests before the event loop turns give one computation.
class ContestoSansa : public QObject
{
    Q_OBJECT
public:
    ContestoSansa(std::shared_ptr<db::Database> db, ContestoParametri &parametri,
                  QObject *parent = nullptr);

    // The context of the archive open in this process; nullptr while none is open.
    static ContestoSansa *corrente();

    const GiacenzaSansa::Situazione &figure() const { return m_figure; }
    bool calcolato() const { return m_calcolato; }
    // Computes now.
    void calcola();
    // Asks for a computation at the next turn of the event loop (one for many requests).
    void richiediCalcolo();
    // The current residual in whole kilograms, computing first when nothing has run yet.
    double residua();
    // Figures back to "0", as when the archive opens.
    void azzera();
    // How many computations ran (for the windows' and tests' sake).
    int calcoli() const { return m_calcoli; }

Q_SIGNALS:
    void aggiornato();

private:
    std::shared_ptr<db::Database> m_db;
    ContestoParametri &m_parametri;
    GiacenzaSansa::Situazione m_figure;
    bool m_calcolato = false;
    bool m_richiesto = false;
    int m_calcoli = 0;
};
