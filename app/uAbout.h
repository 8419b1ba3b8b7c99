#pragma once
// The about box, shown from the extras menu.

#include <QDialog>

class QPlainTextEdit;

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent);
    // Rebuilt at start-up and after a language change.
    void UpdateVersionText();

private:
    QPlainTextEdit* Text = nullptr;
};
