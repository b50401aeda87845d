#pragma once

#include "foundation/upgrade/SchemaArchivi.h"

#include <cstddef>

// Plain tables of field definitions, turned into DefTabella once at first use: constant data
// compiles in a moment where thousands of QString initialisers would not.
namespace SchemaArchivi {

struct Campo
{
    const char *nome;
    db::FieldType tipo;
    int dimensione;
    bool contatore;
};

struct Tabella
{
    const char *nome;
    const Campo *campi;
    std::size_t numero;
};

template<std::size_t N>
std::vector<DefTabella> costruisci(const Tabella (&tabelle)[N])
{
    std::vector<DefTabella> risultato;
    risultato.reserve(N);
    for (const Tabella &t : tabelle) {
        DefTabella def;
        def.nome = QString::fromUtf8(t.nome);
        for (std::size_t i = 0; i < t.numero; ++i) {
            const Campo &c = t.campi[i];
            def.campi.push_back(c.contatore ? contatore(c.nome)
                                            : campo(c.nome, c.tipo, c.dimensione));
        }
        risultato.push_back(std::move(def));
    }
    return risultato;
}

} // namespace SchemaArchivi
