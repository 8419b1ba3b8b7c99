// The interface languages: every text a user can read follows a switch to English and to
// Chinese, nothing is cut off, every Chinese glyph is there, and German comes back whole.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <functional>
#include <map>
#include <set>

#include "app/uAbout.h"
#include "app/uCmdArgs.h"
#include "app/uLangUpdate.h"
#include "app/uMain.h"
#include "sheets/uSheetBook.h"
#include "app/uRibbon.h"
#include "app/uConnectionStatus.h"
#include "instruments/uQDControls.h"
#include "instruments/uInstruments.h"
#include "instruments/uQDRemoteLabel.h"
#include "instruments/uQDSwitch.h"
#include "views/uConsolePage.h"
#include "views/uConsoleSheet.h"
#include "ports/uComPort.h"
#include "views/uInterfaceSheet.h"
#include "ports/uUDPPort.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uChannelTable.h"
#include "sheets/uRibbonButton.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"
#include "sheets/uTabBar.h"
#include "sheets/uTabLeiste.h"
#include "views/uConsoleSheet.h"

namespace {

// One readable text: where it is (stable across languages) and what it says.
using TTexts = std::map<QString, QString>;

// The search starts at o itself, so a placed instrument counts as inside; a null o gives false.
bool InInstrument(const QObject* o)
{
    // What lives in a placed instrument (its name, unit, value) is the user's, not ours.
    for (; o; o = o->parent())
        if (qobject_cast<const TQDElement*>(o))
            return true;
    return false;
}

// Builds a key from class names, object names and positions, with no readable text in it, so the
// same widget gets the same key in every language. This holds only while the widgets are created
// in the same order.
QString PathOf(const QObject* o)
{
    QStringList parts;
    for (; o; o = o->parent()) {
        // Counts the earlier siblings of the same class, which tells nameless widgets apart: the
        // second nameless QLabel under a parent ends its path in "QLabel:[1]". A top-level object
        // has no siblings to count and gets 0.
        int index = 0;
        if (const QObject* p = o->parent())
            for (const QObject* sibling : p->children()) {
                if (sibling == o)
                    break;
                if (std::strcmp(sibling->metaObject()->className(), o->metaObject()->className()) == 0)
                    ++index;
            }
        parts.prepend(QString("%1:%2[%3]").arg(o->metaObject()->className(), o->objectName()).arg(index));
    }
    return parts.join('/');
}

// Adds the entries of a menu and, by recursion, of its submenus. The key is the chain of
// positions: the first entry of a submenu at position 2 of "extras" becomes "extras/2/0".
// Separators are skipped but still use up a position.
void AddMenuTexts(const QMenu* menu, const QString& where, TTexts& out)
{
    const auto actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const QAction* a = actions[i];
        if (a->isSeparator())
            continue;
        out[where + "/" + QString::number(i)] = a->text();
        // QAction derives a tool tip from its text when none was set, so a tip equal to the text
        // brings nothing new.
        if (!a->toolTip().isEmpty() && a->toolTip() != a->text())
            out[where + "/" + QString::number(i) + "#tip"] = a->toolTip();
        if (a->menu())
            AddMenuTexts(a->menu(), where + "/" + QString::number(i), out);
    }
}

