/*
 * Shows where the fields of the application are printed and saves the places back to the printers'
 * settings file. For a field i, TxtX[i], TxtY[i] and DomandaAiuto::Campi[i] belong together,
 * wherever the field appears on screen. The boxes are filled once, in the constructor, and
 * CmdImpostaStandard_Click later writes their text without converting it to numbers.
 */
#include "declarations/ui/FrmPersonalizzaDomandaAiutoProd.h"

#include "declarations/DomandaAiuto.h"
#include "foundation/Guardia.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString ModuloPosizioni = QStringLiteral("FrmPersonalizzaDomandaAiutoProd");
}

FrmPersonalizzaDomandaAiutoProd::FrmPersonalizzaDomandaAiutoProd(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(ModuloPosizioni);
    setWindowTitle(QStringLiteral(" Personalizza Domanda aiuto alla produzione"));
    auto *radice = new QVBoxLayout(this);
    auto *pannelli = new QHBoxLayout;
    radice->addLayout(pannelli);
    // Left fields 1 to 21; right 22 to 40, with field 27 above field 26.
    std::vector<int> sinistra, destra;
    for (int i = 0; i < 21; ++i)
        sinistra.push_back(i);
    for (int i = 21; i < 40; ++i)
        destra.push_back(i);
    // Positions 4 and 5 of the right list hold indexes 25 and 26, which are fields 26 and 27.
    // Swapping them changes the place on screen alone, since the boxes are stored by field index
    // and not by grid row.
    std::swap(destra[4], destra[5]);
    for (const auto *ordine : {&sinistra, &destra}) {
        auto *g = new QGridLayout;
        g->setVerticalSpacing(2);
        g->addWidget(new QLabel(QStringLiteral("CAMPO DA STAMPARE"), this), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("RIGA"), this), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("COL"), this), 0, 2);
        // Row 0 has the headings, so the fields start at row 1.
        int riga = 1;
        for (int i : *ordine) {
            const auto &c = DomandaAiuto::Campi[i];
            g->addWidget(new QLabel(QString::fromLatin1(c.etichetta), this), riga, 0);
            auto casella = [this](const QString &nome) {
                auto *t = new QLineEdit(this);
                t->setObjectName(nome);
                t->setMaximumWidth(60);
                return t;
            };
            // The object name is the field's stem with _Y for the row box or _X for the column
            // box.
            TxtY[i] = casella(QString::fromLatin1(c.stem) + QStringLiteral("_Y"));
            TxtX[i] = casella(QString::fromLatin1(c.stem) + QStringLiteral("_X"));
            const QString sezione = DomandaAiuto::CodiceStampa;
            // A key without a value shows the standard place it prints at.
            const Stampa::TestoPosizionato standard = DomandaAiuto::posizioneStandard(int(i));
            // A standard place shown here becomes an explicit setting on saving, because the save
            // writes the boxes whether or not they were changed.
            TxtX[i]->setText(DomandaAiuto::valorePosizione(
                INI_File::LeggiINI(sezione, QString::fromLatin1(c.chiaveX),
                                   Stampa::FileImpostazioni),
                standard.x));
            TxtY[i]->setText(DomandaAiuto::valorePosizione(
                INI_File::LeggiINI(sezione, QString::fromLatin1(c.chiaveY),
                                   Stampa::FileImpostazioni),
                standard.y));
            g->addWidget(TxtY[i], riga, 1);
            g->addWidget(TxtX[i], riga, 2);
            ++riga;
        }
        // The stretch goes to the first free row, 22 on the left and 20 on the right. Spare height
        // gathers there, and the two panels stay aligned at the top although the right one has two
        // fields fewer.
        g->setRowStretch(riga, 1);
        pannelli->addLayout(g);
    }
    radice->addWidget(
        new QLabel(QStringLiteral("Nota: I Parametri riga e colonna sono espressi in mm"), this));
    auto *pulsanti = new QHBoxLayout;
    CmdImpostaStandard = Controlli::pulsante(this, "CmdImpostaStandard", QStringLiteral("&Salva"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Annulla"));
    pulsanti->addStretch();
    pulsanti->addWidget(CmdImpostaStandard);
    pulsanti->addWidget(CmdChiudi);
    radice->addLayout(pulsanti);
    Guardia::collega(CmdImpostaStandard, &QPushButton::clicked, this,
                     [this] { CmdImpostaStandard_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
}

QWidget *FrmPersonalizzaDomandaAiutoProd::Crea(QWidget *principale, const QString &)
{
    return new FrmPersonalizzaDomandaAiutoProd(principale);
}

// Despite its name, this saves: it is tied to the button labelled "&Salva" and restores no
// standard values. It makes 80 writes when nothing fails, the 41st being the row key of the first
// field.
void FrmPersonalizzaDomandaAiutoProd::CmdImpostaStandard_Click()
{
    // The column keys first, then the row keys, in the fields' order.
    for (int asse = 0; asse < 2; ++asse)
        for (int i = 0; i < 40; ++i) {
            const auto &c = DomandaAiuto::Campi[i];
            // The first pass, asse 0, takes the X keys and boxes, the second the Y ones. Key and
            // box must be chosen by the same test, or rows and columns would be exchanged on file.
            const QString chiave = QString::fromLatin1(asse == 0 ? c.chiaveX : c.chiaveY);
            const QString valore = (asse == 0 ? TxtX[i] : TxtY[i])->text();
            if (!INI_File::ScriviINI(DomandaAiuto::CodiceStampa, chiave, valore,
                                     Stampa::FileImpostazioni)) {
                Messaggi::corrente().errore(
                    QStringLiteral("Impossibile scrivere le posizioni in %1: controllare che il "
                                   "file non sia in sola lettura e riprovare.")
                        .arg(Stampa::FileImpostazioni));
                // Keys written before the failure stay written. The window remains open with its
                // text, and a new attempt starts again from the first key.
                return;
            }
        }
    // Reached after the last key has been written, so an accepted dialog means a complete save.
    accept();
}
