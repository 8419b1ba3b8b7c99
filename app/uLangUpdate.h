#pragma once
// The interface language: German (the language of the sources), English or Chinese, switched
// at run time. The catalogues are built into the program; a switch swaps the translators and
// sends one QEvent::LanguageChange, on which every window part re-applies its texts (the main
// window also rebuilds the property pages, the background page, the about text and the title).

#include <QString>
#include <QStringList>

class TLanguage {
public:
    // The family that draws Chinese; "DejaVu Sans" (the window font) has no CJK glyphs.
    static constexpr const char* CjkFamily = "WenQuanYi Micro Hei";

    // "de", "en" or "zh"; anything else changes nothing and gives false. The main window
    // closes its property panel on the change (a half-typed edit is written) and re-captions
    // its pages.
    static bool SetLanguage(const QString& code);
    // The code of the language shown ("de" at start).
    static QString Current();
    static QStringList Codes() { return {"de", "en", "zh"}; }
    // Once at start-up: Qt's own dialogs in German and the Chinese glyphs' family behind the
    // window font. Needs the application object.
    static void Init();
};
