#include "instruments/uQDFileRec.h"

#include <QLabel>
#include <QPainter>
#include <chrono>

#include "core/uValueText.h"
#include "instruments/uFileProblem.h"
#include "instruments/uShape.h"
#include "project/uFileHandling.h"

TFLSet* TQDFileRec::Section = nullptr;
TEEListing* TQDFileRec::Listing = nullptr;

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("uqdfilerec", text); }
constexpr uint32_t Silver = 0xC0C0C0;

// A small reel-to-reel picture for the face.
QPixmap RecorderPicture()
{
    QImage img(24, 20, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x40, 0x60), 1.5));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    p.drawEllipse(QRectF(1, 2, 10, 10));
    p.drawEllipse(QRectF(13, 2, 10, 10));
    p.drawLine(QPointF(6, 12), QPointF(18, 12));
    p.setBrush(QColor(0xC0, 0x30, 0x30));
    p.drawEllipse(QRectF(9, 14, 6, 6));
    return QPixmap::fromImage(img);
}
} // namespace

TQDFileRec::TQDFileRec(QWidget* owner) : TQDElement(owner, ioNumericInput)
{
    KindCode = 10;
    KindName = "QDFileRec";
    FileSection = Section;
    IsInput = true;
    HiddenInRun = true;
    Denom = Tr("Rekorder").toStdString();
    Frame->SetBrushColor(Silver);
    SetFrameColor(Silver);
    PictureLabel = new QLabel(this);
    PictureLabel->setPixmap(RecorderPicture());
    NameLabel = new QLabel(this);
    FileLabel = new QLabel(this);
    Resize(120, 40);
    NameChanged();
    UpdateFileLabel();
    ShowOnSheet();
}

TQDFileRec::~TQDFileRec()
{
    Stop();
}

TQDFileRec* TQDFileRec::ElemCreate() { return new TQDFileRec; }

int64_t TQDFileRec::NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string TQDFileRec::RecordPath() const
{
    return RecordFilePath(FileNameText);
}

long long TQDFileRec::Lost() const
{
    std::lock_guard<std::mutex> guard(PendingLock);
    return LostCount;
}

void TQDFileRec::SetValue(double value)
{
    TElementBase::SetValue(value);
    const TRecord r{NowMs() - StartTime.load(std::memory_order_relaxed), value};
    std::lock_guard<std::mutex> guard(PendingLock);
    if (Pending.size() < MaxPending)
        Pending.push_back(r);
    else
        ++LostCount;
}

void TQDFileRec::Start()
{
    if (File)
        return;
    // Only a regular file: a pipe without a reader would block here for good. Nothing is
    // recorded then, and the face says why.
    int error = 0;
    std::FILE* f = OpenRecordFile(RecordPath(), WrittenBefore, error);
    OpenProblem = f ? QString() : FileOpenProblem(error);
    if (!f) {
        UpdateFileLabel();
        return;
    }
    File = f;
    // Large writes: a tick may carry tens of thousands of lines.
    std::setvbuf(File, nullptr, _IOFBF, 1 << 20);
    if (WrittenBefore) {
        StartTime = NowMs() - Accumulated;
    } else {
        WrittenBefore = true;
        Counter = 0;
        Accumulated = 0;
        StartTime = NowMs();
        if (Csv)
            std::fputs("sep=;\n", File);
    }
    std::fputs(RecordHeaderLine().c_str(), File);
    // Values of an earlier connection that were never written do not belong to this one.
    std::lock_guard<std::mutex> guard(PendingLock);
    Pending.clear();
    UpdateFileLabel();
}

void TQDFileRec::Stop()
{
    if (!File)
        return;
    UpdateDisplay();
    Accumulated = NowMs() - StartTime;
    std::fclose(File);
    File = nullptr;
    UpdateFileLabel();
}

void TQDFileRec::ResetValue()
{
    WrittenBefore = false;
}

void TQDFileRec::UpdateDisplay()
{
    // Dirty stays set: after the first value the recorder is served on every tick.
    {
        std::lock_guard<std::mutex> guard(PendingLock);
        Draining.swap(Pending);
    }
    if (File) {
        for (const TRecord& r : Draining) {
            const std::string line = FormatLine(++Counter, r.ElapsedMs, r.Value, Ordinal, Timestamp, Csv);
            std::fwrite(line.data(), 1, line.size(), File);
        }
        std::fflush(File);
    }
    // Keeps the capacity, so a steady flow allocates nothing per tick.
    Draining.clear();
}