// Everything a user can read in root and its visible children: captions, titles, list
// items, read-only texts, tool tips and the entries of menus.
void Collect(QWidget* root, TTexts& out, const QString& scene)
{
    // findChildren searches the whole tree below root but leaves out root itself, hence the
    // prepend.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (InInstrument(w))
            continue;
        // Must come before the visibility test: menus are normally closed, and their entries would
        // otherwise be missed.
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            AddMenuTexts(menu, scene + "|" + PathOf(menu), out);
            continue;
        }
        // Asks whether w would show if root were shown, so the contents of a window that is not
        // open, such as the about box, are collected too.
        if (w != root && !w->isVisibleTo(root))
            continue;
        const QString key = scene + "|" + PathOf(w);
        // Blank texts leave no entry, so a text that turns blank in another language shows up as a
        // missing key, not as an empty value.
        auto put = [&](const char* role, const QString& text) {
            if (!text.trimmed().isEmpty())
                out[key + "#" + role] = text;
        };
        put("tip", w->toolTip());
        if (w->isWindow())
            put("title", w->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(w))
            put("text", label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            put("text", button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            put("title", group->title());
        else if (auto* picture = qobject_cast<TPictureButton*>(w))
            put("caption", picture->Caption());
        else if (auto* tab = qobject_cast<TTabElement*>(w))
            put("caption", tab->Caption());
        else if (auto* sheetTab = qobject_cast<TTab*>(w))
            put("caption", sheetTab->Caption);
        else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // What stands in an editable combo box or, below, in a writable memo may be the user's
            // own input and is not expected to follow the language.
            if (!combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    put(qPrintable("item" + QString::number(i)), combo->itemText(i));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (memo->isReadOnly())
                put("text", memo->toPlainText());
        }
    }
}

// Numbers, channel marks, addresses, protocol and product names, and the language names of
// the language menu read the same in every language.
bool Neutral(const QString& text)
{
    // Language names must match as a whole. Other texts are neutral when no letter remains after
    // the known words are taken out: "COM3" leaves nothing and is neutral, "UDP-Port" leaves
    // "-Port" and has to be translated.
    if (QStringList{"Deutsch", "English", "中文"}.contains(text))
        return true;
    QString rest = text;
    // The word boundaries keep a token from matching inside a longer word: "LED" is removed,
    // "LEDs" stays and counts as text.
    static const QRegularExpression tokens(R"(\b(UDP|IP|COM\d*|dev|tty[A-Za-z]*\d*|LED|Quendar|V\d+\.\d+|Linux32|X|Y)\b)");
    rest.remove(tokens);
    for (QChar c : rest)
        if (c.isLetter())
            return false;
    return true;
}

// A catalogue of the sources: German text -> its translation.
std::multimap<QString, QString> ReadCatalogue(const QString& lang)
{
    // A multimap, because the same German text can occur in several contexts of the catalogue with
    // different translations.
    std::multimap<QString, QString> entries;
    QFile f(QString(QUENDAR_SOURCE_DIR) + "/translations/quendar_" + lang + ".ts");
    // A file that cannot be opened fails the test but does not stop it; the caller then gets an
    // empty catalogue.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    QXmlStreamReader xml(&f);
    // Carries the last source text over to the translation that follows it, which relies on the
    // order of the two elements within a message.
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            entries.emplace(source, xml.readElementText());
    }
    return entries;
}

// Builds the complete main window with an interface box of both kinds and one instrument of each
// kind, so that a walk meets all their texts. The tests start in German and switch through
// TLanguage, whose setting is shared by the whole process.
class LanguageTest : public testing::Test {
protected:
    LanguageTest()
    {
        form = std::make_unique<TMainForm>(Session);
        form->Init({});
        Book = Session.Book;
        form->show();
        QCoreApplication::processEvents();
        // Both kinds of interface box, and one instrument of every kind on the sheet.
        form->SelectPage(TMainForm::pgEdit);
        // Beside the start's serial interface, which a network interface would replace.
        form->InterfaceView->StartDefault = nullptr;
        form->InterfaceView->AddUDPPort();
        for (const TKindInfo& kind : InstrumentKinds())
            Instruments.push_back(kind.Create(Book->Current));
        QCoreApplication::processEvents();
    }
    ~LanguageTest() override
    {
        // The language would otherwise carry over into the next test, whose fixture expects to
        // start in German.
        TLanguage::SetLanguage("de");
        form.reset();
    }

