#pragma once
// Remote label: shows the last text that arrived on one channel as a text ("S") command, for
// example the status words of a device.

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <string>

#include "instruments/uQDControls.h"
#include "instruments/uSettingsTable.h"

// The shown text, centred and word-wrapped in the face's bounds; what does not fit is cut off.
class TTextFace : public QWidget {
public:
    explicit TTextFace(QWidget* parent) : QWidget(parent) {}
    const QString& Text() const { return Shown; }
    void SetText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString Shown;
};

class TQDRemoteLabel : public TQDKind<TQDRemoteLabel> {
    Q_OBJECT

public:
    // Shown until a text arrives, and again after a value reset, in the interface language
    // of that moment (a source text of the context "uqdremotelabel").
    static constexpr const char* EmptyText = QT_TRANSLATE_NOOP("uqdremotelabel", "leer");

    TQDRemoteLabel();
    static const TSettingsTable<TQDRemoteLabel>& SettingsTable();

    void UpdateDisplay() override;
    void ResetValue() override;
    void PanelResize() override;

    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);

    TTextFace* TextLabel;

private:
    TFont TextFont;
};
