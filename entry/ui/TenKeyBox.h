// The entry box of a ten-key dialog: a text box that shows what the dialog
// puts into it by showText and takes no text itself, neither typed nor
// pasted, dropped or composed; a text set any other way (the accessibility
// interface, which ignores read-only, or a call of the line edit's own
// functions) gives way at once to the dialog's text, so the box never shows
// what the digit string does not hold. Each typed key comes out as keyTyped
// (Enter as character 13, Backspace as 8) for the dialog's key rules; Tab
// and Backtab move the focus; a mouse press comes out as clicked.
#pragma once

#include <QLineEdit>

namespace korvel {

class TenKeyBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TenKeyBox(QWidget* parent = nullptr);

    // The dialog's text: the digit string as its display rule shows it.
    void showText(const QString& text);

signals:
    void keyTyped(QChar c);
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void keepShownText();

    QString shown_;
};

} // namespace korvel
