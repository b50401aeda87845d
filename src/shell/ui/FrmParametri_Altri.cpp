/*
 * Builds a dialog that edits part of the first row of table `Parametri`: eleven check boxes and
 * three origin fields. Everything happens in the constructor: each widget is created and tied by
 * `lega` to a column name, then the row is loaded and shown. There is no write here; closing goes
 * through the base class under the policy set at the start.
 */
#include "shell/ui/FrmParametri_Altri.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/ui/ConvenzioniTastiera.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmParametri_Altri::FrmParametri_Altri(QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("Parametri"), QStringLiteral("rowid")), parent)
{
    setObjectName(QStringLiteral("FrmParametri_Altri"));
    setWindowTitle(QStringLiteral("Altri Parametri"));
    setPoliticaChiusura(Politica::ControllaEScrivi);

    auto *layout = new QVBoxLayout(this);
    // Creates one check box, binds it to column `campo` and appends it to the layout, so the order
    // of the calls below is the order on screen. Only the caption is read as UTF-8, since it may
    // hold accented letters.
    auto spunta = [&](const char *nome, const char *testo, const char *campo) {
        auto *c = new QCheckBox(QString::fromUtf8(testo), this);
        c->setObjectName(QString::fromLatin1(nome));
        lega(c, QString::fromLatin1(campo));
        layout->addWidget(c);
        return c;
    };
    Check9 = spunta("Check9", "Sansificio", "Sansificio");
    Check10 = spunta("Check10", "Prima Spremitura a Freddo", "PSF");
    Check5 = spunta("Check5", "Molitura a Freddo", "MolituraFreddo");
    Check4 = spunta("Check4", "Abilita Molitura Cumulativa", "MolituraCumulativa");
    // Despite the member's name, this box is bound to the acidity and yield print switch, not to
    // VAT.
    ChkIVAInclusa2 = spunta("ChkIVAInclusa2", "Stampa Acidità e Resa", "Altri_StampaAciditaResa");
    Check2 = spunta("Check2", "Fattura Molitura Immediata", "FatturaMolituraImmediata");
    Check3 = spunta("Check3", "Autofattura Immediata", "AutofatturaSansaImmediata");
    Check6 = spunta("Check6", "Numeratore Separato Doc.Varie", "NumeratoreSeparatoDocVarie");
    Check7 = spunta("Check7", "SIAN Ignora Partita IVA", "SianIgnoraPIVA");
    Check8 = spunta("Check8", "SIAN Includi Olio Lampante", "SianIncludiOlioLampante");
    Check1 = spunta("Check1", "Riga ritiro olio immediato da riportare nel registro oli",
                    "RitiroImmediatoRegistroOli");

    auto *origine = new QGroupBox(QStringLiteral("ORIGINE OLII (STATO)"), this);
    auto *g = new QGridLayout(origine);
    for (int i = 0; i < 3; ++i) {
        Text11[size_t(i)] = new QLineEdit(origine);
        Text11[size_t(i)]->setObjectName(QStringLiteral("Text11_%1").arg(i));
        // The index counts from 0 but the columns from 1: `Text11_0` is bound to `Origine1`,
        // `Text11_2` to `Origine3`.
        lega(Text11[size_t(i)], QStringLiteral("Origine%1").arg(i + 1));
        g->addWidget(Text11[size_t(i)], 0, i);
    }
    layout->addWidget(origine);

    CmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    CmdChiudi->setObjectName(QStringLiteral("CmdChiudi"));
    // In a dialog an auto-default button is pressed by Enter, which here would close the window
    // while a field is being typed.
    CmdChiudi->setAutoDefault(false);
    layout->addWidget(CmdChiudi, 0, Qt::AlignRight);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    setPulsanteChiudi(CmdChiudi);
    ConvenzioniTastiera::installa(this);

    db::Database &db = ArchivioAperto::corrente().database();
    // With no row in the table a new one is shown instead.
    mostra(archivio().primaRiga(db).value_or(archivio().nuova()));
}
