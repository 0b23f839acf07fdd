/*
 * The dialog holds no number of its own. Pad clicks and typed keys change the entry inside rules_,
 * and show_() then copies the entry's text back into the widgets. open() chooses which limit is
 * edited, and OK lets rules_ judge the number against the chart's two limits; the outcome decides
 * whether the chart changes, a message appears or the dialog closes. Captions come from strings_,
 * while messages and the beep go through view_.
 */
#include "chart/ui/Setting3_Disp.h"

#include "chart/ui/Korvel_ChartCtl.h"
#include "core/Services.h"
#include "core/ui/ControlName.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace korvel {

Setting3_Disp::Setting3_Disp(Korvel_ChartCtl& chart, const Strings& strings, View& view)
    : QDialog(nullptr), chart_(chart), strings_(strings), view_(view)
{
    setObjectName(QStringLiteral("Setting3_Disp"));
    // The object must therefore come from new. Qt deletes it later from the event loop, so a
    // handler that calls close() can still return through it, but pointers kept elsewhere become
    // invalid.
    setAttribute(Qt::WA_DeleteOnClose); // closing deletes it
    setModal(false);
    // Captions and controls.
    setWindowTitle(strings.text(230_sid));
    auto* label1 = named<QLabel>(this, "Label1");
    label1->setText(strings.text(231_sid));
    Now_data = named<QLabel>(this, "Now_data");
    auto* label2 = named<QLabel>(this, "Label2");
    label2->setText(strings.text(232_sid));
    Limit_data = named<QLabel>(this, "Limit_data");
    Disp_setdata3 = named<TenKeyBox>(this, "Disp_setdata3");
    connect(Disp_setdata3, &TenKeyBox::keyTyped, this, &Setting3_Disp::Disp_setdata3_KeyPress);
    change_data3 = named<QLabel>(this, "change_data3");
    // Kept filled by show_() although it is hidden here and has no place in the grid.
    change_data3->hide();
    change_data3->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0, 1, 2);
    grid->addWidget(Now_data, 0, 2, 1, 2);
    grid->addWidget(label2, 1, 0, 1, 2);
    grid->addWidget(Limit_data, 1, 2, 1, 2);
    grid->addWidget(Disp_setdata3, 2, 0, 1, 4);
    // The pad: 7 8 9 / 4 5 6 / 1 2 3 / 0 +/- CE, OK and Cancel on the right.
    const int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    // The index equals the digit, so Ten_key[7] is the 7 key whatever its place on the pad. Each
    // lambda takes d by value, because the loop variable is gone when the click comes.
    for (int d = 0; d <= 9; ++d) {
        Ten_key[std::size_t(d)] = named<QPushButton>(this, arrayName("Ten_key", d));
        Ten_key[std::size_t(d)]->setText(QString::number(d));
        connect(Ten_key[std::size_t(d)], &QPushButton::clicked, this, [this, d] { Ten_key_Click(d); });
    }
    // Row 0, column 0 of the table holds 7, so that key lands in grid row 3, column 0, just below
    // the number box.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid->addWidget(Ten_key[std::size_t(rows[r][c])], 3 + r, c);
    Command1 = named<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("+/-"));
    Command2 = named<QPushButton>(this, "Command2");
    Command2->setText(QStringLiteral("CE"));
    Command3 = named<QPushButton>(this, "Command3");
    Command3->setText(QStringLiteral("OK"));
    Command4 = named<QPushButton>(this, "Command4");
    Command4->setText(strings.text(46_sid));
    grid->addWidget(Ten_key[0], 6, 0);
    grid->addWidget(Command1, 6, 1);
    grid->addWidget(Command2, 6, 2);
    // OK spans grid rows 4 and 5, which leaves row 6 of that column to Cancel.
    grid->addWidget(Command3, 4, 3, 2, 1);
    grid->addWidget(Command4, 6, 3);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one of them.
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        b->setAutoDefault(false);
    for (QPushButton* b : Ten_key)
        b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &Setting3_Disp::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Setting3_Disp::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Setting3_Disp::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Setting3_Disp::Command4_Click);
    // Client area 4500 x 4305 twips; it grows where a caption needs more.
    resize(qMax(300, sizeHint().width()), qMax(287, sizeHint().height()));
}

// This also serves a dialog that is already open: rules_ takes the new target, the texts are
// redrawn and the window comes to the front. Focus goes to the box last, so typing can start at
// once.
void Setting3_Disp::open(bool high, const QString& labelText)
{
    rules_.open(high, labelText);
    show_();
    Now_data->setText(rules_.nowData());
    Limit_data->setText(YLimitEntry::LimitData);
    show();
    raise();
    activateWindow();
    Disp_setdata3->setFocus();
}

// Nothing signals a change of the entry, so code that alters it must call this afterwards or the
// box goes on showing the old text.
void Setting3_Disp::show_()
{
    change_data3->setText(rules_.entry().digits());
    Disp_setdata3->showText(rules_.entry().boxText());
}

// This clears nothing itself; it shows what rules_ holds by then and puts the cursor back for a
// new number.
void Setting3_Disp::emptied()
{
    show_();
    Disp_setdata3->setFocus();
}

void Setting3_Disp::Ten_key_Click(int index)
{
    rules_.entry().digit(index);
    show_();
}

void Setting3_Disp::Command1_Click()
{
    // A refused sign change gives the same message as an out-of-range number on OK.
    if (!rules_.plusMinus()) {
        view_.messageBox(strings_.text(229_sid));
        emptied();
        return;
    }
    show_();
}

void Setting3_Disp::Command2_Click()
{
    rules_.entry().clear();
    emptied();
}

void Setting3_Disp::Command3_Click()
{
    // Read before ok() runs, so the branches below write to the limit that was judged.
    const bool high = rules_.editsHigh();
    const YLimitEntry::Result r = rules_.ok(chart_.YHighInt, chart_.YLowInt);
    switch (r.outcome) {
    case YLimitEntry::Outcome::Empty:
        view_.messageBox(strings_.text(559_sid));
        Disp_setdata3->setFocus();
        return;
    case YLimitEntry::Outcome::OutOfRange:
        view_.messageBox(strings_.text(229_sid));
        emptied();
        return;
    // Only the scale takes the number here. storeYLimit() is not called, and the dialog stays open
    // for another try.
    case YLimitEntry::Outcome::Crossed:
        if (high)
            chart_.setYScaleHigh(QString::number(r.value));
        else
            chart_.setYScaleLow(QString::number(r.value));
        view_.messageBox(strings_.text(561_sid));
        emptied();
        return;
    // The one outcome that stores the limit. close() comes last because it starts the deletion of
    // this dialog.
    case YLimitEntry::Outcome::Accepted:
        chart_.storeYLimit(high, r.value);
        view_.beep();
        close();
        return;
    }
}

void Setting3_Disp::Command4_Click()
{
    close();
}

void Setting3_Disp::Disp_setdata3_KeyPress(QChar c)
{
    // key() both applies the character to the entry and tells whether it meant OK, so it must run
    // once per key. Command3_Click() does its own redrawing where needed.
    if (rules_.entry().key(c) == TenKeyEntry::Key::Ok)
        Command3_Click();
    else
        show_();
}

} // namespace korvel
