#!/usr/bin/env python3
"""Writes the default layouts of the graphical prints (*.frf, format "torchivar-layout").

The documents share one shape (sender, addressee, number and date, rows, VAT summary and
totals) and differ by title, columns and closing block; writing them from one description keeps
them alike. Run it from this folder after changing the shapes below; the files it writes are the
ones the program ships (resources/report.qrc) and installs into the Report folder.
"""
import json
import os

L = 186.0  # printable width of a portrait A4 page with 12 mm side margins
GRIGIO = "#e6e6e6"


def testo(x, y, w, h, t, size=None, bold=False, italic=False, align=None, valign=None,
          frame=None, fill=None, wrap=False, grow=False, stretch=False, fmt=None,
          se=None, se_vuoto=None):
    o = {"type": "text", "x": x, "y": y, "w": w, "h": h, "text": t}
    font = {}
    if size is not None:
        font["size"] = size
    if bold:
        font["bold"] = True
    if italic:
        font["italic"] = True
    if font:
        o["font"] = font
    for k, v in (("align", align), ("valign", valign), ("frame", frame), ("fill", fill),
                 ("format", fmt), ("visibleIf", se), ("visibleIfEmpty", se_vuoto)):
        if v:
            o[k] = v
    if wrap:
        o["wrap"] = True
    if grow:
        o["grow"] = True
    if stretch:
        o["stretch"] = True
    return o


def rett(x, y, w, h, fill=None, lw=None):
    o = {"type": "rect", "x": x, "y": y, "w": w, "h": h}
    if fill:
        o["fill"] = fill
    if lw:
        o["lineWidth"] = lw
    return o


def linea(x1, y1, x2, y2, lw=None, stretch=False):
    o = {"type": "line", "x1": x1, "y1": y1, "x2": x2, "y2": y2}
    if lw:
        o["lineWidth"] = lw
    if stretch:
        o["stretch"] = True
    return o


def campo(nome):
    return "[TbDoc.%s]" % nome


def rif(nome):
    return "TbDoc.%s" % nome


# --- document blocks -------------------------------------------------------------------------

def blocco_mittente(titolo_mittente=None):
    oggetti = [rett(0, 0, 92, 34)]
    y = 1.5
    if titolo_mittente:
        oggetti.append(testo(2, y, 88, 3.5, titolo_mittente, size=7, bold=True))
        y += 3.5
    oggetti.append(testo(2, y, 88, 6, campo("Mittente_Riga1"), size=12, bold=True))
    y += 6.5
    for i in range(2, 6):
        oggetti.append(testo(2, y, 88, 4.6, campo("Mittente_Riga%d" % i), size=9))
        y += 4.6
    # The heading lines of the record, under the sender, in small print.
    for i in range(1, 6):
        oggetti.append(testo(0, 35 + (i - 1) * 3.2, 92, 3.2, campo("Header%d" % i), size=7,
                             italic=True))
    return oggetti


# The self-invoice printed on its receipt form (a private seller): the main program says so in
# DOC.RicevutaPrivato, as the text layout chooses its form.
RICEVUTA_PRIVATO = "TbDoc.RicevutaPrivato=SI"


def blocco_titolo(titolo, sottotitolo, etichetta_numero, etichetta_data, titolo_alt=None):
    oggetti = [rett(100, 0, 86, 12, fill=GRIGIO)]
    if titolo_alt:
        # A document printed in two forms: the receipt form has its own title and no number.
        oggetti.append(testo(100, 0, 86, 8, titolo, size=14, bold=True, align="center",
                             se_vuoto=RICEVUTA_PRIVATO))
        oggetti.append(testo(100, 0, 86, 8, titolo_alt, size=14, bold=True, align="center",
                             se=RICEVUTA_PRIVATO))
    else:
        oggetti.append(testo(100, 0, 86, 8, titolo, size=14, bold=True, align="center"))
    oggetti.append(testo(100, 7.5, 86, 4.5, sottotitolo, size=8, italic=True, align="center"))
    celle = [(etichetta_numero, campo("NDOC"), True), ("Serie", campo("SERIEDOC"), True),
             (etichetta_data, campo("DataDoc"), False)]
    for i, (etichetta, valore, numero) in enumerate(celle):
        x = 100 + i * (86 / 3)
        se_vuoto = RICEVUTA_PRIVATO if titolo_alt and numero else None
        oggetti.append(testo(x, 14, 86 / 3, 4, etichetta, size=7, valign="top", frame="LTR",
                             se_vuoto=se_vuoto))
        oggetti.append(testo(x, 18, 86 / 3, 7, valore, size=11, bold=True, align="center",
                             frame="LRB", se_vuoto=se_vuoto))
    return oggetti


