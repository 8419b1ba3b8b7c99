#pragma once
// A plain rectangle with a fill and an outline: the instruments' frame, the send marker, the
// colour swatches and the separator lines of the property rows.

#include <QWidget>
#include <cstdint>

class TShape : public QWidget {
    Q_OBJECT

public:
    explicit TShape(QWidget* parent = nullptr);

    // Colours are $00BBGGRR.
    uint32_t BrushColor() const { return Brush; }
    uint32_t PenColor() const { return Pen; }
    int PenWidth() const { return Width; }
    void SetBrushColor(uint32_t color);
    void SetPenColor(uint32_t color);
    // 0 draws no outline.
    void SetPenWidth(int width);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    uint32_t Brush = 0xFFFFFF;
    uint32_t Pen = 0x000000;
    int Width = 1;
};
