/*
 * Connects the terminal logic in Term with the work view and the ribbon's controls. The controls
 * pass switches, the interface choice and the capture file to Term; indicators, tooltips and the
 * note under the byte box are read back from it. Term exists only from Start to Stop, and the
 * ribbon's handlers use it unchecked, so Start must have run before a control is worked. The
 * connection calls start and stop the capture, and Drain runs Term's update and then shows what it
 * changed.
 */
#include "views/uTermPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <cerrno>
#include <QMessageBox>
#include <QPushButton>

#include "core/uTerminal.h"
#include "instruments/uFileProblem.h"
#include "ports/uPortList.h"
#include "ports/uUDPPort.h"
#include "project/uFileHandling.h"
#include "sheets/uRibbonButton.h"
#include "views/uColorPanel.h"
#include "views/uPortFailureText.h"
#include "views/uRibbonBuilder.h"
#include "views/uTermSheet.h"

TTermPage::TTermPage(QWidget* workArea, TTerminal& terminal, const TPortList& ports, TSettings& settings)
    : Terminal(terminal), Ports(ports), Settings(settings)
{
    // Qt's parent link makes workArea the owner, so the page does not delete the sheet.
    Sheet = new TTerminalSheet(workArea);
    Sheet->hide();
}

TTermPage::~TTermPage() = default;