def blocco_destinatario(etichetta):
    return [
        rett(100, 28, 86, 38),
        testo(102, 29, 82, 4, etichetta, size=7, bold=True),
        testo(102, 33.5, 82, 6, campo("Destinatario_Riga1"), size=11, bold=True),
        testo(102, 40, 82, 5, campo("Destinatario_Riga2"), size=9),
        testo(102, 45, 82, 5, campo("Destinatario_Riga3"), size=9),
        testo(102, 51, 82, 5, "Codice Fiscale: " + campo("Destinatario_Riga4"), size=9,
              se=rif("Destinatario_Riga4")),
        testo(102, 56, 82, 5, "Partita IVA: " + campo("Destinatario_Riga5"), size=9,
              se=rif("Destinatario_Riga5")),
    ]


def blocco_destinazione(y):
    return [
        testo(0, y, 30, 6, "Destinazione merci:", size=8, bold=True),
        testo(30, y, 156, 6, campo("DestinazioneMerci"), size=9),
    ]


COLONNE_FATTURA = [
    ("Descrizione", "DESCRIZIONE", 86, None),
    ("U.M.", "UM", 12, "center"),
    ("Quantità", "Quantita", 22, "right"),
    ("Prezzo unitario", "PrezzoU", 24, "right"),
    ("Importo", "Imponibile", 28, "right"),
    ("IVA %", "Aliquota", 14, "center"),
]
COLONNE_SENZA_IVA = [
    ("Descrizione", "DESCRIZIONE", 100, None),
    ("U.M.", "UM", 12, "center"),
    ("Quantità", "Quantita", 22, "right"),
    ("Prezzo unitario", "PrezzoU", 24, "right"),
    ("Importo", "Imponibile", 28, "right"),
]
COLONNE_DDT = [
    ("Quantità", "Quantita", 30, "right"),
    ("U.M.", "UM", 16, "center"),
    ("Descrizione dei beni", "DESCRIZIONE", 140, None),
]


def bande_righe(colonne, titolo_importo=None):
    intestazione, riga = [], []
    x = 0.0
    for titolo, nome, w, align in colonne:
        if nome == "Imponibile" and titolo_importo:
            titolo = titolo_importo
        intestazione.append(testo(x, 0, w, 7, titolo, size=8, bold=True, align="center",
                                  frame="LTRB", fill=GRIGIO))
        if nome == "DESCRIZIONE":
            riga.append(testo(x, 0, w, 6, "[TbDoc_Tab.%s]" % nome, size=9, frame="LRB",
                              wrap=True, grow=True, stretch=True))
        else:
            riga.append(testo(x, 0, w, 6, "[TbDoc_Tab.%s]" % nome, size=9, align=align,
                              frame="LRB", stretch=True))
        x += w
    return [
        {"type": "detailHeader", "height": 7, "repeat": True, "objects": intestazione},
        {"type": "detail", "height": 6, "objects": riga},
    ]


def blocco_note(y, h):
    return [
        rett(0, y, 92, h),
        testo(2, y + 1, 88, 4, "Annotazioni", size=7, bold=True),
        testo(2, y + 5, 88, h - 6, campo("Annotazioni"), size=8, wrap=True, valign="top"),
    ]


