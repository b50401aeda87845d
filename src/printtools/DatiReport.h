#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <vector>

// The data a layout prints: named tables held in memory, read from the hand-over database when
// the tool starts. Table and field names are matched without regard to case, as the layouts
// and the database name them.
namespace printtools {

struct Tabella
{
    QString nome;
    QStringList colonne;
    std::vector<QVariantList> righe;

    // Index of a column, -1 when missing.
    int colonna(const QString &nome) const;
    QVariant valore(qsizetype riga, int colonna) const;
};

class DatiReport
{
public:
    void aggiungi(Tabella tabella);
    const Tabella *tabella(const QString &nome) const;
    const std::vector<Tabella> &tabelle() const { return m_tabelle; }

private:
    std::vector<Tabella> m_tabelle;
};

// The text a value prints as: numbers with the decimal comma, integral values without
// decimals, Null as the empty text.
QString testoValore(const QVariant &valore);
// A value read as a number: numbers as they are, texts in the Italian form ("1.234,50") or
// with a decimal point; nullopt when it is no number (the empty text included).
std::optional<double> numeroValore(const QVariant &valore);

} // namespace printtools
