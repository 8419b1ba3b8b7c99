#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "instruments/uQDSwitch.h"
#include "base/uShape.h"
#include "sheets/uSheetBckgnd.h"
#include "support/guifixture.h"

namespace {

// An object with one value of each kind; counts the writes.
class Target : public QObject {
public:
    int32_t Int = 5;
    int32_t Int2 = 6;
    double Real = 1.5;
    double Real2 = 2.5;
    std::string Text = "alt";
    uint32_t Color = 0x00112233;
    TFont Font{"DejaVu Sans", 10, 0x000000FF, {}};
    int Writes = 0;

    int32_t GetInt() const { return Int; }
    void SetInt(int32_t v) { Int = v, ++Writes; }
    int32_t GetInt2() const { return Int2; }
    void SetInt2(int32_t v) { Int2 = v, ++Writes; }
    double GetReal() const { return Real; }
    void SetReal(double v) { Real = v, ++Writes; }
    double GetReal2() const { return Real2; }
    void SetReal2(double v) { Real2 = v, ++Writes; }
    const std::string& GetText() const { return Text; }
    void SetText(const std::string& v) { Text = v, ++Writes; }
    uint32_t GetColor() const { return Color; }
    void SetColor(uint32_t v) { Color = v, ++Writes; }
    const TFont& GetFont() const { return Font; }
    void SetFont(const TFont& v) { Font = v, ++Writes; }
};

using T = Target;

// Types text into an edit and finishes the edit with Enter.
void Enter(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setModified(true);
    QTest::keyClick(edit, Qt::Key_Return);
}

// A page for Target in the fixture's editor, built row by row by the test through B.
class Rows : public GuiFixture {
protected:
    Rows() : Listing(DefineTargetPage()), B(*Listing) {}
    // Shows the page for the target, as selecting an object does.
    void ShowTarget() { ASSERT_TRUE(Editor->Show(&Object)); }

    TEEListing* DefineTargetPage()
    {
        Editor->DefinePage(typeid(Target), [](TListingBuilder&) {});
        return Editor->Page(typeid(Target));
    }

    TEEListing* Listing;
    TListingBuilder B;
    Target Object;
};

} // namespace

