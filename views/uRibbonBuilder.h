#pragma once
// Builds the window's command parts: the ribbon's titled groups and picture buttons, and any
// text that follows the interface language. Captions are source texts (QT_TR_NOOP), shown
// translated now and again after every language switch.

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QRect;
class QWidget;
class TRibbonButton;
class TTerminal;

class TRibbonBuilder {
    // The ribbon's texts were first written in the main window: they keep its catalogue context.
    Q_DECLARE_TR_FUNCTIONS(TMainForm)

public:
    // Runs apply now and again after every language change.
    void Texts(std::function<void()> apply);
    // Every text in the language of the moment.
    void Retranslate() const;

    // A group of a ribbon page, its caption below.
    QWidget* AddGroup(QWidget* page, const char* caption, int x, int width);
    TRibbonButton* AddButton(QWidget* group, const char* caption, const QString& icon, int x, int y, int w, int h);
    // The "Schnittstelle" group with the connect and disconnect buttons.
    void AddConnectGroup(QWidget* page, int x, TTerminal& terminal);
    // A page's help text right of its groups, word-wrapped in a small type.
    QLabel* AddHelp(QWidget* page, const char* text, const QRect& where, int pointSize);

private:
    std::vector<std::function<void()>> Setters;
};
