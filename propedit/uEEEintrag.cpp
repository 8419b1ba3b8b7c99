/*
 * Holds what the row kinds share: creating and placing controls, showing text in an edit and
 * finishing an edit. A row reaches the edited object only through Panel; while that is null,
 * Target gives null, Put writes nothing and EditDone does nothing.
 */
#include "propedit/uEEEintrag.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

#include "painters/uToolkitBridge.h"

void ShowText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // CommitPending in the rows tests this mark, so loaded text must not carry it.
    edit->setModified(false);
}

TEEEintrag::TEEEintrag(int height)
{
    resize(RowWidth, height);
}

void TEEEintrag::EditDone()
{
    if (Reshows && Panel)
        Panel->Reload();
}

QObject* TEEEintrag::Target() const { return Panel ? Panel->Target() : nullptr; }

QLabel* TEEEintrag::MakeLabel(int left, int top, int width, int height)
{
    auto* label = new QLabel(this);
    label->setGeometry(left, top, width, height);
    return label;
}

QLineEdit* TEEEintrag::MakeEdit(int left, int width)
{
    auto* edit = new QLineEdit(this);
    edit->setGeometry(left, 7, width, 20);
    return edit;
}

QToolButton* TEEEintrag::MakeArrowButton()
{
    auto* button = new QToolButton(this);
    button->setGeometry(332, 7, 28, 28);
    button->setIcon(QIcon(QPixmap(QStringLiteral(":/arrow"))));
    return button;
}

void TEEEintrag::FitCheck(QCheckBox* box)
{
    // At least the designed 60 pixels, wide enough for the caption in the row's font, and
    // never beyond the row.
    const int room = std::max(0, RowWidth - box->x());
    // With the box at x 145, 235 of the 380 pixels are left: a caption needing 90 gets 90, one
    // needing 300 gets 235.
    box->resize(std::min(room, std::max(60, box->sizeHint().width())), box->height());
}

void TEEEintrag::SetRowColor(uint32_t color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    setPalette(pal);
    // A child widget does not fill its background by itself; the palette colour alone would not
    // show.
    setAutoFillBackground(true);
}
