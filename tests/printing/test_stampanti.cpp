// The printer set-up windows: the printer and way of each category, the per-document settings
// and the designer of the right print tool.
#include "SupportoStampa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/INI_File.h"
#include "foundation/ui/ComandiFinestre.h"
#include "printing/CodiciStampa.h"
#include "printing/ConfigurazioneStampanti.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/ui/FrmPersonalizzaStampe.h"
#include "printing/ui/FrmStampanti.h"
#include "shell/ui/ComandiModuli.h"
#include "support/ArchivioProva.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// A program starter that records each command line and the layout name stored in the section
// at the moment of the start.
class AvvioFinto : public Stampa::AvvioProgrammi
{
public:
    // Reports success without starting anything, and leaves the last argument untouched.
    bool avvia(const QString &programma, const QStringList &argomenti, QString &) override
    {
        // Program and arguments go into one list, the program first, so that a test can compare
        // the whole command line at once.
        avvii.append(QStringList{programma} + argomenti);
        return true;
    }
    QList<QStringList> avvii;
};

// Common ground of the printer window tests: fake printers and a fake program starter put in place
// of the real services, plus short helpers to write and read Stampanti.ini and to open the window.
class FinestreStampanti : public ProvaStampa
{
protected:
    FinestreStampanti()
    {
        // Two printers; nothing is ever printed.
        stampanti.elenco = {QStringLiteral("Laser Ufficio"), QStringLiteral("Aghi Magazzino")};
        stampanti.rifiuto = QStringLiteral("nessuna stampa nei test");
        // The services keep the addresses of this fixture's members. GoogleTest builds a new
        // fixture for each test, so each one starts with its own printer list and an empty list of
        // starts.
        Stampa::servizi().stampanti = &stampanti;
        Stampa::servizi().avvio = &avvio;
        // The current printer is deliberately not the first of the list: a row that falls back to
        // the current printer can then be told from one that merely shows the first entry.
        Stampa::ImpostaStampanteAttuale(QStringLiteral("Aghi Magazzino"));
    }

    // Writes the text as the settings file. Call it before opening a window, which reads its
    // values when it is built.
    void ini(const char *testo) { cartella.scrivi(QStringLiteral("Stampanti.ini"), testo); }
    // Reads back through the program's own INI reader. An empty QString equals a null one, so this
    // cannot tell a key written empty from one that is absent; tests that care compare the bytes
    // of the file.
    static QString leggi(const char *sezione, const char *chiave)
    {
        return INI_File::LeggiINI(QString::fromLatin1(sezione), QString::fromLatin1(chiave),
                                  QStringLiteral("Stampanti.ini"));
    }
    // Opens the window without a parent, so the unique_ptr is its only owner. The result can be
    // null, which is why the tests assert it before use.
    std::unique_ptr<FrmStampanti> apri()
    {
        return std::unique_ptr<FrmStampanti>(
            static_cast<FrmStampanti *>(FrmStampanti::Crea(nullptr, QString())));
    }

    StampantiFinte stampanti;
    AvvioFinto avvio;
};

// Chooses an entry of the per-document window by its key, as the office chooses it by name.
void scegli(FrmPersonalizzaStampe &f, const char *voce)
{
    // findData searches the keys stored with the entries, not the names shown, and gives -1 when
    // there is none.
    const int i = f.CmbStampa->findData(QString::fromLatin1(voce));
    // A failed ASSERT leaves only this helper, not the test that called it; that test goes on with
    // the entry selected before.
    ASSERT_GE(i, 0) << voce;
    f.CmbStampa->setCurrentIndex(i);
}

// --- FrmStampanti -------------------------------------------------------------------------

