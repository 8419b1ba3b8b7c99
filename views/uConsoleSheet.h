#pragma once
// The console page: a framed, read-only text area that keeps the most recent lines of what
// arrives on channel 0.

#include <QPlainTextEdit>
#include <QWidget>

#include "core/uConsole.h"

class TConsoleSheet : public QWidget, public IConsoleView {
    Q_OBJECT
public:
    explicit TConsoleSheet(QWidget* parent);

    // Lines kept on screen; older ones scroll away.
    static constexpr int MaxLines = 200;

    void AppendToLastLine(std::string_view piece) override;
    void StartNewLine() override;
    // "Anzeige Löschen": one line holding a single blank remains.
    void Clear();
    QStringList Lines() const;
    void ScrollToEnd();

    QPlainTextEdit* Memo1 = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    // Still the page's own title, before anything arrived or was cleared: it follows the
    // interface language.
    bool ShowsTitle = true;
};
