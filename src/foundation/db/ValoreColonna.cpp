#include "foundation/db/ValoreColonna.h"

#include "foundation/db/Database.h"

#include <sqlite3.h>

namespace db {

void leggiColonne(const Statement &st, ValoreColonna *valori, int n, int primo)
{
    sqlite3_stmt *h = st.handle();
    for (int i = 0; i < n; ++i) {
        ValoreColonna &v = valori[i];
        // The column's value itself, read by the value functions: one call of the statement's
        // own per column.
        sqlite3_value *c = sqlite3_column_value(h, primo + i);
        switch (sqlite3_value_type(c)) {
        case SQLITE_INTEGER:
            v.tipo = ValoreColonna::Tipo::Intero;
            v.intero = sqlite3_value_int64(c);
            break;
        case SQLITE_FLOAT:
            v.tipo = ValoreColonna::Tipo::Reale;
            v.reale = sqlite3_value_double(c);
            break;
        case SQLITE_TEXT:
            v.tipo = ValoreColonna::Tipo::Testo;
            v.testo = QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(c)),
                                     sqlite3_value_bytes(c));
            break;
        case SQLITE_BLOB:
            v.tipo = ValoreColonna::Tipo::Blob;
            break;
        default:
            v.tipo = ValoreColonna::Tipo::Nullo;
            break;
        }
    }
}

} // namespace db
