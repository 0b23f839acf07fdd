/*
 * Collects a time of day in two separate digit entries and turns it into one number for a unit
 * item. Pad digits go to the field that the shared TimeFieldIsHours flag names, while typed keys
 * go to the field whose box received them. Both paths repaint through showFields. Enter and the
 * pad's OK meet in Command3_Click, which checks the hours, then the minutes, and only then stores
 * the time and queues the write.
 */
#include "entry/ui/Setting2_Disp.h"

#include "core/DataModel.h"
#include "core/Services.h"
#include "core/ui/ControlName.h"
#include "entry/SettingEntry.h"
#include "entry/ui/EntryLayout.h"
#include "entry/ui/TenKeyBox.h"
#include "entry/ui/TenKeyPad.h"

#include <QHBoxLayout>
#include <QLabel>

namespace korvel {

Setting2_Disp::Setting2_Disp(SettingEntry& entry, int unit, QWidget* parent)
    : QDialog(parent), entry_(entry), unit_(unit), item_(entry.model().SelItem), hours_(3), minutes_(3)
{
    setObjectName(QStringLiteral("Setting2_Disp"));
    const Strings& s = entry.strings();
    EntryLayout layout(this);
    Label1 = layout.label("Label1", s.text(231_sid));
    Now_data = layout.value("Now_data", QString());
    Label2 = layout.label("Label2", s.text(232_sid));
    Limit_data = layout.value("Limit_data", QStringLiteral("00:00 to 23:59"));

    // addBox takes a single widget, so both boxes and the colon sit in a plain container.
    auto* boxes = new QWidget(this);
    auto* row = new QHBoxLayout(boxes);
    row->setContentsMargins(0, 0, 0, 0);
    Disp_setdata2 = named<TenKeyBox>(boxes, "Disp_setdata2");
    Label3 = named<QLabel>(boxes, "Label3");
    Label3->setText(QStringLiteral(":"));
    QFont big = Label3->font();
    big.setPointSize(18);
    big.setBold(true);
    Label3->setFont(big);
    Disp_setdata3 = named<TenKeyBox>(boxes, "Disp_setdata3");
    row->addStretch(1);
    row->addWidget(Disp_setdata2, 3);
    row->addWidget(Label3);
    row->addWidget(Disp_setdata3, 3);
    layout.addBox(boxes);
    change_data2 = named<QLabel>(this, "change_data2");
    change_data3 = named<QLabel>(this, "change_data3");
    // These labels are in no layout and only carry the raw digits, so they must stay hidden.
    for (QLabel* hidden : {change_data2, change_data3}) {
        hidden->hide();
        hidden->setEnabled(false);
    }
    pad = layout.addPad(s.text(46_sid));
    setWindowTitle(s.text(230_sid));
    QWidget::setTabOrder(Disp_setdata2, Disp_setdata3);
    // The boxes are linked first; the pad's keys then follow the minutes box.
    pad->setTabOrderAfter(Disp_setdata3);

    connect(pad, &TenKeyPad::Ten_key_Click, this, &Setting2_Disp::Ten_key_Click);
    connect(pad, &TenKeyPad::Command1_Click, this, &Setting2_Disp::Command1_Click);
    connect(pad, &TenKeyPad::Command2_Click, this, &Setting2_Disp::Command2_Click);
    connect(pad, &TenKeyPad::Command3_Click, this, &Setting2_Disp::Command3_Click);
    connect(pad, &TenKeyPad::Command4_Click, this, &Setting2_Disp::Command4_Click);
    connect(Disp_setdata2, &TenKeyBox::clicked, this, &Setting2_Disp::Disp_setdata2_Click);
    connect(Disp_setdata3, &TenKeyBox::clicked, this, &Setting2_Disp::Disp_setdata3_Click);
    connect(Disp_setdata2, &TenKeyBox::keyTyped, this, &Setting2_Disp::Disp_setdata2_KeyPress);
    connect(Disp_setdata3, &TenKeyBox::keyTyped, this, &Setting2_Disp::Disp_setdata3_KeyPress);
    Disp_setdata2->setFocus();
}

// Copies both entries to their labels and boxes, the raw digits to the label and the display text
// to the box, so a change of either field can end here.
void Setting2_Disp::showFields()
{
    change_data2->setText(hours_.digits());
    Disp_setdata2->showText(hours_.boxText());
    change_data3->setText(minutes_.digits());
    Disp_setdata3->showText(minutes_.boxText());
}

void Setting2_Disp::Ten_key_Click(int index)
{
    (entry_.TimeFieldIsHours == -1 ? hours_ : minutes_).digit(index);
    showFields();
}

void Setting2_Disp::Disp_setdata2_Click()
{
    // -1 is the value that Ten_key_Click compares with; another value sends the digits to the
    // minutes.
    entry_.TimeFieldIsHours = -1;
}

void Setting2_Disp::Disp_setdata3_Click()
{
    entry_.TimeFieldIsHours = 0;
}

void Setting2_Disp::keyInto(TenKeyEntry& field, QChar c)
{
    // OK may close the dialog or clear a field and repaints what it changes itself, so nothing is
    // repainted after it.
    if (field.key(c) == TenKeyEntry::Key::Ok) {
        Command3_Click();
        return;
    }
    showFields();
}

void Setting2_Disp::Disp_setdata2_KeyPress(QChar c)
{
    keyInto(hours_, c);
}

void Setting2_Disp::Disp_setdata3_KeyPress(QChar c)
{
    keyInto(minutes_, c);
}

// Empties only the refused field and moves the focus to its box; the other field keeps its digits
// for the next try.
void Setting2_Disp::rejectField(TenKeyEntry& field, TenKeyBox* box)
{
    entry_.view().messageBox(entry_.strings().text(229_sid));
    field.clear();
    showFields();
    box->setFocus();
}

void Setting2_Disp::Command1_Click()
{
    // This test is wider than a clock hour: 0 to 23 is checked at OK.
    if (!hours_.plusMinus([](long long v) { return v >= -1999 && v <= 9999; })) {
        rejectField(hours_, Disp_setdata2);
        return;
    }
    showFields();
}

void Setting2_Disp::Command2_Click()
{
    hours_.clear();
    showFields();
    Disp_setdata2->setFocus();
}

void Setting2_Disp::Command3_Click()
{
    // An empty field counts as 0 and shows "00"; the fill-in stays even when
    // a later test refuses the entry.
    for (auto [field, box, label] : {std::tuple{&hours_, Disp_setdata2, change_data2},
                                     std::tuple{&minutes_, Disp_setdata3, change_data3}}) {
        // Entry, box and label are set together, so that value() below reads 0 and the screen
        // agrees with it.
        if (box->text().isEmpty()) {
            field->setValue(0);
            field->setBoxText(QStringLiteral("00"));
            box->showText(field->boxText());
            label->setText(QStringLiteral("0"));
        }
    }
    const long long hours = hours_.value();
    // The hours are tested first: 25:70 is refused for its hours, and the 70 stays in place until
    // the next OK tests it.
    if (hours < 0 || hours > 23) {
        rejectField(hours_, Disp_setdata2);
        return;
    }
    const long long minutes = minutes_.value();
    if (minutes < 0 || minutes > 59) {
        rejectField(minutes_, Disp_setdata3);
        return;
    }
    entry_.view().beep();
    DataModel& m = entry_.model();
    // Channel 0 holds the unit's own items, and the selection must name the same place as the
    // Param line below.
    m.SelUnit = static_cast<int16_t>(unit_);
    m.SelCh = 0;
    m.SelItem = static_cast<int16_t>(item_);
    // 08:30 becomes 8 * 60 + 30 = 510; the largest result, 1439, fits easily in 16 bits.
    m.Param(unit_, 0, item_) = static_cast<int16_t>(hours * 60 + minutes);
    entry_.QueueItemWrite();
    accept();
}

void Setting2_Disp::Command4_Click()
{
    reject();
}

} // namespace korvel
