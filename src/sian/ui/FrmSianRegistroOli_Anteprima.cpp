#include "sian/ui/FrmSianRegistroOli_Anteprima.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/schede/ArchivioSchede.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "foundation/ui/ModelloSorgenteModificabile.h"
#include "foundation/ui/Pulsanti.h"
#include "sian/FileSian.h"
#include "sian/RegistroOli.h"
#include "sian/ui/MessaggiSian.h"
#include "sian/ui/PannelloInvio.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using TracciatiSian::Tracciato;

// The grid's columns after the hidden key, in the preview's order, with their captions.
const std::vector<std::pair<const char *, const char *>> &colonneGriglia()
{
    static const std::vector<std::pair<const char *, const char *>> c = {
        {"invia", "Invia"},
        {"cuaa_impresa", "CUAA impresa"},
        {"id_stabilimento_deposito", "Id stabilimento"},
        {"numero_operazione", "Numero operazione"},
        {"data_operazione", "Data operazione"},
        {"ora_operazione", "Ora operazione"},
        {"numero_doc", "Numero documento "},
        {"data_doc", "Data documento"},
        {"codice_operazione", "Codice operazione"},
        {"id_fornitore_cliente_terzista", "Codice Soggetto"},
        {"id_committente", "Id committente"},
        {"carico_olive_giornaliero", "Carico olive giornaliero"},
        {"scarico_olive", "Scarico olive"},
        {"id_recipiente", "Id recipiente"},
        {"id_recipiente_dest", "Id recipiente di destinazione"},
        {"id_stabilimento_prov_dest", "Id stabilimento di prov/dest olio"},
        {"categoria_olio", "Categoria olio"},
        {"categoria_olio_fo", "Categoria olio a fine operazione"},
        {"origine_macroarea", "Origine olive/olio per macroarea"},
        {"origine_specifica", "Origine olive/olio specifica"},
        {"origine_macroarea_fo", "Origine olive/olio per macroarea a fine operazione"},
        {"origine_specifica_fo", "Origine olive/olio specifica a fine operazione"},
        {"carico_sansa", "Carico sansa (kg)"},
        {"scarico_sansa", "Scarico sansa (kg)"},
        {"carico_olio_sfuso", "Carico olio sfuso (kg)"},
        {"scarico_olio_sfuso", "Scarico olio sfuso (kg)"},
        {"carico_olio_conf", "Carico olio confezionato (litri)"},
        {"scarico_olio_conf", "Scarico olio confezionato (litri)"},
        {"perdite_cali", "Perdite o cali di lavoro (kg)"},
        {"lotto", "Lotto"},
        {"note", "Note"},
        {"flag_conto_terzi", "Flag conto terzi"},
        {"flag_PSF", "Flag prima spremitura a freddo"},
        {"flag_PSF_fo", "Flag prima spremitura a freddo a fine operazione"},
        {"flag_EF", "Flag estratto a freddo"},
        {"flag_EF_fo", "Flag estratto a freddo a fine operazione"},
        {"flag_bio", "Flag biologico"},
        {"flag_bio_fo", "Flag biologico a fine operazione"},
        {"flag_in_conversione", "Flag in conversione"},
        {"flag_in_conversione_fo", "Flag in conversione a fine operazione"},
        {"flag_non_etichettato", "Flag non etichettato"},
        {"flag_non_etichettato_fo", "Flag non etichettato a fine operazione"},
        {"data_raccolta_olive", "Data raccolta olive"},
        {"ora_raccolta_olive", "Ora raccolta olive"},
        {"data_molitura_olive", "Data molitura olive"},
        {"ora_molitura_olive", "Ora molitura olive"},
        {"annata", "Annata"},
        {"serie_collarini_dal", "Serie collarini dal"},
        {"serie_collarini_al", "Serie collarini al"},
        {"capacita_confezione", "Capacità confezione"},
        {"data_certificato", "Data certificato"},
        {"numero_certificato", "Numero certificato"},
        {"tipo_record", "Tipo record inviato"},
    };
    return c;
}

const QString Deseleziona = QStringLiteral("Deseleziona Tutti");
const QString Seleziona = QStringLiteral("Seleziona Tutti");

} // namespace