std::string TQDFileRec::FormatLine(long long counter, int64_t elapsedMs, double value, bool ordinal, bool timestamp, bool csv)
{
    const char sep = csv ? ';' : ' ';
    char head[64];
    int n = 0;
    if (ordinal)
        n += std::snprintf(head + n, sizeof head - n, "%lld%c", counter, sep);
    if (timestamp)
        n += std::snprintf(head + n, sizeof head - n, "%.2f%c", static_cast<double>(elapsedMs) / 1000.0, sep);
    bool valid = false;
    std::string line(head, static_cast<std::size_t>(n));
    line += FloatToTextCheck(value, valid);
    if (csv)
        line += ';';
    line += '\n';
    return line;
}

void TQDFileRec::SetFileName(const std::string& name)
{
    FileNameText = name;
    OpenProblem.clear();
    UpdateFileLabel();
}

void TQDFileRec::SetShowDenom(bool show)
{
    ShowDenom = show;
    NameChanged();
}

void TQDFileRec::SetShowSource(bool show)
{
    ShowSource = show;
    NameChanged();
}

void TQDFileRec::NameChanged()
{
    const bool name = ShowDenom && !Denom.empty();
    const bool source = ShowSource && !Source.empty();
    std::string text;
    if (name && source)
        text = Denom + "=" + Source;
    else if (name)
        text = Denom;
    else if (source)
        text = "=" + Source;
    NameLabel->setText(QString::fromStdString(text));
    PanelResize();
}

void TQDFileRec::UpdateFileLabel()
{
    const QString name = QString::fromStdString(FileNameText);
    FileLabel->setText(OpenProblem.isEmpty() ? name : name + ": " + OpenProblem);
    FileLabel->setToolTip(FileLabel->text());
    // The end of a long path stays visible.
    const bool wide = TextWidthOf(FileLabel->text(), FileLabel->font()) > width() - 3;
    FileLabel->setAlignment((wide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TQDFileRec::PanelResize()
{
    const int w = std::max(0, width() - 3);
    PictureLabel->setGeometry(0, 0, 26, 20);
    NameLabel->setGeometry(28, 0, std::max(0, w - 28), 20);
    FileLabel->setGeometry(3, 20, std::max(0, w - 3), 20);
    UpdateFileLabel();
}

TQDElement* TQDFileRec::Duplicate()
{
    return CopySettingsTo(ElemCreate());
}

void TQDFileRec::DeclareFileSection()
{
    using T = TQDFileRec;
    using E = TElementEntries<T>;
    E::Section s("QDFILEREC", &T::ElemCreate);
    E::Denom(s);
    E::Source(s);
    s.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    s.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    E::Position(s);
    E::Size(s);
    s.String("file", &T::GetFileName, &T::SetFileName);
    s.Bool("ordinal", &T::GetOrdinal, &T::SetOrdinal);
    s.Bool("timestamp", &T::GetTimestamp, &T::SetTimestamp);
    s.Bool("csvfile", &T::GetCsv, &T::SetCsv);
    Section = &s.Set;
}

void TQDFileRec::BuildListing()
{
    using T = TQDFileRec;
    using R = TElementRows<T>;
    TEEListing::BuildOrReuse(Listing);
    TEEETitel::Add(Tr("Dateirekorder"));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(QDCaption("Name"), QDCaption("Zeigen"), Bind<T, std::string>(&T::GetDenom, &T::SetDenom),
                             Bind<T, bool>(&T::GetShowDenom, &T::SetShowDenom));
    TEEEEingangUAuswahl::Add(Bind<T, std::string>(&T::GetSource, &T::SetSource),
                             Bind<T, bool>(&T::GetShowSource, &T::SetShowSource));
    TEEELinie::Add();
    R::Position();
    R::Size();
    TEEELinie::Add();
    TEEEDateiauswahl::Add(Tr("Dateiname"), Bind<T, std::string>(&T::GetFileName, &T::SetFileName));
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr("Nummerierung"), Tr("Aufzeichnen"), Bind<T, bool>(&T::GetOrdinal, &T::SetOrdinal));
    TEEEAuswahlFeld::Add(Tr("Zeitstempel"), Tr("Aufzeichnen"), Bind<T, bool>(&T::GetTimestamp, &T::SetTimestamp));
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr("Dateiformat"), Tr("csv-kompatibel"), Bind<T, bool>(&T::GetCsv, &T::SetCsv));
    TEEELinie::Add();
    TEEEBeschreibung::Add(220, Tr("Schreibt eingehende numerische Werte in Datei. Optional können die Werte durchnummeriert "
                                  "werden und/oder mit einem Zeitstempel (in Sekunden) versehen werden. Nach dem Öffnen des "
                                  "Projekts und nach \"Werte zurücksetzen\" wird die Datei überschrieben. Ansonsten werden bei "
                                  "mehrmaligem Verbinden die Werte jeweils angehängt.\n"
                                  "Die Option \"csv-kompatibel\" ermöglicht eine Spaltentrennung beim Öffnen der Datei mit "
                                  "Tabellenkalkulationen."));
    TEEELinie::Add();
    TPropertyEditor::ArrangeCurrent();
}