    // Shows a scene, collects what it shows under the scene's name.
    void Scene(const QString& name, QWidget* root, const std::function<void()>& show, TTexts& out)
    {
        // The order matters: the scene is opened, pending events bring layout and visibility up to
        // date, and only then are the texts read. The scene's name becomes part of the key, so a
        // widget seen in two scenes has two entries.
        show();
        QCoreApplication::processEvents();
        Collect(root, out, name);
    }

    // Every place of the program, in the language of the moment.
    TTexts Walk()
    {
        // Two walks can be compared only if they visit the same scenes from the same starting
        // state. So each walk closes the panels it opened, clears the failure it set and ends on
        // the edit page in the disconnected state.
        TTexts texts;
        for (int page = 0; page < TMainForm::PageCount; ++page)
            Scene("page" + QString::number(page), form.get(), [&] { form->SelectPage(page); }, texts);
        form->SelectPage(TMainForm::pgEdit);
        for (TQDElement* e : Instruments)
            Scene(QString("listing ") + e->metaObject()->className(), form->PanelProperties,
                  [&] { form->Editor().Show(e); }, texts);
        Scene("background", form->PanelProperties, [this] { Book->Current->Background->ShowListing(); }, texts);
        // The property page must be gone before the next scenes, and before the next walk collects
        // the pages with it still open.
        form->Editor().Hide();
        Scene("channels", form->PanelChannelArea, [&] { form->Channels->ShowChannels(); }, texts);
        form->Channels->HideChannels();
        form->SelectPage(TMainForm::pgInterface);
        for (TPortBox* box : form->InterfaceView->BoxList)
            Scene(QString("interface ") + box->metaObject()->className(), form->InterfaceView,
                  [&] { form->InterfaceView->BoxClick(box); }, texts);
        // A failure's reason in the box, beside the settings and in the status label.
        TQDPort* failing = form->InterfaceView->BoxList.back()->Port;
        Scene("failure", form.get(),
              [&] {
                  // The failure is written straight into the port, so no real port has to be
                  // occupied. The box and the status line are then told separately to show it.
                  failing->Failure = {TPortFailureKind::PortInUse, 0, "15005"};
                  static_cast<TPortBox*>(failing->Box.get())->ShowFailure();
                  form->Status().ShowConnectionState(TConnectionState::Disconnected);
              },
              texts);
        // Has to happen before the states are read below: with a failure still set, the
        // disconnected state would show the failure text in place of its own.
        failing->Failure = {};
        static_cast<TPortBox*>(failing->Box.get())->ShowFailure();
        // Disconnected comes last, so the walk leaves the window unconnected.
        for (auto state : {TConnectionState::Connecting, TConnectionState::Connected, TConnectionState::Disconnected}) {
            form->Status().ShowConnectionState(state);
            texts["status" + QString::number(static_cast<int>(state))] = form->Status().StatusText();
        }
        form->SelectPage(TMainForm::pgEdit);
        // The menus: extras with languages, the add-instrument menus, the sheet menus.
        std::unique_ptr<QMenu> extras(form->BuildExtrasMenu());
        AddMenuTexts(extras.get(), "extras", texts);
        for (auto* button : form->findChildren<TRibbonButton*>(QRegularExpression("^ButtonInst"))) {
            // The menu comes into being with the click, so the new one is found by comparing the
            // menus before and after. The click has to return while the menu is open; a blocking
            // menu would hang the test here.
            const auto before = form->findChildren<QMenu*>();
            QTest::mouseClick(button, Qt::LeftButton);
            for (QMenu* m : form->findChildren<QMenu*>())
                if (!before.contains(m)) {
                    AddMenuTexts(m, "add " + button->objectName(), texts);
                    // An open popup would take the mouse input meant for the next button.
                    m->close();
                }
        }
        AddMenuTexts(form->RunSheetHost->PopupMenu1, "instrument menu", texts);
        AddMenuTexts(form->RunSheetHost->PopupMenu2, "sheet menu", texts);
        AddMenuTexts(form->RunSheetHost->TabLeiste->TabMenu, "tab menu", texts);
        // The about box and the file dialogs (their titles and the project filter).
        Collect(form->findChild<TFormAbout*>(), texts, "about");
        // These dialogs are read without being opened; they have to exist as children of the
        // window by now.
        for (QFileDialog* dlg : form->findChildren<QFileDialog*>()) {
            texts["dialog " + PathOf(dlg) + "#title"] = dlg->windowTitle();
            texts["dialog " + PathOf(dlg) + "#filter"] = dlg->nameFilters().join(";");
        }
        texts["window title"] = form->windowTitle();
        return texts;
    }