TEST_F(Rows, NumberFieldsWriteOnlyWhatConverts)
{
    auto* intRow = TEEEIntFeld::Add(B, "Zahl", Bind<T, int32_t>(&T::GetInt, &T::SetInt));
    auto* realRow = TEEERealFeld::Add(B, "Reell", Bind<T, double>(&T::GetReal, &T::SetReal));
    ShowTarget();
    struct {
        QLineEdit* edit;
        const char* typed;
        bool written;
        const char* shownAfter;
    } cases[] = {
        {intRow->Edit, "12a", false, "12a"}, {intRow->Edit, "", false, ""},
        {intRow->Edit, "-3", false, "-3"},   {intRow->Edit, "007", true, "7"},
        {realRow->Edit, "x", false, "x"},    {realRow->Edit, "12,5", true, "12.5"},
        {realRow->Edit, "1e3", true, "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int before = Object.Writes;
        Enter(c.edit, c.typed);
        EXPECT_EQ(Object.Writes - before, c.written ? 1 : 0);
        EXPECT_EQ(c.edit->text().toStdString(), c.shownAfter);
    }
    EXPECT_EQ(Object.Int, 7);
    EXPECT_EQ(Object.Real, 1000);
}

TEST_F(Rows, PairsAndDoubles)
{
    auto* intPair = TEEEIntPaar::Add(B, "Position", "X =", "Y =", Bind<T, int32_t>(&T::GetInt, &T::SetInt),
                                     Bind<T, int32_t>(&T::GetInt2, &T::SetInt2));
    auto* realPair = TEEERealPaar::Add(B, "Bereich", "von", "bis", Bind<T, double>(&T::GetReal, &T::SetReal),
                                       Bind<T, double>(&T::GetReal2, &T::SetReal2));
    auto* intDouble = TEEEIntDoppel::Add(B, "Anfang", "Ende", Bind<T, int32_t>(&T::GetInt, &T::SetInt),
                                         Bind<T, int32_t>(&T::GetInt2, &T::SetInt2));
    ShowTarget();

    // The integer pair writes only the edit that finished and keeps a bad text.
    intPair->Edit1->setText("9");
    Enter(intPair->Edit2, "abc");
    EXPECT_EQ(Object.Writes, 0);
    EXPECT_EQ(intPair->Edit2->text(), "abc");
    Enter(intPair->Edit2, "44");
    EXPECT_EQ(Object.Int, 5);
    EXPECT_EQ(Object.Int2, 44);

    // The real pair shows the object's values again after a bad text.
    Enter(realPair->Edit1, "zz");
    EXPECT_EQ(realPair->Edit1->text(), "1.5");
    EXPECT_EQ(realPair->Edit2->text(), "2.5");
    Enter(realPair->Edit2, "3,25");
    EXPECT_EQ(Object.Real2, 3.25);
    EXPECT_EQ(realPair->Edit2->text(), "3.25");

    // The integer double converts both edits and writes each that converts.
    const int before = Object.Writes;
    intDouble->Edit1->setText("x1");
    Enter(intDouble->Edit2, "8");
    EXPECT_EQ(Object.Writes - before, 1);
    EXPECT_EQ(Object.Int2, 8);
    EXPECT_EQ(intDouble->Edit1->text(), "x1");
}

TEST_F(Rows, TextColourAndChoiceRows)
{
    auto* text = TEEEZeichenfeld::Add(B, "Text", Bind<T, std::string>(&T::GetText, &T::SetText));
    auto* color = TEEEFarbe::Add(B, "Farbe", Bind<T, uint32_t>(&T::GetColor, &T::SetColor));
    auto* choice = TEEEAuswahlbox::Add(B, "Modus", {"a", "b", "c"}, Bind<T, int32_t>(&T::GetInt2, &T::SetInt2));
    Object.Int2 = 1;
    ShowTarget();
    EXPECT_EQ(color->Edit->text(), "$00112233");
    EXPECT_EQ(color->Swatch->BrushColor(), 0x00112233u);
    EXPECT_EQ(choice->Box->currentIndex(), 1);

    Enter(text->Edit, "  mit Leerzeichen ");
    EXPECT_EQ(Object.Text, "  mit Leerzeichen ");

    struct {
        const char* typed;
        uint32_t color;
    } colors[] = {{"$000000FF", 0x000000FF}, {"255", 0x000000FF}, {"rot", 0x000000FF}, {"$00FF0000", 0x00FF0000}};
    for (const auto& c : colors) {
        SCOPED_TRACE(c.typed);
        Enter(color->Edit, c.typed);
        EXPECT_EQ(Object.Color, c.color);
        EXPECT_EQ(color->Swatch->BrushColor(), c.color);
    }

    choice->Box->setCurrentIndex(2);
    EXPECT_EQ(Object.Int2, 2);
    // A rebuild with another item list shows the new items.
    {
        TListingBuilder again(*Listing);
        TEEEZeichenfeld::Add(again, "Text", {});
        TEEEFarbe::Add(again, "Farbe", {});
        TEEEAuswahlbox::Add(again, "Modus", {"x", "y"}, {});
    }
    ASSERT_EQ(choice->Box->count(), 2);
    EXPECT_EQ(choice->Box->itemText(1), "y");
    // The rows kept their callbacks.
    Enter(text->Edit, "neu");
    EXPECT_EQ(Object.Text, "neu");
}

namespace {

// An object whose count decides how many item rows its page shows, and whose two values move
// together: a write to either changes the other.
class Counted : public QObject {
public:
    int32_t Count = 1;
    int32_t Mode = 0;
    int32_t Scaled = 10;
    bool Wide = false;

    int32_t GetCount() const { return Count; }
    void SetCount(int32_t n) { Count = n, Scaled = 10 * n; }
    int32_t GetMode() const { return Mode; }
    void SetMode(int32_t m) { Mode = m; }
    int32_t GetScaled() const { return Scaled; }
    void SetScaled(int32_t v) { Scaled = v, Count = v / 10; }
    bool GetWide() const { return Wide; }
    void SetWide(bool w) { Wide = w, Scaled = w ? 100 : Scaled; }
};

} // namespace

TEST_F(Rows, ARowThatReshowsReloadsThePageAfterItsEditAPlainRowDoesNot)
{
    using C = Counted;
    Counted counted;
    TEEEIntFeld* count = nullptr;
    TEEEAuswahlbox* mode = nullptr;
    TEEEIntFeld* scaled = nullptr;
    TEEEAuswahlFeld* wide = nullptr;
    std::vector<TEEETitel*> items;
    int loads = 0;
    Editor->DefinePage(typeid(Counted), [&](TListingBuilder& b) {
        count = TEEEIntFeld::Add(b, "Anzahl", Bind<C, int32_t>(&C::GetCount, &C::SetCount));
        mode = TEEEAuswahlbox::Add(b, "Modus", {"Liste", "Einzeln"}, Bind<C, int32_t>(&C::GetMode, &C::SetMode));
        scaled = TEEEIntFeld::Add(b, "Skaliert", Bind<C, int32_t>(&C::GetScaled, &C::SetScaled));
        wide = TEEEAuswahlFeld::Add(b, "Breit", "Ein", Bind<C, bool>(&C::GetWide, &C::SetWide));
        for (int i = 0; i < 4; ++i)
            items.push_back(TEEETitel::Add(b, QString("Eintrag %1").arg(i)));
        count->Reshows = true;
        mode->Reshows = true;
        // The page shows as many item rows as the count says; in the single mode only the first.
        b.Listing().BeforeLoad = [&, &listing = b.Listing()](QObject* o) {
            ++loads;
            auto* c = dynamic_cast<Counted*>(o);
            for (int i = 0; i < 4; ++i)
                items[i]->setVisible(c && i < (c->Mode == 1 ? 1 : c->Count));
            listing.Arrange();
        };
    });
    ASSERT_TRUE(Editor->Show(&counted));
    auto shownItems = [&] {
        int shown = 0;
        for (TEEETitel* item : items)
            shown += item->isHidden() ? 0 : 1;
        return shown;
    };
    ASSERT_EQ(shownItems(), 1);

    struct {
        const char* what;
        std::function<void()> edit;
        bool reloads;
        int items;
        const char* countShown;
        const char* scaledShown;
    } cases[] = {
        {"count up", [&] { Enter(count->Edit, "3"); }, true, 3, "3", "30"},
        {"single mode", [&] { mode->Box->setCurrentIndex(1); }, true, 1, "3", "30"},
        {"list mode", [&] { mode->Box->setCurrentIndex(0); }, true, 3, "3", "30"},
        {"count down", [&] { Enter(count->Edit, "2"); }, true, 2, "2", "20"},
        // Plain rows: the object changes behind the page, which stays as it was.
        {"scaled", [&] { Enter(scaled->Edit, "40"); }, false, 2, "2", "40"},
        {"wide", [&] { QTest::mouseClick(wide->Check, Qt::LeftButton); }, false, 2, "2", "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = loads;
        c.edit();
        EXPECT_EQ(loads - before, c.reloads ? 1 : 0);
        EXPECT_EQ(shownItems(), c.items);
        EXPECT_EQ(count->Edit->text().toStdString(), c.countShown);
        EXPECT_EQ(scaled->Edit->text().toStdString(), c.scaledShown);
    }
    EXPECT_EQ(counted.Count, 4);
    EXPECT_TRUE(counted.Wide);
}

TEST_F(Rows, DialogsWriteOnlyWhenConfirmed)
{
    auto* font = TEEEFont::Add(B, "Schriftart", Bind<T, TFont>(&T::GetFont, &T::SetFont));
    auto* picture = TEEEBildDatei::Add(B, "Bilddatei", Bind<T, std::string>(&T::GetText, &T::SetText));
    ShowTarget();
    EXPECT_EQ(font->NameEdit->text(), "DejaVu Sans");
    EXPECT_EQ(font->SizeEdit->text(), "10");

    const auto savedFont = TEEDialogs::Seam().PickFont;
    const auto savedFile = TEEDialogs::Seam().PickFile;
    // Cancelled: the chooser never calls back.
    TEEDialogs::Seam().PickFont = [](QWidget*, const TFont&, std::function<void(const TFont&)>) {};
    QTest::mouseClick(font->Arrow, Qt::LeftButton);
    EXPECT_EQ(Object.Writes, 0);
    EXPECT_EQ(font->NameEdit->text(), "DejaVu Sans");

    TEEDialogs::Seam().PickFont = [](QWidget*, const TFont& shown, std::function<void(const TFont&)> chosen) {
        TFont f = shown;
        f.Name.clear();
        f.Size = 14;
        chosen(f);
    };
    QTest::mouseClick(font->Arrow, Qt::LeftButton);
    EXPECT_EQ(Object.Font.Name, "default");
    EXPECT_EQ(Object.Font.Size, 14);
    EXPECT_EQ(Object.Font.Color, 0x000000FFu);

    // A size that is not a number is put back; the name is taken.
    font->SizeEdit->setText("gross");
    Enter(font->NameEdit, "Serif");
    EXPECT_EQ(Object.Font.Name, "Serif");
    EXPECT_EQ(Object.Font.Size, 14);
    EXPECT_EQ(font->SizeEdit->text(), "14");

    // A picture in the project folder is stored by its bare name, another with its path.
    Project.SetFile("/home/user/tank.qndr");
    struct {
        const char* chosen;
        const char* stored;
    } files[] = {{"/home/user/bild.png", "bild.png"}, {"/tmp/bild.png", "/tmp/bild.png"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.chosen);
        TEEDialogs::Seam().PickFile = [&](QWidget*, const QString&, const QString&, const QString&, bool save,
                                   std::function<void(const QString&)> chosen) {
            EXPECT_FALSE(save);
            chosen(f.chosen);
        };
        QTest::mouseClick(picture->Arrow, Qt::LeftButton);
        EXPECT_EQ(Object.Text, f.stored);
        EXPECT_EQ(picture->Edit->text().toStdString(), f.stored);
    }
    Project.SetFile("");
    TEEDialogs::Seam().PickFont = savedFont;
    TEEDialogs::Seam().PickFile = savedFile;
}

TEST_F(Rows, ChoosersOpenWindowModalWithoutHoldingTheCaller)
{
    // The real choosers: each call returns while its dialog is still open (no nested loop), the
    // dialog blocks only its window, and confirming it delivers the choice.
    auto* colour = TEEEFarbe::Add(B, "Farbe", Bind<T, uint32_t>(&T::GetColor, &T::SetColor));
    auto* picture = TEEEBildDatei::Add(B, "Bilddatei", Bind<T, std::string>(&T::GetText, &T::SetText));
    ShowTarget();
    QTest::mouseClick(colour->Arrow, Qt::LeftButton);
    auto* colourDialog = colour->Edit->findChild<QColorDialog*>();
    ASSERT_NE(colourDialog, nullptr);
    EXPECT_TRUE(colourDialog->isVisible());
    EXPECT_EQ(colourDialog->windowModality(), Qt::WindowModal);
    colourDialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
    colourDialog->accept();
    EXPECT_EQ(Object.Color, 0x00332211u);

    // A cancelled file chooser writes nothing.
    const int writes = Object.Writes;
    QTest::mouseClick(picture->Arrow, Qt::LeftButton);
    auto* fileDialog = picture->Edit->findChild<QFileDialog*>();
    ASSERT_NE(fileDialog, nullptr);
    EXPECT_EQ(fileDialog->windowModality(), Qt::WindowModal);
    fileDialog->reject();
    EXPECT_EQ(Object.Writes, writes);
}

TEST_F(Rows, HidingThePanelWritesAHalfTypedEdit)
{
    auto* intRow = TEEEIntFeld::Add(B, "Zahl", Bind<T, int32_t>(&T::GetInt, &T::SetInt));
    ShowTarget();
    intRow->Edit->setText("31");
    intRow->Edit->setModified(true);
    ASSERT_TRUE(Editor->Visible());
    Editor->Hide();
    EXPECT_FALSE(Editor->Visible());
    EXPECT_EQ(Object.Int, 31);
}

TEST_F(Rows, HiddenRowsLeaveNoGap)
{
    auto* a = TEEETitel::Add(B, "Titel");
    auto* b = TEEEIntFeld::Add(B, "Zahl", Bind<T, int32_t>(&T::GetInt, &T::SetInt));
    auto* line = TEEELinie::Add(B);
    auto* c = TEEEIntFeld::Add(B, "Zahl 2", Bind<T, int32_t>(&T::GetInt2, &T::SetInt2));
    EXPECT_EQ(line->height(), 1);
    EXPECT_EQ(c->y(), 81);
    ShowTarget();
    b->hide();
    Editor->ArrangeCurrent();
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(line->y(), 40);
    EXPECT_EQ(c->y(), 41);
}

// ---- instrument listings in the panel ----

using PropertyPanel = GuiFixture;

TEST_F(PropertyPanel, ListingsAreBuiltOnceAndReusedWithTheirValues)
{
    TEEListing* listing = PageOf<TQDNumericDisp>();
    ASSERT_NE(listing, nullptr);
    const std::size_t rows = listing->Entries.size();
    EXPECT_EQ(rows, 19u);
    Editor->Recaption();
    EXPECT_EQ(PageOf<TQDNumericDisp>(), listing);
    EXPECT_EQ(listing->Entries.size(), rows);

    auto* first = TQDNumericDisp::ElemCreate(Book->Current);
    auto* second = TQDNumericDisp::ElemCreate(Book->Current);
    first->SetDecimals(1);
    second->SetDecimals(4);
    auto* decimals = dynamic_cast<TEEEIntFeld*>(listing->Entries[9]);
    ASSERT_NE(decimals, nullptr);
    Editor->Show(first);
    EXPECT_EQ(decimals->Edit->text(), "1");
    // The same listing for a second instrument of the class: its values, its writes.
    Editor->Show(second);
    EXPECT_EQ(decimals->Edit->text(), "4");
    Enter(decimals->Edit, "0");
    EXPECT_EQ(second->GetDecimals(), 0);
    EXPECT_EQ(first->GetDecimals(), 1);

    // Another class: the previous box goes before the new one shows.
    auto* out = TQDNumericOut::ElemCreate(Book->Current);
    Editor->Show(out);
    EXPECT_TRUE(listing->RowBox->isHidden());
    EXPECT_FALSE(PageOf<TQDNumericOut>()->RowBox->isHidden());
    auto* name = dynamic_cast<TEEEZeichenUAuswahl*>(PageOf<TQDNumericOut>()->Entries[2]);
    ASSERT_NE(name, nullptr);
    Enter(name->Edit, "Sollwert");
    QTest::mouseClick(name->Check, Qt::LeftButton);
    EXPECT_EQ(out->NameText(), "Sollwert=");

    // Positions above 9000 typed into the row are ignored; the row shows the old value on
    // the next load.
    auto* position = dynamic_cast<TEEEIntPaar*>(PageOf<TQDNumericOut>()->Entries[6]);
    ASSERT_NE(position, nullptr);
    Enter(position->Edit1, "9500");
    EXPECT_EQ(out->GetLeft(), 0);
    Editor->Refresh();
    EXPECT_EQ(position->Edit1->text(), "0");
}

TEST_F(PropertyPanel, AfterALanguageSwitchOnlyTheClickedInstrumentsPanelShows)
{
    auto* disp = TQDNumericDisp::ElemCreate(Book->Current);
    auto* out = TQDNumericOut::ElemCreate(Book->Current);
    struct {
        TQDElement* before;
        TQDElement* clicked;
    } cases[] = {{disp, out}, {out, disp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked == out ? "display, then output" : "output, then display");
        Editor->Show(c.before);
        // What a language switch does: the panel goes, every listing is captioned anew.
        Editor->Hide();
        Editor->Recaption();
        Editor->Show(c.clicked);
        EXPECT_TRUE(Editor->Page(typeid(*c.before))->RowBox->isHidden());
        EXPECT_FALSE(Editor->Page(typeid(*c.clicked))->RowBox->isHidden());
    }
    // Typing goes to the instrument shown.
    auto* name = dynamic_cast<TEEEZeichenUAuswahl*>(PageOf<TQDNumericOut>()->Entries[2]);
    ASSERT_NE(name, nullptr);
    Editor->Show(out);
    Enter(name->Edit, "Soll");
    QTest::mouseClick(name->Check, Qt::LeftButton);
    EXPECT_EQ(out->NameText(), "Soll=");
}

TEST_F(PropertyPanel, AnInstrumentsReshowingRowReloadsWhatItsWriteChanged)
{
    // Turning the switch bar resizes it inside the panel's own write, which the geometry
    // watch leaves alone: the size row shows the new size because the orientation row reshows.
    auto* s = TQDSwitch::ElemCreate(Book->Current);
    Editor->Show(s);
    auto* orientation = dynamic_cast<TEEEAuswahlbox*>(Editor->ShownRow("orientation"));
    auto* size = dynamic_cast<TEEEIntPaar*>(Editor->ShownRow("size"));
    ASSERT_TRUE(orientation && size);
    for (int vertical : {1, 0}) {
        SCOPED_TRACE(vertical);
        const QSize before = s->size();
        orientation->Box->setCurrentIndex(vertical);
        ASSERT_NE(s->size(), before);
        EXPECT_EQ(size->Edit1->text(), QString::number(s->width()));
        EXPECT_EQ(size->Edit2->text(), QString::number(s->height()));
    }
}

TEST_F(PropertyPanel, PlacementAvoidsTheEditedInstrument)
{
    struct {
        int left, width;
        bool onLeft;
    } cases[] = {
        {500, 300, true},  // lies in the rightmost 400 pixels with room on the left
        {300, 300, false}, // room to the right
        {400, 600, false}, // no room on the left
        {650, 100, true},
    };
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(TPropertyForm::PanelLeftFor(c.left, c.width, 1000), c.onLeft ? 0 : 600);
        d->SetLeft(c.left);
        d->SetWidth(c.width);
        Editor->Show(d);
        EXPECT_EQ(Panel->geometry(), QRect(c.onLeft ? 0 : 600, 0, 400, 700));
    }
    // The panel keeps its side when the window grows.
    Client->resize(1200, 800);
    EXPECT_EQ(Panel->geometry(), QRect(0, 0, 400, 800));
    d->SetLeft(10);
    Editor->Show(d);
    EXPECT_EQ(Panel->x(), 800);
}

TEST_F(PropertyPanel, BackgroundPageFollowsThePictureMode)
{
    Book->Current->Background->ShowListing();
    ASSERT_TRUE(Editor->Shows(Book->Current->Background.get()));
    auto& rows = PageOf<TSheetBckgnd>()->Entries;
    auto* mode = dynamic_cast<TEEEAuswahlbox*>(rows[5]);
    auto* size = dynamic_cast<TEEEIntPaar*>(rows[6]);
    ASSERT_TRUE(mode && size);
    EXPECT_EQ(mode->Box->count(), 4);
    struct {
        int mode;
        bool widthEditable, heightEditable;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        mode->Box->setCurrentIndex(c.mode);
        EXPECT_EQ(Book->Current->Background->GetPicMode(), c.mode);
        EXPECT_EQ(size->Edit1->isEnabled(), c.widthEditable);
        EXPECT_EQ(size->Edit2->isEnabled(), c.heightEditable);
    }
    mode->Box->setCurrentIndex(0);
    Enter(size->Edit1, "777");
    EXPECT_EQ(Book->Current->Background->GetPicWidth(), 777);
    auto* runColor = dynamic_cast<TEEEFarbe*>(rows[2]);
    ASSERT_NE(runColor, nullptr);
    Enter(runColor->Edit, "$00010203");
    EXPECT_EQ(Book->Current->Background->GetBckColor(), 0x00010203u);
}

TEST_F(PropertyPanel, CheckBoxCaptionsAreShownWhole)
{
    // The window's font, re-captioned as after a language change.
    const std::vector<TEEListing*> listings{PageOf<TQDNumericDisp>(), PageOf<TQDNumericOut>()};
    Editor->Form()->setFont(QFont("DejaVu Sans", 10));
    Editor->Recaption();
    int checks = 0;
    for (TEEListing* listing : listings)
        for (TEEEintrag* row : listing->Entries) {
            QCheckBox* box = nullptr;
            if (auto* text = dynamic_cast<TEEEZeichenUAuswahl*>(row))
                box = text->Check;
            else if (auto* flag = dynamic_cast<TEEEAuswahlFeld*>(row))
                box = flag->Check;
            if (!box || box->text().isEmpty())
                continue;
            SCOPED_TRACE(box->text().toStdString());
            ++checks;
            EXPECT_GE(box->width(), box->sizeHint().width());
            EXPECT_LE(box->x() + box->width(), TEEEintrag::RowWidth);
        }
    EXPECT_GE(checks, 4); // the "Zeigen" boxes of both pages
}

TEST_F(PropertyPanel, AWriteThatChangesAValueMarksTheProjectModified)
{
    auto* out = TQDNumericOut::ElemCreate(Book->Current);
    Editor->Show(out);
    auto* name = dynamic_cast<TEEEZeichenUAuswahl*>(PageOf<TQDNumericOut>()->Entries[2]);
    ASSERT_NE(name, nullptr);
    Project.ClearModified();
    // Leaving a field unchanged is no change.
    Enter(name->Edit, "");
    EXPECT_FALSE(Project.Modified());
    Enter(name->Edit, "Soll");
    EXPECT_TRUE(Project.Modified());

    // The background page too.
    Project.ClearModified();
    Book->Current->Background->ShowListing();
    auto* run = dynamic_cast<TEEEFarbe*>(PageOf<TSheetBckgnd>()->Entries[2]);
    ASSERT_NE(run, nullptr);
    Enter(run->Edit, "$00102030");
    EXPECT_EQ(Book->Current->Background->GetBckColor(), 0x00102030u);
    EXPECT_TRUE(Project.Modified());
}

// ---- panels as instances ----

namespace {

// A window of its own: a client area, a property panel in it and an editor with a page for
// Target, which counts the changes it is told of.
struct Window {
    Window()
    {
        Client.resize(1000, 700);
        Panel = new QWidget(&Client);
        Panel->setGeometry(600, 0, 400, 700);
        Client.show();
        Editor = std::make_unique<TPropertyEditor>(*Panel);
        Editor->ValueChanged = [this] { ++Changes; };
        Editor->DefinePage(typeid(Target), [this](TListingBuilder& b) {
            Number = TEEEIntFeld::Add(b, "Zahl", Bind<T, int32_t>(&T::GetInt, &T::SetInt));
            Text = TEEEZeichenfeld::Add(b, "Text", Bind<T, std::string>(&T::GetText, &T::SetText));
        });
    }

    QWidget Client;
    QWidget* Panel = nullptr;
    std::unique_ptr<TPropertyEditor> Editor;
    int Changes = 0;
    TEEEIntFeld* Number = nullptr;
    TEEEZeichenfeld* Text = nullptr;
};

} // namespace

TEST(PropertyEditors, TwoPanelsSideBySideEachShowAndWriteOnlyTheirOwnObject)
{
    Window left, right;
    Target a, b;
    a.Int = 1;
    b.Int = 2;
    ASSERT_TRUE(left.Editor->Show(&a));
    ASSERT_TRUE(right.Editor->Show(&b));
    // Each built a page of its own, in its own panel, loaded from its own object.
    ASSERT_TRUE(left.Number && right.Number);
    EXPECT_NE(left.Number, right.Number);
    EXPECT_TRUE(left.Panel->isAncestorOf(left.Number));
    EXPECT_TRUE(right.Panel->isAncestorOf(right.Number));
    EXPECT_EQ(left.Number->Edit->text(), "1");
    EXPECT_EQ(right.Number->Edit->text(), "2");
    EXPECT_TRUE(left.Editor->Shows(&a));
    EXPECT_FALSE(left.Editor->Shows(&b));
    EXPECT_TRUE(right.Editor->Shows(&b));
    EXPECT_FALSE(right.Editor->Shows(&a));

    // A write through one panel goes to its object, and only its owner is told.
    Enter(left.Number->Edit, "11");
    EXPECT_EQ(a.Int, 11);
    EXPECT_EQ(b.Int, 2);
    EXPECT_EQ(left.Changes, 1);
    EXPECT_EQ(right.Changes, 0);
    EXPECT_EQ(right.Number->Edit->text(), "2");

    // Re-captioning one keeps the other's rows and values as they are.
    left.Editor->Recaption();
    EXPECT_EQ(right.Number->Edit->text(), "2");
    EXPECT_TRUE(right.Editor->Shows(&b));

    // Hiding one writes its half-typed edit and leaves the other open with its own.
    left.Text->Edit->setText("links");
    left.Text->Edit->setModified(true);
    right.Text->Edit->setText("rechts");
    right.Text->Edit->setModified(true);
    left.Editor->Hide();
    EXPECT_FALSE(left.Editor->Visible());
    EXPECT_TRUE(right.Editor->Visible());
    EXPECT_EQ(a.Text, "links");
    EXPECT_EQ(b.Text, "alt");
    EXPECT_EQ(right.Text->Edit->text(), "rechts");
    right.Editor->Hide();
    EXPECT_EQ(b.Text, "rechts");
    EXPECT_EQ(left.Changes, 2);
    EXPECT_EQ(right.Changes, 1);
}
