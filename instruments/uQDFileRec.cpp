/*
 * Queues each incoming number with its elapsed time and writes the queue to a text file, while the
 * face shows the name, the path and a line count. SetValue stores the value and pushes a record;
 * formatting and file access are left to UpdateDisplay on the refresh tick. Start opens the file
 * and Stop drains the queue once more before closing it. WrittenBefore, Counter and Accumulated
 * outlive a Stop, so the next Start carries on the numbering and the time until ResetValue asks
 * for a new file.
 */
#include "instruments/uQDFileRec.h"

#include <QLabel>
#include <QPainter>
#include <chrono>

#include "base/uShape.h"
#include "expr/uValueText.h"
#include "instruments/uSettingsTable.h"
#include "instruments/uFileProblem.h"
#include "project/uFileHandling.h"

template class TQDKind<TQDFileRec>;

namespace
{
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

const TSettingsTable<TQDFileRec>& TQDFileRec::SettingsTable()
{
    using T = TQDFileRec;
    // Built once, on the first call, and shared by all recorders, so the setters get their object
    // as a parameter instead of capturing one.
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDFILEREC", "uqdfilerec");
        t.Title(QT_TRANSLATE_NOOP("uqdfilerec", "Dateirekorder"));
        t.Line();
        t.NameRows({"showDenom", t.Field(&T::ShowDenom, efRelabel)}, {"showSource", t.Field(&T::ShowSource, efRelabel)});
        t.PlaceRows();
        t.Dateiauswahl(QT_TRANSLATE_NOOP("uqdfilerec", "Dateiname"),
                       {"file", t.Access<std::string>(&T::GetFileName, [](T& o, const std::string& name) {
                            // Start alone turns the name into an open file, so one that is already
                            // open keeps receiving lines. The old problem is cleared first,
                            // because UpdateFileLabel would append it to the new name.
                            o.FileNameText = name;
                            o.OpenProblem.clear();
                            o.UpdateFileLabel();
                            o.Changed(efNone);
                        })});
        t.Line();
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdfilerec", "Nummerierung"), QT_TRANSLATE_NOOP("uqdfilerec", "Aufzeichnen"),
                      {"ordinal", t.Field(&T::Ordinal, efNone)});
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdfilerec", "Zeitstempel"), QT_TRANSLATE_NOOP("uqdfilerec", "Aufzeichnen"),
                      {"timestamp", t.Field(&T::Timestamp, efNone)});
        t.Line();
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdfilerec", "Dateiformat"), QT_TRANSLATE_NOOP("uqdfilerec", "csv-kompatibel"),
                      {"csvfile", t.Field(&T::Csv, efNone)});
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdfilerec", "Beim Ausführen"), QT_TRANSLATE_NOOP("uqdfilerec", "ausblenden"),
                      {"hideInRun", t.Field(&T::HiddenInRun, efNone)});
        t.Line();
        t.Description(220,
                      QT_TRANSLATE_NOOP(
                          "uqdfilerec",
                          "Schreibt eingehende numerische Werte in Datei. Optional können die Werte durchnummeriert "
                          "werden und/oder mit einem Zeitstempel (in Sekunden) versehen werden. Nach dem Öffnen des "
                          "Projekts und nach \"Werte löschen\" wird die Datei überschrieben. Ansonsten werden bei "
                          "mehrmaligem Verbinden die Werte jeweils angehängt.\n"
                          "Die Option \"csv-kompatibel\" ermöglicht eine Spaltentrennung beim Öffnen der Datei mit "
                          "Tabellenkalkulationen."));
        t.Line();
        t.FileOrder({"denom", "source", "showDenom", "showSource", "position", "size", "file", "ordinal", "timestamp",
                     "csvfile", "hideInRun"});
        return t;
    }();
    return table;
}

TQDFileRec::TQDFileRec() : TQDKind(nullptr, ioNumericInput)
{
    IsInput = true;
    Denom = QCoreApplication::translate("uqdfilerec", "Rekorder").toStdString();
    Frame->SetBrushColor(Silver);
    SetFrameColor(Silver);
    PictureLabel = new QLabel(this);
    PictureLabel->setPixmap(RecorderPicture());
    NameLabel = new QLabel(this);
    FileLabel = new QLabel(this);
    // While the file is open: a red mark and the lines written, so a run shows that it records.
    CountLabel = new QLabel(this);
    CountLabel->setObjectName("RecordingMark");
    CountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CountLabel->setStyleSheet("QLabel { color: #c03030; }");
    CountLabel->hide();
    // All four labels must exist before the layout runs: NameChanged calls PanelResize, which
    // places each of them and measures the count.
    Resize(120, 40);
    NameChanged();
    UpdateFileLabel();
}