    // Declared first: it outlives the window that drives it.

    TSession Session;

    std::unique_ptr<TMainForm> form;
    // Borrowed from the session, as the instruments below are from its sheet; the fixture deletes
    // neither.
    TSheetBook* Book = nullptr;
    std::vector<TQDElement*> Instruments;
};

} // namespace

// Records the texts in German, compares them key by key with the English and Chinese ones, then
// switches back and expects the first record again. A text set once and not renewed at a switch
// fails in the middle part; one that is renewed wrongly on the way back fails in the last.
TEST_F(LanguageTest, NothingIsLeftInGermanAndGermanComesBackWhole)
{
    const TTexts german = Walk();
    // Guards against a walk that finds almost nothing, with which the comparisons below would pass
    // without testing much.
    ASSERT_GT(german.size(), 200u);
    // Texts a translator kept as they are in English ("Terminal", "Port", "Name").
    std::set<QString> sameInEnglish;
    // Only the English catalogue excuses an unchanged text; in Chinese an unchanged text that is
    // not neutral is an error.
    for (const auto& [source, translation] : ReadCatalogue("en"))
        if (source == translation)
            sameInEnglish.insert(source);

    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(TLanguage::SetLanguage(lang));
        EXPECT_EQ(TLanguage::Current(), lang);
        const TTexts shown = Walk();
        // Counts the texts really compared, since missing keys and neutral texts are skipped
        // silently. With 400 German texts more than 300 must be compared; the neutral ones count
        // against that quota as well.
        int compared = 0;
        for (const auto& [key, text] : german) {
            const auto it = shown.find(key);
            if (it == shown.end() || Neutral(text))
                continue;
            ++compared;
            // Looks the text up in the catalogue, so an entry the translator deliberately left
            // alone passes while a forgotten one fails.
            const bool keptOnPurpose = QString(lang) == "en" && sameInEnglish.count(text);
            EXPECT_TRUE(it->second != text || keptOnPurpose)
                << "still German: " << key.toStdString() << " = " << text.toStdString();
            // Catches what the comparison above lets through: a text that did change but still
            // contains a German part.
            EXPECT_FALSE(it->second.contains(QRegularExpression("[äöüÄÖÜß]")))
                << "German letters in " << key.toStdString() << " = " << it->second.toStdString();
        }
        // Nearly every German text has its place in the other language too.
        EXPECT_GT(compared, static_cast<int>(german.size()) * 3 / 4);
    }

    ASSERT_TRUE(TLanguage::SetLanguage("de"));
    const TTexts back = Walk();
    for (const auto& [key, text] : german) {
        const auto it = back.find(key);
        // Here a missing key is an error, unlike above, and ends the test, because the iterator is
        // used in the next line.
        ASSERT_NE(it, back.end()) << key.toStdString();
        EXPECT_EQ(it->second, text) << key.toStdString();
    }
}