def blocco_iva(y):
    oggetti = []
    intest = [("Imponibile", 32), ("Aliquota %", 22), ("Imposta", 32)]
    x = 100.0
    for t, w in intest:
        oggetti.append(testo(x, y, w, 5, t, size=7, bold=True, align="center", frame="LTRB",
                             fill=GRIGIO))
        x += w
    for i in range(1, 4):
        x = 100.0
        for nome, (_, w) in zip(("Rip_Imponibile%d", "Rip_AliquotaIVA%d", "Rip_Imposta%d"),
                                intest):
            oggetti.append(testo(x, y + 5 * i, w, 5, campo(nome % i), size=8,
                                 align="center" if "Aliquota" in nome else "right",
                                 frame="LRB"))
            x += w
    return oggetti


def blocco_totali(y, etichetta_totale, con_iva=True, totale="TOT_Fattura"):
    oggetti = []
    if con_iva:
        oggetti += [
            testo(100, y, 54, 5.5, "Totale imponibile", size=8, frame="LTB"),
            testo(154, y, 32, 5.5, "€ " + campo("Tot_Imponibile"), size=9, align="right",
                  frame="TRB"),
            testo(100, y + 5.5, 54, 5.5, "Totale IVA", size=8, frame="LB"),
            testo(154, y + 5.5, 32, 5.5, "€ " + campo("Tot_IVA"), size=9, align="right",
                  frame="RB"),
        ]
        y += 11
    oggetti += [
        testo(100, y, 54, 8, etichetta_totale, size=10, bold=True, frame="LTRB", fill=GRIGIO),
        testo(154, y, 32, 8, "€ " + campo(totale), size=11, bold=True, align="right",
              frame="TRB"),
    ]
    return oggetti


def blocco_trasporto(y):
    righe = [("Causale del trasporto", "Causale"), ("Trasporto a mezzo", "Trasporto"),
             ("Vettore", "Vettore"), ("Aspetto esteriore dei beni", "AspettoBeni"),
             ("Numero colli", "NColli")]
    oggetti = [rett(0, y, L, 5.5 * len(righe) + 1)]
    for i, (etichetta, nome) in enumerate(righe):
        oggetti.append(testo(2, y + 0.5 + i * 5.5, 45, 5.5, etichetta + ":", size=8, bold=True))
        oggetti.append(testo(47, y + 0.5 + i * 5.5, 137, 5.5, campo(nome), size=9))
    return oggetti


def blocco_firme(y, firme):
    oggetti = []
    w = L / len(firme)
    for i, f in enumerate(firme):
        oggetti.append(testo(i * w + 8, y, w - 16, 4.5, f, size=8, align="center"))
        oggetti.append(linea(i * w + 8, y + 13, (i + 1) * w - 8, y + 13))
    return oggetti


def banda_piede_pagina():
    oggetti = []
    for i in range(1, 6):
        oggetti.append(testo(0, (i - 1) * 2.8, 150, 2.8, campo("Footer%d" % i), size=6.5))
    oggetti.append(testo(150, 8, 36, 5, "Pagina [Page] di [Pages]", size=8, align="right"))
    return {"type": "pageFooter", "height": 14, "objects": oggetti}


def documento(titolo, sottotitolo, colonne, piede, etichetta_numero="Numero",
              etichetta_data="Data", destinatario="Spett.le", titolo_mittente=None,
              destinazione=False, titolo_alt=None, titolo_importo=None):
    master = (blocco_mittente(titolo_mittente) +
              blocco_titolo(titolo, sottotitolo, etichetta_numero, etichetta_data, titolo_alt) +
              blocco_destinatario(destinatario) +
              [testo(0, 68, L, 6, campo("Riga_Descrittiva"), size=9, italic=True, wrap=True,
                     grow=True)])
    altezza = 75
    if destinazione:
        master += blocco_destinazione(74)
        altezza = 81
    bande = [{"type": "master", "height": altezza, "newPage": True, "objects": master}]
    bande += bande_righe(colonne, titolo_importo)
    altezza_piede = max(o["y"] + o.get("h", 0) for o in piede if "y" in o) + 1
    bande.append({"type": "detailFooter", "height": round(altezza_piede, 1), "atBottom": True,
                  "objects": [linea(0, 0, L, 0)] + piede})
    bande.append(banda_piede_pagina())
    return bande


# --- the closing blocks of each kind ----------------------------------------------------------