TEST_F(FinestreStampanti, CaricaStampanteEModoDiOgniCategoria)
{
    // Each section tries one case: CAT0 is valid, CAT1 names a printer not in the list and a way
    // its row lacks, CAT2 has a way no row offers, CAT3 is missing, and CAT4 differs only in its
    // capitals.
    ini("[CAT0]\r\nSTAMPANTE=Laser Ufficio\r\nTIPOSTAMPA=GRAFICA\r\n"
        "[CAT1]\r\nSTAMPANTE=Stampante Rimossa\r\nTIPOSTAMPA=GRAFICA\r\n"
        "[CAT2]\r\nSTAMPANTE=Laser Ufficio\r\nTIPOSTAMPA=DIRETTA\r\n"
        "[CAT4]\r\nSTAMPANTE=laser ufficio\r\nTIPOSTAMPA=testo\r\n");
    // Set to the other printer on purpose, so that the check after opening shows the window
    // replacing it.
    GLOBALI::stato().StampanteCorrente = QStringLiteral("Laser Ufficio");
    auto f = apri();
    ASSERT_TRUE(f);
    // The print state names the program's current printer while the window is open.
    EXPECT_EQ(GLOBALI::stato().StampanteCorrente, QStringLiteral("Aghi Magazzino"));

    // What a row must show, one entry per row; the index is the number of the category.
    struct Atteso
    {
        const char *stampante;
        const char *tipo;
    };
    // A printer no longer installed, or named in other capitals, shows the current printer; a
    // way the row does not offer ("GRAFICA" for the listings), "DIRETTA" or a way in small
    // letters shows none.
    const Atteso attesi[] = {{"Laser Ufficio", "GRAFICA"},
                             {"Aghi Magazzino", ""},
                             {"Laser Ufficio", ""},
                             {"Aghi Magazzino", ""},
                             {"Aghi Magazzino", ""}};
    for (int i = 0; i < FrmStampanti::Righe; ++i) {
        SCOPED_TRACE(i);
        // Still two entries in each row: a stored printer that is not installed is not added to
        // the list.
        EXPECT_EQ(f->CmbStampante[i]->count(), 2);
        EXPECT_EQ(f->CmbStampante[i]->currentText(), QString::fromLatin1(attesi[i].stampante));
        // An empty text means that no way is selected. The user sees a blank, while the stored
        // value remains in the file.
        EXPECT_EQ(f->CmbTipoStampa[i]->currentText(), QString::fromLatin1(attesi[i].tipo));
    }
    // Rows 1 and 4 offer only text and row 3 only graphics, so the same stored way can be valid in
    // one row and not in another.
    const QStringList offerti[] = {
        {"TESTO", "GRAFICA"}, {"TESTO"}, {"TESTO", "GRAFICA"}, {"GRAFICA"}, {"TESTO"}};
    for (int i = 0; i < FrmStampanti::Righe; ++i) {
        QStringList voci;
        for (int v = 0; v < f->CmbTipoStampa[i]->count(); ++v)
            voci.append(f->CmbTipoStampa[i]->itemText(v));
        EXPECT_EQ(voci, offerti[i]) << i;
    }
}

TEST_F(FinestreStampanti, SalvaScriveLeCinqueCategorieESerbaIModiNonMostrati)
{
    // Both sections hold a way their row cannot show. Saving must not replace it with the blank
    // the user sees.
    ini("[CAT1]\r\nSTAMPANTE=Stampante Rimossa\r\nTIPOSTAMPA=GRAFICA\r\n"
        "[CAT2]\r\nSTAMPANTE=Laser Ufficio\r\nTIPOSTAMPA=DIRETTA\r\n");
    auto f = apri();
    ASSERT_TRUE(f);
    // Shown first, because a window that was never visible would pass the check for being closed
    // in any case.
    f->show();
    f->CmbTipoStampa[0]->setCurrentText(QStringLiteral("GRAFICA"));
    // Row 4 gets both a printer and a way, row 0 only a way: a choice in one column must not be
    // needed for the other to be saved.
    f->CmbStampante[4]->setCurrentText(QStringLiteral("Laser Ufficio"));
    f->CmbTipoStampa[4]->setCurrentText(QStringLiteral("TESTO"));
    QTest::mouseClick(f->SSCommand1, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());

    // CAT0 had no section and its printer was not touched; what is written is the current printer
    // the row was showing.
    EXPECT_EQ(leggi("CAT0", "STAMPANTE"), QStringLiteral("Aghi Magazzino"));
    EXPECT_EQ(leggi("CAT0", "TIPOSTAMPA"), QStringLiteral("GRAFICA"));
    // The removed printer becomes the current one; the way the row could not show stays.
    EXPECT_EQ(leggi("CAT1", "STAMPANTE"), QStringLiteral("Aghi Magazzino"));
    EXPECT_EQ(leggi("CAT1", "TIPOSTAMPA"), QStringLiteral("GRAFICA"));
    // A hand-set "DIRETTA" is not lost to an empty way.
    EXPECT_EQ(leggi("CAT2", "STAMPANTE"), QStringLiteral("Laser Ufficio"));
    EXPECT_EQ(leggi("CAT2", "TIPOSTAMPA"), QStringLiteral("DIRETTA"));
    // Read once more through the function that gives a print its settings: REGISTRO_IVA has no
    // section of its own here, so it takes the way of its category.
    EXPECT_EQ(Stampa::ImpostaStampa(QStringLiteral("CAT2:REGISTRO_IVA"), imp, QString()).TipoStampa,
              QStringLiteral("DIRETTA"));
    // Rows never touched are written too.
    EXPECT_EQ(leggi("CAT3", "STAMPANTE"), QStringLiteral("Aghi Magazzino"));
    // No way was stored or chosen for this row, so none may be made up when saving.
    EXPECT_EQ(leggi("CAT3", "TIPOSTAMPA"), QString());
    EXPECT_EQ(leggi("CAT4", "STAMPANTE"), QStringLiteral("Laser Ufficio"));
    EXPECT_EQ(leggi("CAT4", "TIPOSTAMPA"), QStringLiteral("TESTO"));
}

