#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <functional>

class QWidget;

// The one document list that every archive window opens on its own documents. The archive
// window (the opener) describes the list in an `Apertura`; the list shows it modally, and its
// "Documento" hands the picked document back through `vaiA`. The list window registers itself
// once at start-up, so an archive's "Lista" button stays disabled until it exists.
namespace ElencoDocumenti {

struct Colonna
{
    int larghezza = 0; // twips; 0 keeps the grid's default
    QString formato;   // display format such as "###,###,##0.00"; empty shows the value as read
    QString piede;     // footer text under the column
    // Read by "Documento" but not shown (an identifier that tells apart documents of one
    // number and date).
    bool nascosta = false;
};

struct Apertura
{
    int tipo = 0;        // the document kind (DOCUMENTO1)
    QString sql;         // the list's query: fields in display order, headed by name or alias
    QVariantList valori; // its bound values
    // The opener's current document: field name (as headed in the query) -> value; the list
    // opens on the first row matching every one of them.
    QVariantMap chiave;
    QVector<Colonna> colonne; // one per query field, in order; missing ones keep the defaults
    bool filtro = false;      // "&Filtro" shown
    bool stampa = true;       // " Stampa " shown
    qint64 codProduttore = 0; // the producer of a kind-9 list
    // "Documento": receives the fields the list reads for the kind, from the picked row, by
    // their names in the query. The opener moves to that document (and stays where it was
    // when none matches).
    std::function<void(const QVariantMap &campi)> vaiA;
};

using Apri = std::function<void(QWidget *opener, const Apertura &apertura)>;

void registra(Apri apri);
bool disponibile();
// Shows the list modally over `opener`; false when no list is registered.
bool apri(QWidget *opener, const Apertura &apertura);

} // namespace ElencoDocumenti
