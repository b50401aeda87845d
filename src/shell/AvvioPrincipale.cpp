#include "shell/AvvioPrincipale.h"

#include "foundation/Ambiente.h"
#include "foundation/Avvio.h"
#include "foundation/CartellaArchivi.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/Archivi.h"
#include "printing/ImpostazioniStampa.h"
#include "shell/MultiFrantoio.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace AvvioPrincipale {

QString PercorsoArchivioBase(const GLOBALI::StatoLavoro &stato)
{
    return CartellaArchivi::ArchivioBase(stato.PercorsoProgramma);
}

void PreparaArchivi(const GLOBALI::StatoLavoro &stato)
{
    if (!QDir().mkpath(stato.PercorsoArchivi))
        throw std::runtime_error(QStringLiteral("Impossibile creare la cartella degli archivi %1")
                                     .arg(QDir::toNativeSeparators(stato.PercorsoArchivi))
                                     .toStdString());
    const QString base = PercorsoArchivioBase(stato);
    if (!QFileInfo::exists(base))
        Archivi::CreaArchivioBase(base);
    else
        Archivi::CompletaArchivioBase(base);
    if (!stato.ModalitaMultiFrantoio) {
        const QString campagna =
            QDir(stato.PercorsoArchivi).filePath(Avvio::NomeArchivio(QString()));
        if (!QFileInfo::exists(campagna))
            Archivi::NuovoArchivioCampagna(base, campagna);
    }
}

QString ArchiviMancanti(const GLOBALI::StatoLavoro &stato)
{
    if (!QFileInfo(stato.PercorsoArchivi).isDir())
        return QStringLiteral("La cartella degli archivi \"%1\" non esiste o non è "
                              "raggiungibile (una cartella di rete non collegata?).")
            .arg(QDir::toNativeSeparators(stato.PercorsoArchivi));
    const QString base = PercorsoArchivioBase(stato);
    if (!QFileInfo(base).isFile())
        return QStringLiteral("L'archivio di base \"%1\" non esiste o non è raggiungibile.")
            .arg(QDir::toNativeSeparators(base));
    return {};
}

bool AttendiArchivi(GLOBALI::StatoLavoro &stato, Messaggi &messaggi,
                    const std::function<void()> &scegliCartella)
{
    for (;;) {
        const QString manca = ArchiviMancanti(stato);
        if (manca.isEmpty())
            return true;
        Messaggi::Messaggio m;
        m.icona = Messaggi::Icona::Esclamazione;
        m.predefinita = Messaggi::Risposta::Si;
        if (scegliCartella) {
            m.testo = manca + QStringLiteral("\n\nRiprova: dopo aver reso raggiungibile la "
                                             "cartella.\nScegli cartella: indicare dove si "
                                             "trovano gli archivi.\nEsci: chiudere il programma.");
            m.pulsanti = Messaggi::Pulsanti::SiNoAnnulla;
            m.testiPulsanti = {QStringLiteral("&Riprova"), QStringLiteral("&Scegli cartella..."),
                               QStringLiteral("&Esci")};
        } else {
            m.testo = manca + QStringLiteral("\n\nRiprova: dopo aver reso raggiungibile la "
                                             "cartella.\nEsci: chiudere il programma.");
            m.pulsanti = Messaggi::Pulsanti::SiNo;
            m.testiPulsanti = {QStringLiteral("&Riprova"), QStringLiteral("&Esci")};
        }
        const auto risposta = messaggi.mostra(m);
        if (risposta == Messaggi::Risposta::Si)
            continue;
        if (risposta != Messaggi::Risposta::No || !scegliCartella)
            return false;
        scegliCartella();
        // The folder chosen is in Config.ini: read it as a start reads it.
        const Avvio::Cartelle c = Avvio::CalcolaCartelle(
            INI_File::LeggiINI(QStringLiteral("ARCHIVI"), QStringLiteral("Percorso_Archivi_Base"),
                               QStringLiteral("Config.ini")),
            Ambiente::cartellaProgramma());
        if (c.valide && !c.daScrivere) {
            stato.PercorsoArchivi = c.PercorsoArchivi;
            stato.PercorsoProgramma = c.PercorsoProgramma;
        }
    }
}

