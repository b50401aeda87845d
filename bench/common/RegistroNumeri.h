// The numbering register's own statements, as the numbering runs them when a store takes a
// number: for the raw sides that replay a store.
#pragma once

namespace bench::RegistroNumeri {

inline constexpr const char *Crea =
    "CREATE TABLE IF NOT EXISTS \"NumeriDocumento\" (\"Serie\" VARCHAR(60) NOT NULL COLLATE "
    "NOCASE, \"Anno\" INTEGER NOT NULL, \"Numero\" INTEGER NOT NULL, PRIMARY KEY (\"Serie\", "
    "\"Anno\", \"Numero\"))";
inline constexpr const char *CreaChiusi =
    "CREATE TABLE IF NOT EXISTS \"NumeriDocumentoChiusi\" (\"Tabella\" VARCHAR(60) NOT NULL "
    "COLLATE NOCASE, \"Tipo\" VARCHAR(50) NOT NULL COLLATE NOCASE, \"Numero\" INTEGER NOT NULL, "
    "\"Data\" DATETIME NOT NULL, PRIMARY KEY (\"Tabella\", \"Tipo\", \"Numero\", \"Data\"))";
// The closed numbers' indexes, made with the register by the first numbering that stores.
inline constexpr const char *IndiceChiusiNumero =
    "CREATE INDEX IF NOT EXISTS \"IX_NumeriDocumentoChiusi_Numero\" ON "
    "\"NumeriDocumentoChiusi\" (\"Tabella\", \"Numero\")";
inline constexpr const char *IndiceChiusiData =
    "CREATE INDEX IF NOT EXISTS \"IX_NumeriDocumentoChiusi_Data\" ON "
    "\"NumeriDocumentoChiusi\" (\"Tabella\", \"Data\")";
// A number of a series and year let go, and one taken.
inline constexpr const char *Dimentica =
    "DELETE FROM \"NumeriDocumento\" WHERE \"Serie\" = ? AND \"Anno\" = ? AND \"Numero\" = ?";
inline constexpr const char *Registra =
    "INSERT INTO \"NumeriDocumento\" (\"Serie\", \"Anno\", \"Numero\") VALUES (?, ?, ?)";

} // namespace bench::RegistroNumeri