TEST_F(LanguageTest, RunTimeTextsShowTheirCurrentMeaning)
{
    // The status shows the state it is in, in the new words.
    form->Status().ShowConnectionState(TConnectionState::Connected);
    EXPECT_EQ(form->Status().StatusText(), "Verbunden");
    // No state is shown again after the switch: the status has to renew its text by itself.
    TLanguage::SetLanguage("en");
    EXPECT_EQ(form->Status().StatusText(), "Connected");
    form->Status().ShowConnectionState(TConnectionState::Disconnected);
    EXPECT_EQ(form->Status().StatusText(), "Disconnected");
    TLanguage::SetLanguage("zh");
    EXPECT_EQ(form->Status().StatusText(), "已断开");

    // What the user typed stays.
    form->Ribbon().EditSimulateRecv->setText("#7F3,5;");
    form->Ribbon().EditSimulateSend->setText("#30SHallo;");
    TLanguage::SetLanguage("en");
    EXPECT_EQ(form->Ribbon().EditSimulateRecv->text(), "#7F3,5;");
    EXPECT_EQ(form->Ribbon().EditSimulateSend->text(), "#30SHallo;");

    // The interface fields show the interface's own settings, the parity list translated.
    form->SelectPage(TMainForm::pgInterface);
    TInterfaceSheet& page = *form->InterfaceView;
    // The cast is unchecked and relies on the first box belonging to the serial interface from the
    // start, which the fixture takes care to keep.
    auto* com = static_cast<TComPort*>(page.BoxList.front()->Port);
    com->Parity = 'O';
    com->BaudRate = 57600;
    // The settings were changed directly in the port; the click on its box brings them into the
    // fields.
    page.BoxClick(page.BoxList.front());
    TLanguage::SetLanguage("zh");
    EXPECT_EQ(page.ComboBoxParity->currentText(), "奇校验");
    EXPECT_EQ(page.ComboBoxBaudrate->currentText(), "57600");
    // Translating the parity list must not write back: the selection may change its wording, but
    // the port keeps its 'O'.
    EXPECT_EQ(com->Parity, 'O');
    TLanguage::SetLanguage("de");
    EXPECT_EQ(page.ComboBoxParity->currentText(), "Ungerade");

    // A sheet keeps the name it was given by the user; a given name follows the language.
    TLanguage::SetLanguage("en");
    EXPECT_EQ(Book->Sheets.front()->Caption, "Sheet 1");
    // From here on the name counts as the user's, so the switch to German must leave "Tank" alone,
    // whereas the default name had followed to "Sheet 1".
    Book->Sheets.front()->SetCaption("Tank");
    TLanguage::SetLanguage("de");
    EXPECT_EQ(Book->Sheets.front()->Caption, "Tank");

    // A property page open at the switch is closed; the next instrument clicked shows its
    // own page, and only that.
    TPropertyEditor& editor = form->Editor();
    editor.Show(Instruments.front());
    ASSERT_TRUE(form->Editor().Visible());
    TLanguage::SetLanguage("en");
    EXPECT_FALSE(form->Editor().Visible());
    TQDElement* other = nullptr;
    // Pages are looked up by the instrument's type, so the second instrument must differ in type
    // from the first. The last match wins, and the assertion below stops the test if there is
    // none.
    for (TQDElement* e : Instruments)
        if (editor.HasPage(e) && typeid(*e) != typeid(*Instruments.front()))
            other = e;
    ASSERT_NE(other, nullptr);
    editor.Show(other);
    // isHidden looks at the row box's own flag, independent of whether the panels around it are
    // showing.
    EXPECT_TRUE(editor.Page(typeid(*Instruments.front()))->RowBox->isHidden());
    EXPECT_FALSE(editor.Page(typeid(*other))->RowBox->isHidden());
    // An unknown language is refused and the current one stays in force.
    EXPECT_FALSE(TLanguage::SetLanguage("fr"));
    EXPECT_EQ(TLanguage::Current(), "en");
}

