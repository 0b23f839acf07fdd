#include "tests/support/TextInk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <algorithm>

namespace korvel::test {
namespace {

// The text is drawn twice, in each of these colours; where the two pictures
// differ is its ink.
const QColor First(255, 0, 0);
const QColor Second(0, 0, 255);

// A style that draws every text of an item in one colour, and all else as
// the application's style does: a frame, a check mark or a box drawn in the
// text's palette role keeps its own colour.
class InkStyle : public QProxyStyle {
public:
    explicit InkStyle(const QColor& colour)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), colour_(colour)
    {
    }

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text, QPalette::ColorRole) const override
    {
        painter->save();
        painter->setPen(colour_);
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, QPalette::NoRole);
        painter->restore();
    }

private:
    QColor colour_;
};

// The control's own style sheet with its text in the given colour: its own
// sheet wins over its parents', its name over any type in its own.
QString sheetInColour(const QWidget& control, const QColor& colour)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString name = control.objectName();
    const QString selector =
        plainName.match(name).hasMatch() ? QLatin1Char('#') + name : QStringLiteral("*");
    QString sheet = control.styleSheet();
    // A sheet of bare declarations is the control's own rule.
    if (!sheet.contains(QLatin1Char('{')))
        sheet = QStringLiteral("* { %1 }").arg(sheet);
    return sheet + QStringLiteral("\n%1 { color: %2; selection-color: %2; }")
                       .arg(selector, colour.name());
}

QImage blank(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A line edit draws its text itself, in Text, and its frame in other roles.
void drawLineEditIn(QLineEdit& box, const QColor& colour, QImage& image)
{
    if (box.testAttribute(Qt::WA_StyleSheet)) {
        const QString sheet = box.styleSheet();
        box.setStyleSheet(sheetInColour(box, colour));
        box.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        box.setStyleSheet(sheet);
        return;
    }
    const bool ownPalette = box.testAttribute(Qt::WA_SetPalette);
    const QPalette before = box.palette();
    QPalette palette = before;
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::HighlightedText, colour);
    box.setPalette(palette);
    box.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    box.setPalette(ownPalette ? before : QPalette());
}

// The control as it draws itself with its text in the given colour.
QImage drawnIn(QWidget& control, const QColor& colour)
{
    QImage image = blank(control.size());
    if (auto* box = qobject_cast<QLineEdit*>(&control)) {
        drawLineEditIn(*box, colour, image);
        return image;
    }
    // The controls here have the application's style; a style of their own
    // would be lost.
    InkStyle style(colour);
    control.setStyle(&style);
    control.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    control.setStyle(nullptr);
    return image;
}

// How much of a pixel the text must cover to count as its ink: what shows
// at all, and what shows at any place between pixels a text is drawn at.
constexpr int Faint = 32;
constexpr int Strong = 128;

// The pixels the text covers by at least the share given of 255: there the
// red of the first picture exceeds that of the second by that much.
QRect inkBetween(const QImage& first, const QImage& second, int share)
{
    QRect ink;
    const int width = first.width();
    for (int y = 0; y < first.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (qRed(a[x]) - qRed(b[x]) >= share)
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

int textFlags(const QWidget& control)
{
    if (auto* label = qobject_cast<const QLabel*>(&control))
        return int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return Qt::AlignLeft | Qt::AlignTop;
}

// The size of the text's strong ink drawn whole in the control's font,
// wrapped only where the control wraps it.
QSize wholeInk(const QWidget& control, const QString& text)
{
    const QFontMetrics metrics(control.font());
    const int flags = textFlags(control);
    const int width = flags & Qt::TextWordWrap ? textRoom(control).width() : 0;
    const QRect needed = metrics.boundingRect(QRect(0, 0, width, 0), flags, text);
    const int margin = metrics.height();
    const QRect place(margin, margin, std::max(width, needed.width()), needed.height());
    const auto drawn = [&](const QColor& colour) {
        QImage image = blank(place.size() + QSize(2 * margin, 2 * margin));
        QPainter painter(&image);
        painter.setFont(control.font());
        painter.setPen(colour);
        painter.drawText(place, flags, text);
        return image;
    };
    return inkBetween(drawn(First), drawn(Second), Strong).size();
}

std::string sizeText(const QSize& s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

std::string rectText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + sizeText(r.size());
}

} // namespace

std::optional<QString> shownText(const QWidget& control)
{
    if (auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (auto* box = qobject_cast<const QLineEdit*>(&control))
        return box->displayText();
    if (auto* button = qobject_cast<const QAbstractButton*>(&control))
        return QString(button->text()).remove(QLatin1Char('&'));
    return std::nullopt;
}

QRect textRoom(const QWidget& control)
{
    if (auto* label = qobject_cast<const QLabel*>(&control)) {
        const int m = label->margin();
        const QRect inside = label->contentsRect().adjusted(m, m, -m, -m);
        // Text that touches a frame's line reads as cut by it; a style
        // sheet's padding keeps it off its border.
        const int f = label->frameWidth();
        if (f == 0 || label->testAttribute(Qt::WA_StyleSheet))
            return inside;
        return inside & label->rect().adjusted(f + 1, f + 1, -f - 1, -f - 1);
    }
    if (auto* box = qobject_cast<const QLineEdit*>(&control)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        // A line edit lays its text out 2 pixels inside this, and shows its
        // ink up to it.
        return box->style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, box)
            .marginsRemoved(box->textMargins());
    }
    return control.contentsRect();
}

QRect drawnInk(QWidget& control)
{
    return inkBetween(drawnIn(control, First), drawnIn(control, Second), Faint);
}

std::string textInkFault(QWidget& control)
{
    const std::optional<QString> text = shownText(control);
    if (!text || text->isEmpty())
        return {};
    const QSize whole = wholeInk(control, *text);
    if (whole.isEmpty())
        return {};
    const QRect drawn = drawnInk(control);
    const QRect room = textRoom(control);
    const std::string name = control.objectName().toStdString();
    const std::string quoted = "\"" + text->toStdString() + "\"";
    if (drawn.isEmpty())
        return name + " shows none of " + quoted;
    // All that shows of the text covers at least its strong ink, wherever
    // between pixels the control places it, but for a pixel across: glyphs
    // of another font in one text fall on pixels each their own way.
    if (drawn.width() + 1 < whole.width() || drawn.height() < whole.height())
        return name + " shows " + quoted + " cut, its ink " + sizeText(drawn.size()) + " of " +
               sizeText(whole);
    if (!room.contains(drawn))
        return name + " draws " + quoted + " at " + rectText(drawn) + ", outside its room " +
               rectText(room);
    return {};
}

} // namespace korvel::test
