// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/dialog_title_bar.h"

#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace platform {

namespace {

// Gives a frameless dialog a painted title bar, and unpainted grips on its left, right and bottom
// edges and its two lower corners. Bar and grips are children of the dialog and filter its events,
// so that each Resize lays them out again. Moving and resizing are handed to the window system;
// the close button calls close() on the window.
constexpr int buttonSize = 18;
constexpr int buttonRightMargin = 8;
constexpr int spacing = 5;
constexpr int iconSize = 22;
constexpr int titlePixelSize = 14;

// How far a corner grip reaches along the edges it joins.
constexpr int cornerReach = 12;

// A strip of the dialog's frame that resizes it from its edges; shown while it can be resized.
class EdgeGrip final : public QWidget {
public:
    EdgeGrip(QWidget &dialog, Qt::Edges edges)
        : QWidget(&dialog)
        , m_edges(edges) {
        if (edges == Qt::LeftEdge || edges == Qt::RightEdge)
            setCursor(Qt::SizeHorCursor);
        else if (edges == Qt::BottomEdge)
            setCursor(Qt::SizeVerCursor);
        else
            setCursor(edges & Qt::LeftEdge ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
        // The grip gets its place and visibility from follow(), at the dialog's next Resize event.
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Resize)
            follow(*static_cast<QWidget *>(watched));
        return false;
    }

    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() != Qt::LeftButton)
            return;
        // There is no window handle before the native window exists.
        if (QWindow *handle = window()->windowHandle())
            handle->startSystemResize(m_edges);
    }

private:
    // Lays out the grip from the dialog's size. In a dialog of 300 by 200 the left grip is 3 wide
    // and 158 high (200 - 30 - 12) from y 30, the bottom one 276 wide from x 12, and the lower
    // left corner a square of 12 at (0, 188).
    void follow(const QWidget &dialog) {
        const int w = dialog.width();
        const int h = dialog.height();
        const int side = DialogTitleBar::borderWidth;
        const int top = DialogTitleBar::barHeight;
        if (m_edges == Qt::LeftEdge)
            setGeometry(0, top, side, h - top - cornerReach);
        else if (m_edges == Qt::RightEdge)
            setGeometry(w - side, top, side, h - top - cornerReach);
        else if (m_edges == Qt::BottomEdge)
            setGeometry(cornerReach, h - side, w - 2 * cornerReach, side);
        else if (m_edges & Qt::LeftEdge)
            setGeometry(0, h - cornerReach, cornerReach, cornerReach);
        else
            setGeometry(w - cornerReach, h - cornerReach, cornerReach, cornerReach);
        // Equal minimum and maximum sizes mean a fixed size, so there is nothing to grip.
        setVisible(dialog.minimumSize() != dialog.maximumSize());
        // A corner grip reaches 9 pixels past the 3-pixel border, over the dialog's contents, and
        // must lie above them to get the press.
        raise();
    }

    Qt::Edges m_edges;
};

} // namespace

DialogTitleBar::DialogTitleBar(QDialog &dialog)
    : QWidget(&dialog) {
    setObjectName(QStringLiteral("dialogTitleBar"));
    dialog.setWindowFlags(dialog.windowFlags() | Qt::FramelessWindowHint);
    // The margins keep the dialog's layout clear of the bar and the edge grips.
    dialog.setContentsMargins(borderWidth, barHeight, borderWidth, borderWidth);
    setGeometry(0, 0, dialog.width(), barHeight);
    for (Qt::Edges edges :
         {Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::BottomEdge),
          Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge})
        new EdgeGrip(dialog, edges);
    dialog.installEventFilter(this);
}

// Shared by painting and both mouse handlers, so that the drawn button and the clickable one
// agree. In a bar 300 wide it starts at x 274 (300 - 18 - 8) and y 6.
QRect DialogTitleBar::closeButtonRect() const {
    return {width() - buttonSize - buttonRightMargin, (barHeight - buttonSize) / 2, buttonSize,
            buttonSize};
}

bool DialogTitleBar::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::Resize: {
        const auto &dialog = *static_cast<QWidget *>(watched);
        setGeometry(0, 0, dialog.width(), barHeight);
        raise();
        break;
    }
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
        // The bar paints the title, the icon and the active or inactive colour itself, so a change
        // of these needs a repaint.
        update();
        break;
    default:
        break;
    }
    return false;
}

void DialogTitleBar::paintEvent(QPaintEvent * /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(
        window()->isActiveWindow() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);

    int titleLeft = borderWidth + spacing;
    const QIcon icon = window()->windowIcon();
    if (!icon.isNull()) {
        icon.paint(&painter, QRect(titleLeft, (barHeight - iconSize) / 2, iconSize, iconSize));
        titleLeft += iconSize + spacing;
    }

    const QRect close = closeButtonRect();
    const QString title = window()->windowTitle();
    if (!title.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(titlePixelSize);
        painter.setFont(font);
        painter.setPen(ink);
        // The title is centred on the whole bar but clipped to the room between icon and button:
        // at width 300 with an icon, from 35 to 269. A long title is cut, not elided.
        painter.setClipRect(QRect(titleLeft, 0, close.left() - spacing - titleLeft, barHeight));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, title);
        painter.setClipping(false);
    }

    // The close button: a cross.
    const qreal cross = close.height() / 2.3;
    QRectF crossRect(0, 0, cross, cross);
    crossRect.moveCenter(QRectF(close).center());
    painter.setPen(QPen(ink, 2));
    painter.drawLine(crossRect.topLeft(), crossRect.bottomRight());
    painter.drawLine(crossRect.bottomLeft(), crossRect.topRight());
}

void DialogTitleBar::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (closeButtonRect().contains(event->position().toPoint())) {
        // Only noted here: the dialog closes at the release, and a press on the button must not
        // start a move.
        m_pressingClose = true;
        return;
    }
    if (QWindow *handle = window()->windowHandle())
        handle->startSystemMove();
}

void DialogTitleBar::mouseReleaseEvent(QMouseEvent *event) {
    // The press and the release must both fall on the button; dragging off it before letting go
    // cancels the click.
    const bool clicked = m_pressingClose && event->button() == Qt::LeftButton &&
                         closeButtonRect().contains(event->position().toPoint());
    m_pressingClose = false;
    if (clicked)
        window()->close();
}

} // namespace platform
