#include "printing/ConsegnaGrafica.h"

#include "foundation/Ambiente.h"
#include "foundation/Globali.h"
#include "foundation/Messaggi.h"
#include "printing/DatiStampa.h"
#include "printing/Numeri.h"
#include "printing/Uscita.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <cmath>

namespace Stampa {

namespace {

int g_attesa = 60000;

QString stato(db::Database &dati)
{
    return dati.scalar(QStringLiteral("SELECT Stato FROM Consegna WHERE ID = 1")).toString();
}

void segna(db::Database &dati, const QString &nuovo)
{
    dati.execute(QStringLiteral("UPDATE Consegna SET Stato = ? WHERE ID = 1"), {nuovo});
}

// Waits, keeping the program responsive, until the last hand-over is no longer waiting to be
// read. A hand-over nobody read in time is given up, so that later prints can go on.
bool attendiLettura(db::Database &dati)
{
    QDeadlineTimer scadenza(g_attesa);
    while (stato(dati) == DatiStampa::StatoAttesa) {
        if (scadenza.hasExpired()) {
            segna(dati, DatiStampa::StatoAnnullata);
            Messaggi::corrente().errore(
                QStringLiteral("Il programma di stampa grafica non ha letto la stampa "
                               "precedente: la stampa non è stata eseguita. Riprovare."));
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

void erroreDatabase(const std::exception &e)
{
    Messaggi::corrente().errore(
        QStringLiteral("Impossibile scrivere i dati di stampa in %1: %2")
            .arg(QDir::toNativeSeparators(DatiStampa::Percorso()), QString::fromUtf8(e.what())));
}

bool avvia(const QString &programma, const QString &modo, const QString &report)
{
    const QString percorso = PercorsoProgrammaStampa(programma);
    QString errore;
    if (servizi().avvio->avvia(percorso, {modo, report}, errore))
        return true;
    Messaggi::corrente().errore(QStringLiteral("Impossibile avviare il programma di stampa %1: %2")
                                    .arg(QDir::toNativeSeparators(percorso), errore));
    return false;
}

int copieGrafiche()
{
    // Copies below one print one copy, as the text print does.
    const double n = numero(GLOBALI::stato().CopieStampa);
    return std::max(1, static_cast<int>(std::nearbyint(n)));
}

} // namespace

void SvuotaDatiStampa(db::Database &dati)
{
    dati.execute(QStringLiteral("DELETE FROM DOC"));
    dati.execute(QStringLiteral("DELETE FROM DOC_TAB"));
}

void ScriviDatiStampa(db::Database &dati, const DocumentoStampa &doc)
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
    const QString intestazioni[] = {doc.Header1, doc.Header2, doc.Header3, doc.Header4,
                                    doc.Header5};
    const QString piedi[] = {doc.Footer1, doc.Footer2, doc.Footer3, doc.Footer4, doc.Footer5};
    for (int i = 1; i <= 5; ++i) {
        r[QStringLiteral("Header%1").arg(i)] = intestazioni[i - 1];
        r[QStringLiteral("Footer%1").arg(i)] = piedi[i - 1];
    }
    DatiStampa::Inserisci(dati, QStringLiteral("DOC"), r);

    // Always eleven rows, empty ones included; every row with a quantity is in kilograms.
    for (int i = 1; i <= 11; ++i) {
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
        auto dati = DatiStampa::Apri();
        if (!attendiLettura(*dati))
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

bool AvviaStampaGrafica(QString &modo, const QString &programma, const QString &report)
{
    if (modo == QLatin1String("PERSONALIZZA"))
        return avvia(programma, modo, report);
    if (modo != QLatin1String("STAMPA"))
        return true;
    if (GLOBALI::stato().ModoAnteprima) {
        modo = QStringLiteral("ANTEPRIMA");
        return avvia(programma, modo, report);
    }
    const int copie = copieGrafiche();
    for (int i = 0; i < copie; ++i)
        if (!avvia(programma, modo, report))
            return false;
    return true;
}

bool ConsegnaStampaGrafica(const QString &programma, const QString &report,
                           const std::function<void(db::Database &)> &riempi)
{
    const bool anteprima = GLOBALI::stato().ModoAnteprima;
    const QString modo = anteprima ? QStringLiteral("ANTEPRIMA") : QStringLiteral("STAMPA");
    const int avvii = anteprima ? 1 : copieGrafiche();
    try {
        auto dati = DatiStampa::Apri();
        for (int i = 0; i < avvii; ++i) {
            if (!attendiLettura(*dati))
                return false;
            {
                db::Transaction tr(*dati);
                riempi(*dati);
                dati->execute(QStringLiteral("UPDATE Consegna SET Sequenza = Sequenza + 1, "
                                             "Stato = ? WHERE ID = 1"),
                              {DatiStampa::StatoAttesa});
                tr.commit();
            }
            if (!avvia(programma, modo, report)) {
                // No tool will read it: give it up so that the next print does not wait.
                segna(*dati, DatiStampa::StatoAnnullata);
                return false;
            }
        }
        return true;
    } catch (const std::exception &e) {
        erroreDatabase(e);
        return false;
    }
}

bool StampaGraficaDocumento(const DocumentoStampa &doc)
{
    return ConsegnaStampaGrafica(ProgrammaDocumenti, GLOBALI::stato().FileStampaGrafica,
                                 [&doc](db::Database &dati) {
                                     SvuotaDatiStampa(dati);
                                     ScriviDatiStampa(dati, doc);
                                 });
}

int AttesaLettura()
{
    return g_attesa;
}

void ImpostaAttesaLettura(int millisecondi)
{
    g_attesa = millisecondi;
}

} // namespace Stampa
