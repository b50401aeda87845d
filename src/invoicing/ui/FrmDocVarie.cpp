/*
 * Takes one new miscellaneous document from an input panel to the archive and, on request, to
 * print. The panel holds the typed data; the save and print buttons both lead to memorizza(),
 * which reads the panel into a Documento, runs the checks, asks for confirmations and stores it. A
 * step that refuses ends the attempt with the dialog still open, so the user can correct and try
 * again. m_numeroProposto links proposal and saving: it remembers the number the program put in
 * the box, so that saving can tell it from a typed one.
 */
#include "invoicing/ui/FrmDocVarie.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/DocumentiVari.h"
#include "invoicing/NumerazioneDocVarie.h"
#include "invoicing/ui/CasellaParte.h"
#include "invoicing/ui/PannelloDocVarie.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmDocVarie::FrmDocVarie(QWidget *parent, const QString &argomento)
    : QDialog(parent)
{
    using Controlli::pulsante;
    setObjectName(QStringLiteral("FrmDocVarie"));
    setWindowTitle(argomento == QLatin1String("NUOVA") ? QStringLiteral("NUOVA FATTURA/AUTOFATTURA")
                                                       : QStringLiteral("Documenti Vari"));
    Pannello = new PannelloDocVarie(false, this);
    Pannello->setArrotondaAliquota(true);
    CmdSalva = pulsante(this, "CmdSalva", QStringLiteral("Salva"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral("Stampa"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdGuida = pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdGuida);
    pulsanti->addStretch();
    for (QPushButton *p : {CmdSalva, CmdStampa, CmdChiudi})
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pannello, 1);
    layout->addLayout(pulsanti);

    // This starting "1" goes straight into the box and not through mostraNumero(), so
    // m_numeroProposto stays empty and a save with it counts as a typed number.
    Pannello->TxtNDOC->setText(QStringLiteral("1"));
    Pannello->TxtDataDOC->setText(Formato::data(GLOBALI::stato().DataLavoro));
    Pannello->Calcoli();

    Guardia::collega(Pannello, &PannelloDocVarie::tipoLasciato, this, [this] { proponiNumero(); });
    Guardia::collega(Pannello, &PannelloDocVarie::esc, this, [this] { reject(); });
    Guardia::collega(CmdSalva, &QPushButton::clicked, this, [this] { Salva(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida in linea non disponibile"));
    });
    ConvenzioniTastiera::installa(this);
    resize(820, 640);
}

QWidget *FrmDocVarie::Crea(QWidget *principale, const QString &argomento)
{
    return new FrmDocVarie(principale, argomento);
}

void FrmDocVarie::proponiNumero()
{
    if (!ArchivioAperto::corrente().aperto())
        return;
    const auto d = Pannello->documento();
    // An unknown type leaves the number as it is.
    if (const auto n = NumerazioneDocVarie::proponi(ArchivioAperto::corrente().database(), d.tipo,
                                                    d.mittente, d.destinatario))
        mostraNumero(QString::number(*n));
}

void FrmDocVarie::mostraNumero(const QString &numero)
{
    m_numeroProposto = numero;
    Pannello->TxtNDOC->setText(numero);
}

bool FrmDocVarie::memorizza()
{
    DocumentiVari::Documento d = Pannello->documento();
    // True only while the box still holds the last proposal: with 12 proposed, 15 typed over it
    // gives false, and 12 typed back gives true. The empty test keeps an empty box from matching
    // when nothing was proposed.
    d.numeroProposto = !m_numeroProposto.isEmpty() && d.numero == m_numeroProposto;
    db::Database &db = ArchivioAperto::corrente().database();
    QString campo;
    const QString motivo = DocumentiVari::controlla(db, d, &campo);
    if (!motivo.isEmpty()) {
        Messaggi::corrente().informazione(motivo);
        if (QWidget *w = Pannello->campo(campo))
            w->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!Campagna::confermaDataDocumento(Formato::leggiData(d.data), ContestoParametri::corrente(),
                                         Messaggi::corrente()))
        return false;
    // On a refusal the box takes the number now in d and records it as a proposal, so the next
    // attempt has numeroProposto true unless the user types another.
    if (!DocumentiVari::chiediNumero(db, d, Messaggi::corrente())) {
        mostraNumero(d.numero);
        Pannello->TxtNDOC->setFocus(Qt::OtherFocusReason);
        return false;
    }
    Progressivi::Esito e;
    try {
        // Only a database error is turned into a message here; other exceptions pass on to the
        // caller. The typed document stays in the panel for another attempt.
        e = DocumentiVari::salvaNuovo(db, d);
    } catch (const db::DbError &errore) {
        Messaggi::corrente().errore(
            Messaggi::conMotivo(QStringLiteral("Il documento non è stato salvato"),
                                ErroriDatabase::Registra(errore, QStringLiteral("FrmDocVarie"),
                                                         QStringLiteral("Salva"))));
        return false;
    }
    // A save can also be turned down without an exception. If 12 is taken and prossimo is 15, the
    // box shows 15 as a new proposal; with prossimo 0, or with another state, the focus goes to
    // the date instead.
    if (!e.memorizzato()) {
        Messaggi::corrente().informazione(e.messaggio());
        // A number found used: the box offers the series' next free one.
        if (e.stato == Progressivi::Esito::Stato::NumeroOccupato && e.prossimo > 0) {
            mostraNumero(QString::number(e.prossimo));
            Pannello->TxtNDOC->setFocus(Qt::OtherFocusReason);
        } else {
            Pannello->TxtDataDOC->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    // Stampa() reads the panel again after this returns, so the box must hold the number of the
    // copy that was stored.
    Pannello->TxtNDOC->setText(d.numero);
    if (!e.messaggio().isEmpty())
        Messaggi::corrente().informazione(e.messaggio());
    return true;
}

bool FrmDocVarie::Salva()
{
    if (!memorizza())
        return false;
    accept();
    return true;
}

bool FrmDocVarie::Stampa()
{
    if (!memorizza())
        return false;
    // The stored document is printed, with the number it was stored with; a print that does
    // not go out leaves it in the archive, from where it can be printed again.
    db::Database &db = ArchivioAperto::corrente().database();
    const DocumentiVari::Documento d = Pannello->documento();
    QString motivo;
    if (auto documento = DocumentiVari::compila(db, d, &motivo))
        stampa(*documento, d.tipo, false);
    else
        Messaggi::corrente().informazione(motivo);
    // The window closes even if compila() gave nothing or the print failed: the document is
    // already stored, and staying open would invite storing it twice.
    accept();
    return true;
}
