#include "core/ui/SubDisp_Chname.h"

#include "core/text/AnsiText.h"
#include "core/setup/ChannelNameFile.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/SingleLineText.h"
#include "core/ui/ControlName.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

SubDisp_Chname::SubDisp_Chname(DataModel& model, const SettingsStore& settings, const Strings& strings,
                               const ProgramFolder& folder, View& view, std::function<void()> reread,
                               QWidget* parent)
    : QDialog(parent), Cmb_ChNo3(named<QComboBox>(this, "Cmb_ChNo3")),
      Command1(named<QPushButton>(this, "Command1")), Command2(named<QPushButton>(this, "Command2")),
      model_(model), settings_(settings), strings_(strings), folder_(folder), view_(view),
      reread_(std::move(reread)), Lbl_No(named<QLabel>(this, "Lbl_No"))
{
    setObjectName(QStringLiteral("SubDisp_Chname"));
    setModal(true);
    for (int i = 0; i < 3; ++i)
        Label_channel[std::size_t(i)] = named<QLabel>(this, arrayName("Label_channel", i));

    auto* columns = new QGridLayout;
    columns->addWidget(Label_channel[1], 0, 1);
    columns->addWidget(Label_channel[2], 0, 4);
    columns->setColumnMinimumWidth(2, 24);
    for (int ch = 1; ch <= ChannelCount; ++ch) {
        const auto i = std::size_t(ch);
        Label1[i] = named<QLabel>(this, arrayName("Label1", ch));
        Label1[i]->setText(QStringLiteral("No.%1").arg(ch, 2, 10, QLatin1Char('0')));
        ChName1[i] = named<QLineEdit>(this, arrayName("ChName1", ch));
        ChName1[i]->setMaxLength(ChannelNameBytes);
        ChName1[i]->setMinimumWidth(140);
        const int row = (ch - 1) % 8 + 1;
        const int column = ch <= 8 ? 0 : 3;
        columns->addWidget(Label1[i], row, column);
        columns->addWidget(ChName1[i], row, column + 1);
        connect(ChName1[i], &QLineEdit::textChanged, this, [this, ch] { ChName1_Change(ch); });
    }

    auto* unit = new QHBoxLayout;
    unit->addWidget(Cmb_ChNo3);
    unit->addWidget(Lbl_No);
    unit->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(unit);
    layout->addLayout(columns);
    layout->addWidget(Label_channel[0]);
    layout->addLayout(buttons);

    Command1->setDefault(true);
    connect(Cmb_ChNo3, &QComboBox::activated, this, [this] { Cmb_ChNo3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void SubDisp_Chname::Form_Load()
{
    setWindowTitle(strings_.text(248_sid));
    Lbl_No->setText(strings_.text(70_sid));
    Label_channel[0]->setText(strings_.text(249_sid));
    Label_channel[1]->setText(strings_.text(250_sid));
    Label_channel[2]->setText(strings_.text(250_sid));
    Command1->setText(QStringLiteral("OK"));
    Command2->setText(strings_.text(46_sid));
    Cmb_ChNo3->clear();
    for (int u = 0; u <= model_.MaxUnitIndex; ++u)
        Cmb_ChNo3->addItem(QString::number(u));
    // Selecting the unit viewed runs the unit change, which only takes the
    // unit; the boxes then show its names as the window shows them.
    Cmb_ChNo3->setCurrentIndex(model_.CurViewUnit);
    Cmb_ChNo3_Click();
    showNames(model_.ChannelName, model_.CurViewUnit);
}

void SubDisp_Chname::Cmb_ChNo3_Click()
{
    if (NameDlgSkipSave == 0)
        storeBoxes(NameDlgUnit);
    else
        NameDlgSkipSave = 0;
    const int u = Cmb_ChNo3->currentIndex();
    if (u < 0 || u >= UnitCount)
        return;
    NameDlgUnit = int16_t(u);
    showNames(model_.ChannelNameEdit, u);
}

void SubDisp_Chname::storeBoxes(int unit)
{
    if (unit < 0 || unit >= UnitCount)
        return;
    for (int ch = 1; ch <= ChannelCount; ++ch)
        model_.ChannelNameEdit(unit, ch) = ChName1[std::size_t(ch)]->text();
}

void SubDisp_Chname::showNames(const FixedArray<QString, Units, Channels>& names, int unit)
{
    if (unit < 0 || unit >= UnitCount)
        return;
    // The box's limit would cut a long name short; a name that does not fit
    // is replaced by its reset text, as a typed one is.
    for (int ch = 1; ch <= ChannelCount; ++ch) {
        const QString& name = names(unit, ch);
        if (fits(ch, name))
            ChName1[std::size_t(ch)]->setText(name);
        else
            resetBox(ch);
    }
}

bool SubDisp_Chname::fits(int ch, const QString& name) const
{
    const std::optional<QByteArray> bytes =
        channelNameBytes(model_, AnsiText(codePageFor(strings_.language())), NameDlgUnit, ch, name);
    // A character the code page cannot hold could never be written: it is
    // refused as a name that is too long is. A name as it was read keeps
    // its bytes, whatever they decode to.
    return bytes && bytes->size() <= ChannelNameBytes;
}

void SubDisp_Chname::resetBox(int ch)
{
    QLineEdit* box = ChName1[std::size_t(ch)];
    resetting_ = true;
    box->clear();
    box->setText(ChnameSetting(settings_, ch));
    resetting_ = false;
}

void SubDisp_Chname::ChName1_Change(int ch)
{
    if (resetting_)
        return;
    QLineEdit* box = ChName1[std::size_t(ch)];
    const QString line = singleLineText(box->text());
    if (line != box->text()) {
        box->setText(line); // changes the text again, which checks its length
        return;
    }
    if (!fits(ch, line))
        resetBox(ch);
}

void SubDisp_Chname::Command1_Click()
{
    view_.messageBox(strings_.text(251_sid));
    storeBoxes(Cmb_ChNo3->currentIndex());
    const WriteResult written = writeChannelNames(model_, folder_, strings_.language());
    if (!written.ok()) {
        // The old file stays; the names typed stay in the dialog.
        view_.messageBox(strings_.text(900_sid));
        return;
    }
    if (reread_)
        reread_();
    accept();
}

} // namespace korvel
