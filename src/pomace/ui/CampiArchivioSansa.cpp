/*
 * Arranges labelled line edits in the pomace archive windows and shows a producer's registry data
 * in them. The line edits are created by the caller, who must set all the producer's pointers
 * before clearing or showing, because both use them without a null test.
 */
#include "pomace/ui/CampiArchivioSansa.h"

#include "foundation/Formato.h"
#include "invoicing/LettureFattura.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace CampiArchivioSansa {

void disponiCoppie(QGridLayout *griglia, QWidget *padre, std::span<const Campo> campi,
                   QLineEdit *modificabile)
{
    int r = 0;
    for (const auto &[etichetta, w] : campi) {
        // Each pair takes two of four grid columns: the fourth field, r = 3, has its label at row
        // 1, column 2 and its edit at column 3.
        griglia->addWidget(new QLabel(QString::fromUtf8(etichetta), padre), r / 2, (r % 2) * 2);
        griglia->addWidget(w, r / 2, (r % 2) * 2 + 1);
        ++r;
        if (w != modificabile)
            w->setReadOnly(true);
    }
}

void disponiTotali(QHBoxLayout *riga, QWidget *padre, std::span<const Campo> campi)
{
    riga->addStretch();
    for (const auto &[etichetta, w] : campi) {
        w->setReadOnly(true);
        w->setAlignment(Qt::AlignRight);
        riga->addWidget(new QLabel(QString::fromUtf8(etichetta), padre));
        riga->addWidget(w);
    }
}

void Produttore::pulisci() const
{
    for (QLineEdit *t : {cognome, nome, indirizzo, cap, citta, prov, cf, piva})
        t->clear();
}

void Produttore::mostra(db::Database &db, const QString &codice) const
{
    // Clearing comes first so that the early returns below never leave the previous producer's
    // data beside a new code.
    pulisci();
    const qint64 n = static_cast<qint64>(Formato::leggiNumeroIniziale(codice));
    if (n == 0)
        return;
    const auto p = LettureFattura::produttore(db, n);
    if (!p)
        return;
    cognome->setText(p->cognome);
    nome->setText(p->nome);
    indirizzo->setText(p->indirizzo);
    cap->setText(p->cap);
    citta->setText(p->citta);
    prov->setText(p->prov);
    cf->setText(p->cf);
    piva->setText(p->piva);
}

} // namespace CampiArchivioSansa
