#pragma once
// Rows that edit how things look: a colour and a font, each with a swatch and a dialog.

#include <QString>
#include <cstdint>

#include "core/uFont.h"
#include "propedit/uEEEintrag.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TShape;

// A colour as "$" text, a swatch and a colour dialog.
class TEEEFarbe : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEFarbe* Add(TListingBuilder& b, const QString& caption, TBinding<uint32_t> color);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLineEdit* Edit;
    TShape* Swatch;
    QToolButton* Arrow;
    uint32_t DialogColor = 0;

private:
    friend class TEEEintrag;
    explicit TEEEFarbe(TBinding<uint32_t> color);
    void EditingDone();
    void RunDialog();
    void Write(uint32_t color);
    TBinding<uint32_t> Color;
};

// A font: name and size edits, a colour swatch and a font dialog.
class TEEEFont : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEFont* Add(TListingBuilder& b, const QString& caption, TBinding<TFont> font);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLineEdit* NameEdit;
    QLineEdit* SizeEdit;
    TShape* Swatch;
    QToolButton* Arrow;
    // The font the dialogs start from and edits change.
    TFont DialogFont;

    // The toolkit's "default colour" value; shown as black.
    static constexpr uint32_t DefaultColor = 0x20000000;

private:
    friend class TEEEintrag;
    explicit TEEEFont(TBinding<TFont> font);
    void EditingDone();
    void RunFontDialog();
    void RunColorDialog();
    void ShowSwatch(uint32_t color);
    TBinding<TFont> Font;
};
