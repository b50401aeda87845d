#pragma once

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The parties of a miscellaneous document: a producer ("P"), a supplier ("F") or an outside
// customer ("C"), named in the document by the registry's letter followed by its code ("P12").
// Code 0 of producers and outside customers is the mill itself.
namespace PartiDocumento {

// "P", "F" or "C"; any other letter is no registry.
bool letteraValida(QChar lettera);
QString codiceParte(QChar lettera, qint64 codice);
// The letter and the code of a party code; nothing when the text is not one ("P12" -> P, 12).
struct CodiceLetto
{
    QChar lettera;
    qint64 codice = 0;
};
std::optional<CodiceLetto> leggiCodice(const QString &codiceParte);

// One row of a party list: the registry code and the name shown ("Cognome Nome", or the
// customer's company name).
struct RigaElenco
{
    qint64 codice = 0;
    QString ragioneS;
};

// The list query of a box for what the user typed: every row of the registry for an empty
// text, the row with that code for a number, the rows whose surname (company name for
// customers) begins with the text otherwise. The text is bound, its "%", "_" and "\" plain.
struct Interrogazione
{
    QString sql;
    QVariantList valori;
};
Interrogazione interrogazione(QChar lettera, const QString &testo);
std::vector<RigaElenco> elenco(db::Database &db, QChar lettera, const QString &testo);

// The registry row a party code names, with what the print takes of it; nothing when the code
// names no row.
struct Parte
{
    QString codice; // "P12"
    QString ragioneS;
    QString indirizzo, cap, citta, prov, piva, cf;
};
std::optional<Parte> leggi(db::Database &db, const QString &codiceParte);

// What a box shows for a confirmed party: the code, " - " and the name.
QString testoConfermato(qint64 codice, const QString &ragioneS);

// The pick rule of one box. A party is confirmed only by an explicit pick: Enter or a double
// click on a list that stands on a row, or leaving the box after typing in it or moving in
// its list while the list stands on a row. Passing through the box, or a search that matches
// nothing, keeps the last confirmed party.
class StatoCasella
{
public:
    enum class Modo {
        Uscita,      // the focus leaves the box
        Invio,       // Enter in the box
        DoppioClick, // a double click on the list
    };
    enum class Esito {
        Confermata, // a new party: codice() and testo() hold it
        Invariata,  // the last confirmed party stays (testo() is what the box shows again)
        Rifiutata,  // the addressee equals the sender: refused, the box is emptied
    };

    void setLettera(QChar lettera) { m_lettera = lettera; }
    QChar lettera() const { return m_lettera; }
    // Entering the box: nothing typed or moved yet.
    void entra() { m_toccata = false; }
    // The user typed in the box or moved in its list.
    void tocca() { m_toccata = true; }
    bool toccata() const { return m_toccata; }

    // Confirms the list's current row (nothing: the list stands on no row). `altraParte` is
    // the sender's code when this is the addressee box (empty otherwise).
    Esito conferma(Modo modo, const std::optional<RigaElenco> &riga,
                   const QString &altraParte = QString());
    // Shows a stored party without asking the user (the archive showing a document): its code
    // is kept as it is, also when it names no row; `ragioneS` empty then shows the bare code.
    void ripristina(const QString &codiceParte, const std::optional<QString> &ragioneS);

    QString codice() const { return m_codice; }
    QString testo() const { return m_testo; }

private:
    QChar m_lettera = QLatin1Char('P');
    QString m_codice;
    QString m_testo;
    bool m_toccata = false;
};

} // namespace PartiDocumento
