#pragma once

#include "registries/ArchivioAnagrafiche.h"
#include "support/StampaFinta.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

// The season archive of the registers' tests: season 2024/2025, the meter (initial reading
// 1000, K 2), line capacities, the mill's data, producers and lots added by each test; prints go
// to fake printers, preview and register tool.
class ArchivioRegistri : public ArchivioAnagrafiche
{
public:
    ArchivioRegistri();
    ~ArchivioRegistri();

    // The meter's settings as text (empty for none).
    void contatore(const QString &letturaIniziale, const QString &costanteK);
    // KgOliveOra1 to KgOliveOra5.
    void capacita(const std::array<double, 5> &kg);
    void produttore(qint64 codice, const QString &cognome, const QString &nome,
                    const QString &cf = QString(), const QString &piva = QString(),
                    const QString &indirizzo = QStringLiteral("VIA ROMA 1"),
                    const QString &citta = QStringLiteral("FOLIGNO"));

    // A lot: the fields by name (Movimenti's own names); NMovimento is given here.
    qint64 lotto(const QVariantMap &campi);

    // The print file's bytes.
    QByteArray fileStampa() const { return leggi(QStringLiteral("tabulato.txt")); }

    StampantiFinte stampanti;
    AnteprimaFinta anteprima;
    StrumentoCheLegge strumento{DatiStampa::Strumento::Registri};

private:
    Stampa::ServiziStampa m_originali;
    qint64 m_prossimo = 1;
};

// The bytes of lines as the print file holds them (Windows-1252, CR LF).
QByteArray byteRighe(const QStringList &righe);
