#!/usr/bin/env python3
"""Checks that every module includes only the modules it may use.

The table of modules and their allowed dependencies is the one in docs/architecture.md (the
section "Modules and allowed dependencies"): each row names a module, its logic folders, its
window folders and the modules it may use. A module may use what those modules may use, in turn.
A file in a logic folder may include the logic of its own module and of the modules it may use;
a file in a window folder may also include their window folders. The libraries declared with
torchivar_module_library in the CMake files of the top folder and of src/ are checked against the
same table.

    dipendenze_moduli.py [--radice DIR] [--tabella FILE]

Exits 1 and names every file and include that crosses the table.
"""
import argparse
import os
import re
import sys

SEZIONE = '## Modules and allowed dependencies'


def celle(riga):
    return [c.strip() for c in riga.strip().strip('|').split('|')]


def elenco(cella):
    return [v.strip(' `') for v in cella.split(',') if v.strip(' `-—')]


def leggi_tabella(percorso):
    """Rows of the table: name -> (logic folders, window folders, libraries, modules used)."""
    moduli = {}
    with open(percorso, encoding='utf-8') as f:
        righe = f.read().splitlines()
    try:
        inizio = righe.index(SEZIONE)
    except ValueError:
        sys.exit(f'{percorso}: section "{SEZIONE}" not found')
    intestazione = None
    for riga in righe[inizio + 1:]:
        if riga.startswith('## '):
            break
        if not riga.startswith('|'):
            continue
        c = celle(riga)
        if intestazione is None:
            intestazione = [h.lower() for h in c]
            continue
        if set(''.join(c)) <= set('-: '):
            continue
        valori = dict(zip(intestazione, c))
        nome = valori['module'].strip('`')
        moduli[nome] = (elenco(valori['logic']), elenco(valori['windows']),
                        elenco(valori['libraries']), elenco(valori['may use']))
    if not moduli:
        sys.exit(f'{percorso}: the table of modules is empty')
    for nome, (_, _, _, usa) in moduli.items():
        for u in usa:
            if u not in moduli:
                sys.exit(f'{percorso}: module {nome} may use "{u}", which is not in the table')
    return moduli


def chiusura(moduli):
    """Each module with every module it may reach, itself included; a cycle is an error."""
    risultato = {}

    def visita(nome, percorso):
        if nome in risultato:
            return risultato[nome]
        if nome in percorso:
            sys.exit('the table of modules has a cycle: ' + ' -> '.join(percorso + [nome]))
        raggiunti = {nome}
        for u in moduli[nome][3]:
            raggiunti |= visita(u, percorso + [nome])
        risultato[nome] = raggiunti
        return raggiunti

    for nome in moduli:
        visita(nome, [])
    return risultato


def cartelle(moduli):
    """Folder -> (module, is a window folder), longest folders first when matching."""
    c = {}
    for nome, (logica, finestre, _, _) in moduli.items():
        for d in logica:
            c[d.strip('/')] = (nome, False)
        for d in finestre:
            c[d.strip('/')] = (nome, True)
    return c


def cartella_di(percorso, mappa):
    """The table's folder that holds a path relative to src/ (the longest that matches)."""
    d = os.path.dirname(percorso)
    while True:
        chiave = d if d else '.'
        if chiave in mappa:
            return chiave
        if not d:
            return None
        d = os.path.dirname(d)


def controlla_include(radice, moduli, raggiunti, mappa):
    errori = []
    sorgenti = os.path.join(radice, 'src')
    modello = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
    for cartella, sotto, files in os.walk(sorgenti):
        sotto.sort()
        for nome_file in sorted(files):
            if not nome_file.endswith(('.h', '.cpp', '.hpp')):
                continue
            percorso = os.path.relpath(os.path.join(cartella, nome_file), sorgenti)
            percorso = percorso.replace(os.sep, '/')
            propria = cartella_di(percorso, mappa)
            if propria is None:
                errori.append(f'src/{percorso}: its folder is not in the table of modules')
                continue
            modulo, finestra = mappa[propria]
            with open(os.path.join(cartella, nome_file), encoding='utf-8', errors='replace') as f:
                for numero, riga in enumerate(f, 1):
                    m = modello.match(riga)
                    if not m:
                        continue
                    incluso = m.group(1)
                    vicino = os.path.normpath(os.path.join(os.path.dirname(percorso), incluso))
                    if os.path.exists(os.path.join(sorgenti, vicino)):
                        bersaglio = vicino.replace(os.sep, '/')
                    elif os.path.exists(os.path.join(sorgenti, incluso)):
                        bersaglio = incluso
                    else:
                        continue  # generated (moc, ui) or outside src
                    altra = cartella_di(bersaglio, mappa)
                    if altra is None:
                        continue
                    altro, di_finestra = mappa[altra]
                    if altro not in raggiunti[modulo]:
                        errori.append(f'src/{percorso}:{numero}: includes "{incluso}": module '
                                      f'{modulo} may not use module {altro}')
                    elif di_finestra and not finestra:
                        errori.append(f'src/{percorso}:{numero}: includes "{incluso}": logic of '
                                      f'module {modulo} may not include windows')
    return errori


def controlla_librerie(radice, moduli, raggiunti):
    """Each torchivar_module_library links only libraries of the modules its module may use."""
    errori = []
    libreria_di = {}
    for nome, (_, _, librerie, _) in moduli.items():
        for l in librerie:
            libreria_di[l] = nome
    dichiarazione = re.compile(r'torchivar_module_library\(\s*([\w]+)([^)]*)\)', re.S)
    elenchi = [os.path.join(radice, 'CMakeLists.txt')]
    for cartella, sotto, files in os.walk(os.path.join(radice, 'src')):
        sotto.sort()
        if 'CMakeLists.txt' in files:
            elenchi.append(os.path.join(cartella, 'CMakeLists.txt'))
    for percorso in elenchi:
        if not os.path.exists(percorso):
            continue
        with open(percorso, encoding='utf-8') as f:
            testo = f.read()
        for m in dichiarazione.finditer(testo):
            libreria, resto = m.group(1), m.group(2).split()
            if libreria == 'target' or libreria not in libreria_di and not resto:
                continue
            relativo = os.path.relpath(percorso, radice)
            if libreria not in libreria_di:
                errori.append(f'{relativo}: library {libreria} is not in the table of modules')
                continue
            modulo = libreria_di[libreria]
            usate = resto[resto.index('USES') + 1:] if 'USES' in resto else []
            for u in usate:
                if u in libreria_di and libreria_di[u] not in raggiunti[modulo]:
                    errori.append(f'{relativo}: library {libreria} links {u}: module {modulo} '
                                  f'may not use module {libreria_di[u]}')
    return errori


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    qui = os.path.dirname(os.path.abspath(__file__))
    a.add_argument('--radice', default=os.path.dirname(qui))
    a.add_argument('--tabella')
    arg = a.parse_args()
    tabella = arg.tabella or os.path.join(arg.radice, 'docs', 'architecture.md')
    moduli = leggi_tabella(tabella)
    raggiunti = chiusura(moduli)
    errori = controlla_include(arg.radice, moduli, raggiunti, cartelle(moduli))
    errori += controlla_librerie(arg.radice, moduli, raggiunti)
    for e in errori:
        print(e)
    if errori:
        print(f'{len(errori)} dependencies cross the table of modules in {tabella}')
        return 1
    print('every include and library stays within the table of modules')
    return 0


if __name__ == '__main__':
    sys.exit(main())