ORIGINE = [testo(0, 1, L, 5, "Prodotto di origine italiana", size=8, italic=True)]


def piede_fattura(etichetta_totale, origine=True):
    y = 7 if origine else 2
    return ((ORIGINE if origine else []) + blocco_note(y, 34) + blocco_iva(y) +
            blocco_totali(y + 22, etichetta_totale))


def piede_senza_iva(etichetta_totale):
    return (blocco_note(2, 24) +
            [testo(0, 27, 92, 5, "Acidità: " + campo("Gradi_Acidita"), size=8,
                   se=rif("Gradi_Acidita"))] +
            blocco_totali(2, etichetta_totale, con_iva=False, totale="Tot_Imponibile"))


def piede_accompagnatoria():
    return (ORIGINE + blocco_note(7, 34) + blocco_iva(7) +
            blocco_totali(29, "TOTALE DOCUMENTO") + blocco_trasporto(50) +
            blocco_firme(80, ["Firma del conducente", "Firma del destinatario"]))


DICHIARAZIONE_AUTOFATTURA = ("Il sottoscritto si dichiara esonerato dall'obbligo della fatturazione "
                             "ai sensi dell'art. 34 del DPR 26/10/72, N.633 e succ. mod.")
DICHIARAZIONE_PRIVATO = ("Il sottoscritto in qualita' di privato consumatore dichiara di cedere al "
                         "frantoio in intestazione, le quantita' di olio e/o sansa sopra riportate, "
                         "valutate al prezzo di mercato, quale molenda per le prestazioni di "
                         "molitura olive ricevute.")


def piede_autofattura():
    # Both forms: the self-invoice, and the receipt form of a private seller (no VAT, the
    # document total only, the seller's declaration), chosen by DOC.RicevutaPrivato.
    importi = blocco_iva(7) + blocco_totali(29, "TOTALE AUTOFATTURA")
    oggetti = ORIGINE + blocco_note(7, 34)
    oggetti += [dict(o, visibleIfEmpty=RICEVUTA_PRIVATO) for o in importi]
    oggetti += [dict(o, visibleIf=RICEVUTA_PRIVATO)
                for o in blocco_totali(29, "TOTALE DOCUMENTO", con_iva=False)]
    oggetti += [testo(0, 50, L, 10, DICHIARAZIONE_AUTOFATTURA, size=8, wrap=True,
                      se_vuoto=RICEVUTA_PRIVATO),
                testo(0, 50, L, 10, DICHIARAZIONE_PRIVATO, size=8, wrap=True,
                      se=RICEVUTA_PRIVATO)]
    return oggetti + blocco_firme(62, ["Firma del produttore"])


def piede_ricevuta_produttore():
    return (blocco_note(2, 26) + blocco_totali(2, "TOTALE DOCUMENTO", con_iva=False) +
            [testo(0, 30, L, 10, DICHIARAZIONE_PRIVATO, size=8, wrap=True),
             testo(0, 40, L, 5, "Produttore Occasionale fuori campo IVA ai sensi dell'Art. 2",
                   size=8, bold=True)] +
            blocco_firme(47, ["Firma del produttore"]))


def piede_ddt():
    return ([testo(0, 1, L, 5, "Prodotto di origine italiana", size=8, italic=True),
             rett(0, 7, L, 14), testo(2, 8, 40, 4, "Annotazioni", size=7, bold=True),
             testo(2, 12, 182, 9, campo("Annotazioni"), size=8, wrap=True, valign="top")] +
            blocco_trasporto(23) +
            blocco_firme(53, ["Firma del conducente", "Firma del destinatario"]))


# --- registers --------------------------------------------------------------------------------

LR = 281.0  # printable width of a landscape A4 page with 8 mm side margins


