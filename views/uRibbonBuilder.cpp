/*
 * Creates the ribbon's groups, buttons and help labels as child widgets at fixed pixel positions
 * and keeps their wording switchable at run time. Each text goes through a stored function that
 * Texts runs at once and Retranslate runs again later, so a caption set past Texts would keep its
 * first language.
 */
#include "views/uRibbonBuilder.h"

#include <QLabel>

#include "core/uTerminal.h"
#include "sheets/uRibbonButton.h"
#include "views/uIcons.h"

void TRibbonBuilder::Texts(std::function<void()> apply)
{
    // Called before the move, since a moved-from std::function may be empty and calling an empty
    // one throws.
    apply();
    Setters.push_back(std::move(apply));
}

void TRibbonBuilder::Retranslate() const
{
    // The stored functions hold plain widget pointers, so those widgets must still exist whenever
    // this runs.
    for (const auto& apply : Setters)
        apply();
}

QWidget* TRibbonBuilder::AddGroup(QWidget* page, TTranslate translate, const char* caption, int x, int width)
{
    auto* group = new QWidget(page);
    group->setGeometry(x, 0, width, 90);
    auto* label = new QLabel(group);
    Texts([label, translate, caption] { label->setText(translate(caption, nullptr, -1)); });
    label->setGeometry(0, 70, width, 18);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSize(8);
    label->setFont(f);
    return group;
}

TRibbonButton* TRibbonBuilder::AddButton(QWidget* group, TTranslate translate, const char* caption, const QString& icon, int x,
                                         int y, int w, int h)
{
    auto* b = new TRibbonButton(group);
    b->setGeometry(x, y, w, h);
    if (caption && *caption)
        Texts([b, translate, caption] { b->SetCaption(translate(caption, nullptr, -1)); });
    b->SetAlpha(IconBackground);
    // With h = 32 the icon gets size 28 and the text starts at 34.
    b->SetPicture(DrawIcon(icon, h - 4));
    b->SetPicLeft(3);
    b->SetPicTop(2);
    b->SetTextLeft(h + 2);
    // Taken from the untranslated caption, so the name stays the same in every language.
    b->setObjectName(QStringLiteral("Button") + QString::fromUtf8(caption ? caption : ""));
    return b;
}

void TRibbonBuilder::AddConnectGroup(QWidget* page, int x, TTerminal& terminal)
{
    QWidget* g = AddGroup(page, tr, QT_TR_NOOP("Schnittstelle"), x, 120);
    // The group is the context object, so the connection ends with it; terminal is held by
    // reference and must outlive the group.
    QObject::connect(AddButton(g, tr, QT_TR_NOOP("Verbinden"), "connect", 4, 2, 112, 32), &TRibbonButton::clicked, g,
                     [&terminal] { terminal.Connect(); });
    QObject::connect(AddButton(g, tr, QT_TR_NOOP("Trennen"), "disconnect", 4, 36, 112, 32), &TRibbonButton::clicked, g,
                     [&terminal] { terminal.Disconnect(); });
}

QLabel* TRibbonBuilder::AddHelp(QWidget* page, TTranslate translate, const char* text, const QRect& where, int pointSize)
{
    auto* help = new QLabel(page);
    Texts([help, translate, text] { help->setText(translate(text, nullptr, -1)); });
    help->setGeometry(where);
    help->setWordWrap(true);
    QFont f = help->font();
    f.setPointSize(pointSize);
    help->setFont(f);
    return help;
}
