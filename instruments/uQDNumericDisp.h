#pragma once
// Numeric display: the result of its input expression as a number, optionally preceded by its
// name and expression and followed by a unit.

#include <QString>
#include <string>

#include "instruments/uQDControls.h"

class QLabel;

class TQDNumericDisp : public TQDElement {
    Q_OBJECT

public:
    static constexpr int32_t MaxUnit = 10;
    // More fraction digits than a double carries are never shown, whatever is stored.
    static constexpr int32_t MaxShownDecimals = 32;

    explicit TQDNumericDisp(QWidget* owner = nullptr);

    static TQDNumericDisp* ElemCreate();
    static void DeclareFileSection();
    static void BuildListing();
    static TFLSet* Section;
    static TEEListing* Listing;

    void UpdateDisplay() override;
    void ResetValue() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;
    TQDElement* Duplicate() override;
    TEEListing* GetListing() override { return Listing; }

    int32_t GetDecimals() const { return Decimals; }
    // Shows the current value again at once.
    void SetDecimals(int32_t decimals);
    bool GetFixedDecimals() const { return FixedDecimals; }
    void SetFixedDecimals(bool fixed);
    const std::string& GetUnit() const { return UnitText; }
    // At most 10 characters.
    void SetUnit(const std::string& unit);
    bool GetShowName() const { return ShowName; }
    void SetShowName(bool show);
    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show);
    bool GetShowUnit() const { return ShowUnit; }
    void SetShowUnit(bool show);
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);

    QLabel* ValueLabel;
    QLabel* NameLabel;

private:
    int32_t Decimals = 2;
    bool FixedDecimals = false;
    std::string UnitText;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    TFont TextFont;
};

// "name=" and "expression=" as the name labels show them, each only when shown and not empty.
QString NameLabelText(const std::string& denom, bool showName, const std::string& source, bool showSource);
