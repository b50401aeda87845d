#include "tanks/ui/FrmPosturaContenuto.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/CollegamentoGriglia.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>

namespace {

using Controlli::pulsante;

QLabel *etichetta(QWidget *padre, const char *nome)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

QString testoData(const QVariant &v)
{
    const QDate d = QDate::fromString(FUNZIONI::TestoNonNullo(v).left(10), Qt::ISODate);
    return d.isValid() ? Formato::data(d) : FUNZIONI::TestoNonNullo(v);
}

} // namespace

FrmPosturaContenuto::FrmPosturaContenuto(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPosturaContenuto"));
    setWindowTitle(QStringLiteral(" Movimenti"));

    LblPostura = etichetta(this, "LblPostura");
    LblContenutoIniziale = etichetta(this, "LblContenutoIniziale");
    TxtDataFrom = Controlli::casellaData(this, "TxtDataFrom");
    TxtDataTO = Controlli::casellaData(this, "TxtDataTO");
    TxtDataFrom->setText(Formato::data(GLOBALI::stato().DataLavoro));
    TxtDataTO->setText(Formato::data(GLOBALI::stato().DataLavoro));
    CmdApplica = pulsante(this, "CmdApplica", QStringLiteral("Applica"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi "));

    DsMaster = new db::DataSource(this);
    DsMaster->setObjectName(QStringLiteral("DsMaster"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    auto *modello = (new CollegamentoGriglia(DBGrid1, DsMaster))->modello();
    modello->setHeaders({QStringLiteral("Data"), QStringLiteral("Tipo Mov"), QStringLiteral("Note"),
                         QStringLiteral("Soggetto"), QStringLiteral("Terreno"),
                         QStringLiteral("Lotto"), QStringLiteral("Entrata (Kg)"),
                         QStringLiteral("Uscita (Kg)"), QStringLiteral("Giacenza (Kg)")});
    modello->setFormatter(0, &testoData);
    LblTotEntrata = etichetta(this, "LblTotEntrata");
    LblTotUscita = etichetta(this, "LblTotUscita");

    auto *intestazione = new QHBoxLayout;
    intestazione->addWidget(new QLabel(QStringLiteral("Postura:"), this));
    intestazione->addWidget(LblPostura);
    intestazione->addSpacing(30);
    intestazione->addWidget(new QLabel(QStringLiteral("Contenuto Iniziale:"), this));
    intestazione->addWidget(LblContenutoIniziale);
    intestazione->addStretch();
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Dalla data :"), this));
    periodo->addWidget(TxtDataFrom);
    periodo->addWidget(new QLabel(QStringLiteral("alla data :"), this));
    periodo->addWidget(TxtDataTO);
    periodo->addWidget(CmdApplica);
    periodo->addStretch();
    auto *piede = new QHBoxLayout;
    piede->addStretch();
    piede->addWidget(new QLabel(QStringLiteral("Entrata (Kg)"), this));
    piede->addWidget(LblTotEntrata);
    piede->addSpacing(20);
    piede->addWidget(new QLabel(QStringLiteral("Uscita (Kg)"), this));
    piede->addWidget(LblTotUscita);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdStampa);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(intestazione);
    layout->addLayout(periodo);
    layout->addWidget(DBGrid1);
    layout->addLayout(piede);
    layout->addLayout(pulsanti);
    resize(1000, 560);

    Guardia::collega(CmdApplica, &QPushButton::clicked, this,
                     &FrmPosturaContenuto::CmdApplica_Click);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, &FrmPosturaContenuto::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FrmPosturaContenuto::CmdChiudi_Click);
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this,
            &FrmPosturaContenuto::lasciaArchivio);
    ConvenzioniTastiera::installa(this);
}

void FrmPosturaContenuto::Apri(QWidget *parent, qint32 idPostura, RegistroPostura::Genere genere)
{
    FrmPosturaContenuto finestra(parent);
    finestra.Carica(idPostura, genere);
    FUNZIONI::CentraForm(&finestra);
    finestra.Visualizza();
}

void FrmPosturaContenuto::ApriVoce(QWidget *parent, qint32 idPostura, MovimentiPostura::Voce voce)
{
    using G = RegistroPostura::Genere;
    using V = MovimentiPostura::Voce;
    G genere = G::Tutti;
    switch (voce) {
    case V::Tutti:
        genere = G::Tutti;
        break;
    case V::OliveProprie:
        genere = G::OliveProprie;
        break;
    case V::OliveAcquistate:
        genere = G::OliveAcquistate;
        break;
    case V::AcquistatoProduttori:
        genere = G::AcquistatoProduttori;
        break;
    case V::AcquistatoDaTerzi:
        genere = G::AcquistatoDaTerzi;
        break;
    case V::CaricatoCDeposito:
        genere = G::CaricatoCDeposito;
        break;
    case V::Molenda:
        genere = G::Molenda;
        break;
    case V::TransfCarico:
        genere = G::TrasferimentoCarico;
        break;
    case V::ScaricatoCDeposito:
        genere = G::ScaricatoCDeposito;
        break;
    case V::Venduto:
        genere = G::Venduto;
        break;
    case V::TransfScarico:
        genere = G::TrasferimentoScarico;
        break;
    }
    Apri(parent, idPostura, genere);
}

void FrmPosturaContenuto::Carica(qint32 idPostura, RegistroPostura::Genere genere)
{
    db::Database &db = ArchivioAperto::corrente().database();
    const RegistroPostura::Registro r =
        RegistroPostura::Carica(db, idPostura, genere, Messaggi::corrente());
    LblPostura->setText(r.Postura);
    LblContenutoIniziale->setText(r.ContenutoIniziale);
    LblTotEntrata->setText(QString::number(r.TotaleEntrata));
    LblTotUscita->setText(QString::number(r.TotaleUscita));
    // The grid reads the rows on the connection that wrote them: they are its own.
    DsMaster->setDatabase(ConnessioneFinestra());
    mostra(RegistroPostura::SqlElenco());
}

void FrmPosturaContenuto::Visualizza()
{
    exec();
}

void FrmPosturaContenuto::mostra(const QString &sql)
{
    m_sql = sql;
    DsMaster->setRecordSource(sql);
    DsMaster->refresh();
    // Each column as wide as its heading and its longest expected text: a date, the longest
    // kind of movement, a name, a lot number, quantities in kilograms.
    const QString campioni[] = {
        QStringLiteral("00/00/0000"),      QStringLiteral("OLIO ACQUISTATO DAI PRODUTTORI"),
        QStringLiteral("NNNNNNNNNNNNNNN"), QStringLiteral("NNNNNNNNNNNNNNNNNNNNNNNN"),
        QStringLiteral("NNNNNNNNNN"),      QStringLiteral("000000"),
        QStringLiteral("0000000"),         QStringLiteral("0000000"),
        QStringLiteral("0000000")};
    const int colonne = DBGrid1->model() ? DBGrid1->model()->columnCount() : 0;
    for (int c = 0; c < colonne && c < int(std::size(campioni)); ++c)
        Misure::adattaColonna(DBGrid1, c, campioni[c]);
}

void FrmPosturaContenuto::CmdApplica_Click()
{
    const QString dal = TxtDataFrom->text();
    const QString al = TxtDataTO->text();
    const QString errore =
        RegistroPostura::ControlloPeriodo(dal, al, ContestoParametri::corrente());
    if (!errore.isEmpty()) {
        Messaggi::corrente().informazione(errore);
        return;
    }
    // The balances and footers stay those of the whole ledger.
    mostra(RegistroPostura::SqlPeriodo(ArchivioAperto::corrente().database(),
                                       Formato::leggiData(dal), Formato::leggiData(al)));
}

void FrmPosturaContenuto::CmdStampa_Click()
{
    const auto impostazioni = Stampa::ImpostaStampa(QStringLiteral("CAT1:ELENCO_POSTURE"));
    LayoutTabulato layout = RegistroPostura::LayoutStampa();
    Tabulato::CreaTabulato(
        GLOBALI::stato().PercorsoArchivi + GLOBALI::stato().ArchivioCampagna, m_sql, layout,
        RegistroPostura::TitoloStampa(LblPostura->text(), LblContenutoIniziale->text()), true, 0,
        true, true, true, impostazioni);
}

void FrmPosturaContenuto::CmdChiudi_Click()
{
    QDialog::done(QDialog::Accepted);
}

void FrmPosturaContenuto::lasciaArchivio()
{
    DsMaster->setDatabase(nullptr);
    QDialog::done(QDialog::Rejected);
}
