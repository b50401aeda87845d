/*
 * Builds the two invoice windows of a producer and runs them modally. Each Apri function gets its
 * window from the matching Prepara function, so a window shown by another caller starts with the
 * same caption and values.
 */
#include "invoicing/ui/AperturaDocProduttori.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "invoicing/DocProduttori.h"
#include "invoicing/ui/FrmArchivioDocProduttori.h"
#include "invoicing/ui/FrmProduttori_DocScarico.h"

#include <memory>

namespace AperturaDocProduttori {

// The caller owns the window returned; with a null parent nothing else deletes it.
FrmProduttori_DocScarico *PreparaFatturaVendita(QWidget *parent, qint64 codProduttore)
{
    db::Database &db = ArchivioAperto::corrente().database();
    auto *f = new FrmProduttori_DocScarico(codProduttore, parent);
    f->setWindowTitle(QStringLiteral("Fattura di Vendita Olio - Mittente : ") +
                      DocProduttori::NomeProduttore(db, codProduttore));
    // The number is worked out once, when the window is prepared, and is only a proposal.
    f->preimposta(DocProduttori::PropostaNumero(db, codProduttore), GLOBALI::stato().DataLavoro);
    return f;
}

void ApriFatturaVendita(QWidget *parent, qint64 codProduttore)
{
    // The window is deleted on return even though it has a parent: Qt takes a destroyed child off
    // its parent's list, so it is not deleted twice.
    const std::unique_ptr<FrmProduttori_DocScarico> f(PreparaFatturaVendita(parent, codProduttore));
    f->exec();
}

FrmArchivioDocProduttori *PreparaArchivio(QWidget *parent, qint64 codProduttore)
{
    auto *f = new FrmArchivioDocProduttori(codProduttore, parent);
    f->setWindowTitle(
        QStringLiteral("Archivio Fatture del Produttore : ") +
        DocProduttori::NomeProduttore(ArchivioAperto::corrente().database(), codProduttore));
    return f;
}

void ApriArchivio(QWidget *parent, qint64 codProduttore)
{
    // Without this owner each opening would leave a closed window alive until the parent goes.
    const std::unique_ptr<FrmArchivioDocProduttori> f(PreparaArchivio(parent, codProduttore));
    f->exec();
}

} // namespace AperturaDocProduttori
