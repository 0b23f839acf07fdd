#include "core/ui/SubDisp_Chname.h"

#include "core/text/AnsiText.h"
#include "core/setup/ChannelNameFile.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/TypedText.h"
#include "core/ui/ControlName.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvel {

namespace {

// The limit stops typing at 12 characters; a longer name as read is shown
// whole.
int boxLimit(const QString& text)
{
    return std::max(ChannelNameBytes, int(text.size()));
}

} // namespace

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
    // Shown as they are, so that a name nobody edits is written back as it
    // was read, whatever it holds.
    for (int ch = 1; ch <= ChannelCount; ++ch)
        setBox(ch, names(unit, ch), names(unit, ch).size());
}

qsizetype SubDisp_Chname::byteCount(int ch, const QString& name) const
{
    const AnsiText ansi(codePageFor(strings_.language()));
    if (const std::optional<QByteArray> bytes = channelNameBytes(model_, ansi, NameDlgUnit, ch, name))
        return bytes->size();
    // A character the code page cannot hold counts as the one byte that
    // stands for it on Windows; OK refuses it.
    return ansi.encodeSubstituting(name).size();
}

void SubDisp_Chname::setBox(int ch, const QString& text, qsizetype cursor)
{
    QLineEdit* box = ChName1[std::size_t(ch)];
    settingBox_ = true;
    box->setMaxLength(boxLimit(text));
    box->setText(text);
    box->setCursorPosition(int(cursor));
    settingBox_ = false;
    shown_[std::size_t(ch)] = text;
}

void SubDisp_Chname::resetBox(int ch)
{
    const QString text = ChnameSetting(settings_, ch);
    setBox(ch, text, text.size());
}

void SubDisp_Chname::ChName1_Change(int ch)
{
    if (settingBox_)
        return;
    QLineEdit* box = ChName1[std::size_t(ch)];
    TypedText typed = typedText(shown_[std::size_t(ch)], box->text(), box->cursorPosition(),
                                codePageFor(strings_.language()));
    // A box shows a CR of a name as read as a blank: an edited name keeps
    // what was shown, and stays one line of the file.
    if (typed.text != shown_[std::size_t(ch)])
        typed.text.replace(u'\r', u' ');
    // A change that takes a name beyond 12 bytes puts the Chname key's text
    // in its place. A name as read may be longer than that: it may be
    // shortened.
    const qsizetype bytes = byteCount(ch, typed.text);
    if (bytes > ChannelNameBytes && bytes > byteCount(ch, shown_[std::size_t(ch)]))
        resetBox(ch);
    else if (typed.text != box->text() || box->maxLength() != boxLimit(typed.text))
        setBox(ch, typed.text, typed.cursor);
    else
        shown_[std::size_t(ch)] = typed.text;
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
