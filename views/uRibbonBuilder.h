#pragma once
// Builds the window's command parts: the ribbon's titled groups and picture buttons, and any
// text that follows the interface language. Captions are source texts (QT_TR_NOOP), shown
// translated now and again after every language switch, each in the translation context of
// the class that wrote it.

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QRect;
class QWidget;
class TRibbonButton;
class TTerminal;

// A class's static tr(): the builder translates a caption with its caller's, so every class
// keeps its texts in its own catalogue context.
using TTranslate = QString (*)(const char* sourceText, const char* disambiguation, int n);

class TRibbonBuilder {
    Q_DECLARE_TR_FUNCTIONS(TRibbonBuilder)

public:
    // Runs apply now and again after every language change.
    void Texts(std::function<void()> apply);
    // Every text in the language of the moment.
    void Retranslate() const;

    // A group of a ribbon page, its caption below.
    QWidget* AddGroup(QWidget* page, TTranslate translate, const char* caption, int x, int width);
    // A button without caption (nullptr) shows only its picture.
    TRibbonButton* AddButton(QWidget* group, TTranslate translate, const char* caption, const QString& icon, int x, int y,
                             int w, int h);
    // The "Schnittstelle" group with the connect and disconnect buttons.
    void AddConnectGroup(QWidget* page, int x, TTerminal& terminal);
    // A page's help text right of its groups, word-wrapped in a small type.
    QLabel* AddHelp(QWidget* page, TTranslate translate, const char* text, const QRect& where, int pointSize);

private:
    std::vector<std::function<void()>> Setters;
};
