/*
 * Holds the fixed catalogue of tables and fields for each tool and derives the rest from it.
 * Turned into tables of one row, where each field contains its own name, the catalogue is what a
 * layout's references are resolved against, and also what fills the gaps in preview data. The
 * shipped layouts carry no mark of their tool: they are parsed and put through the same check, and
 * belong to a tool when nothing in them is unknown to it. Changing a column name here therefore
 * also changes which layouts pass the check and which shipped ones are listed.
 */
#include "printtools/CampiStrumento.h"

#include "printtools/CartellaReport.h"
#include "printtools/Espressioni.h"

#include <QDir>
#include <QFile>

namespace printtools {

namespace {

// Both ends are included: ("Header", 1, 5) gives Header1 to Header5. When `da` is greater than `a`
// the list is empty.
QStringList numerati(const QString &radice, int da, int a)
{
    QStringList l;
    for (int i = da; i <= a; ++i)
        l << radice + QString::number(i);
    return l;
}

std::vector<TabellaCampi> tabelleDocumenti()
{
    QStringList doc{QStringLiteral("ID")};
    doc << numerati(QStringLiteral("Mittente_Riga"), 1, 5)
        << numerati(QStringLiteral("Destinatario_Riga"), 1, 5) << QStringLiteral("NDOC")
        << QStringLiteral("DataDoc") << QStringLiteral("SERIEDOC")
        << numerati(QStringLiteral("Rip_Imponibile"), 1, 3)
        << numerati(QStringLiteral("Rip_Imposta"), 1, 3)
        << numerati(QStringLiteral("Rip_AliquotaIVA"), 1, 3) << QStringLiteral("Tot_Imponibile")
        << QStringLiteral("Tot_IVA") << QStringLiteral("TOT_Fattura") << QStringLiteral("Trasporto")
        << QStringLiteral("Gradi_Acidita") << QStringLiteral("TipoDoc")
        << QStringLiteral("AspettoBeni") << QStringLiteral("NColli")
        << QStringLiteral("Annotazioni") << QStringLiteral("Vettore") << QStringLiteral("Causale")
        << QStringLiteral("DestinazioneMerci") << QStringLiteral("Riga_Descrittiva")
        << numerati(QStringLiteral("Header"), 1, 5) << numerati(QStringLiteral("Footer"), 1, 5)
        << QStringLiteral("RicevutaPrivato");
    // The third list of an entry must repeat names from its second one: it marks the columns that
    // offer a sum. TbDoc leaves it empty.
    return {
        {QStringLiteral("TbDoc"), doc, {}},
        {QStringLiteral("TbDoc_Tab"),
         {QStringLiteral("ID"), QStringLiteral("DESCRIZIONE"), QStringLiteral("UM"),
          QStringLiteral("Quantita"), QStringLiteral("PrezzoU"), QStringLiteral("Imponibile"),
          QStringLiteral("Aliquota"), QStringLiteral("PSF"), QStringLiteral("MF"),
          QStringLiteral("BIO"), QStringLiteral("Origine")},
         {QStringLiteral("Quantita"), QStringLiteral("Imponibile")}},
    };
}

std::vector<TabellaCampi> tabelleRegistri()
{
    // Used twice below, as columns and as the summable ones, so a name added here becomes both.
    // Giorno and LetturaContatore are joined on separately to stay out of the sums.
    const QStringList quantitaGiorno{QStringLiteral("NOre"),
                                     QStringLiteral("TotOliveEntrate"),
                                     QStringLiteral("TotOliveMolite"),
                                     QStringLiteral("TotOliveMoliteProduzioneFrantoio"),
                                     QStringLiteral("TotOliveAcquistateFrantoio"),
                                     QStringLiteral("TotOlioOttenuto"),
                                     QStringLiteral("TotOlioRestituito"),
                                     QStringLiteral("TotSansaOttenuta"),
                                     QStringLiteral("TotSansaCeduta"),
                                     QStringLiteral("TotSansaRitirata")};
    return {
        {QStringLiteral("TbRegistroMolitura"),
         QStringList{QStringLiteral("Giorno")} + quantitaGiorno +
             QStringList{QStringLiteral("LetturaContatore")},
         quantitaGiorno},
        {QStringLiteral("TBTotaleRegistriAttvitaMolitura"),
         {QStringLiteral("TotOre"), QStringLiteral("TotOliveEntrate"),
          QStringLiteral("TotOliveMolite"), QStringLiteral("TotOliveMoliteProdFrant"),
          QStringLiteral("TotOlioOttenuto"), QStringLiteral("TotOlioRestProdAcqOlive"),
          QStringLiteral("TotSansaOttenuta"), QStringLiteral("TotSansaCedutaFrantoio"),
          QStringLiteral("TotSansaRitProdAcq"), QStringLiteral("LetturaContatoreFineMese"),
          QStringLiteral("TotOliveMoliteAcqFrant")},
         {}},
        {QStringLiteral("TBintestazioneRegistri"),
         {QStringLiteral("CodiceFrantoio"), QStringLiteral("DenominazioneFrantoio"),
          QStringLiteral("Sitoin"), QStringLiteral("Comune"), QStringLiteral("Prov"),
          QStringLiteral("Kgolive8ore"), QStringLiteral("CostanteK"), QStringLiteral("Anno"),
          QStringLiteral("Mese"), QStringLiteral("Pag"), QStringLiteral("Totpag"),
          QStringLiteral("a pressione"), QStringLiteral("Continuo"), QStringLiteral("percolante"),
          QStringLiteral("integrale")},
         {}},
        {QStringLiteral("RegistroScaricoSansa"),
         {QStringLiteral("Giorno"), QStringLiteral("RiferimentoDoc"), QStringLiteral("Causale"),
          QStringLiteral("Denominazione_Indirizzo"), QStringLiteral("Comune"),
          QStringLiteral("Prov"), QStringLiteral("PIVA_CF"), QStringLiteral("Quantita")},
         {QStringLiteral("Quantita")}},
        {QStringLiteral("InfoFrantOio"),
         {QStringLiteral("RagioneS"), QStringLiteral("Indirizzo"), QStringLiteral("Citta"),
          QStringLiteral("Prov"), QStringLiteral("Cap"), QStringLiteral("PIVA")},
         {}},
    };
}

// One row per table, each field holding its own name.
DatiReport segnaposto(Strumento strumento)
{
    DatiReport d;
    for (const TabellaCampi &t : tabelleStrumento(strumento)) {
        QVariantList riga;
        for (const QString &c : t.campi)
            riga << c;
        // The row is filled in column order, because a value is found by the index of its column.
        d.aggiungi({t.nome, t.campi, {riga}});
    }
    return d;
}

// The references inside a text: "Table.Field" of [Table.Field] and [SOMMA(Table.Field)].
QStringList riferimentiDi(const QString &testo)
{
    QStringList r;
    // "N. [TbDoc.NDOC] di [X]" gives only TbDoc.NDOC: the second pair of brackets holds no dot, so
    // it names no table field and is not checked.
    qsizetype da = 0;
    while ((da = testo.indexOf(QLatin1Char('['), da)) >= 0) {
        const qsizetype a = testo.indexOf(QLatin1Char(']'), da + 1);
        // A bracket that is never closed ends the scan; what was found before it is kept.
        if (a < 0)
            break;
        QString t = testo.mid(da + 1, a - da - 1).trimmed();
        da = a + 1;
        // A sum is replaced by the field inside it, so [SOMMA(TbDoc_Tab.Quantita)] is checked as
        // TbDoc_Tab.Quantita, like a plain reference.
        if (const QString somma = argomentoSomma(t); !somma.isEmpty())
            t = somma;
        if (t.contains(QLatin1Char('.')))
            r << t;
    }
    return r;
}

// The field a visibility condition tests: the part before the first "=", without its brackets.
// "[TbDoc.TipoDoc]=1" gives TbDoc.TipoDoc; a condition with no "=" is taken whole.
QString campoCondizione(const QString &c)
{
    QString r = c.section(QLatin1Char('='), 0, 0).trimmed();
    if (r.startsWith(QLatin1Char('[')) && r.endsWith(QLatin1Char(']')))
        r = r.mid(1, r.size() - 2);
    return r;
}

} // namespace

const std::vector<TabellaCampi> &tabelleStrumento(Strumento strumento)
{
    // Both catalogues are built once, on the first call for either tool, and live until the
    // program ends, so callers may keep the returned reference.
    static const std::vector<TabellaCampi> documenti = tabelleDocumenti();
    static const std::vector<TabellaCampi> registri = tabelleRegistri();
    return strumento == Strumento::Documenti ? documenti : registri;
}

QString testoCampo(const QString &tabella, const QString &campo)
{
    // The two-argument arg() replaces both places in one pass, so a name that itself contains "%2"
    // is not expanded again.
    return QStringLiteral("[%1.%2]").arg(tabella, campo);
}

QString testoSomma(const QString &tabella, const QString &campo)
{
    return QStringLiteral("[SOMMA(%1.%2)]").arg(tabella, campo);
}

QStringList campiSconosciuti(const Layout &layout, Strumento strumento)
{
    const DatiReport dati = segnaposto(strumento);
    const Valutatore v(dati, layout.master, layout.dettaglio);
    QStringList sconosciuti;
    // Names that differ only in capitals count as one; the spelling met first is the one reported.
    auto nota = [&sconosciuti](const QString &r) {
        if (!sconosciuti.contains(r, Qt::CaseInsensitive))
            sconosciuti << r;
    };
    auto controlla = [&](const QString &riferimento) {
        try {
            // The exception is the answer here: ErrorePreparazione marks the reference as unknown
            // and the check goes on with the next one. Exceptions of other types still reach the
            // caller.
            v.verificaCampo(riferimento);
        } catch (const ErrorePreparazione &) {
            nota(riferimento);
        }
    };
    for (const QString &t : {layout.master, layout.dettaglio}) {
        if (!t.isEmpty() && !dati.tabella(t))
            nota(t);
    }
    // The keys are checked only when both tables are known. Otherwise a table already noted above
    // would be reported again through its key field.
    if (!layout.dettaglio.isEmpty() && dati.tabella(layout.master) &&
        dati.tabella(layout.dettaglio)) {
        controlla(layout.master + QLatin1Char('.') + layout.chiaveMaster);
        controlla(layout.dettaglio + QLatin1Char('.') + layout.chiaveDettaglio);
    }
    for (const Banda &b : layout.bande) {
        for (const Oggetto &g : b.oggetti) {
            // Only these two types have their text searched for references, while the conditions
            // below are checked for objects of every type.
            if (g.tipo == TipoOggetto::Testo || g.tipo == TipoOggetto::CodiceBarre) {
                for (const QString &r : riferimentiDi(g.testo))
                    controlla(r);
            }
            for (const QString &c : {g.seCampo, g.seVuoto}) {
                if (!c.trimmed().isEmpty())
                    controlla(campoCondizione(c));
            }
        }
    }
    return sconosciuti;
}

DatiReport datiPerAnteprima(const DatiReport &dati, Strumento strumento)
{
    DatiReport d = dati;
    const DatiReport sostituti = segnaposto(strumento);
    for (const Tabella &t : sostituti.tabelle()) {
        // Looked up in `dati`, not in the copy `d`: the pointer stays valid while aggiungi changes
        // the copy. With one row in TbDoc and none in TbDoc_Tab, the first keeps its real row and
        // the second is replaced by the row of names. Tables outside the catalogue pass through
        // untouched.
        const Tabella *letta = dati.tabella(t.nome);
        if (!letta || letta->righe.empty())
            d.aggiungi(t);
    }
    return d;
}

// Every call opens and parses all the .frf resources again; nothing is cached. A resource that
// cannot be opened or parsed is left out without a message. A layout that names no table or field
// at all is listed for both tools.
QStringList layoutPredefinitiDi(Strumento strumento)
{
    QStringList nomi;
    const QDir risorse(QStringLiteral(":/report"));
    for (const QString &nome : risorse.entryList({QStringLiteral("*.frf")}, QDir::Files)) {
        QFile f(risorse.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        try {
            const Layout l = leggiLayout(f.readAll());
            if (campiSconosciuti(l, strumento).isEmpty())
                nomi << nome;
        } catch (const ErroreLayout &) {
        }
    }
    return nomi;
}

bool layoutPredefinito(Strumento strumento, const QString &nome, Layout *layout)
{
    const QString cercato = nomeConEstensione(nome.trimmed());
    // The search runs over the tool's own list, so the name of a layout that belongs only to the
    // other tool gives false.
    for (const QString &n : layoutPredefinitiDi(strumento)) {
        if (n.compare(cercato, Qt::CaseInsensitive) != 0)
            continue;
        QFile f(QDir(QStringLiteral(":/report")).filePath(n));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // `layout` may be null when the caller only asks whether the name exists. On false it is
        // left unchanged.
        if (layout)
            *layout = leggiLayout(f.readAll());
        return true;
    }
    return false;
}

} // namespace printtools
