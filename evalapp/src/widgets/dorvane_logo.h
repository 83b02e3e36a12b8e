// imgDorvaneLogo: the maker's logo, drawn with QPainter (a mark and the word DORVANE).
#pragma once

#include <QIcon>
#include <QWidget>

class DorvaneLogo final : public QWidget {
    Q_OBJECT
public:
    explicit DorvaneLogo(QWidget *parent = nullptr);

    // Draws the logo to fill `area`; with `markOnly` only the round mark.
    static void draw(QPainter &painter, const QRectF &area, bool markOnly = false);

    // The mark as a window icon.
    static QIcon icon();

protected:
    void paintEvent(QPaintEvent *event) override;
};