TQDFileRec::~TQDFileRec()
{
    // Writes the values still queued. The labels that Stop updates are child widgets, which Qt
    // deletes only later, in the base destructor.
    Stop();
}

int64_t TQDFileRec::NowMs()
{
    // A steady clock does not jump when the system time is set. Its zero is arbitrary, so only
    // differences between two readings mean anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string TQDFileRec::RecordPath() const
{
    return RecordFilePath(FileNameText, ProjectFolder());
}

long long TQDFileRec::Lost() const
{
    return Pending.Lost();
}

void TQDFileRec::SetValue(double value)
{
    TElementBase::SetValue(value);
    // The time is taken on arrival, not at the tick that writes it, so waiting in the queue does
    // not shift it.
    Pending.Push(TRecord{NowMs() - StartTime.load(std::memory_order_relaxed), value});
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
    // From here on a non-null File means recording. The buffer is set before the first write
    // because C allows setvbuf only ahead of other operations on the stream.
    File = f;
    // Large writes: a tick may carry tens of thousands of lines.
    std::setvbuf(File, nullptr, _IOFBF, 1 << 20);
    // A later connection moves the start back by the time already recorded, which leaves the pause
    // out: after 5000 ms of recording, a Start at 100000 sets 95000, and a value arriving at
    // 100200 gets 5200 ms.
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
    Pending.Clear();
    UpdateFileLabel();
    UpdateRecordingMark();
}

void TQDFileRec::Stop()
{
    if (!File)
        return;
    // Must run while File is still set: once it is null, the same call discards the queued values.
    UpdateDisplay();
    Accumulated = NowMs() - StartTime;
    std::fclose(File);
    File = nullptr;
    UpdateFileLabel();
    UpdateRecordingMark();
}

void TQDFileRec::ResetValue()
{
    // Takes effect at the next Start that opens a file. Start returns at once while one is open,
    // so a Stop has to come in between.
    WrittenBefore = false;
}

void TQDFileRec::UpdateDisplay()
{
    // Dirty stays set: after the first value the recorder is served on every tick.
    // Without an open file the values are dropped, as before a connection.
    Pending.Drain([this](const TRecord& r) {
        if (!File)
            return;
        // Counter rises only for an open file, so dropped values leave no gap in the numbering.
        const std::string line = FormatLine(++Counter, r.ElapsedMs, r.Value, Ordinal, Timestamp, Csv);
        std::fwrite(line.data(), 1, line.size(), File);
    });
    // Hands the tick's lines to the system now instead of leaving them in the large buffer until
    // it fills or the file closes.
    if (File)
        std::fflush(File);
    // Start and Stop update the mark without this test, since its visibility changes even when the
    // count does not.
    if (Counter != CountShown)
        UpdateRecordingMark();
}

void TQDFileRec::UpdateRecordingMark()
{
    CountShown = Counter;
    // Visibility and text come before PanelResize, which works out the mark's width from both.
    CountLabel->setVisible(File != nullptr);
    CountLabel->setText(QString::fromUtf8("\u25CF ") + QString::number(Counter));
    CountLabel->setToolTip(QCoreApplication::translate("uqdfilerec", "Aufgezeichnete Zeilen: %1").arg(Counter));
    PanelResize();
}

std::string TQDFileRec::FormatLine(long long counter, int64_t elapsedMs, double value, bool ordinal, bool timestamp, bool csv)
{
    const char sep = csv ? ';' : ' ';
    // Each prefix takes at most 21 characters with its separator, so both fit. Counter 12, 1530 ms
    // and csv give "12;1.53;", followed by the value and a closing ";".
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

void TQDFileRec::NameChanged()
{
    // Both parts together read like "Rekorder=#5"; a source alone keeps its "=", which tells it
    // from a name.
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
    // isVisibleTo also answers correctly while the window itself is hidden. At width 120 with a 30
    // pixel mark, w is 117, the name gets 59 pixels from x 28 and the mark starts at 87.
    const int markWidth = CountLabel->isVisibleTo(this) ? TextWidthOf(CountLabel->text(), CountLabel->font()) + 4 : 0;
    NameLabel->setGeometry(28, 0, std::max(0, w - 28 - markWidth), 20);
    CountLabel->setGeometry(std::max(28, w - markWidth), 0, markWidth, 20);
    FileLabel->setGeometry(3, 20, std::max(0, w - 3), 20);
    // A new width can make a path that fitted too long, so its alignment is worked out again.
    UpdateFileLabel();
}
