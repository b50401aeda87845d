/*
 * Turns the name of a month into the monthly milling report and sends it to print. The month list,
 * the proposed month and the span check serve the window where the period is chosen. Printing then
 * parses the chosen entry back into dates, has the figures of that span calculated, lays them out
 * as boxed text and hands the lines to the print file. The small line writers at the top share
 * fixed columns, so the rules and the bars of the rows have to be changed together.
 */
#include "registers/RegistroMensile.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/ComposizioneTesto.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"

namespace RegistroMensile {

namespace {

using Stampa::FoglioTesto;

// Printed from column 3, these 85 characters end at column 87, where rigaDati puts its closing
// bar; the 75 of Regola75 end at column 77, the closing bar of valore and etichetta.
const QString Regola85 = QLatin1Char('+') + QString(83, QLatin1Char('-')) + QLatin1Char('+');
const QString Regola75 = QLatin1Char('+') + QString(73, QLatin1Char('-')) + QLatin1Char('+');

void riga3(FoglioTesto &f, const QString &t)
{
    f.vai(3).testo(t).fine();
}

void rigaDati(FoglioTesto &f, const QString &etichetta, const QString &valore)
{
    f.vai(3).testo(Stampa::Barra + etichetta).vai(40).testo(QStringLiteral(": ") + valore);
    f.vai(87).testo(Stampa::Barra).fine();
}

void valore(FoglioTesto &f, const QString &etichetta, qint64 v)
{
    // The number takes columns 42 to 59, right-aligned in 18 places, so the units of the rows
    // stand under each other.
    f.vai(3).testo(Stampa::Barra + etichetta).vai(40).testo(QStringLiteral(": "));
    f.testo(AllineaDestra(QString::number(v), 18)).vai(77).testo(Stampa::Barra).fine();
}

void etichetta(FoglioTesto &f, const QString &testo)
{
    f.vai(3).testo(Stampa::Barra + testo).vai(77).testo(Stampa::Barra).fine();
}

void spaziatura(FoglioTesto &f)
{
    etichetta(f, QString());
}

} // namespace

QString controllo(const QString &dal, const QString &al, const ContestoParametri &parametri)
{
    // Validity is tested before the season, and the order of the two dates last, when both are
    // known to be valid.
    if (!FUNZIONI::DataValida(dal) || !FUNZIONI::DataInCampagna(dal, parametri))
        return QStringLiteral("Data Iniziale non valida!");
    if (!FUNZIONI::DataValida(al) || !FUNZIONI::DataInCampagna(al, parametri))
        return QStringLiteral("Data Finale non Valida!");
    if (!FUNZIONI::DataMaggioreUguale(dal, al))
        return QStringLiteral("Data Iniziale Maggiore di quella Finale!");
    return QString();
}

QStringList mesiCampagna(const QString &campagna)
{
    const QString c = campagna.trimmed();
    if (c.size() < 4)
        return {};
    // The first and the last four characters are taken as the years, so "2024/2025" gives "2024"
    // to months 9 to 12 and "2025" to months 1 to 8; the separator is not looked at.
    const QString primo = c.left(4);
    const QString secondo = c.right(4);
    QStringList mesi;
    for (int m = 9; m <= 12; ++m)
        mesi << FUNZIONI::NomeMese(m) + QStringLiteral(" - ") + primo;
    for (int m = 1; m <= 8; ++m)
        mesi << FUNZIONI::NomeMese(m) + QStringLiteral(" - ") + secondo;
    return mesi;
}

int meseProposto(db::Database &db, const QStringList &mesi, const QDate &dataLavoro)
{
    if (mesi.isEmpty())
        return -1;
    // A lot counts when it has one of the two states and its milling date falls before the day
    // after the month's last, so a date stored with a time on the last day still counts.
    const auto molito = [&db](const Mese &m) {
        return m.dal.isValid() && m.al.isValid() &&
               !db.scalar(QStringLiteral("SELECT 1 FROM Movimenti WHERE Stato IN ('MOLITO', "
                                         "'SCARICATO') AND \"Data Molitura\" >= ? AND "
                                         "\"Data Molitura\" < ? LIMIT 1"),
                          {FUNZIONI::DataSQL(m.dal), FUNZIONI::DataSQL(m.al.addDays(1))})
                    .isNull();
    };
    // Stays -1 when the working date lies in none of the listed months, which opens the search
    // below to the whole list.
    int corrente = -1;
    for (int i = 0; i < mesi.size(); ++i) {
        const Mese m = mese(mesi.at(i));
        if (m.dal.isValid() && dataLavoro >= m.dal && dataLavoro <= m.al)
            corrente = i;
    }
    // The months up to the working date's (all of them when it falls outside the season),
    // latest first.
    const int ultimo = corrente >= 0 ? corrente : int(mesi.size()) - 1;
    // With the working date in November (index 2) the search tries November, October and
    // September, and stops at the first with a milled lot.
    for (int i = ultimo; i >= 0; --i) {
        const Mese m = mese(mesi.at(i));
        // Outside the season, months that begin after the working date are passed over; a date
        // before the season leaves none, and the first month is returned.
        if (corrente < 0 && m.dal.isValid() && m.dal > dataLavoro)
            continue;
        if (molito(m))
            return i;
    }
    return corrente >= 0 ? corrente : 0;
}

Mese mese(const QString &voce)
{
    Mese m;
    // The tail " - 2024" takes 7 characters, so "NOVEMBRE - 2024" (15) leaves the 8 of the name; a
    // text with nothing before the tail is returned with its dates still invalid.
    if (voce.size() <= 7)
        return m;
    m.nome = voce.left(voce.size() - 7);
    m.anno = voce.right(4);
    QString dal;
    QString al;
    FUNZIONI::PeriodoMese(m.nome, m.anno, dal, al);
    m.dal = Formato::leggiData(dal);
    m.al = Formato::leggiData(al);
    return m;
}

Ente ente()
{
    const QString file = QStringLiteral("Config.ini");
    const QString sezione = QStringLiteral("PERSONALIZZAZIONI");
    return {INI_File::LeggiINI(sezione, QStringLiteral("REGISTRO_MENSILE_ENTE1"), file),
            INI_File::LeggiINI(sezione, QStringLiteral("REGISTRO_MENSILE_ENTE2"), file)};
}

QString AllineaDestra(const QString &testo, int larghezza)
{
    return Stampa::R(larghezza, testo);
}

QStringList componi(const FigureMolitura::Figure &g, const DatiRegistri::Frantoio &fr,
                    const Mese &m, const Ente &e)
{
    FoglioTesto f;
    f.controllo(Stampa::PassoNormale);
    riga3(f, QStringLiteral("REGISTRO MENSILE DELLE ATTIVITA' DI MOLITURA"));
    riga3(f, QString());
    riga3(f, QStringLiteral("MODELLO DA TRASMETTERE A:"));
    riga3(f, e.riga1);
    riga3(f, e.riga2);
    riga3(f, QStringLiteral("ENTRO IL DECIMO GIORNO DEL MESE SUCCESSIVO A QUELLO DI RIFERIMENTO"));
    riga3(f, QString());
    riga3(f, Regola85);
    rigaDati(f, QStringLiteral("Denominazione Frantoio"), fr.ragioneSociale);
    rigaDati(f, QStringLiteral("Partita IVA"), fr.piva);
    rigaDati(f, QStringLiteral("Sito in"), fr.indirizzo);
    rigaDati(f, QStringLiteral("Comune"),
             fr.sede + QStringLiteral(" (") + fr.prov + QLatin1Char(')'));
    rigaDati(f, QStringLiteral("Anno di Riferimento"), m.anno);
    rigaDati(f, QStringLiteral("Mese di Riferimento"), m.nome);
    riga3(f, Regola85);
    valore(f, QStringLiteral("Olive Entrate (Kg)"), g.oliveEntrate);
    spaziatura(f);
    valore(f, QStringLiteral("Olive Molite (Kg)"), g.oliveMolite);
    spaziatura(f);
    etichetta(f, QStringLiteral("Olive Molite di "));
    valore(f, QStringLiteral("Produzione del Frantoio (Kg)"), g.produzioneFrantoio);
    spaziatura(f);
    etichetta(f, QStringLiteral("Olive Molite "));
    valore(f, QStringLiteral("Acquistate dal Frantoio (Kg)"), g.oliveAcquistate);
    spaziatura(f);
    valore(f, QStringLiteral("Olio Ottenuto (Kg)"), g.olioOttenuto);
    spaziatura(f);
    etichetta(f, QStringLiteral("Olio Restituito "));
    valore(f, QStringLiteral("ai Produttori o Acquirenti(Kg)"), g.olioRestituito);
    spaziatura(f);
    valore(f, QStringLiteral("Sansa Ottenuta (Kg)"), g.sansaOttenuta);
    spaziatura(f);
    valore(f, QStringLiteral("Sansa Ceduta al Frantoiano (Kg) "), g.sansaCeduta);
    spaziatura(f);
    etichetta(f, QStringLiteral("Sansa Ritirata"));
    valore(f, QStringLiteral("dai Produttori o Acquirenti (Kg)"), g.sansaRitirata);
    riga3(f, Regola75);
    // A missing meter reading is printed as 0.
    valore(f, QStringLiteral("Lettura Contatore Inizio Mese (Kwh)"), g.letturaInizio.value_or(0));
    valore(f, QStringLiteral("Lettura Contatore Fine Mese (Kwh)"), g.letturaFine.value_or(0));
    riga3(f, Regola75);
    etichetta(f, QStringLiteral("Numero Ore Attivita'"));
    valore(f, QStringLiteral("Lavorativa nel Mese "), static_cast<qint64>(g.ore));
    riga3(f, Regola75);
    for (int i = 0; i < 4; ++i)
        riga3(f, QString());
    riga3(f, QStringLiteral("FIRMA E TIMBRO DEL FRANTOIANO"));
    riga3(f, QString());
    riga3(f, QString(29, QLatin1Char('-')));
    return f.righe();
}

bool StampaRegistroMensile(db::Database &db, const QString &voce,
                           const Stampa::ImpostazioniStampa &impostazioni)
{
    if (voce.isEmpty()) {
        Messaggi::Messaggio m;
        m.testo = QStringLiteral("Specificare il mese");
        Messaggi::corrente().mostra(m);
        return false;
    }
    const Mese m = mese(voce);
    const FigureMolitura::Impostazioni imp = FigureMolitura::leggiImpostazioni(db);
    // A zero constant is refused before the figures are calculated and before the print file is
    // written.
    if (imp.costanteK == 0) {
        Messaggi::corrente().avviso(FigureMolitura::MessaggioCostanteK);
        return false;
    }
    const FigureMolitura::Periodo p = FigureMolitura::calcola(db, m.dal, m.al, imp);
    const QStringList righe = componi(p.totale, InfoFrantoio::leggi(db), m, ente());
    // Writing and sending work on this one copy, so the caller's settings stay unchanged.
    Stampa::ImpostazioniStampa job = impostazioni;
    if (!Stampa::ScriviFileStampa(righe, job))
        return false;
    return Stampa::InviaStampa(job);
}

} // namespace RegistroMensile