def intestazione_registro(titolo, riga_frantoio, righe_periodo, codice=None):
    oggetti = [
        testo(0, 0, LR, 7, titolo, size=13, bold=True, align="center"),
        testo(0, 7, LR, 4.5, "(ART.9 REG. CE n.2366/98)", size=8, italic=True, align="center"),
        testo(0, 13, 200, 5, riga_frantoio, size=9, bold=True),
        testo(0, 18, 200, 5, righe_periodo, size=9),
        testo(221, 13, 60, 5, "Pagina [Page] di [Pages]", size=8, align="right"),
    ]
    if codice:
        oggetti.append({"type": "barcode", "x": 221, "y": 18.5, "w": 60, "h": 8,
                        "text": codice, "font": {"size": 6}})
    return {"type": "pageHeader", "height": 28, "objects": oggetti}


def registro(colonne, tabella, intestazione, altezza_riga, totale_etichetta):
    titoli, riga, totali = [], [], []
    x = 0.0
    for titolo, nome, w, somma in colonne:
        titoli.append(testo(x, 0, w, 16, titolo, size=7, bold=True, align="center", wrap=True,
                            frame="LTRB", fill=GRIGIO))
        if nome:
            numero = somma is not None
            riga.append(testo(x, 0, w, altezza_riga, "[%s.%s]" % (tabella, nome), size=8,
                              align="right" if numero or nome == "LetturaContatore"
                              else ("center" if w < 30 else None),
                              frame="LRB", fmt="n0" if numero else None, wrap=not numero,
                              grow=not numero, stretch=True))
        if somma:
            totali.append(testo(x, 0, w, 7, "[SUM(%s.%s)]" % (tabella, nome), size=8, bold=True,
                                align="right", frame="LTRB", fmt="n0"))
        x += w
    primo = sum(c[2] for c in colonne[:1])
    totali.insert(0, testo(0, 0, primo, 7, totale_etichetta, size=8, bold=True, frame="LTRB",
                           fill=GRIGIO))
    return [intestazione,
            {"type": "masterHeader", "height": 16, "repeat": True, "objects": titoli},
            {"type": "master", "height": altezza_riga, "objects": riga},
            {"type": "masterFooter", "height": 7, "objects": totali}]


def registro_molitura():
    i = "TBintestazioneRegistri"
    colonne = [
        ("Giorno", "Giorno", 14, None),
        ("N. ore di attività lavorativa (h)", "NOre", 16, True),
        ("Totale olive entrate (Kg)", "TotOliveEntrate", 24, True),
        ("Totale olive molite (Kg)", "TotOliveMolite", 24, True),
        ("Olive molite di produzione del frantoio (Kg)", "TotOliveMoliteProduzioneFrantoio", 24, True),
        ("Olive molite acquistate dal frantoio (Kg)", "TotOliveAcquistateFrantoio", 24, True),
        ("Totale olio ottenuto (Kg)", "TotOlioOttenuto", 24, True),
        ("Olio restituito a produttori o acquirenti (Kg)", "TotOlioRestituito", 24, True),
        ("Totale sansa ottenuta (Kg)", "TotSansaOttenuta", 24, True),
        ("Sansa ceduta al frantoio (Kg)", "TotSansaCeduta", 24, True),
        ("Sansa ritirata da produttori o acquirenti (Kg)", "TotSansaRitirata", 24, True),
        ("Lettura del contatore", "LetturaContatore", 35, None),
    ]
    intest = intestazione_registro(
        "REGISTRO GIORNALIERO DELL'ATTIVITA' DI MOLITURA",
        "FRANTOIO OLEARIO [%s.DenominazioneFrantoio] - [%s.Sitoin] - [%s.Comune] ([%s.Prov])"
        % (i, i, i, i),
        "Codice frantoio: [%s.CodiceFrantoio]     MESE: [%s.Mese]     ANNO: [%s.Anno]" % (i, i, i),
        codice="[%s.CodiceFrantoio]" % i)
    bande = registro(colonne, "TbRegistroMolitura", intest, 7, "Totali")
    bande.append({"type": "pageFooter", "height": 6, "objects": [
        testo(0, 1, LR, 5, "Il presente registro riporta i quantitativi giornalieri di olive, "
              "olio e sansa del frantoio.", size=7, italic=True)]})
    return {"orizzontale": True, "master": "TbRegistroMolitura", "bande": bande,
            "titolo": "Registro giornaliero dell'attività di molitura"}


