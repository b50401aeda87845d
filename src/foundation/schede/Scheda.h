#pragma once

#include "foundation/db/Schema.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// One row of a registry table, as a data-entry window edits it: the values named by the table's
// fields, with each field's type and text size taken from the current declaration of the season
// archive. It knows whether the row is new (not yet stored) and whether it has been changed since
// it was read or last stored.
class Scheda
{
public:
    Scheda() = default;
    // An empty new row of `tabella` (every field Null), keyed by `campoChiave`. Throws
    // std::invalid_argument for a table the declaration does not hold. A table without a key
    // field (the one-row settings tables) is keyed by "rowid", the row's own number in the
    // archive, which is no field of the row: it is never shown, changed or written.
    static Scheda nuova(const QString &tabella,
                        const QString &campoChiave = QStringLiteral("Codice"));

    QString tabella() const { return m_tabella; }
    QString campoChiave() const { return m_campoChiave; }
    QVariant chiave() const { return m_chiaveRowid ? m_rowid : valore(m_campoChiave); }
    // Keyed by the archive's own row number ("rowid").
    bool chiaveRowid() const { return m_chiaveRowid; }

    bool isNuova() const { return m_nuova; }
    void setNuova(bool nuova) { m_nuova = nuova; }
    bool modificata() const { return m_modificata; }
    // After a read or a store: what the row holds is what the archive holds.
    void segnaAllineata();
    // The fields set to another value since the row was read or last stored.
    QStringList campiModificati() const;
    // The fields that hold a value (not Null), in the order of the declaration.
    QStringList campiImpostati() const;
    // The key the row was read or last stored with (null for a row never stored): a stored row
    // is written back by it.
    QVariant chiaveLetta() const { return m_chiaveLetta; }

    QStringList campi() const;
    // The fields by their position in the declaration, for code that goes through every field
    // of many rows (a batch's INSERTs) without a name lookup or a list per row.
    qsizetype numeroCampi() const { return m_valori.size(); }
    const QString &nomeCampo(qsizetype i) const { return (*m_campi)[size_t(i)].name; }
    // The name quoted for SQL, as db::Database::quoteIdentifier quotes it.
    const QString &nomeQuotato(qsizetype i) const { return (*m_quotati)[size_t(i)]; }
    const QVariant &valoreCampo(qsizetype i) const { return m_valori[i]; }
    db::FieldType tipoCampo(qsizetype i) const { return (*m_campi)[size_t(i)].type; }
    int dimensioneCampo(qsizetype i) const;
    // The position of a field in the declaration; -1 for a field the table does not hold.
    int posizione(const QString &campo) const { return indice(campo); }
    bool contiene(const QString &campo) const;
    db::FieldType tipo(const QString &campo) const;
    // The longest text the field takes (0 for a field that is not text).
    int dimensione(const QString &campo) const;

    // Null for a field not set (or not in the table).
    QVariant valore(const QString &campo) const;
    // The value as text: Null becomes empty text.
    QString testo(const QString &campo) const;
    // Sets a field (names are compared without regard to case); marks the row changed when the
    // value differs from the one held. Throws std::invalid_argument for an unknown field.
    // The value is kept in the field's own form (see normalizza), so a date typed "05/11/2016"
    // equals the one read back from the archive and a number typed as text equals the number.
    void imposta(const QString &campo, const QVariant &valore);
    // Sets every field from a row read from the archive, and marks the row as aligned.
    void carica(const QStringList &campi, const QVariantList &valori);

    // A value in the form a field of type `tipo` holds it: empty text and Null are Null; text
    // fields hold text; whole-number fields a qlonglong; the others numbers a double; Yes/No a
    // bool; dates a QDate ("dd/mm/yyyy" or ISO text; a QDateTime when it has a time of day).
    // Text that cannot be read as the type is kept as it is, for the save to refuse.
    static QVariant normalizza(db::FieldType tipo, const QVariant &valore);

private:
    int indice(const QString &campo) const;

    QString m_tabella;
    QString m_campoChiave;
    const std::vector<db::FieldDef> *m_campi = nullptr; // the declaration's, shared
    const QHash<QString, int> *m_indici = nullptr;      // field position by case-folded name
    const std::vector<QString> *m_quotati = nullptr;    // the names quoted for SQL, shared
    QVariantList m_valori;
    std::vector<bool> m_cambiati; // beside m_valori
    QVariant m_chiaveLetta;
    bool m_nuova = true;
    bool m_modificata = false;
    bool m_chiaveRowid = false;
    QVariant m_rowid;
};
