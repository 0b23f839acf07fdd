// A control's text judged by its ink: whole in a control of the size it
// asks for, cut in one too low or too narrow for its glyphs, with any font.
#include "tests/support/TextInk.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korvel::test {
namespace {

std::unique_ptr<QWidget> plainLabel(QWidget* parent)
{
    return std::make_unique<QLabel>(QStringLiteral("250.1"), parent);
}

// As the setting page's value boxes: bold, framed, white, right-aligned.
std::unique_ptr<QWidget> valueBox(QWidget* parent)
{
    auto label = std::make_unique<QLabel>(QStringLiteral("250.1"), parent);
    QFont font = label->font();
    font.setPixelSize(15);
    font.setBold(true);
    label->setFont(font);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
    return label;
}

// As the chart legend's values: colour and border from a style sheet.
std::unique_ptr<QWidget> sheetLabel(QWidget* parent)
{
    auto label = std::make_unique<QLabel>(QStringLiteral("-12.5"), parent);
    label->setObjectName(QStringLiteral("legendValue"));
    label->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #808080;"
                                        " padding: 0 3px; color: #0000FF; }"));
    return label;
}

// As the status bar's message boxes: a sheet of bare declarations.
std::unique_ptr<QWidget> messageBox(QWidget* parent)
{
    auto box = std::make_unique<QLineEdit>(QStringLiteral("Error"), parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(
        QStringLiteral("background-color: rgb(255, 0, 0); color: white; font-weight: bold;"));
    return box;
}

std::unique_ptr<QWidget> lineEdit(QWidget* parent)
{
    return std::make_unique<QLineEdit>(QStringLiteral("1234.5"), parent);
}

std::unique_ptr<QWidget> button(QWidget* parent)
{
    return std::make_unique<QPushButton>(QStringLiteral("&PV logging"), parent);
}

std::unique_ptr<QWidget> checkBox(QWidget* parent)
{
    auto box = std::make_unique<QCheckBox>(QStringLiteral("Alarm HOLD"), parent);
    box->setChecked(true);
    return box;
}

std::unique_ptr<QWidget> emptyLabel(QWidget* parent)
{
    return std::make_unique<QLabel>(parent);
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>(QWidget*)> make;
    // The control's size from the size it asks for: a height of its own
    // when above zero, and its width divided.
    int height;
    int widthDivisor;
    bool whole;
};

TEST(TextInk, WholeInTheSizeAskedForCutInLess)
{
    const Case cases[] = {
        {"plain label", plainLabel, 0, 1, true},
        {"plain label, 6 px high", plainLabel, 6, 1, false},
        {"plain label, a third as wide", plainLabel, 0, 3, false},
        {"value box", valueBox, 0, 1, true},
        {"value box, 21 px high", valueBox, 21, 1, true},
        {"value box, 12 px high", valueBox, 12, 1, false},
        {"value box, half as wide", valueBox, 0, 2, false},
        {"label styled by a sheet", sheetLabel, 0, 1, true},
        {"label styled by a sheet, 10 px high", sheetLabel, 10, 1, false},
        {"message box", messageBox, 0, 1, true},
        {"message box, 10 px high", messageBox, 10, 1, false},
        {"line edit", lineEdit, 0, 1, true},
        {"line edit, 8 px high", lineEdit, 8, 1, false},
        {"button", button, 0, 1, true},
        {"button, 8 px high", button, 8, 1, false},
        {"button, a third as wide", button, 0, 3, false},
        {"check box", checkBox, 0, 1, true},
        {"check box, 6 px high", checkBox, 6, 1, false},
        {"empty label, 4 px high", emptyLabel, 4, 1, true},
    };
    for (const Case& c : cases) {
        QWidget window;
        std::unique_ptr<QWidget> control = c.make(&window);
        control->ensurePolished();
        const QSize asked = control->sizeHint();
        control->setGeometry(0, 0, asked.width() / c.widthDivisor,
                             c.height > 0 ? c.height : asked.height());
        window.resize(asked + QSize(10, 10));
        window.show();
        const std::string fault = textInkFault(*control);
        EXPECT_EQ(fault.empty(), c.whole) << c.name << ": " << fault;
    }
}

TEST(TextInk, JudgingLeavesTheControlAsItWas)
{
    QWidget window;
    std::unique_ptr<QWidget> box = valueBox(&window);
    std::unique_ptr<QWidget> legend = sheetLabel(&window);
    window.show();
    const QImage before = box->grab().toImage();
    const QString sheet = legend->styleSheet();
    textInkFault(*box);
    textInkFault(*legend);
    EXPECT_EQ(box->grab().toImage(), before);
    EXPECT_EQ(box->style(), window.style());
    EXPECT_EQ(legend->styleSheet(), sheet);
}

} // namespace
} // namespace korvel::test