def registro_sansa():
    i = "InfoFrantOio"
    colonne = [
        ("Giorno", "Giorno", 16, None),
        ("Riferimento documento (DDT n.)", "RiferimentoDoc", 26, None),
        ("Causale", "Causale", 18, None),
        ("Soggetto destinatario: denominazione, indirizzo", "Denominazione_Indirizzo", 100, None),
        ("Comune", "Comune", 45, None),
        ("Prov.", "Prov", 14, None),
        ("Partita IVA / Codice fiscale", "PIVA_CF", 32, None),
        ("Quantità di sansa uscita o utilizzata (Kg)", "Quantita", 30, True),
    ]
    intest = intestazione_registro(
        "REGISTRO DI SCARICO DELLA SANSA",
        "FRANTOIO OLEARIO [%s.RagioneS] - [%s.Indirizzo] - [%s.Cap] [%s.Citta] ([%s.Prov])"
        % (i, i, i, i, i),
        "P.IVA [%s.PIVA]" % i)
    bande = registro(colonne, "RegistroScaricoSansa", intest, 7, "Totale")
    return {"orizzontale": True, "master": "RegistroScaricoSansa", "bande": bande,
            "titolo": "Registro di scarico della sansa"}


# --- files ------------------------------------------------------------------------------------

def file_layout(titolo, bande, master="TbDoc", dettaglio="TbDoc_Tab", orizzontale=False):
    dati = {"master": master}
    if dettaglio:
        dati.update({"detail": dettaglio, "masterKey": "ID", "detailKey": "ID"})
    margini = ({"left": 8, "top": 8, "right": 8, "bottom": 8} if orizzontale
               else {"left": 12, "top": 10, "right": 12, "bottom": 10})
    return {
        "format": "torchivar-layout", "version": 1, "title": titolo,
        "page": {"size": "A4", "orientation": "landscape" if orizzontale else "portrait",
                 "margins": margini},
        "data": dati,
        "pageNumbers": "report" if orizzontale else "master",
        "font": {"family": "Liberation Sans", "size": 9, "bold": False, "italic": False},
        "bands": bande,
    }


def fattura(sottotitolo, origine=True):
    return documento("FATTURA", sottotitolo, COLONNE_FATTURA,
                     piede_fattura("TOTALE FATTURA", origine), etichetta_numero="Fattura n.")


def ddt(sottotitolo):
    return documento("DOCUMENTO DI TRASPORTO", sottotitolo, COLONNE_DDT, piede_ddt(),
                     etichetta_numero="DDT n.", destinazione=True)


def autofattura(sottotitolo):
    return documento("AUTOFATTURA", sottotitolo, COLONNE_FATTURA, piede_autofattura(),
                     destinatario="Per acquisto effettuato presso", titolo_alt="RICEVUTA")