FrmSianRegistroOli_Anteprima::FrmSianRegistroOli_Anteprima(QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("Parametri"), QStringLiteral("rowid")), parent)
{
    setObjectName(QStringLiteral("FrmSianRegistroOli_Anteprima"));
    setWindowTitle(QStringLiteral("Registro degli Oli - Anteprima"));
    setPoliticaChiusura(Politica::ControllaEScrivi);
    // The counter typed in the box is written on close: the settings read it again.
    connect(this, &FinestraScheda::salvata, this, [] { ContestoParametri::corrente().ricarica(); });

    db::Database &db = ArchivioAperto::corrente().database();
    RegistroOli::PreparaTabella(db);
    QStringList campi{QStringLiteral("rowid")};
    QStringList letti = campi;
    QStringList intestazioni{QString()};
    for (const auto &[colonna, didascalia] : colonneGriglia()) {
        campi << QString::fromLatin1(colonna);
        // The tick shows the send mark, which is kept apart from the staged row.
        letti << (campi.back() == QLatin1String("invia")
                      ? RegistroOli::Invia() + QStringLiteral(" AS invia")
                      : campi.back());
        intestazioni << QString::fromUtf8(didascalia);
    }
    DataRegistroOliTel = new db::DataSource(this);
    DataRegistroOliTel->setDatabase(ConnessioneFinestra());
    // Unqualified: the connection's own TEMP table hides the archive's one of that name.
    DataRegistroOliTel->setRecordSource(
        QStringLiteral("SELECT %1 FROM RegistroOliTel ORDER BY id").arg(letti.join(", ")));
    DataRegistroOliTel->refresh();
    m_modello = new ModelloSorgenteModificabile(
        DataRegistroOliTel,
        [campi](const QVariant &chiave, int colonna, const QVariant &valore) {
            RegistroOli::AggiornaCella(ArchivioAperto::corrente().database(), chiave.toLongLong(),
                                       campi.at(colonna), valore);
            return true;
        },
        this);
    QSet<int> modificabili;
    for (int i = 1; i < campi.size(); ++i)
        modificabili.insert(i);
    m_modello->setModificabili(modificabili, {1});
    m_modello->setHeaders(intestazioni);

    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(m_modello);
    TDBGrid1->setColumnHidden(0, true);
    TDBGrid1->verticalHeader()->setDefaultSectionSize(22);

    CmdSelDesel = Controlli::pulsante(this, "CmdSelDesel", Deseleziona);
    Pannello = new PannelloInvio(this);
    lega(Pannello->TxtProgressivoInvio, QStringLiteral("SIANREGISTRO_PROGINVIO"));

    auto *basso = new QHBoxLayout;
    basso->addWidget(CmdSelDesel);
    basso->addWidget(Pannello, 1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(TDBGrid1, 1);
    l->addLayout(basso);

    sceltaFile = [this](const QString &cartella, const QString &nome) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Esporta"),
                                            cartella.isEmpty() ? nome : cartella + "/" + nome,
                                            QStringLiteral("File di testo (*.txt)"));
    };
    Guardia::collega(CmdSelDesel, &QPushButton::clicked, this,
                     &FrmSianRegistroOli_Anteprima::CmdSelDesel_Click);
    Guardia::collega(Pannello->CmdEsporta, &QPushButton::clicked, this,
                     &FrmSianRegistroOli_Anteprima::CmdEsporta_Click);

    mostra(archivio().primaRiga(db).value_or(archivio().nuova()));
    resize(1200, 600);
    FUNZIONI::CentraForm(this);
}

void FrmSianRegistroOli_Anteprima::CmdSelDesel_Click()
{
    const bool invia = CmdSelDesel->text() != Deseleziona;
    CmdSelDesel->setText(invia ? Deseleziona : Seleziona);
    RegistroOli::SelezionaTutte(ArchivioAperto::corrente().database(), invia);
    // The same rows in the same order: the grid reads again the marks of what it shows, with no
    // new query of the whole list.
    DataRegistroOliTel->rowsChanged();
}

void FrmSianRegistroOli_Anteprima::CmdEsporta_Click()
{
    db::Database &db = ArchivioAperto::corrente().database();
    Messaggi &m = Messaggi::corrente();
    const RegistroOli::Conteggio conta = RegistroOli::Conta(db);
    if (conta.righe == 0) {
        m.mostra({QStringLiteral("Non ci sono righe da esportare"), QStringLiteral("Torchivar"),
                  Messaggi::Icona::Esclamazione});
        return;
    }
    if (conta.daInviare == 0) {
        m.mostra({QStringLiteral("Attenzione! Non è stato selezionato nessun movimento")});
        return;
    }
    const QString cuaa = FileSian::CuaaImpresa(db);
    if (cuaa.isEmpty()) {
        m.mostra({FileSian::MessaggioCuaa});
        return;
    }
    const QString controllo = FileSian::ControllaInvio(Pannello->TxtDataInvio->text(),
                                                       Pannello->TxtProgressivoInvio->text());
    if (!controllo.isEmpty()) {
        m.avviso(controllo);
        return;
    }
    const std::vector<TracciatiSian::Riga> righe = RegistroOli::RigheDaInviare(db);
    const QStringList problemi =
        FileSian::Problemi(Tracciato::Operazioni, righe, &RegistroOli::NomeRiga);
    if (!problemi.isEmpty()) {
        MessaggiSian::mostra(problemi + QStringList{FileSian::MessaggioFileRifiutato});
        return;
    }
    QString progressivo = Pannello->TxtProgressivoInvio->text();
    const QString percorso = FileSian::NomeFileInvio(
        cuaa, QDate::fromString(Pannello->TxtDataInvio->text(), QStringLiteral("dd/MM/yyyy")),
        progressivo, FileSian::Operazioni, sceltaFile);
    Pannello->TxtProgressivoInvio->setText(progressivo);
    if (percorso.isEmpty())
        return;
    QStringList linee;
    linee.reserve(static_cast<qsizetype>(righe.size()));
    for (const auto &r : righe)
        linee << TracciatiSian::riga(Tracciato::Operazioni, r);
    const QString errore = FileSian::Scrivi(percorso, linee);
    if (!errore.isEmpty()) {
        m.errore(errore);
        return;
    }
    if (m.domanda(QStringLiteral("L'esportazione del file operazioni di registro è avvenuta con "
                                 "successo. Vuoi salvare la data e il progressivo dell'ultimo "
                                 "invio?"))) {
        Pannello->TxtProgressivoInvio->setText(FileSian::ProgressivoSuccessivo(progressivo));
        RegistroOli::RegistraInvio(db, Pannello->TxtProgressivoInvio->text(), AllaData);
        ContestoParametri::corrente().ricarica();
    } else {
        // Not recorded as sent: a file left in the folder could be uploaded all the same.
        QFile::remove(percorso);
        m.informazione(FileSian::MessaggioFileNonInviato.arg(QDir::toNativeSeparators(percorso)));
    }
    close();
}
