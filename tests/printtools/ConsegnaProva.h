#pragma once

#include "foundation/db/Database.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A hand-over database for the print tools' tests, made by the same definition the main program
// uses (documents, milling register, pomace register), its `Consegna` row waiting.
class ConsegnaProva
{
public:
    explicit ConsegnaProva(const QString &cartellaProgramma);

    QString percorso() const { return m_percorso; }
    db::Database &db() { return *m_db; }

    // One document: the fields given, every other `DOC` column empty; then its eleven rows
    // (the rows given, the rest empty), as the main program writes them.
    using Campi = QMap<QString, QString>;
    struct Riga
    {
        QString descrizione, um, quantita, prezzo, importo, aliquota;
    };
    void aggiungiDocumento(int id, const Campi &campi, const std::vector<Riga> &righe);
    // A complete milling invoice with a number, a date, an addressee, two rows and totals.
    static Campi documentoCompleto(const QString &numero);
    static std::vector<Riga> righeCompleto();

    void aggiungiGiornoRegistro(int giorno, int olive, int olio, const QString &lettura);
    // Pads the milling register with empty rows up to `righe`, as the main program does.
    void riempiRegistro(int righe);
    void intestazioneRegistro();
    void aggiungiScaricoSansa(int giorno, int ddt, const QString &destinatario, double kg);
    void infoFrantoio();

    void impostaConsegna(qint64 sequenza, const QString &stato);
    QString statoConsegna();

    static const QStringList ColonneDoc;

    // The damaged hand-over databases both sides must make anew: a file that is no database, a
    // database cut short, and one whose tables have other columns.
    enum class Danno { NonSQLite, Troncato, AltreColonne };
    static const char *nomeDanno(Danno danno);
    // Writes the damaged file at `percorso`, the hand-over database of a program folder
    // (replacing any file there), and returns its bytes.
    static QByteArray danneggia(const QString &percorso, Danno danno);

private:
    QString m_percorso;
    std::shared_ptr<db::Database> m_db;
};
