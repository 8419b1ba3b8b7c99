#include "app/uLangUpdate.h"

#include <QApplication>
#include <QFont>
#include <QTranslator>
#include <memory>

namespace {

// Loaded once, on the first switch to their language; a switch only installs and removes.
// Translators are installed in the application, so the language is the process's.
struct TCatalogues {
    // The language shown.
    QString Code = QStringLiteral("de");
    // Ours: none for German, the language of the sources.
    QTranslator OwnEn, OwnZh;
    // Qt's, for its dialogs: none for English, the language of Qt's sources.
    QTranslator QtDe, QtZh;
    bool Loaded = false;

    void Load()
    {
        if (Loaded)
            return;
        Loaded = true;
        // A missing catalogue leaves its translator empty: the texts stay as they are.
        (void)OwnEn.load(QStringLiteral(":/i18n/quendar_en.qm"));
        (void)OwnZh.load(QStringLiteral(":/i18n/quendar_zh.qm"));
        (void)QtDe.load(QStringLiteral(":/i18n/qtbase_de.qm"));
        (void)QtZh.load(QStringLiteral(":/i18n/qtbase_zh_CN.qm"));
    }
    // The translators of one language.
    std::pair<QTranslator*, QTranslator*> For(const QString& code)
    {
        if (code == QLatin1String("en"))
            return {&OwnEn, nullptr};
        if (code == QLatin1String("zh"))
            return {&OwnZh, &QtZh};
        return {nullptr, &QtDe};
    }
};

TCatalogues& Catalogues()
{
    // Destroyed with the application object (translators are QObjects of its thread).
    static TCatalogues* catalogues = [] {
        auto* c = new TCatalogues;
        QObject::connect(qApp, &QObject::destroyed, [c] { delete c; });
        return c;
    }();
    return *catalogues;
}

// Holds back the LanguageChange that every install and removal sends, so that one swap makes
// one pass over the windows instead of up to four.
class TQuiet : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::LanguageChange; }
};

void Install(const QString& code)
{
    TCatalogues& c = Catalogues();
    c.Load();
    TQuiet quiet;
    qApp->installEventFilter(&quiet);
    for (QTranslator* t : {&c.OwnEn, &c.OwnZh, &c.QtDe, &c.QtZh})
        QCoreApplication::removeTranslator(t);
    const auto [own, qt] = c.For(code);
    if (qt)
        QCoreApplication::installTranslator(qt);
    if (own)
        QCoreApplication::installTranslator(own);
    qApp->removeEventFilter(&quiet);
    c.Code = code;
}

} // namespace

void TLanguage::Init()
{
    // Chinese texts are drawn from the CJK family wherever a window font lacks the glyph.
    QFont::insertSubstitution(QStringLiteral("DejaVu Sans"), QString::fromLatin1(CjkFamily));
    Install(Catalogues().Code);
}

bool TLanguage::SetLanguage(const QString& code)
{
    if (!Codes().contains(code))
        return false;
    Install(code);
    // Every window part re-applies its texts now, not at some later turn of the event loop.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(qApp, &change);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return true;
}

QString TLanguage::Current() { return Catalogues().Code; }