// The instruments are created after the switch, so their default texts have to come from the
// language in force at that moment. Caption 0 of the switch is the off state, caption 1 the on
// state.
TEST_F(LanguageTest, TextsANewInstrumentGetsFollowTheLanguage)
{
    struct {
        const char* lang;
        QString empty;
        std::string off, on;
    } cases[] = {{"en", "empty", "Off", "On"}, {"zh", "空", "关", "开"}, {"de", "leer", "Aus", "Ein"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        ASSERT_TRUE(TLanguage::SetLanguage(c.lang));
        auto* label = TQDRemoteLabel::ElemCreate(Book->Current);
        auto* bar = TQDSwitch::ElemCreate(Book->Current);
        EXPECT_EQ(label->TextLabel->Text(), c.empty);
        EXPECT_EQ(bar->GetCaption(0), c.off);
        EXPECT_EQ(bar->GetCaption(1), c.on);
        // Given captions stay what they were given.
        bar->SetCaption(0, "Zu");
        EXPECT_EQ(bar->GetCaption(0), "Zu");
    }
}

// The captions of standard buttons come from Qt's own translations, not from the program's texts,
// so a switch has to change those as well. The box is built after the switch and is never shown.
TEST_F(LanguageTest, QtDialogsSpeakTheLanguageToo)
{
    const struct {
        const char* lang;
        const char* cancel;
    } cases[] = {{"de", "Abbrechen"}, {"en", "Cancel"}, {"zh", "取消"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        TLanguage::SetLanguage(c.lang);
        QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8(c.cancel));
    }
}

TEST_F(LanguageTest, CommandLineChoosesTheLanguage)
{
    const struct {
        QStringList args;
        const char* lang;
    } cases[] = {
        {{"-lang=en"}, "en"},
        {{"-LANG=ZH"}, "zh"},
        {{"-lang=de"}, "de"},
        // Checked de, en, zh: the last check that matches wins, whatever the order given.
        {{"-lang=zh", "-lang=en"}, "zh"},
        {{"-lang=fr"}, "de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Each case starts from German. That is why the unknown "-lang=fr" is expected to give
        // "de": it changes nothing.
        TLanguage::SetLanguage("de");
        TCmdArgs::Process(*form, c.args);
        EXPECT_EQ(TLanguage::Current(), c.lang);
    }
    TLanguage::SetLanguage("zh");
    // The tab captions have to follow too, not just the name of the current language.
    EXPECT_EQ(form->TabBar->Captions.front(), "运行");
}

// Checks the glyphs in two ways: every translation of the Chinese catalogue against the font meant
// for it, then the labels on screen against the fonts they really use.
TEST_F(LanguageTest, EveryChineseGlyphIsInTheFont)
{
    const QFont cjk(TLanguage::CjkFamily);
    // Qt silently substitutes another font for a missing family. QFontInfo names the one really in
    // use, so a missing font ends the test here with a clear reason, not with a failure per glyph.
    ASSERT_EQ(QFontInfo(cjk).family(), TLanguage::CjkFamily) << "fonts-wqy-microhei is not installed";
    const QFontMetrics cjkMetrics(cjk);
    auto check = [](const QFontMetrics& fm, const QString& text, const std::string& where) {
        // Goes by whole code points, so a character that QString stores as two units is looked up
        // as one. Spaces and line breaks need no glyph.
        for (char32_t c : text.toUcs4())
            if (!QChar::isSpace(c))
                EXPECT_TRUE(fm.inFontUcs4(c)) << where << ": U+" << std::hex << static_cast<uint32_t>(c);
    };
    for (const auto& [source, translation] : ReadCatalogue("zh"))
        check(cjkMetrics, translation, source.toStdString());

    // And the fonts the widgets draw with reach them.
    TLanguage::SetLanguage("zh");
    // The walk visits all scenes in Chinese first; the labels checked afterwards are those visible
    // on the edit page, where it ends.
    TTexts shown = Walk();
    for (QWidget* w : form->findChildren<QWidget*>())
        if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisibleTo(form.get()))
            check(label->fontMetrics(), label->text(), PathOf(label).toStdString());
    EXPECT_FALSE(shown.empty());
}

namespace {

// Captions wider than their widget, in root's visible widgets.
QStringList CutOff(QWidget* root, const QString& scene)
{
    // One line for each caption that does not fit; an empty list means that all measured captions
    // do. Widgets hidden in the scene and the contents of instruments are left out.
    QStringList cut;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || InInstrument(w))
            continue;
        QString text;
        int need = 0;
        // Measured with the widget's own font, since sizes and families can differ from one widget
        // to the next.
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A label that shows a picture has no caption to measure.
            if (label->text().isEmpty() || !label->pixmap().isNull())
                continue;
            text = label->text();
            // A wrapping label uses as many lines as it needs, so it runs out of height, not
            // width: it is measured here and skips the width test below.
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    cut << QString("%1: %2 (%3 high, needs %4)")
                               .arg(scene, text)
                               .arg(label->height())
                               .arg(label->heightForWidth(label->width()));
                continue;
            }
            need = fm.horizontalAdvance(text) + 2 * label->margin();
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            text = check->text();
            // The size hint includes the box beside the text. A check box without text needs
            // nothing and is not reported.
            need = text.isEmpty() ? 0 : check->sizeHint().width();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            text = radio->text();
            need = text.isEmpty() ? 0 : radio->sizeHint().width();
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            text = push->text();
            // The 8 pixels allow for the button's edges: a caption 73 wide needs 81 and is
            // reported on a button 80 wide, while one of 72 just fits.
            need = fm.horizontalAdvance(text) + 8;
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            text = group->title();
            need = fm.horizontalAdvance(text) + 16;
        } else if (auto* ribbon = qobject_cast<TRibbonButton*>(w)) {
            text = ribbon->Caption();
            // The caption starts to the right of the picture, so the room before it counts towards
            // the width needed.
            need = text.isEmpty() ? 0 : ribbon->TextLeftEdge() + fm.horizontalAdvance(text);
        } else if (auto* tab = qobject_cast<TTabElement*>(w)) {
            text = tab->Caption();
            need = fm.horizontalAdvance(text) + 4;
        } else {
            // Other kinds of widget are not measured, so combo boxes and input fields can be cut
            // off without being noticed here.
            continue;
        }
        if (need > w->width())
            cut << QString("%1: \"%2\" is %3 wide, needs %4").arg(scene, text).arg(w->width()).arg(need);
    }
    return cut;
}

} // namespace

