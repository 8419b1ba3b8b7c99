/*
 * Connects the console's work view and logic with the ribbon controls and the general settings.
 * Check boxes and dialogs only write a setting; SettingChanged then carries the value to Cons, the
 * view and the controls, so a change from elsewhere takes the same path. The connection calls
 * start and stop the recording, and ShowIndicator derives both lamps from the current state.
 * BuildRibbon has to run before anything that reaches ShowIndicator or ApplyLook, since both use
 * the controls it creates.
 */
#include "views/uConsolePage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>

#include "core/uTerminal.h"
#include "instruments/uFileProblem.h"
#include "painters/uToolkitBridge.h"
#include "project/uFileHandling.h"
#include "sheets/uRibbonButton.h"
#include "views/uColorPanel.h"
#include "views/uConsoleSheet.h"
#include "views/uRibbonBuilder.h"

// The sheet belongs to workArea as its Qt parent. The project folder is kept as a pointer, so a
// later change of the string is seen, and the string has to outlive its use here.
TConsolePage::TConsolePage(QWidget* workArea, TTerminal& terminal, TSettings& settings, const std::string* projectFolder)
    : Terminal(terminal), Settings(settings)
{
    Sheet = new TConsoleSheet(workArea);
    Sheet->hide();
    Cons.View = Sheet;
    Cons.ProjectFolder = projectFolder;
}

TConsolePage::~TConsolePage() = default;

void TConsolePage::BuildRibbon(TRibbonBuilder& ribbon, QWidget* page)
{
    QWidget* g = ribbon.AddGroup(page, tr, QT_TR_NOOP("Konsole"), 4, 176);
    // A check box bound to one console setting, with its indicator beside it.
    auto flag = [this, g, &ribbon](const char* caption, int y, bool (TSettings::*get)() const, void (TSettings::*set)(bool),
                                   QCheckBox*& box, TColorPanel*& indicator) {
        box = new QCheckBox(g);
        // The caption is kept as a bare pointer and translated whenever the callback runs, so
        // callers must pass string literals.
        ribbon.Texts([box, caption] { box->setText(tr(caption)); });
        box->setGeometry(22, y, 152, 24);
        // This handler outlives the call to BuildRibbon, so it holds the two member pointers by
        // value and refers to the settings object itself.
        QObject::connect(box, &QCheckBox::toggled, box, [&settings = Settings, get, set](bool on) {
            // Ends the round trip: when SettingChanged sets the box to match the setting, the
            // values are already equal and nothing is written back.
            if ((settings.*get)() != on)
                (settings.*set)(on);
        });
        indicator = new TColorPanel(g, TColorPanel::IndicatorOff);
        // Centred on the box: (24 - 12) / 2 = 6 pixels below its top.
        indicator->setGeometry(6, y + 6, 12, 12);
    };
    flag(QT_TR_NOOP("Konsole aktiv"), 6, &TSettings::ConsoleActive, &TSettings::SetConsoleActive, CheckBoxConsActive,
         ActiveIndicator);
    flag(QT_TR_NOOP("Dateiaufzeichnung"), 38, &TSettings::ConsoleRecActive, &TSettings::SetConsoleRecActive, CheckBoxConsRec,
         RecIndicator);

    ribbon.AddConnectGroup(page, 184, Terminal);

    g = ribbon.AddGroup(page, tr, QT_TR_NOOP("Anzeige"), 308, 270);
    QObject::connect(ribbon.AddButton(g, tr, QT_TR_NOOP("Anzeige Löschen"), "delete", 4, 2, 150, 32), &TRibbonButton::clicked, g,
                     [this] { Sheet->Clear(); });
    QObject::connect(ribbon.AddButton(g, tr, QT_TR_NOOP("Schrift"), "instrument", 4, 36, 150, 32), &TRibbonButton::clicked, g,
                     [this] { ChooseFont(); });
    auto swatch = [this, g, &ribbon](int y, const char* caption, bool text) {
        auto* label = new QLabel(g);
        ribbon.Texts([label, caption] { label->setText(tr(caption)); });
        label->setGeometry(160, y, 84, 22);
        auto* sample = new TColorSwatch(g, 0);
        sample->setGeometry(246, y + 3, 18, 16);
        sample->setCursor(Qt::PointingHandCursor);
        // The flag picks the colour to edit: true for the font's, false for the background.
        sample->OnClick = [this, text] { ChooseColor(text); };
        return sample;
    };
    FontColor = swatch(6, QT_TR_NOOP("Schriftfarbe"), true);
    BackColor = swatch(40, QT_TR_NOOP("Hintergrund"), false);

    g = ribbon.AddGroup(page, tr, QT_TR_NOOP("Aufzeichnung"), 582, 112);
    QObject::connect(ribbon.AddButton(g, tr, QT_TR_NOOP("Datei..."), "saveas", 4, 2, 104, 32), &TRibbonButton::clicked, g,
                     [this] { ChooseRecordFile(); });
    ribbon.AddHelp(page, tr, QT_TR_NOOP("Zeilenumbrüche werden mit \"\\n\" erzeugt."), QRect(700, 8, 240, 60), 8);
}

