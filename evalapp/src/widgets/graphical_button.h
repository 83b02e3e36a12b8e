// A command button drawn in the graphical style: its back colour shows, and a caption longer
// than the button is wrapped onto several lines, as on the tall buttons of the register panel.
#pragma once

#include <QColor>
#include <QPushButton>

class GraphicalButton final : public QPushButton {
    Q_OBJECT
public:
    explicit GraphicalButton(const QString &caption, QWidget *parent = nullptr);

    // The back colour; starts as the system button-face colour.
    QColor backColour() const { return backColour_; }
    void setBackColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor backColour_;
};

// The system button-face colour of this platform (the colour of a plain button).
QColor buttonFaceColour();
