#pragma once
// Numeric output: the user types a number and sends it as a numeric command to the output
// channel, with the send button or Enter. The text goes out exactly as typed.

#include <QImage>
#include <QPixmap>
#include <string>

#include "instruments/uQDControls.h"

class QLabel;
class QLineEdit;
class QToolButton;

class TQDNumericOut : public TQDElement {
    Q_OBJECT

public:
    static constexpr int32_t MaxUnit = 10;

    explicit TQDNumericOut(QWidget* owner = nullptr);

    static TQDNumericOut* ElemCreate();
    static void DeclareFileSection();
    static void BuildListing();
    static TFLSet* Section;
    static TEEListing* Listing;

    void ResetValue() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;
    TQDElement* Duplicate() override;
    TEEListing* GetListing() override { return Listing; }

    // The send sequence for the field's text; returns the marker's outcome.
    int Send();

    const std::string& GetUnit() const { return UnitText; }
    void SetUnit(const std::string& unit);
    bool GetShowName() const { return ShowName; }
    void SetShowName(bool show);
    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show);
    bool GetShowUnit() const { return ShowUnit; }
    void SetShowUnit(bool show);
    bool GetIntOnly() const { return IntOnly; }
    void SetIntOnly(bool on) { IntOnly = on; }
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);
    std::string GetEditText() const;
    void SetEditText(const std::string& text);
    int GetUnitWidth() const { return UnitWidth; }

    QLabel* UnitLabel;
    QLabel* NameLabel;
    QLineEdit* ValueEdit;
    QToolButton* SendButton;

protected:
    // The field's key filter: digits, "-" and backspace; "," "." "e" "E" unless IntOnly;
    // Enter sends. Other typed characters are dropped.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string UnitText;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    int UnitWidth = 0;
    bool IntOnly = false;
    TFont TextFont;
    QImage GlyphSource;
    // The glyph for the current button size; rebuilt only when the size changes.
    QPixmap Glyph;
    int GlyphSide = -1;
};