void TTermPage::BuildRibbon(TRibbonBuilder& ribbon, QWidget* page)
{
    QWidget* g = ribbon.AddGroup(page, tr, QT_TR_NOOP("Terminal"), 4, 236);
    CheckBox1 = new QCheckBox(g);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(22, 4, 210, 22);
    Indicator = new TColorPanel(g, TColorPanel::IndicatorOff);
    Indicator->setGeometry(6, 9, 12, 12);
    auto* portLabel = new QLabel(g);
    ribbon.Texts([this, portLabel] {
        CheckBox1->setText(tr("Terminal aktiv"));
        portLabel->setText(tr("Terminalschnittstelle:"));
    });
    portLabel->setGeometry(6, 26, 226, 18);
    ComboPortChoice = new QComboBox(g);
    ComboPortChoice->setObjectName("ComboPortChoice");
    ComboPortChoice->setGeometry(6, 44, 226, 24);
    QObject::connect(CheckBox1, &QCheckBox::toggled, g, [this](bool on) {
        // Term changes first, because ShowIndicator reads the colour back from it.
        Term->SetActive(on);
        ShowIndicator();
    });
    // This signal also comes while RefreshInterfaceList clears and refills the box. The disabled
    // state then keeps Term's selection untouched, while the capture source and the note still
    // follow the index.
    QObject::connect(ComboPortChoice, &QComboBox::currentIndexChanged, g, [this](int index) {
        if (ComboPortChoice->isEnabled())
            Term->InterfaceChosen(index);
        NameCaptureSource();
        ShowRefusedNote();
    });

    // Groups stand 4 pixels apart: the first ends at 4 + 236 = 240, this one runs from 244 to 364,
    // and the next begins at 368.
    ribbon.AddConnectGroup(page, 244, Terminal);

    QWidget* view = ribbon.AddGroup(page, tr, QT_TR_NOOP("Anzeige"), 368, 160);
    auto* clear = ribbon.AddButton(view, tr, QT_TR_NOOP("Anzeige Löschen"), "delete", 4, 2, 152, 32);
    // Replaces the name that AddButton built from the caption, so finding the button does not
    // depend on its wording.
    clear->setObjectName("ButtonTermClear");
    QObject::connect(clear, &TRibbonButton::clicked, view, [this] { Term->Clear(); });
    CheckBoxPause = new QCheckBox(view);
    CheckBoxPause->setObjectName("CheckBoxPause");
    CheckBoxPause->setGeometry(8, 40, 148, 24);
    ribbon.Texts([this] { CheckBoxPause->setText(tr("Anhalten")); });
    QObject::connect(CheckBoxPause, &QCheckBox::toggled, view, [this](bool on) { Term->SetPaused(on); });

    QWidget* capture = ribbon.AddGroup(page, tr, QT_TR_NOOP("Mitschnitt"), 532, 146);
    CheckBoxCapture = new QCheckBox(capture);
    CheckBoxCapture->setObjectName("CheckBoxCapture");
    CheckBoxCapture->setGeometry(22, 4, 124, 24);
    CaptureIndicator = new TColorPanel(capture, TColorPanel::IndicatorOff);
    CaptureIndicator->setGeometry(6, 10, 12, 12);
    ribbon.Texts([this] { CheckBoxCapture->setText(tr("Mitschnitt")); });
    QObject::connect(CheckBoxCapture, &QCheckBox::toggled, capture, [this](bool on) {
        Term->SetCapturing(on);
        ShowIndicator();
    });
    auto* file = ribbon.AddButton(capture, tr, QT_TR_NOOP("Datei..."), "saveas", 4, 34, 142, 32);
    file->setObjectName("ButtonCaptureFile");
    QObject::connect(file, &TRibbonButton::clicked, capture, [this] { ChooseCaptureFile(); });

    // The longest help text of the ribbon: smaller than the others so it fits its field.
    QLabel* help = ribbon.AddHelp(page, tr,
                                  QT_TR_NOOP("Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen der in \"Terminalschnittstelle\" "
                                             "ausgewählten Schnittstelle an. Gültige Befehle dieser Schnittstelle werden im rechten Fenster "
                                             "aufgelistet. Das 'x' zeigt an, dass der Befehl an ein Instrument weitergeleitet wurde."),
                                  QRect(680, 2, 270, 86), 7);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TTermPage::Start(const std::string* projectFolder)
{
    Term = std::make_unique<TTerm>(Terminal);
    // The second argument asks for appending, so starting with a stored name does not wipe an
    // earlier capture.
    Term->SetCaptureFileName(Settings.TerminalCaptureFile(), true);
    Term->ProjectFolder = projectFolder;
    // Only the pointer is kept: the string must outlive its use here, and CaptureFileChosen sees
    // the folder's value of the moment.
    ProjectFolder = projectFolder;
    Term->View = Sheet;
    Term->Clear();
    ShowIndicator();
}

void TTermPage::Stop()
{
    // Afterwards IndicatorColor and CaptureColor report off, and ShowRefusedNote falls back to no
    // interface, since they test Term for null.
    Term.reset();
}

void TTermPage::ChooseCaptureFile()
{
    // While a capture file is open the button does nothing, so the name cannot change under a
    // running capture.
    if (Term->CaptureOpen())
        return;
    auto* dlg = new QFileDialog(Sheet->window(), tr("Datei"), QDir::currentPath());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setAcceptMode(QFileDialog::AcceptSave);
    // The question below is the one that matters: go on or start anew.
    dlg->setOption(QFileDialog::DontConfirmOverwrite);
    dlg->selectFile(QString::fromStdString(Term->CapturePath()));
    // The dialog does not block, so the choice arrives here later. The page is no QObject; the
    // sheet serves as context and ends the connection when it is destroyed.
    QObject::connect(dlg, &QFileDialog::fileSelected, Sheet, [this](const QString& name) { CaptureFileChosen(name); });
    dlg->open();
}

void TTermPage::CaptureFileChosen(const QString& name)
{
    const std::string stored = RelativeTo(name.toStdString(), ProjectFolder ? *ProjectFolder : std::string());
    if (!QFileInfo(name).exists()) {
        // With no file to keep or wipe there is nothing to ask. Term gets the name when
        // SettingChanged is called for this field.
        Settings.SetTerminalCaptureFile(stored);
        return;
    }
    // An earlier capture is there: appended, its sessions stay apart by their header lines.
    auto* box = new QMessageBox(QMessageBox::Question, tr("Mitschnitt"),
                                tr("»%1« gibt es schon. Anhängen (mit einer Kopfzeile mit Datum, Uhrzeit und "
                                   "Schnittstelle) oder überschreiben?")
                                    .arg(QFileInfo(name).fileName()),
                                QMessageBox::NoButton, Sheet->window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName("CaptureQuestion");
    QPushButton* append = box->addButton(tr("Anhängen"), QMessageBox::AcceptRole);
    QPushButton* overwrite = box->addButton(tr("Überschreiben"), QMessageBox::DestructiveRole);
    box->addButton(tr("Abbrechen"), QMessageBox::RejectRole);
    append->setObjectName("Anhaengen");
    overwrite->setObjectName("Ueberschreiben");
    // Enter picks appending, the answer that keeps the existing data.
    box->setDefaultButton(append);
    QObject::connect(box, &QDialog::finished, Sheet, [this, box, append, overwrite, stored] {
        // Cancelling or closing the box leaves both the setting and Term's file name as they were.
        if (box->clickedButton() != append && box->clickedButton() != overwrite)
            return;
        // Stored before Term is told: should the change come back through SettingChanged, that
        // sets the name with appending on, and the call below must come last for a choice to
        // overwrite to hold.
        Settings.SetTerminalCaptureFile(stored);
        Term->SetCaptureFileName(stored, box->clickedButton() == append);
    });
    box->open();
}

bool TTermPage::SettingChanged(TSettings::TField field)
{
    // The result tells whose field it is, not whether anything was updated: the capture field
    // gives true even before Start, which reads the setting itself.
    if (field != TSettings::sfTerminalCaptureFile)
        return false;
    // A name that was not just chosen (read from the project) never wipes what the file holds.
    if (Term)
        Term->SetCaptureFileName(Settings.TerminalCaptureFile(), true);
    return true;
}

void TTermPage::RefreshInterfaceList()
{
    // Disabled while filling, so the refill is not taken for the user's choice.
    ComboPortChoice->setEnabled(false);
    ComboPortChoice->clear();
    for (std::size_t i = 0; i < Ports.Count(); ++i)
        ComboPortChoice->addItem(QString::number(i + 1) + ": " + QString::fromStdString(InterfaceText(Ports[i])));
    // Term learns the new count before its selection is read, so the index shown belongs to the
    // refilled list.
    Term->InterfaceListChanged(static_cast<int>(Ports.Count()));
    ComboPortChoice->setCurrentIndex(Ports.Empty() ? -1 : Term->SelectedInterface());
    ComboPortChoice->setEnabled(true);
    // Adding the first entry already selects it, so choosing index 0 again sends no signal; name
    // and note are therefore refreshed here, once the list is complete.
    NameCaptureSource();
    ShowRefusedNote();
    ShowIndicator();
}

std::string TTermPage::InterfaceText(TQDPort& port)
{
    // A UDP interface listens on one port and sends to another: both, as its box shows them.
    if (auto* udp = dynamic_cast<TUDPPort*>(&port))
        return "UDP " + udp->LocalIp + " /" + udp->LocalPort + " | " + udp->ClientIp + " /" + udp->ClientPort;
    return port.GetInfo();
}

void TTermPage::NameCaptureSource()
{
    if (!Term)
        return;
    const int index = ComboPortChoice->currentIndex();
    // Index -1, an empty choice, gives an empty name; it is tested before the cast, which would
    // turn it into a huge number.
    Term->CaptureSource = index >= 0 && static_cast<std::size_t>(index) < Ports.Count() ? InterfaceText(Ports[index]) : std::string();
}

uint32_t TTermPage::IndicatorColor() const
{
    if (!Term || !Term->Active())
        return TColorPanel::IndicatorOff;
    // The lowest byte is red and the next green: 0x0000FF00 is green, and 0x0000FFFF, with both,
    // is yellow.
    return Terminal.Connected() ? 0x0000FF00 : 0x0000FFFF;
}

uint32_t TTermPage::CaptureColor() const
{
    if (!Term || !Term->Capturing())
        return TColorPanel::IndicatorOff;
    // CaptureProblem is empty without a connection, so red appears only while connected; otherwise
    // yellow shows, even if bytes were lost before.
    if (!CaptureProblem().isEmpty())
        return 0x000000FF;
    return Terminal.Connected() ? 0x0000FF00 : 0x0000FFFF;
}

QString TTermPage::CaptureProblem() const
{
    if (!Term || !Term->Capturing() || !Terminal.Connected())
        return {};
    const QString file = QString::fromStdString(Term->CapturePath()) + ": ";
    // A capture that is not open counts as a problem only with an error code; 0 yields no text.
    if (!Term->CaptureOpen())
        return Term->CaptureError() != 0 ? file + FileOpenProblem(Term->CaptureError()) : QString();
    if (Term->CaptureLost() == 0)
        return {};
    const int error = Term->CaptureError();
    // No space left, file too large and quota used up all mean that no more fits, so they share
    // one text.
    const QString why = error == ENOSPC || error == EFBIG || error == EDQUOT ? tr("Datenträger voll") : tr("Schreibfehler");
    // The file name is joined outside arg, so a percent sign in it is not taken for a placeholder.
    // 512 lost bytes on a full disk read "512 Bytes nicht geschrieben (Datenträger voll)" after
    // the name.
    return file + tr("%1 Bytes nicht geschrieben (%2)").arg(Term->CaptureLost()).arg(why);
}

void TTermPage::ShowIndicator()
{
    // Both indicators are null until BuildRibbon has run, and this may be called earlier.
    if (Indicator)
        Indicator->SetColor(IndicatorColor());
    if (!CaptureIndicator)
        return;
    CaptureIndicator->SetColor(CaptureColor());
    const QString why = CaptureProblem();
    if (CaptureIndicator->toolTip() != why) {
        CaptureIndicator->setToolTip(why);
        CheckBoxCapture->setToolTip(why);
    }
}

void TTermPage::ConnectionStarted()
{
    // The capture opens with the console log, before the first byte can arrive.
    Term->Connected = true;
    Term->StartCapture();
    // Comes after StartCapture, so a file that could not be opened shows red at once.
    ShowIndicator();
}

void TTermPage::ConnectionStopped()
{
    Term->Connected = false;
    Term->StopCapture();
    ShowIndicator();
}

void TTermPage::ShowRefusedNote()
{
    const int index = Term ? Term->SelectedInterface() : -1;
    long long count = 0;
    std::string latest;
    // The count runs from the last connect and stays readable after a disconnect.
    if (index >= 0 && static_cast<std::size_t>(index) < Ports.Count())
        Ports[static_cast<std::size_t>(index)].RefusedSenders(count, latest);
    // Drain comes here every time, so an unchanged note is left alone. NoteCount starts at -1 and
    // count at 0, so the first call always passes.
    if (index == NoteInterface && count == NoteCount)
        return;
    NoteInterface = index;
    NoteCount = count;
    // Without it a wrong remote address shows an empty terminal and nothing else.
    Sheet->ShowNote(RefusedSendersText(count, latest));
}

void TTermPage::Drain()
{
    ShowRefusedNote();
    // Remembered before the update for the comparison below. Further losses, say from 512 to 1024
    // bytes, also refresh the number in the tooltip.
    const long long lost = Term->CaptureLost();
    Term->Update();
    // A write that failed in this drain turns the indicator red at once.
    if (Term->CaptureLost() != lost)
        ShowIndicator();
}