DOCUMENTI = {
    # The milling is a service: no line of Italian origin, which only goods sold carry.
    "FATTURA_MOLITURA": ("Fattura di molitura",
                         fattura("Prestazione di molitura olive", origine=False)),
    "FATTURA_VENDITA_SANSA": ("Fattura di vendita sansa", fattura("Vendita sansa")),
    "FATTURA_ACQUISTO_OLIVE": ("Fattura di acquisto olive", fattura("Acquisto olive")),
    "FATTURA_ACQUISTO_OLIO": ("Fattura di acquisto olio", fattura("Acquisto olio")),
    "FATTURA_CESSIONE_SANSA": ("Fattura di cessione sansa",
                               fattura("Cessione di sansa e olio in natura")),
    "DOC_ACQUISTO_OLIO_TERZI": ("Documento di acquisto olio da terzi",
                                documento("[TbDoc.TipoDoc]", "Acquisto olio da terzi",
                                          COLONNE_FATTURA, piede_fattura("TOTALE DOCUMENTO"))),
    "DOC_VARIE": ("Documento vario",
                  documento("[TbDoc.TipoDoc]", "Documento", COLONNE_FATTURA,
                            piede_fattura("TOTALE DOCUMENTO", origine=False),
                            destinazione=True)),
    "RICEVUTE_FISCALI": ("Ricevuta fiscale",
                         documento("RICEVUTA FISCALE", "Prestazione di molitura olive",
                                   COLONNE_FATTURA, piede_fattura("TOTALE RICEVUTA", False),
                                   etichetta_numero="Ricevuta n.")),
    "PRODUTTORI_FATTURA_VENDITA_OLIO": ("Fattura di vendita del produttore",
                                        documento("FATTURA DI VENDITA", "Vendita olio",
                                                  COLONNE_FATTURA,
                                                  piede_fattura("TOTALE FATTURA", False),
                                                  etichetta_numero="Fattura n.")),
    "FATTURA_VENDITA_OLIO": ("Fattura accompagnatoria di vendita olio",
                             documento("FATTURA ACCOMPAGNATORIA", "Vendita olio",
                                       COLONNE_FATTURA, piede_accompagnatoria(),
                                       etichetta_numero="Fattura n.", destinazione=True)),
    "DOCUMENTO_VENDITA_OLIVE": ("Fattura accompagnatoria di vendita olive",
                                documento("FATTURA ACCOMPAGNATORIA", "Vendita olive",
                                          COLONNE_FATTURA, piede_accompagnatoria(),
                                          etichetta_numero="Fattura n.", destinazione=True)),
    "RICEVUTA_VENDITA_OLIO": ("Ricevuta di vendita olio",
                              documento("RICEVUTA", "Vendita olio", COLONNE_SENZA_IVA,
                                        piede_senza_iva("TOTALE"),
                                        etichetta_numero="Ricevuta n.")),
    "CORRISPETTIVO_VENDITA_OLIO": ("Corrispettivo di vendita olio",
                                   documento("CORRISPETTIVO", "Vendita olio", COLONNE_SENZA_IVA,
                                             piede_senza_iva("TOTALE"),
                                             etichetta_numero="Corrispettivo n.")),
    "AUTOFATTURA_ACQUISTO_OLIO": ("Autofattura di acquisto olio", autofattura("Acquisto olio")),
    "AUTOFATTURA_ACQUISTO_OLIVE": ("Autofattura di acquisto olive",
                                   autofattura("Acquisto olive")),
    "AUTOFATTURA_CESSIONE_SANSA": ("Autofattura di cessione sansa",
                                   autofattura("Cessione di sansa e olio in natura")),
    "RICEVUTE_PRODUTTORI": ("Ricevuta del produttore occasionale",
                            documento("RICEVUTA", "Produttore occasionale", COLONNE_FATTURA,
                                      piede_ricevuta_produttore(), etichetta_numero="Ricevuta n.",
                                      destinatario="DESTINATARIO", titolo_mittente="MITTENTE",
                                      titolo_importo="Importo")),
    "DDT_RITIRO_OLIO": ("DDT di ritiro olio", ddt("Ritiro olio")),
    "DDT_VENDITA_OLIO": ("DDT di vendita olio", ddt("Vendita o movimentazione olio")),
    "DDT_SCARICO_SANSA": ("DDT di scarico sansa", ddt("Trasporto sansa")),
    "DDT_SCARICO_ACQUEREFLUE": ("DDT di scarico acque reflue", ddt("Trasporto acque reflue")),
}


def scrivi(nome, contenuto):
    with open(nome, "w", encoding="utf-8", newline="\n") as f:
        json.dump(contenuto, f, ensure_ascii=False, indent=4)
        f.write("\n")


def main():
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    nomi = []
    for codice, (titolo, bande) in DOCUMENTI.items():
        scrivi(codice + ".frf", file_layout(titolo, bande))
        nomi.append(codice + ".frf")
    for nome, r in (("REGISTRO_MOLITURA.frf", registro_molitura()),
                    ("RegSansa.frf", registro_sansa())):
        scrivi(nome, file_layout(r["titolo"], r["bande"], master=r["master"], dettaglio=None,
                                 orizzontale=True))
        nomi.append(nome)
    with open("../report.qrc", "w", encoding="utf-8", newline="\n") as f:
        f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/report\">\n")
        for n in sorted(nomi):
            f.write("    <file alias=\"%s\">report/%s</file>\n" % (n, n))
        f.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
