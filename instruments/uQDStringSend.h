#pragma once
// String send: the user types any text and sends it as a text ("S") command to the output
// channel, with the send button or Enter. An optional name line stands above the grey box
// that holds the field and the button.

#include <QImage>
#include <QPixmap>
#include <string>

#include "instruments/uQDControls.h"
#include "instruments/uSettingsTable.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TShape;

class TQDStringSend : public TQDKind<TQDStringSend> {
    Q_OBJECT

public:
    TQDStringSend();
    static const TSettingsTable<TQDStringSend>& SettingsTable();

    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;

    // The send sequence for the field's text; returns the marker's outcome. The field keeps
    // its text.
    int Send();
    // Whether text can go out as the payload of one command on channel: it must not end the
    // command early (";") or start another one ("#"), and the command must stay within the
    // length every receiver takes.
    static bool SendableText(int channel, const std::string& text);

    bool GetShowName() const { return ShowName; }
    void SetShowName(bool show) { SettingsTable().Put(*this, "showName", show); }
    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show) { SettingsTable().Put(*this, "showSource", show); }
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);
    uint32_t GetEditBackColor() const { return EditBackColor; }
    void SetEditBackColor(uint32_t color);
    std::string GetEditText() const;
    void SetEditText(const std::string& text);
    int GetNameHeight() const { return NameHeight; }

    TShape* EditBox;
    QLineEdit* ValueEdit;
    QToolButton* SendButton;
    QLabel* NameLabel;

protected:
    // Enter sends and is then dropped; every other key reaches the field unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ShowSource = false;
    bool ShowName = false;
    int NameHeight = 0;
    uint32_t EditBackColor = 0xFFFFFF;
    TFont TextFont;
    QImage GlyphSource;
    // The glyph for the current button size; rebuilt only when the size changes.
    QPixmap Glyph;
    int GlyphSide = -1;
};