TEST_F(FinestreStampanti, AnnullaNonScriveNulla)
{
    auto f = apri();
    ASSERT_TRUE(f);
    f->show();
    // A pending change, so that a cancel which saved by mistake would have something to write.
    f->CmbTipoStampa[0]->setCurrentText(QStringLiteral("GRAFICA"));
    QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    // This test never calls ini(), so if the file exists the window wrote it.
    EXPECT_FALSE(QFile::exists(cartella.file(QStringLiteral("Stampanti.ini"))));
}

TEST_F(FinestreStampanti, SenzaStampantiInstallateNessunaFinestra)
{
    // The service holds the address of this same object, so the list can still be emptied after
    // the constructor has installed it.
    stampanti.elenco.clear();
    // Fills the opener's registry; the name used below is looked up there.
    ComandiFinestre::RegistraComandiModuli();
    // The menu item opens it through the shell's opener.
    EXPECT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStampanti"), nullptr));
    // apri answered true because the name is known, not because a window came up. Whether one is
    // open has to be asked separately.
    EXPECT_EQ(ComandiFinestre::aperta(QStringLiteral("FrmStampanti")), nullptr);
    // Stops the test here if there is no message, since the next lines read the first one.
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(messaggi.messaggi[0].testo,
              QStringLiteral("Nessuna stampante è installata nel sistema"));
    EXPECT_EQ(messaggi.messaggi[0].titolo, QStringLiteral("Torchivar"));
    EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Esclamazione);
    messaggi.pulisci();
}

TEST_F(FinestreStampanti, ProprietaDiUnaStampanteCheNonSiApre)
{
    auto f = apri();
    ASSERT_TRUE(f);
    // The fake printers are unknown to the system.
    QTest::mouseClick(f->CmdProprieta[1], Qt::LeftButton);
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(messaggi.messaggi[0].testo, QStringLiteral("Stampante non trovata"));
    EXPECT_EQ(messaggi.messaggi[0].titolo, QStringLiteral("Torchivar"));
    EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Critico);
    messaggi.pulisci();
}

