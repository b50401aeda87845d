#pragma once

#include "ArchivioRicevute.h"

#include <QString>
#include <QVariant>

// The season archive of the producers' invoice tests: producers 5 ("ROSSI MARIO", with his
// organic certification) and 6, outside customers 1 "ALFA OLI", 2 "BETA SRL" and 3 "GAMMA", and
// stored invoices added by each test.
class DocProduttoriProva : public ArchivioRicevute
{
public:
    DocProduttoriProva();

    // A stored invoice of `produttore` to `cliente` with one line; returns its row number.
    qint64 fattura(qint64 produttore, qint32 numero, const QString &data, qint64 cliente = 1,
                   QVariant quantita = 100, double prezzo = 5, double iva = 4, double totale = 520);
    QVariant campo(qint64 riga, const QString &nome);
    int conteggio();
};