void TConsolePage::ChooseFont()
{
    // The dialog opens without blocking and deletes itself on closing. It is also the context of
    // the connection, which therefore ends with it.
    auto* dlg = new QFontDialog(ToQFont(Settings.ConsoleFont()), Sheet->window());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dlg, &QFontDialog::fontSelected, dlg, [this](const QFont& f) {
        // A QFont carries no colour, so the current one is read when the answer comes and passed
        // along.
        Settings.SetConsoleFont(FromQFont(f, Settings.ConsoleFont().Color));
    });
    dlg->open();
}

void TConsolePage::ChooseColor(bool text)
{
    const uint32_t current = text ? Settings.ConsoleFont().Color : Settings.ConsoleBackColor();
    auto* dlg = new QColorDialog(ToQColor(current), Sheet->window());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dlg, &QColorDialog::colorSelected, dlg, [this, text](const QColor& c) {
        if (text) {
            // The colour is part of the font setting, so the whole font is copied, changed in this
            // one field and written back.
            TFont f = Settings.ConsoleFont();
            f.Color = FromQColor(c);
            Settings.SetConsoleFont(f);
        } else {
            Settings.SetConsoleBackColor(FromQColor(c));
        }
    });
    dlg->open();
}

void TConsolePage::ChooseRecordFile()
{
    // The file name cannot be chosen anew while the log is open.
    if (Cons.FileOpen())
        return;
    auto* dlg = new QFileDialog(Sheet->window(), tr("Datei"), QDir::currentPath());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setAcceptMode(QFileDialog::AcceptSave);
    dlg->selectFile(QString::fromStdString(Settings.ConsoleRecFile()));
    QObject::connect(dlg, &QFileDialog::fileSelected, dlg, [this](const QString& name) {
        Settings.SetConsoleRecFile(RelativeTo(name.toStdString(), Cons.ProjectFolder ? *Cons.ProjectFolder : std::string()));
    });
    dlg->open();
}

// Cons is updated before ShowIndicator, which reads its state from there. The result tells the
// caller whether the field belonged to the console; the record file name needs no redraw.
bool TConsolePage::SettingChanged(TSettings::TField field)
{
    switch (field) {
    case TSettings::sfConsoleActive:
        Cons.SetShown(Settings.ConsoleActive());
        CheckBoxConsActive->setChecked(Settings.ConsoleActive());
        ShowIndicator();
        return true;
    case TSettings::sfConsoleRecActive:
        Cons.SetRecording(Settings.ConsoleRecActive());
        CheckBoxConsRec->setChecked(Settings.ConsoleRecActive());
        ShowIndicator();
        return true;
    case TSettings::sfConsoleRecFile:
        Cons.SetRecordFileName(Settings.ConsoleRecFile());
        return true;
    case TSettings::sfConsoleFont:
    case TSettings::sfConsoleBackColor:
        ApplyLook();
        return true;
    default:
        return false;
    }
}

void TConsolePage::ConnectionStarted()
{
    Cons.Connected = true;
    // The lamps come after this step, because opening the log decides FileOpen and LastOpenError,
    // which ShowIndicator checks.
    Cons.StartRecording();
    ShowIndicator();
}

void TConsolePage::ConnectionStopped()
{
    Cons.Connected = false;
    Cons.StopRecording();
    ShowIndicator();
}

void TConsolePage::Drain()
{
    // Update is skipped when the console is neither shown nor recording.
    if (Cons.Shown() || Cons.Recording())
        Cons.Update();
}

void TConsolePage::ShowIndicator()
{
    // Yellow: on but not connected; green: on and connected; grey: off.
    auto colour = [this](bool on) -> uint32_t {
        if (!on)
            return TColorPanel::IndicatorOff;
        // Colours hold red in the lowest byte, then green, then blue: 0x0000FFFF is red plus
        // green, thus yellow, and 0x000000FF below is red.
        return Terminal.Connected() ? 0x0000FF00 : 0x0000FFFF;
    };
    ActiveIndicator->SetColor(colour(Cons.Shown()));
    // Red with the reason when the log could not be opened: recording is then off.
    const bool failed = Cons.Recording() && !Cons.FileOpen() && Cons.LastOpenError() != 0 && Terminal.Connected();
    // A failure overrides the usual colour. It needs recording on, no open file, a stored error
    // and a connection, so an old error does not turn the lamp red while disconnected.
    RecIndicator->SetColor(failed ? 0x000000FF : colour(Cons.Recording()));
    // Empty unless the open failed, so setting it also removes the reason left from an earlier
    // failure.
    const QString why = failed ? QString::fromStdString(Cons.RecordPath()) + ": " + FileOpenProblem(Cons.LastOpenError()) : QString();
    RecIndicator->setToolTip(why);
    CheckBoxConsRec->setToolTip(why);
}

void TConsolePage::ApplyLook()
{
    // The font's colour has to go through the palette, as a QFont has none. The swatches get the
    // same two values, so they match the view.
    const TFont& f = Settings.ConsoleFont();
    Sheet->Memo1->setFont(ToQFont(f));
    QPalette pal = Sheet->Memo1->palette();
    pal.setColor(QPalette::Text, ToQColor(f.Color));
    pal.setColor(QPalette::Base, ToQColor(Settings.ConsoleBackColor()));
    Sheet->Memo1->setPalette(pal);
    FontColor->SetColor(f.Color);
    BackColor->SetColor(Settings.ConsoleBackColor());
}
