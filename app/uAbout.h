#pragma once
// The about box, shown from the extras menu.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent);
    // Rebuilt at start-up and after a language change.
    void UpdateVersionText();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QLabel* Title = nullptr;
    QPlainTextEdit* Text = nullptr;
    QPushButton* Close = nullptr;
};