bool ApriEAggiorna(GLOBALI::StatoLavoro &stato, ArchivioAperto::Scelta scelta,
                   ArchivioAperto &archivio, const Aggiornatore &aggiorna)
{
    // The upgrade needs the archive to itself: this process lets its own connection go first.
    archivio.chiudi();
    stato.CampagnaCorrente.clear();
    stato.StatoCampagnaCorrente.clear();
    const QString percorso = QDir(stato.PercorsoArchivi).filePath(scelta.archivio);
    // A missing file is left to the opening, which names it in its error.
    if (QFileInfo::exists(percorso)) {
        const auto r = aggiorna(percorso);
        // A newer archive was written by a newer program: this one must not write into it.
        if (r.esito == AggiornamentoDB::Esito::Fallito ||
            r.esito == AggiornamentoDB::Esito::Occupato ||
            r.esito == AggiornamentoDB::Esito::VersioneSuccessiva)
            return false;
    }
    Avvio::ApriArchivioFrantoio(stato, scelta, archivio);
    Stampa::LeggiCopieStampaDiretta(stato);
    return true;
}

bool SegnaFrantoioInUso(const GLOBALI::StatoLavoro &stato)
{
    if (stato.NomeFrantoio.isEmpty() || stato.NumeroTerminale.trimmed().isEmpty())
        return false;
    try {
        auto base = db::Database::open(PercorsoArchivioBase(stato));
        MultiFrantoio::RegistraFrantoioTerminale(*base, stato.NomeFrantoio, stato.NumeroTerminale);
        return true;
    } catch (const db::DbError &) {
        return false;
    }
}

QString NomeDaMostrare(const GLOBALI::StatoLavoro &stato, db::Database &db)
{
    if (stato.ModalitaMultiFrantoio)
        return stato.NomeFrantoio;
    const QString ragioneSociale = RagioneSociale(db).trimmed();
    return ragioneSociale.isEmpty() ? stato.NomeFrantoio : ragioneSociale;
}

QString RagioneSociale(db::Database &db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT RagioneSociale FROM InfoFrantoio LIMIT 1"));
    return v.isNull() ? QString() : v.toString();
}

QString PromemoriaSian(const QVariant &dataUltimoInvioSian)
{
    if (dataUltimoInvioSian.isNull())
        return {};
    QDate d;
    if (dataUltimoInvioSian.typeId() == QMetaType::QDate) {
        d = dataUltimoInvioSian.toDate();
    } else {
        const QString testo = dataUltimoInvioSian.toString().trimmed();
        d = QDate::fromString(testo.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            d = Formato::leggiData(testo);
    }
    if (!d.isValid())
        return {};
    return QStringLiteral("Scadenza invio SIAN: ") + Formato::data(d.addDays(6));
}

bool CampagnaAperta(const QString &statoCampagna)
{
    return statoCampagna == QLatin1String("APERTA");
}

void RileggiStatoCampagna(GLOBALI::StatoLavoro &stato, ContestoParametri &parametri)
{
    if (stato.DatabaseCampagna)
        parametri.carica(*stato.DatabaseCampagna);
    const QVariant statoCampagna = parametri.valore(QStringLiteral("STATOCAMPAGNA"));
    stato.StatoCampagnaCorrente = statoCampagna.isNull() ? QString() : statoCampagna.toString();
    const QVariant campagna = parametri.valore(QStringLiteral("CampagnaOlearia"));
    stato.CampagnaCorrente = campagna.isNull() ? QString() : campagna.toString();
}

} // namespace AvvioPrincipale
