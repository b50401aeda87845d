#include "printing/ConsegnaGrafica.h"

#include "consegna/DatiStampa.h"
#include "foundation/Ambiente.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Messaggi.h"
#include "printing/Numeri.h"
#include "printing/Uscita.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>

namespace Stampa {

namespace {

int g_attesa = 60000;

// Waits, in the modal wait of the print services, until the hand-over of `sequenza` is no
// longer waiting. One not claimed in time, or whose wait the user cancelled, is given up where
// it is still waiting; one that a tool claimed at the last moment counts as read.
bool attendiLettura(db::Database &dati, qint64 sequenza, const QString &nonLetta)
{
    const auto letta = [&dati, sequenza] {
        try {
            return !DatiStampa::InAttesa(dati, sequenza);
        } catch (const std::exception &) {
            return false; // the tool holds the file a moment longer: ask again
        }
    };
    AttesaLettura *attesa = servizi().attesa;
    const AttesaLettura::Esito esito =
        attesa ? attesa->attendi(MessaggioAttesaLettura, letta, g_attesa)
               : AttesaLettura::Esito::Scaduta;
    if (esito == AttesaLettura::Esito::Letta || !DatiStampa::Rinuncia(dati, sequenza))
        return true;
    if (esito == AttesaLettura::Esito::Scaduta)
        Messaggi::corrente().errore(nonLetta);
    return false;
}

// Once the tool claimed the hand-over of `sequenza` for a print, waits in the same modal wait
// for its word on the print: true only when it printed. A print the tool refused (a damaged
// layout, no printer, a job the printer did not take) is told with the tool's reason; a tool
// that claimed it and never said is told too: neither is a print done.
bool attendiEsito(db::Database &dati, qint64 sequenza)
{
    std::optional<DatiStampa::EsitoStampa> esito;
    const auto detto = [&] {
        try {
            esito = DatiStampa::Esito(dati, sequenza);
        } catch (const std::exception &) {
            return false; // the tool holds the file a moment longer: ask again
        }
        return esito.has_value();
    };
    AttesaLettura *attesa = servizi().attesa;
    if (attesa)
        attesa->attendi(MessaggioAttesaEsito, detto, g_attesa);
    if (!esito) {
        Messaggi::corrente().errore(MessaggioSenzaEsito);
        return false;
    }
    if (esito->stampata)
        return true;
    Messaggi::corrente().errore(
        Messaggi::conMotivo(QStringLiteral("Il programma di stampa grafica non ha stampato: la "
                                           "stampa non è stata eseguita"),
                            esito->motivo));
    return false;
}

// A hand-over still waiting from before (a tool that never started, a main program that
// ended while waiting) is waited for before the tables are refilled.
bool attendiPrecedente(db::Database &dati)
{
    if (DatiStampa::Stato(dati) != DatiStampa::StatoAttesa)
        return true;
    return attendiLettura(dati, DatiStampa::Sequenza(dati), MessaggioPrecedenteNonLetta);
}

void erroreDatabase(const std::exception &e)
{
    // The engine's words in Italian, without the file's path the error carries beside them.
    const auto *errore = dynamic_cast<const db::DbError *>(&e);
    Messaggi::corrente().errore(
        Messaggi::conMotivo(QStringLiteral("Impossibile scrivere i dati di stampa in %1")
                                .arg(QDir::toNativeSeparators(PercorsoDatiStampa())),
                            errore ? ErroriDatabase::Testo(*errore) : QString::fromUtf8(e.what())));
}

// The tool is told the name of the job it prints, so that the printer's queue shows the
// document as it shows a text print's.
bool avvia(const QString &programma, const QString &modo, const QString &report,
           const ImpostazioniStampa &imp)
{
    const QString percorso = PercorsoProgrammaStampa(programma);
    QString errore;
    QStringList argomenti{modo, report};
    if (modo != QLatin1String("PERSONALIZZA"))
        argomenti << NomeLavoroDi(imp);
    if (servizi().avvio->avvia(percorso, argomenti, errore))
        return true;
    Messaggi::corrente().errore(QStringLiteral("Impossibile avviare il programma di stampa %1: %2")
                                    .arg(QDir::toNativeSeparators(percorso), errore));
    return false;
}

int copieGrafiche(const ImpostazioniStampa &imp)
{
    // Copies outside 1 to 99 print one copy, as the text print does.
    return LeggiCopie(imp.CopieStampa).value_or(1);
}

} // namespace

QString PercorsoDatiStampa()
{
    return DatiStampa::PercorsoIn(Ambiente::cartellaProgramma());
}

db::DatabasePtr ApriDatiStampa()
{
    QString avviso;
    auto dati = DatiStampa::Apri(PercorsoDatiStampa(), &avviso);
    // A damaged file was made anew: said once, the print goes on with the new one.
    if (!avviso.isEmpty())
        Messaggi::corrente().avviso(avviso);
    return dati;
}

void SvuotaDatiStampa(db::Database &dati)
{
    dati.execute(QStringLiteral("DELETE FROM DOC"));
    dati.execute(QStringLiteral("DELETE FROM DOC_TAB"));
}

bool DodicesimaRigaPiena(const DocumentoStampa &doc)
{
    constexpr int i = 12;
    return !VuotoSeZero(doc.Quantita[i]).isEmpty() || !doc.DESCRIZIONE[i].isEmpty() ||
           !VuotoSeZero(doc.PrezzoU[i]).isEmpty() || !VuotoSeZero(doc.IMPONIBILE[i]).isEmpty() ||
           !VuotoSeZero(doc.Aliquota[i]).isEmpty();
}

void ScriviDatiStampa(db::Database &dati, const DocumentoStampa &doc, bool ricevutaPrivato)
{
    const qlonglong id = dati.scalar(QStringLiteral("SELECT MAX(ID) FROM DOC")).toLongLong() + 1;
    QVariantMap r;
    r[QStringLiteral("ID")] = id;
    for (int i = 1; i <= 5; ++i) {
        r[QStringLiteral("Mittente_Riga%1").arg(i)] = doc.mittente(i);
        r[QStringLiteral("Destinatario_Riga%1").arg(i)] = doc.destinatario(i);
    }
    r[QStringLiteral("NDOC")] = doc.NDOC;
    r[QStringLiteral("DataDoc")] = doc.DataDoc;
    r[QStringLiteral("SERIEDOC")] = doc.SERIEDOC;
    for (int g = 1; g <= 3; ++g) {
        r[QStringLiteral("Rip_Imponibile%1").arg(g)] = doc.ripImponibile(g);
        r[QStringLiteral("Rip_Imposta%1").arg(g)] = doc.ripImposta(g);
        r[QStringLiteral("Rip_AliquotaIVA%1").arg(g)] = doc.ripAliquota(g);
    }
    r[QStringLiteral("Tot_Imponibile")] = doc.Tot_Imponibile;
    r[QStringLiteral("Tot_IVA")] = doc.Tot_IVA;
    r[QStringLiteral("TOT_Fattura")] = doc.TOT_Fattura;
    r[QStringLiteral("Trasporto")] = doc.Trasporto;
    r[QStringLiteral("Gradi_Acidita")] = doc.Gradi_Acidita;
    r[QStringLiteral("TipoDoc")] = doc.TipoDoc;
    r[QStringLiteral("AspettoBeni")] = doc.AspettoBeni;
    r[QStringLiteral("NColli")] = doc.NColli;
    r[QStringLiteral("Annotazioni")] = doc.Annotazioni;
    r[QStringLiteral("Vettore")] = doc.Vettore;
    r[QStringLiteral("Causale")] = doc.CAUSALE;
    r[QStringLiteral("DestinazioneMerci")] = doc.DestinazioneMerci.left(50);
    r[QStringLiteral("Riga_Descrittiva")] = doc.Riga_Descrittiva;
    r[QStringLiteral("RicevutaPrivato")] =
        ricevutaPrivato ? QStringLiteral("SI") : QStringLiteral("NO");
    const QString intestazioni[] = {doc.Header1, doc.Header2, doc.Header3, doc.Header4,
                                    doc.Header5};
    const QString piedi[] = {doc.Footer1, doc.Footer2, doc.Footer3, doc.Footer4, doc.Footer5};
    for (int i = 1; i <= 5; ++i) {
        r[QStringLiteral("Header%1").arg(i)] = intestazioni[i - 1];
        r[QStringLiteral("Footer%1").arg(i)] = piedi[i - 1];
    }
    DatiStampa::Inserisci(dati, QStringLiteral("DOC"), r);

    // Eleven rows, empty ones included, and the twelfth when it holds anything: the summary
    // counts it, so a hand-over without it would print totals over a row nobody sees. Every
    // row with a quantity is in kilograms.
    const int righe = DodicesimaRigaPiena(doc) ? 12 : 11;
    for (int i = 1; i <= righe; ++i) {
        QVariantMap t;
        t[QStringLiteral("ID")] = QString::number(id);
        t[QStringLiteral("DESCRIZIONE")] = doc.DESCRIZIONE[i];
        const QString quantita = VuotoSeZero(doc.Quantita[i]);
        t[QStringLiteral("Quantita")] = quantita;
        t[QStringLiteral("UM")] = quantita.isEmpty() ? QString() : QStringLiteral("Kg");
        t[QStringLiteral("PrezzoU")] = VuotoSeZero(doc.PrezzoU[i]);
        t[QStringLiteral("Imponibile")] = VuotoSeZero(doc.IMPONIBILE[i]);
        t[QStringLiteral("Aliquota")] = VuotoSeZero(doc.Aliquota[i]);
        t[QStringLiteral("PSF")] = doc.PSF[i];
        t[QStringLiteral("MF")] = doc.MF[i];
        t[QStringLiteral("BIO")] = doc.BIO[i];
        t[QStringLiteral("Origine")] = doc.Origine[i];
        DatiStampa::Inserisci(dati, QStringLiteral("DOC_TAB"), t);
    }
}

bool SvuotaDatiStampa()
{
    try {
        auto dati = ApriDatiStampa();
        if (!attendiPrecedente(*dati))
            return false;
        db::Transaction tr(*dati);
        SvuotaDatiStampa(*dati);
        tr.commit();
        return true;
    } catch (const std::exception &e) {
        erroreDatabase(e);
        return false;
    }
}

QString PercorsoProgrammaStampa(const QString &programma)
{
    QString nome = programma;
    if (nome.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        nome.chop(4);
#ifdef Q_OS_WIN
    nome += QStringLiteral(".exe");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(nome);
}

bool AvviaStampaGrafica(QString &modo, const QString &programma, const QString &report,
                        const ImpostazioniStampa &imp)
{
    if (modo == QLatin1String("PERSONALIZZA"))
        return avvia(programma, modo, report, imp);
    if (modo != QLatin1String("STAMPA"))
        return true;
    if (imp.ModoAnteprima) {
        modo = QStringLiteral("ANTEPRIMA");
        return avvia(programma, modo, report, imp);
    }
    const int copie = copieGrafiche(imp);
    for (int i = 0; i < copie; ++i)
        if (!avvia(programma, modo, report, imp))
            return false;
    return true;
}

bool ConsegnaStampaGrafica(const QString &programma, const QString &report,
                           const ImpostazioniStampa &imp,
                           const std::function<void(db::Database &)> &riempi)
{
    const QString modo = imp.ModoAnteprima ? QStringLiteral("ANTEPRIMA") : QStringLiteral("STAMPA");
    const int avvii = imp.ModoAnteprima ? 1 : copieGrafiche(imp);
    try {
        auto dati = ApriDatiStampa();
        for (int i = 0; i < avvii; ++i) {
            if (!attendiPrecedente(*dati))
                return false;
            qint64 sequenza = 0;
            {
                db::Transaction tr(*dati);
                riempi(*dati);
                sequenza = DatiStampa::SegnaInAttesa(*dati);
                tr.commit();
            }
            if (!avvia(programma, modo, report, imp)) {
                // No tool will read it: give it up so that the next print does not wait.
                DatiStampa::Rinuncia(*dati, sequenza);
                return false;
            }
            if (!attendiLettura(*dati, sequenza, MessaggioNonLetta))
                return false;
            if (!imp.ModoAnteprima && !attendiEsito(*dati, sequenza))
                return false;
        }
        return true;
    } catch (const std::exception &e) {
        erroreDatabase(e);
        return false;
    }
}

bool StampaGraficaDocumento(const DocumentoStampa &doc, const ImpostazioniStampa &imp,
                            bool ricevutaPrivato)
{
    return ConsegnaStampaGrafica(ProgrammaDocumenti, imp.FileStampaGrafica, imp,
                                 [&doc, ricevutaPrivato](db::Database &dati) {
                                     SvuotaDatiStampa(dati);
                                     ScriviDatiStampa(dati, doc, ricevutaPrivato);
                                 });
}

bool AccodaDatiStampa(const DocumentoStampa &doc, bool svuota)
{
    try {
        auto dati = ApriDatiStampa();
        if (!attendiPrecedente(*dati))
            return false;
        db::Transaction tr(*dati);
        if (svuota)
            SvuotaDatiStampa(*dati);
        ScriviDatiStampa(*dati, doc);
        tr.commit();
        return true;
    } catch (const std::exception &e) {
        erroreDatabase(e);
        return false;
    }
}

int TempoAttesaLettura()
{
    return g_attesa;
}

void ImpostaTempoAttesaLettura(int millisecondi)
{
    g_attesa = millisecondi;
}

} // namespace Stampa
