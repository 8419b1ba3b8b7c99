#pragma once
// In/out channel: computes a value from incoming channels and sends it straight out on its
// output channel, inside the receive path, so values are relayed between interfaces and the
// remote side can trigger calculations. Numbers and, for a plain channel input, texts pass.

#include <atomic>

#include "instruments/uQDControls.h"

class QLabel;

class TQDInOut : public TQDElement {
    Q_OBJECT

public:
    explicit TQDInOut(QWidget* owner = nullptr);
    ~TQDInOut() override;

    static TQDInOut* ElemCreate();
    static void DeclareFileSection();
    static void BuildListing();
    static TFLSet* Section;
    static TEEListing* Listing;

    // Stores the value and, while connected and compiled, sends it on the output channel.
    void SetValue(double value) override;
    void SetText(std::string_view text) override;
    bool WantsStartStop() const override { return true; }
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;
    void ShowCompileState() override;
    TQDElement* Duplicate() override;
    TEEListing* GetListing() override { return Listing; }

    const std::string& GetOutSource() const;
    void SetOutSource(const std::string& source);
    bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool show);
    bool GetHideInRun() const { return HiddenInRun; }
    void SetHideInRun(bool hide) { HiddenInRun = hide; }

    // The output part: holds the output expression and, once compiled, the output channel.
    TQDElement* Output;
    // Frames not sent because they were longer than any receiver takes.
    long long TooLongFrames() const { return TooLong.load(std::memory_order_relaxed); }

private:
    void Forward(const std::string& frame);

    bool ShowDenom = true;
    std::atomic<long long> TooLong{0};
    QLabel* NameLabel;
    QLabel* InLabel;
    QLabel* OutLabel;
    QLabel* ArrowLabel;
};
