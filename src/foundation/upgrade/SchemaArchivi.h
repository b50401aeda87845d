#pragma once

#include "foundation/db/Schema.h"

#include <QString>
#include <QStringList>
#include <vector>

// The table definitions of the archives, in one place: the base archive's own tables, the season
// tables at the template's baseline (before the first upgrade step) and the season archive as
// the current version declares it.
namespace SchemaArchivi {

struct DefTabella
{
    QString nome;
    std::vector<db::FieldDef> campi;
};

struct DefIndice
{
    QString nome;
    QString tabella;
    QStringList campi;
    // No two rows may hold the same values in `campi` (rows with an empty one aside). Where the
    // rows of an archive already break it, the index is made plain and the user is told.
    bool unico = false;
    // A kind field that leads the index ahead of `campi`, compared as document numbering
    // compares kinds: `COALESCE(field, '') COLLATE NOCASE` (see chiaveTipo).
    QString campoTipo = {};
    // Keys computed from the row (SQL over the table's quoted fields), after the kind field and
    // ahead of `campi`: a statement that compares the same expression with a value seeks it.
    QStringList espressioni = {};
    // The rows the index holds (SQL over the table's quoted fields), empty for every row. A
    // statement uses it only where its WHERE holds each of these conditions word for word.
    QString condizione = {};
};

// The key a kind field leads an index with: a missing kind reads as empty, and kinds match
// whatever their case. Numbering selects a kind by this same expression, so that such an index
// serves it.
inline QString chiaveTipo(const QString &campoQuotato)
{
    return QStringLiteral("COALESCE(%1, '') COLLATE NOCASE").arg(campoQuotato);
}

const std::vector<DefTabella> &TabelleArchivioBase();
const std::vector<DefTabella> &TabelleCampagnaBase();
const std::vector<DefTabella> &TabelleCampagna443();
// Indexes of the current version: the keys and the fields that lots, producers and documents
// are searched and joined by. Every archive at the current version gets those it lacks when
// it is opened. An index is recognised by its name alone: one whose fields change takes a new
// name, and the old one goes to IndiciDismessi443. A field that names a subject (producer,
// customer, supplier, parcel, lookup row) gets a plain index here and joins that registry's
// references (Riferimento, foundation/schede/ArchivioSchede.h), since deleting the subject
// looks it up (tests/upgrade/TestIndiciAnagrafiche.cpp checks those reads use their index).
const std::vector<DefIndice> &Indici443();
// Indexes that earlier versions made and the current one replaced by a wider one under another
// name: an archive that still has one loses it when it is opened, so that its rows are not
// kept up to date twice.
const QStringList &IndiciDismessi443();
// Indexes of the base archive's own tables: a terminal number has one alias at most.
const std::vector<DefIndice> &IndiciArchivioBase();

// A field of the definitions below.
inline db::FieldDef campo(const char *nome, db::FieldType tipo, int dimensione = 0)
{
    db::FieldDef f;
    f.name = QString::fromUtf8(nome);
    f.type = tipo;
    f.size = dimensione;
    return f;
}

// A Long key numbered by the archive (the lot number).
inline db::FieldDef contatore(const char *nome)
{
    db::FieldDef f = campo(nome, db::FieldType::Long);
    f.primaryKey = true;
    f.autoIncrement = true;
    return f;
}

// The version the template's season tables stand at.
constexpr int VersioneBase = 300;

} // namespace SchemaArchivi