TEST_F(FinestreStampanti, GuidaNonDisponibile)
{
    auto f = apri();
    ASSERT_TRUE(f);
    QTest::mouseClick(f->CMBGUIDA, Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Guida non disponibile!")));
    EXPECT_EQ(messaggi.messaggi.back().icona, Messaggi::Icona::Informazione);
}

// The way selected in the row decides how the per-document window opens: with the layout file
// fields for GRAFICA, without them for TESTO, and not at all while the row is blank.
TEST_F(FinestreStampanti, PersonalizzaSecondoIlModoDellaRiga)
{
    // Row 2 gets DIRETTA, which its list does not offer, so it opens with no way selected.
    ini("[CAT0]\r\nTIPOSTAMPA=GRAFICA\r\n[CAT1]\r\nTIPOSTAMPA=TESTO\r\n"
        "[CAT2]\r\nTIPOSTAMPA=DIRETTA\r\n");
    auto f = apri();
    ASSERT_TRUE(f);

    // No way chosen: the window says to choose one first; it is titled.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Impostazione Stampanti"));
    QTest::mouseClick(f->CmdPersonalizza[2], Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene(
        QStringLiteral("Scegliere prima il tipo di stampa di questa categoria (colonna \"TIPO "
                       "STAMPA\"), poi personalizzarla.")));
    EXPECT_EQ(messaggi.messaggi.back().icona, Messaggi::Icona::Informazione);

    // A row, the category its button must pass on, and whether the layout file fields must show.
    struct Caso
    {
        int riga;
        const char *categoria;
        bool grafica;
    };
    for (const Caso c : {Caso{0, "CAT0", true}, Caso{1, "CAT1", false}}) {
        QString categoria;
        // Starts as the opposite of what is expected, so the check below fails if the callback
        // never runs.
        bool fileVisibile = !c.grafica;
        // The wait is set up before the click, because its callback is what reads the window
        // opened by the click and then closes it. Values are copied out here, as the window is not
        // available afterwards.
        auto attesa = AttesaModale::su<FrmPersonalizzaStampe>([&](FrmPersonalizzaStampe *p) {
            categoria = p->Categoria;
            // True only when the field, its label and the design button are all unhidden. isHidden
            // looks at each widget's own state, not at whether the window is on the screen.
            fileVisibile = !p->TxtFileStampaGrafica->isHidden() &&
                           !p->LblFileStampaGrafica->isHidden() && !p->CmdPersonalizza->isHidden();
            p->close();
        });
        QTest::mouseClick(f->CmdPersonalizza[c.riga], Qt::LeftButton);
        EXPECT_TRUE(attesa->eseguita()) << c.riga;
        EXPECT_EQ(categoria, QString::fromLatin1(c.categoria));
        EXPECT_EQ(fileVisibile, c.grafica) << c.riga;
    }
    // The way chosen in the row counts, not the stored one.
    f->CmbTipoStampa[2]->setCurrentText(QStringLiteral("GRAFICA"));
    // The file still says DIRETTA for CAT2: the change was made only in the row and not saved, yet
    // the window must open in its graphic form.
    auto attesa = AttesaModale::su<FrmPersonalizzaStampe>([](FrmPersonalizzaStampe *p) {
        EXPECT_EQ(p->Categoria, QStringLiteral("CAT2"));
        EXPECT_FALSE(p->CmdPersonalizza->isHidden());
        p->close();
    });
    QTest::mouseClick(f->CmdPersonalizza[2], Qt::LeftButton);
    EXPECT_TRUE(attesa->eseguita());
}

// The button of row 3 needs two things, a registered opener and an open archive. The test adds
// them one at a time and opens a new window after each step.
TEST_F(FinestreStampanti, ModelliFApreLaSuaFinestraQuandoEsiste)
{
    const QString modelli = QStringLiteral("FrmFormatoModelliF");
    // The registry is shared by the whole test program, so an earlier test may have left this
    // opener registered.
    ComandiFinestre::rimuovi(modelli);
    {
        // The inner scope destroys this window before the conditions change for the next one.
        auto f = apri();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->CmdPersonalizza[3]->isEnabled());
    }
    int aperture = 0;
    // The opener only counts its calls. It holds a reference to the local counter, so it must be
    // removed before the test ends.
    ComandiFinestre::registra(modelli, [&](QWidget *, const QString &) { ++aperture; });
    // The forms' layout lives in the season archive: without one the button stays disabled.
    {
        auto f = apri();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->CmdPersonalizza[3]->isEnabled());
    }
    ArchivioProva archivio;
    // corrente() is shared state as well: the archive opened here stays the current one until
    // chiudi() below.
    ArchivioAperto::corrente().apri(db::Database::open(archivio.archivioCampagna()),
                                    {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    auto f = apri();
    ASSERT_TRUE(f);
    // An ASSERT, because a disabled button ignores the click and the count after it would fail for
    // an unclear reason.
    ASSERT_TRUE(f->CmdPersonalizza[3]->isEnabled());
    QTest::mouseClick(f->CmdPersonalizza[3], Qt::LeftButton);
    EXPECT_EQ(aperture, 1);
    // The window is destroyed first, so that it does not outlive the archive it was opened with.
    f.reset();
    // Closed by hand, so that the next tests do not find an archive whose test files are gone.
    ArchivioAperto::corrente().chiudi();
    ComandiFinestre::rimuovi(modelli);
}

// --- FrmPersonalizzaStampe ----------------------------------------------------------------

struct CasoVoce
{
    const char *nome;
    const char *categoria;
    // The key stored with the entry, by which scegli finds it.
    const char *voce;
    // The section the entry must edit: the bare category for the category's own entry, otherwise
    // category, colon and key, as in CAT0:RICEVUTE_FISCALI.
    const char *sezione;
    const char *nome_mostrato;
};

void PrintTo(const CasoVoce &c, std::ostream *os)
{
    *os << c.nome;
}

// Takes WithParamInterface and not TestWithParam, since the fixture already derives from the
// GoogleTest base class and a second one would be ambiguous.
class VociPersonalizza : public FinestreStampanti, public ::testing::WithParamInterface<CasoVoce>
{
};

// Selecting an entry must load that section's own values, and applying must write to the same
// section. The category sections hold other fonts, so reading the wrong one shows at once.
TEST_P(VociPersonalizza, OgniVoceModificaLaSuaSezione)
{
    const CasoVoce &c = GetParam();
    ini("[CAT0]\r\nFONTNAME=Categoria0\r\n[CAT1]\r\nFONTNAME=Categoria1\r\n"
        "[CAT2]\r\nFONTNAME=Categoria2\r\n[CAT4]\r\nFONTNAME=Categoria4\r\n");
    const QString sezione = QString::fromLatin1(c.sezione);
    // Written after ini() so that it adds to the file. For a category's own entry this replaces
    // the font set just above, and the same checks hold.
    INI_File::ScriviINI(sezione, QStringLiteral("FONTNAME"), QStringLiteral("Carattere Voce"),
                        QStringLiteral("Stampanti.ini"));
    INI_File::ScriviINI(sezione, QStringLiteral("STAMPANTE"), QStringLiteral("Laser Ufficio"),
                        QStringLiteral("Stampanti.ini"));
    INI_File::ScriviINI(sezione, QStringLiteral("NCOPIE"), QStringLiteral("3"),
                        QStringLiteral("Stampanti.ini"));

    // The second argument asks for the graphic form, with the layout file fields; with false they
    // are hidden.
    FrmPersonalizzaStampe f(QString::fromLatin1(c.categoria), true);
    scegli(f, c.voce);
    // The list shows the document's name; the key stays the section's.
    EXPECT_EQ(f.CmbStampa->currentText(), QString::fromUtf8(c.nome_mostrato));
    EXPECT_EQ(f.sezione(), sezione);
    EXPECT_EQ(f.TxtFontName->text(), QStringLiteral("Carattere Voce"));
    EXPECT_EQ(f.CmbStampante->currentText(), QStringLiteral("Laser Ufficio"));
    EXPECT_EQ(f.TxtNCopie->text(), QStringLiteral("3"));
    // The size was not set in any section: the field stays empty and no default appears in it.
    EXPECT_EQ(f.TxtFontSize->text(), QString());

    f.TxtFontName->setText(QStringLiteral("Arial"));
    QTest::mouseClick(f.CmdApplica, Qt::LeftButton);
    // Read from the file and not from the field, which would show Arial even if nothing had been
    // saved.
    EXPECT_EQ(
        INI_File::LeggiINI(sezione, QStringLiteral("FONTNAME"), QStringLiteral("Stampanti.ini")),
        QStringLiteral("Arial"));
}

// Each category with per-document settings has its own entry here and at least one document. The
// key with a slash is included because it becomes part of a section name.
const CasoVoce CasiVoce[] = {
    {"CategoriaDocumenti", "CAT0", "CATEGORIA - DOCUMENTI", "CAT0", "CATEGORIA - DOCUMENTI"},
    {"RicevuteFiscali", "CAT0", "RICEVUTE_FISCALI", "CAT0:RICEVUTE_FISCALI", "Ricevute Fiscali"},
    {"FatturaVenditaSansa", "CAT0", "FATTURA_VENDITA_SANSA", "CAT0:FATTURA_VENDITA_SANSA",
     "Fattura Vendita Sansa"},
    {"RicevuteProduttoriAggiunte", "CAT0", "RICEVUTE_PRODUTTORI", "CAT0:RICEVUTE_PRODUTTORI",
     "Ricevute Produttori C/Ricevute"},
    {"CategoriaTabulati", "CAT1", "CATEGORIA - TABULATI", "CAT1", "CATEGORIA - TABULATI"},
    {"SituazioneDeposito", "CAT1", "SITUAZIONE_C/DEPOSITO", "CAT1:SITUAZIONE_C/DEPOSITO",
     "Situazione C/Deposito (Totali)"},
    {"ElencoDocumentiAggiunto", "CAT1", "ELENCO_DOCUMENTI", "CAT1:ELENCO_DOCUMENTI",
     "Elenco Documenti"},
    {"RegistroOliiSenzaStampa", "CAT2", "REGISTRO_OLII", "CAT2:REGISTRO_OLII",
     "Registro Oli (non usato dalle stampe)"},
    {"RegistroIvaAggiunto", "CAT2", "REGISTRO_IVA", "CAT2:REGISTRO_IVA", "Registro IVA"},
    {"CategoriaAltreStampe", "CAT4", "CATEGORIA - ALTRE STAMPE", "CAT4",
     "CATEGORIA - ALTRE STAMPE"},
    {"AttestatoAggiunto", "CAT4", "ATTESTATO_MOLITURA", "CAT4:ATTESTATO_MOLITURA",
     "Attestato di Molitura"},
};
INSTANTIATE_TEST_SUITE_P(Voci, VociPersonalizza, ::testing::ValuesIn(CasiVoce),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// Checks the order and completeness of the entries, the widths on the screen, the printer list,
// and then that the code table and the entries agree.
TEST_F(FinestreStampanti, VociDelleCategorieSecondoLElencoPoiGliAltriCodici)
{
    FrmPersonalizzaStampe f(QStringLiteral("CAT0"), false);
    QStringList voci;
    for (int i = 0; i < f.CmbStampa->count(); ++i)
        voci.append(f.CmbStampa->itemData(i).toString());
    // The window lists the category's entries: its own entry, the documents it has always
    // listed in their order, then its other print codes.
    const CodiciStampa::Categoria *cat0 = CodiciStampa::CategoriaDi(QStringLiteral("CAT0"));
    // The pointer is used on the next lines, so a missing category must stop the test here.
    ASSERT_TRUE(cat0);
    EXPECT_EQ(voci, CodiciStampa::VociPersonalizzazione(QStringLiteral("CAT0")));
    // More entries than the listed documents, hence at least one extra: mid(1, n) below can then
    // return all n of them.
    ASSERT_GT(voci.size(), cat0->voci.size());
    EXPECT_EQ(voci.first(), QStringLiteral("CATEGORIA - DOCUMENTI"));
    EXPECT_EQ(voci.mid(1, cat0->voci.size()), cat0->voci);
    EXPECT_EQ(voci.at(1), QStringLiteral("DDT_RITIRO_OLIO"));
    EXPECT_EQ(f.CmbStampa->itemText(1), QStringLiteral("DDT Restituzione Olio ai Produttori"));
    // The names fit the office's screen, the list open.
    f.show();
    // The open list is a window of its own, so its width is measured apart from the form's, and
    // only once it has been shown.
    f.CmbStampa->showPopup();
    EXPECT_LE(f.width(), 1366);
    EXPECT_LE(f.CmbStampa->view()->window()->width(), 1366);
    fotografa(&f, QStringLiteral("FrmPersonalizzaStampe"));
    fotografa(f.CmbStampa->view()->window(), QStringLiteral("FrmPersonalizzaStampe_elenco"));
    f.CmbStampa->hidePopup();
    // The printers: an empty entry, then the installed ones.
    EXPECT_EQ(f.CmbStampante->count(), 3);
    EXPECT_EQ(f.CmbStampante->itemText(0), QString());
    EXPECT_EQ(f.CmbStampante->itemText(2), QStringLiteral("Aghi Magazzino"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral(" Personalizza Stampe"));
    EXPECT_TRUE(f.TxtFileStampaGrafica->isHidden());

    // Every print code of a category with per-document settings is among its entries, once.
    int codici = 0;
    for (const QString &codice : CodiciStampa::TuttiICodici()) {
        // A code is a four-character category, a colon and the key: CAT0:RICEVUTE_FISCALI splits
        // into CAT0 and, from position 5, RICEVUTE_FISCALI.
        const QString categoria = codice.left(4);
        if (categoria == QLatin1String("CAT3"))
            continue;
        ++codici;
        // A count of exactly one catches both a code left out and one that is listed as a document
        // and then added again with the others.
        EXPECT_EQ(CodiciStampa::VociPersonalizzazione(categoria).count(codice.mid(5)), 1)
            << qPrintable(codice);
    }
    // The number is fixed on purpose: without it, an empty code table would pass the loop. It must
    // be updated when a print code outside CAT3 is added or removed.
    EXPECT_EQ(codici, 62);
    EXPECT_TRUE(CodiciStampa::VociPersonalizzazione(QStringLiteral("CAT3")).isEmpty());
}

// Every entry of every category is shown by a name of its own: no internal key reaches the
// list, and no two entries of a category look alike.
TEST_F(FinestreStampanti, OgniVoceHaUnNomeProprio)
{
    for (const CodiciStampa::Categoria &cat : CodiciStampa::Categorie()) {
        // Started anew for each category, so two categories may use the same name.
        QStringList nomi;
        for (const QString &voce : CodiciStampa::VociPersonalizzazione(cat.sezione)) {
            const QString nome = CodiciStampa::DescrizioneVoce(cat.sezione, voce);
            SCOPED_TRACE(qPrintable(cat.sezione + QLatin1Char(':') + voce));
            // The document keys are written with underscores, so one in a name means that the key
            // itself has come through.
            EXPECT_FALSE(nome.contains(QLatin1Char('_')));
            EXPECT_FALSE(nome.isEmpty());
            EXPECT_FALSE(nomi.contains(nome));
            nomi.append(nome);
        }
    }
    for (const QString &codice : CodiciStampa::TuttiICodici())
        EXPECT_NE(CodiciStampa::Descrizione(codice), codice) << qPrintable(codice);
    // A section the table does not know keeps its own text.
    EXPECT_EQ(CodiciStampa::Descrizione(QStringLiteral("CAT0:NUOVO_DOCUMENTO")),
              QStringLiteral("CAT0:NUOVO_DOCUMENTO"));
}

// Applying writes the whole set of keys, including those left empty. This matters because an empty
// value is how a document gives a setting back to its category.
TEST_F(FinestreStampanti, ApplicaScriveLeChiaviInOrdineAncheVuote)
{
    FrmPersonalizzaStampe f(QStringLiteral("CAT0"), true);
    scegli(f, "FATTURA_MOLITURA");
    f.TxtFontName->clear();
    f.TxtFontSize->setText(QStringLiteral("10"));
    f.CmbIntestazione->setCurrentText(QStringLiteral("NO"));
    f.TxtOrientamento->setCurrentText(QStringLiteral("O"));
    f.TxtNCopie->setText(QStringLiteral("2"));
    f.CmbStampante->setCurrentText(QString());
    f.TxtFileStampaGrafica->clear();
    QTest::mouseClick(f.CmdApplica, Qt::LeftButton);
    // The comparison is on the bytes of the whole file, so key order, line ends and the empty keys
    // are checked as well as the values.
    EXPECT_EQ(cartella.leggi(QStringLiteral("Stampanti.ini")),
              QByteArray("[CAT0:FATTURA_MOLITURA]\r\nFONTNAME=\r\nFONTSIZE=10\r\n"
                         "INTESTAZIONE=NO\r\nORIENTAMENTO=O\r\nNCOPIE=2\r\nSTAMPANTE=\r\n"
                         "FILE_STAMPA_GRAFICA=\r\n"));

    // An empty key counts as absent: the document prints with its category's font.
    INI_File::ScriviINI(QStringLiteral("CAT0"), QStringLiteral("FONTNAME"), QStringLiteral("Arial"),
                        QStringLiteral("Stampanti.ini"));
    // The document's FONTNAME is empty, so the font is CAT0's Arial, while orientation and heading
    // still come from the document's own section.
    const auto s = Stampa::ImpostaStampa(QStringLiteral("CAT0:FATTURA_MOLITURA"), imp, QString());
    EXPECT_EQ(s.FontStampa, QStringLiteral("Arial"));
    EXPECT_EQ(s.OrientamentoStampa, QStringLiteral("O"));
    EXPECT_EQ(s.IntestazioneStampa, QStringLiteral("NO"));
}

// Copies 1 to 99 and a font size of 4 to 72 points where they are typed: a value outside is
// refused with its message and nothing is written.
TEST_F(FinestreStampanti, CopieEDimensioneControllateAllaScrittura)
{
    struct Caso
    {
        const char *copie, *dimensione;
        QString messaggio; // empty: written
    };
    // The accepted rows take the limits 1, 99 and 72, and show that either field may be empty. The
    // refused ones are just outside the range for copies, a word in place of a number, and a size
    // far below 4.
    const Caso casi[] = {
        {"1", "10", {}},
        {"99", "", {}},
        {"", "72", {}},
        {"0", "10", Stampa::MessaggioCopie()},
        {"100", "10", Stampa::MessaggioCopie()},
        {"due", "10", Stampa::MessaggioCopie()},
        {"2", "0,0001", Stampa::MessaggioDimensioneFont()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.copie) + " / " + c.dimensione);
        ConfigurazioneStampanti::ValoriSezione v;
        v.nCopie = QString::fromLatin1(c.copie);
        v.fontSize = QString::fromLatin1(c.dimensione);
        // An empty text means the values are accepted; otherwise the text is the message to show.
        EXPECT_EQ(ConfigurazioneStampanti::ControllaSezione(v), c.messaggio);
    }
    // The same rule through the window: OK must show the message, stay open so that the value can
    // be corrected, and create no file.
    FrmPersonalizzaStampe f(QStringLiteral("CAT1"), false);
    f.show();
    f.TxtNCopie->setText(QStringLiteral("100"));
    QTest::mouseClick(f.CmdOK, Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene(Stampa::MessaggioCopie()));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(cartella.file(QStringLiteral("Stampanti.ini"))));
}

TEST_F(FinestreStampanti, OkScriveEChiudeAnnullaNo)
{
    {
        // Cancel comes first, in a scope of its own: the file must still not exist afterwards,
        // which could not be checked once OK had written it.
        FrmPersonalizzaStampe f(QStringLiteral("CAT1"), false);
        f.show();
        f.TxtNCopie->setText(QStringLiteral("4"));
        QTest::mouseClick(f.CmdChiudi, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(QFile::exists(cartella.file(QStringLiteral("Stampanti.ini"))));
    }
    FrmPersonalizzaStampe f(QStringLiteral("CAT1"), false);
    f.show();
    f.TxtNCopie->setText(QStringLiteral("4"));
    QTest::mouseClick(f.CmdOK, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(leggi("CAT1", "NCOPIE"), QStringLiteral("4"));

    // The window is a local object, so closing it has only hidden it and its buttons can still be
    // used.
    QTest::mouseClick(f.CMBGUIDA, Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Guida non disponibile")));
    // The full text is compared, because here it has no exclamation mark, unlike the help message
    // of the printers window.
    EXPECT_EQ(messaggi.messaggi.back().testo, QStringLiteral("Guida non disponibile"));
}

// An entry of the per-document window together with the section that must receive the layout name
// and the print program that must be started for it.
struct CasoDesigner
{
    const char *nome;
    const char *categoria;
    const char *voce;
    const char *sezione;
    QString programma;
};

void PrintTo(const CasoDesigner &c, std::ostream *os)
{
    *os << c.nome;
}

class DesignerPersonalizza : public FinestreStampanti,
                             public ::testing::WithParamInterface<CasoDesigner>
{
};

// The design button stores the layout name first and then starts the program of the entry's
// category. Only that one key is written, since the user has not yet confirmed the other fields.
TEST_P(DesignerPersonalizza, ScriveIlLayoutEApreLoStrumentoGiusto)
{
    const CasoDesigner &c = GetParam();
    FrmPersonalizzaStampe f(QString::fromLatin1(c.categoria), true);
    scegli(f, c.voce);
    f.TxtFileStampaGrafica->setText(QStringLiteral("FATTURA"));
    // A preview set for another print does not change the designer's mode.
    GLOBALI::stato().ModoAnteprima = true;
    QTest::mouseClick(f.CmdPersonalizza, Qt::LeftButton);

    EXPECT_EQ(INI_File::LeggiINI(QString::fromLatin1(c.sezione),
                                 QStringLiteral("FILE_STAMPA_GRAFICA"),
                                 QStringLiteral("Stampanti.ini")),
              QStringLiteral("FATTURA"));
    // Exactly one start; the ASSERT also protects the read of the first element.
    ASSERT_EQ(avvio.avvii.size(), 1);
    // The command line is the program's path, the word PERSONALIZZA and the layout name, in this
    // order. The preview mode set above must not change that word.
    EXPECT_EQ(avvio.avvii[0],
              (QStringList{Stampa::PercorsoProgrammaStampa(c.programma),
                           QStringLiteral("PERSONALIZZA"), QStringLiteral("FATTURA")}));
    // Nothing else was written, and the window stays open.
    EXPECT_EQ(leggi(c.sezione, "FONTNAME"), QString());
}

// Documents and registers have different design programs. Each is tried with a document and with
// the category's own entry, which has no key after the category.
const CasoDesigner CasiDesigner[] = {
    {"DocumentiFattura", "CAT0", "FATTURA_MOLITURA", "CAT0:FATTURA_MOLITURA",
     Stampa::ProgrammaDocumenti},
    {"CategoriaDocumenti", "CAT0", "CATEGORIA - DOCUMENTI", "CAT0", Stampa::ProgrammaDocumenti},
    {"RegistroMolitura", "CAT2", "REGISTRO_MOLITURA", "CAT2:REGISTRO_MOLITURA",
     Stampa::ProgrammaRegistri},
    {"CategoriaRegistri", "CAT2", "CATEGORIA - REGISTRI", "CAT2", Stampa::ProgrammaRegistri},
};
INSTANTIATE_TEST_SUITE_P(Strumenti, DesignerPersonalizza, ::testing::ValuesIn(CasiDesigner),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(FinestreStampanti, PersonalizzaSenzaLayoutNonAvviaNulla)
{
    // A layout is already stored, so the test can show that a refused attempt leaves it alone.
    ini("[CAT0:DDT_RITIRO_OLIO]\r\nFILE_STAMPA_GRAFICA=DDT.frf\r\n");
    FrmPersonalizzaStampe f(QStringLiteral("CAT0"), true);
    scegli(f, "DDT_RITIRO_OLIO");
    EXPECT_EQ(f.TxtFileStampaGrafica->text(), QStringLiteral("DDT.frf"));
    // Blanks alone count as no layout name: the field is not empty, yet the name must be refused.
    f.TxtFileStampaGrafica->setText(QStringLiteral("  "));
    QTest::mouseClick(f.CmdPersonalizza, Qt::LeftButton);
    EXPECT_TRUE(avvio.avvii.isEmpty());
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Indicare il file della stampa grafica.")));
    // The check comes before the write, so the earlier name is still there and has not been
    // replaced with blanks.
    EXPECT_EQ(leggi("CAT0:DDT_RITIRO_OLIO", "FILE_STAMPA_GRAFICA"), QStringLiteral("DDT.frf"));
}

} // namespace
