#pragma once
// File recorder: writes every value its expression produces to a text file, one line per
// value, optionally numbered and time-stamped. Receive threads only queue the values; the
// refresh tick writes them. The queue is swapped out whole on every tick, so nothing is lost
// at any rate the machine can carry.

#include <QImage>
#include <atomic>
#include <cstdio>

#include "core/uSwapQueue.h"
#include "instruments/uSettingsTable.h"

class QLabel;

class TQDFileRec : public TQDKind<TQDFileRec> {
    Q_OBJECT

public:
    // Values waiting for the next tick; beyond this many (minutes of a stalled window at
    // high rates) further values are counted as lost instead of growing memory without end.
    static constexpr std::size_t MaxPending = 4'000'000;

    TQDFileRec();
    ~TQDFileRec() override;

    static const TSettingsTable<TQDFileRec>& SettingsTable();

    void SetValue(double value) override;
    // Writes what arrived since the last tick (user-interface thread).
    void UpdateDisplay() override;
    bool WantsStartStop() const override { return true; }
    void Start() override;
    void Stop() override;
    // The next connection starts a new file: numbering and time start again.
    void ResetValue() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;

    const std::string& GetFileName() const { return FileNameText; }
    void SetFileName(const std::string& name) { SettingsTable().Put(*this, "file", name); }
    bool GetOrdinal() const { return Ordinal; }
    void SetOrdinal(bool on) { SettingsTable().Put(*this, "ordinal", on); }
    bool GetTimestamp() const { return Timestamp; }
    void SetTimestamp(bool on) { SettingsTable().Put(*this, "timestamp", on); }
    bool GetCsv() const { return Csv; }
    void SetCsv(bool on) { SettingsTable().Put(*this, "csvfile", on); }
    bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool show) { SettingsTable().Put(*this, "showDenom", show); }
    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show) { SettingsTable().Put(*this, "showSource", show); }

    // One line of the file: number, seconds with two decimals and value, as switched on,
    // separated by blanks or (csv) by ";" with a trailing ";".
    static std::string FormatLine(long long counter, int64_t elapsedMs, double value, bool ordinal, bool timestamp, bool csv);

    bool FileOpen() const { return File != nullptr; }
    // Why the file did not open at the last start; empty when it did.
    const QString& GetOpenProblem() const { return OpenProblem; }
    // Where the file is written: the name resolved against the project folder.
    std::string RecordPath() const;
    long long Lost() const;
    // "● lines written" while the file is open, in run mode too.
    QLabel* RecordingMark() const { return CountLabel; }

private:
    struct TRecord {
        int64_t ElapsedMs;
        double Value;
    };
    static int64_t NowMs();
    void UpdateFileLabel();
    void UpdateRecordingMark();

    std::string FileNameText = "record.dat";
    bool Ordinal = true;
    bool Timestamp = false;
    bool Csv = false;
    bool ShowDenom = true;
    bool ShowSource = true;

    std::FILE* File = nullptr;
    QString OpenProblem;
    bool WrittenBefore = false;
    long long Counter = 0;
    int64_t Accumulated = 0;
    // Read by the receive threads while connected; set before receiving starts.
    std::atomic<int64_t> StartTime{0};

    TSwapQueue<TRecord> Pending{MaxPending};

    QLabel* NameLabel;
    QLabel* FileLabel;
    QLabel* PictureLabel;
    QLabel* CountLabel;
    long long CountShown = -1;
};
