/*
 * Makes hidden, read-only line edits in two colour schemes and sizes them to their text. Both
 * makers share makeBox and differ only in the style sheet. setBoxText measures with the styled
 * font, so it works on a box that already has its style.
 */
#include "core/ui/MessageBoxes.h"

#include <QStyle>
#include <QStyleOptionFrame>

namespace korvel {

namespace {

QLineEdit* makeBox(QWidget* parent, const char* name, const QString& style)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(style);
    box->hide();
    return box;
}

} // namespace

QLineEdit* makeErrorBox(QWidget* parent, const char* name)
{
    return makeBox(parent, name,
                   QStringLiteral("background-color: rgb(255, 0, 0); color: white; font-weight: bold;"));
}

QLineEdit* makeKeyOperationBox(QWidget* parent, const char* name)
{
    return makeBox(parent, name,
                   QStringLiteral("background-color: white; color: rgb(255, 0, 0); font-weight: bold;"));
}

// The minimum width follows each new text, down as well as up.
void setBoxText(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->ensurePolished(); // the bold face of the style sheet
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QMargins margins = box->textMargins() + box->contentsMargins();
    // A line edit keeps 2 pixels of its own each side of its text.
    const QSize textSize = box->fontMetrics().size(Qt::TextSingleLine, text);
    // 4 is those 2 pixels on both sides: a text 100 wide without margins needs 104. The style then
    // adds its frame in sizeFromContents.
    const QSize inside(textSize.width() + 4 + margins.left() + margins.right(), textSize.height());
    box->setMinimumWidth(box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inside, box).width());
}

} // namespace korvel
