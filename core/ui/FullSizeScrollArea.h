// A scroll area that asks for room for all of its content, so that a window
// holding it is as large as without it wherever the screen allows; given
// less room, it scrolls.
#pragma once

#include <QScrollArea>

namespace korvel {

class FullSizeScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // Takes `content` as its widget; the area has no frame of its own.
    explicit FullSizeScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Fits the window that holds the area, with `frame` around it, on its
    // screen: as large as it wants to be where the screen has room, else as
    // large as the room with space for the scroll bars; never larger than
    // all of its content needs.
    void fitWindowOnScreen(const QMargins& frame);
};

} // namespace korvel