// Opens the pages, the interface settings and the property pages in each language and gathers all
// captions that do not fit, so one run reports the whole list for a language and not just the
// first find.
TEST_F(LanguageTest, NothingIsCutOffInAnyLanguage)
{
    for (const char* lang : {"de", "en", "zh"}) {
        SCOPED_TRACE(lang);
        TLanguage::SetLanguage(lang);
        QStringList cut;
        for (int page = 0; page < TMainForm::PageCount; ++page) {
            form->SelectPage(page);
            // Widths are final only after the pending layout events have run; measuring earlier
            // would compare against the previous sizes.
            QCoreApplication::processEvents();
            cut << CutOff(form.get(), "page " + QString::number(page));
        }
        for (TPortBox* box : form->InterfaceView->BoxList) {
            form->InterfaceView->BoxClick(box);
            cut << CutOff(form->InterfaceView, QString("interface ") + box->metaObject()->className());
        }
        form->SelectPage(TMainForm::pgEdit);
        for (TQDElement* e : Instruments) {
            form->Editor().Show(e);
            QCoreApplication::processEvents();
            cut << CutOff(form->PanelProperties, QString("listing ") + e->metaObject()->className());
        }
        Book->Current->Background->ShowListing();
        cut << CutOff(form->PanelProperties, "background");
        // Closes the listing, so the next language starts its pages without it.
        form->Editor().Hide();
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    }
}
