#pragma once
// Bar graph: a numeric input shown as a bar of lit steps, like an LED level meter, which can
// also be set with the mouse, sending the new value when the button is released. The bar is a
// control of its own (TBargraph) drawn into an image of its own; a new value repaints it only
// when the number of lit steps changes.

#include <QImage>
#include <QWidget>
#include <atomic>
#include <functional>
#include <string>

#include "core/uScale.h"
#include "instruments/uQDAnalogDisp.h"
#include "instruments/uSettingsTable.h"

class QLabel;

class TBargraph : public QWidget {
    Q_OBJECT

public:
    explicit TBargraph(QWidget* parent);

    // Not a number becomes 0; clamped to 0..1; repaints only when the lit steps change.
    void SetLevel(double level);
    double Level() const { return LevelValue; }

    // Settings: each change draws the bar again.
    void SetMode(int32_t mode);
    void SetVertical(bool vertical);
    void SetClearanceX(int32_t v);
    void SetClearanceY(int32_t v);
    void SetStepClearance(int32_t v);
    void SetStepQty(int32_t v);
    void SetBarBackColor(uint32_t c);
    void SetLightColor(uint32_t c);
    void SetDarkColor(uint32_t c);
    void SetEffectA(bool on);
    void SetEffectB(bool on);

    // As stored (file values are kept as written; drawing uses clamped copies).
    int32_t Mode = gmInOut;
    bool Vertical = true;
    int32_t ClearanceX = 5;
    int32_t ClearanceY = 5;
    int32_t StepClearance = 2;
    int32_t StepQty = 10;
    uint32_t BarBackColor = 0x707070;
    uint32_t LightColor = 0x0080FF;
    uint32_t DarkColor = 0xE9E9E9;
    bool EffectA = true;
    bool EffectB = false;
    bool Dragging = false;

    // The pixel range of the steps along the long side, and the steps as drawn.
    int32_t StepStart() const;
    int32_t StepEnd() const;
    TBarSteps Steps() const;
    int32_t Lit() const { return Steps().Lit(LevelValue); }

    // What the mouse asks of the instrument: the level of its current value (where the bar goes
    // back to when a drag ends outside), and a release inside to send.
    std::function<double()> ValueLevel;
    std::function<void(double)> OnRelease;

    // The bar's own image, as last drawn.
    const QImage& Buffer() const { return Image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Invalidate();
    void Follow(const QPoint& pos, bool release);
    // Clearances as drawn: 0 … the control's size.
    int32_t UsedClearanceX() const;
    int32_t UsedClearanceY() const;

    double LevelValue = 0.5;
    QImage Image;
    int32_t DrawnLit = -1;
    bool ImageValid = false;
};

class TQDBargraph : public TQDKind<TQDBargraph> {
    Q_OBJECT

public:
    static constexpr int32_t MaxUnit = 10;

    TQDBargraph();
    ~TQDBargraph() override;
    static const TSettingsTable<TQDBargraph>& SettingsTable();

    // Values that arrive while the bar is an output only are ignored.
    void SetValue(double value) override;
    void UpdateDisplay() override;
    void ResetValue() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;

    // Sends the value at level (the release on the bar). Returns the marker's outcome, or 0
    // when there is nothing to send.
    int SendLevel(double level);

    // ---- accessors bound to file entries and property rows ----
    const std::string& GetOutSource() const;
    void SetOutSource(const std::string& source);
    const std::string& GetUnit() const { return UnitText; }
    void SetUnit(const std::string& unit);
    bool GetShowName() const { return ShowName; }
    void SetShowName(bool show);
    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show);
    bool GetShowUnit() const { return ShowUnit; }
    void SetShowUnit(bool show);
    bool GetShowMarks() const { return ShowMarks; }
    void SetShowMarks(bool show);
    int32_t GetMode() const { return Bar->Mode; }
    void SetMode(int32_t mode);
    int32_t GetOrientation() const { return Bar->Vertical ? 1 : 0; }
    void SetOrientation(int32_t orientation);
    double GetMinScale() const { return MinScale; }
    void SetMinScale(double v);
    double GetMaxScale() const { return MaxScale; }
    void SetMaxScale(double v);
    int32_t GetStepQty() const { return Bar->StepQty; }
    void SetStepQty(int32_t v);
    int32_t GetStepClearance() const { return Bar->StepClearance; }
    void SetStepClearance(int32_t v);
    int32_t GetClearanceX() const { return Bar->ClearanceX; }
    void SetClearanceX(int32_t v);
    int32_t GetClearanceY() const { return Bar->ClearanceY; }
    void SetClearanceY(int32_t v);
    bool GetEffectA() const { return Bar->EffectA; }
    void SetEffectA(bool on);
    bool GetEffectB() const { return Bar->EffectB; }
    void SetEffectB(bool on);
    uint32_t GetBarBackColor() const { return Bar->BarBackColor; }
    void SetBarBackColor(uint32_t c);
    uint32_t GetLightColor() const { return Bar->LightColor; }
    void SetLightColor(uint32_t c);
    uint32_t GetDarkColor() const { return Bar->DarkColor; }
    void SetDarkColor(uint32_t c);

    TBargraph* Bar;
    TQDElement* OutElement;
    QLabel* NameLabel;
    QLabel* MinLabel;
    QLabel* MaxLabel;
    int32_t NameHeight = 0;
    int32_t MarkRowHeight = 0;
    int32_t MarkColWidth = 0;
    int32_t MarkHeight = 0;
    int32_t MarkWidth = 0;

private:
    void BuildEndLabels();
    void PlaceEndLabels();
    void ShowValueLevel();

    double MinScale = 0.0;
    double MaxScale = 100.0;
    std::string UnitText;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    bool ShowMarks = false;
    // The mode as the receive threads see it.
    std::atomic<int32_t> InputMode{gmInOut};
};
