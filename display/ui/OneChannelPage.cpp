/*
 * Builds the page that shows a single channel in detail and forwards its button clicks. The
 * constructor creates the unit and channel lists and the two message boxes, then calls buildFrame1
 * for the PV, SV, indicators and CT groups, buildFrame2 for the two outputs, and buildItemList for
 * the tabbed item rows. Each builder stores its widgets in members of the page and returns the
 * container for the constructor to place. setCaptions writes through those members, so it needs a
 * finished page. No channel data is read here.
 */
#include "display/ui/OneChannelPage.h"

#include "core/ui/ControlName.h"
#include "core/ui/FramedText.h"
#include "core/ui/KeepPlace.h"
#include "core/ui/LayoutGate.h"
#include "core/ui/MessageBoxes.h"
#include "display/Indicators.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace korvel {

namespace {

// The common white, framed box of this page. A point size of 0 keeps the inherited font; a larger
// one also makes the text bold, as for the PV, SV and MV values.
QLabel* boxLabel(QWidget* parent, const QString& name, int pointSize = 0)
{
    auto* label = named<QLabel>(parent, name);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    // Only the background role is changed, so callers can still give the text a colour afterwards.
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::white);
    label->setPalette(p);
    if (pointSize > 0) {
        QFont f = label->font();
        f.setPointSize(pointSize);
        f.setBold(true);
        label->setFont(f);
    }
    keepTextOffFrame(*label);
    return label;
}

QLabel* lampLabel(QWidget* parent, const QString& name, const QString& caption)
{
    // Starts from the value box and then replaces its right alignment, so a change to boxLabel
    // also reaches the indicators and output lamps.
    auto* lamp = boxLabel(parent, name);
    lamp->setAlignment(Qt::AlignCenter);
    lamp->setText(caption);
    lamp->setMinimumWidth(40);
    return lamp;
}

QPushButton* boldButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = named<QPushButton>(parent, name);
    button->setText(QString::fromLatin1(caption));
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
    return button;
}

QLabel* plain(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = named<QLabel>(parent, name);
    label->setText(caption);
    return label;
}

// A tab covers 22 item numbers and the last one 18, so tab 3 starts at 3 x 22 = 66. Too many
// captions for ItemPages would not compile; too few would leave null pointers that buildItemList
// passes on.
constexpr std::array<const char*, ItemPages> PageCaptions = {
    "00 to 21", "22 to 43", "44 to 65", "66 to 87", "88 to 109", "110 to 127"};

} // namespace

// The QWidget base is constructed before the members, so this can already serve as parent in the
// initialiser list. The remaining widgets are made by the builders called in the body.
OneChannelPage::OneChannelPage(QWidget* parent)
    : QWidget(parent), Cmb_VKDNo(named<QComboBox>(this, "Cmb_VKDNo")),
      Label1(named<QLabel>(this, "Label1")), Lbl_Type1(named<QLabel>(this, "Lbl_Type1")),
      Lbl_TypeName1(named<QLabel>(this, "Lbl_TypeName1")),
      Cmb_CHName(named<QComboBox>(this, "Cmb_CHName")), Label2(named<QLabel>(this, "Label2")),
      Text_notConnect(makeErrorBox(this, "Text_notConnect")),
      Text_readmsg3(makeKeyOperationBox(this, "Text_readmsg3"))
{
    Cmb_CHName->setMinimumContentsLength(12);
    // The box shares the grid with the lists above it; keeping its place stops them from shifting
    // when it comes and goes.
    keepPlaceWhenHidden(Text_notConnect);
    auto* top = new QGridLayout;
    top->addWidget(Cmb_VKDNo, 0, 0);
    top->addWidget(Label1, 0, 1);
    top->addWidget(Lbl_Type1, 0, 2);
    top->addWidget(Lbl_TypeName1, 0, 3);
    top->addWidget(Cmb_CHName, 1, 0);
    top->addWidget(Label2, 1, 1);
    top->addWidget(Text_notConnect, 1, 2, 1, 2);
    // Column 4 holds nothing and takes the spare width, which keeps the controls together on the
    // left.
    top->setColumnStretch(4, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(buildFrame1());
    left->addWidget(buildFrame2());
    left->addStretch();

    auto* body = new QHBoxLayout;
    // The measured values and the item list share the width 3 to 2.
    body->addLayout(left, 3);
    body->addWidget(buildItemList(), 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addWidget(Text_readmsg3);
}

// Creates Frame1 with three blocks from top to bottom: the PV and SV values, twelve indicators and
// two CT groups, followed by the Label_HEATCOOL line.
QWidget* OneChannelPage::buildFrame1()
{
    Frame1 = named<QGroupBox>(this, "Frame1");
    const QColor magenta(255, 0, 255);
    Label_PV = plain(Frame1, QStringLiteral("Label_PV"), QStringLiteral("PV"));
    Text_PV = boxLabel(Frame1, QStringLiteral("Text_PV"), 20);
    // Copied after boxLabel has made the background white. The same copy colours Text_PV and
    // Label_PV magenta and, once its text role is changed to green, Text_SV.
    QPalette p = Text_PV->palette();
    p.setColor(QPalette::WindowText, magenta);
    Text_PV->setPalette(p);
    Label_PV->setPalette(p);
    Text_PV->setMinimumWidth(150);
    Label_CF[0] = plain(Frame1, arrayName("Label_CF", 0), QStringLiteral("deg.C"));
    Lbl_Sensor = named<QLabel>(Frame1, "Lbl_Sensor");
    Cmd_1ch_sv = boldButton(Frame1, "Cmd_1ch_sv", "SV");
    Text_SV = boxLabel(Frame1, QStringLiteral("Text_SV"), 20);
    p.setColor(QPalette::WindowText, QColor(0, 128, 0));
    Text_SV->setPalette(p);
    Cmd_AT = boldButton(Frame1, "Cmd_AT", "AT");
    connect(Cmd_1ch_sv, &QPushButton::clicked, this, &OneChannelPage::Cmd_1ch_sv_Click);
    connect(Cmd_AT, &QPushButton::clicked, this, &OneChannelPage::Cmd_AT_Click);

    auto* values = new QGridLayout;
    values->addWidget(Label_PV, 0, 0);
    values->addWidget(new LayoutGate(Text_PV), 0, 1);
    values->addWidget(Label_CF[0], 0, 2);
    values->addWidget(Lbl_Sensor, 1, 1, 1, 3);
    values->addWidget(Cmd_1ch_sv, 2, 0);
    values->addWidget(new LayoutGate(Text_SV), 2, 1);
    values->addWidget(Cmd_AT, 2, 3);
    values->setColumnStretch(1, 1);

    auto* bits = new QGridLayout;
    for (int k = 2; k <= 13; ++k) {
        // Rows of the table start at bit 2, hence the offset; Lbl_Bit itself is indexed by the bit
        // number, so its entries 0 and 1 are not set here.
        const IndicatorRow& row = indicatorTable()[std::size_t(k - IndicatorFirst)];
        Lbl_Bit[std::size_t(k)] =
            lampLabel(Frame1, arrayName("Lbl_Bit", k), QString::fromLatin1(row.oneChannelCaption));
        keepPlaceWhenHidden(Lbl_Bit[std::size_t(k)]);
        // Six indicators to a row: bit 7 ends the first row at column 5, and bit 9 stands in row
        // 1, column 1.
        bits->addWidget(Lbl_Bit[std::size_t(k)], (k - 2) / 6, (k - 2) % 6);
    }

    auto* ct = new QGridLayout;
    // Group n takes grid row n: name, value, unit and its alarm button.
    for (int n = 0; n < 2; ++n) {
        Lbl_CT[std::size_t(n)] = named<QLabel>(Frame1, arrayName("Lbl_CT", n));
        Lbl_CTVal[std::size_t(n)] = boxLabel(Frame1, arrayName("Lbl_CTVal", n));
        Lbl_CTVal[std::size_t(n)]->setMinimumWidth(70);
        Label4[std::size_t(n)] = plain(Frame1, arrayName("Label4", n), QStringLiteral("A"));
        Cmd_Alm[std::size_t(n)] = named<QPushButton>(Frame1, arrayName("Cmd_Alm", n));
        // The casts give the braced list one element type; QLabel and QPushButton pointers mixed
        // would not compile here.
        for (QWidget* w : {static_cast<QWidget*>(Lbl_CT[std::size_t(n)]),
                           static_cast<QWidget*>(Lbl_CTVal[std::size_t(n)]),
                           static_cast<QWidget*>(Label4[std::size_t(n)]),
                           static_cast<QWidget*>(Cmd_Alm[std::size_t(n)])}) {
            keepPlaceWhenHidden(w);
            // An explicit hide outlasts the showing of the page, so a group stays hidden until its
            // widgets are shown one by one.
            w->hide();
        }
        ct->addWidget(Lbl_CT[std::size_t(n)], n, 0);
        ct->addWidget(new LayoutGate(Lbl_CTVal[std::size_t(n)]), n, 1);
        ct->addWidget(Label4[std::size_t(n)], n, 2);
        ct->addWidget(Cmd_Alm[std::size_t(n)], n, 4);
        // The index is captured by value because the loop variable is gone by the time a button is
        // clicked. One signal thus serves both buttons and tells them apart by 0 or 1.
        connect(Cmd_Alm[std::size_t(n)], &QPushButton::clicked, this,
                [this, n] { emit Cmd_Alm_Click(n); });
    }
    // The empty column 3 stretches and pushes the alarm buttons to the right edge.
    ct->setColumnStretch(3, 1);

    Label_HEATCOOL = named<QLabel>(Frame1, "Label_HEATCOOL");

    auto* layout = new QVBoxLayout(Frame1);
    layout->addLayout(values);
    layout->addLayout(bits);
    layout->addLayout(ct);
    layout->addWidget(Label_HEATCOOL);
    return Frame1;
}

// Creates Frame2 with one row per output, index 0 for output 1 and index 1 for output 2, and the
// output-off line below them.
QWidget* OneChannelPage::buildFrame2()
{
    Frame2 = named<QGroupBox>(this, "Frame2");
    Label_mva = plain(Frame2, QStringLiteral("Label_mva"), QStringLiteral("MV1"));
    Label_mvb = plain(Frame2, QStringLiteral("Label_mvb"), QStringLiteral("MV2"));
    auto* grid = new QGridLayout;
    // Copies the two pointers, so it must come after both labels are made. It lets the loop treat
    // the separately named labels like the indexed ones.
    const std::array<QLabel*, 2> names = {Label_mva, Label_mvb};
    for (int n = 0; n < 2; ++n) {
        // The index counts from 0 but the caption from 1: index 0 reads OUT1.
        Lamp_CONT[std::size_t(n)] =
            lampLabel(Frame2, arrayName("Lamp_CONT", n), QStringLiteral("OUT%1").arg(n + 1));
        Text_MV[std::size_t(n)] = boxLabel(Frame2, arrayName("Text_MV", n), 14);
        Text_MV[std::size_t(n)]->setMinimumWidth(100);
        Label18[std::size_t(n)] = plain(Frame2, arrayName("Label18", n), QStringLiteral("%"));
        // Output 2 is hidden on a channel without it.
        for (QWidget* w : {static_cast<QWidget*>(names[std::size_t(n)]),
                           static_cast<QWidget*>(Lamp_CONT[std::size_t(n)]),
                           static_cast<QWidget*>(Text_MV[std::size_t(n)]),
                           static_cast<QWidget*>(Label18[std::size_t(n)])})
            keepPlaceWhenHidden(w);
        grid->addWidget(names[std::size_t(n)], n, 0);
        grid->addWidget(Lamp_CONT[std::size_t(n)], n, 1);
        grid->addWidget(new LayoutGate(Text_MV[std::size_t(n)]), n, 2);
        grid->addWidget(Label18[std::size_t(n)], n, 3);
    }
    // Spare width goes to the empty column 4, so the % signs stay next to their values.
    grid->setColumnStretch(4, 1);
    Label_OUTOFF = named<QLabel>(Frame2, "Label_OUTOFF");
    tb3_OUTOFF = named<QPushButton>(Frame2, "tb3_OUTOFF");
    connect(tb3_OUTOFF, &QPushButton::clicked, this, &OneChannelPage::tb3_OUTOFF_Click);
    auto* output = new QHBoxLayout;
    output->addWidget(Label_OUTOFF);
    output->addStretch();
    output->addWidget(tb3_OUTOFF);

    auto* layout = new QVBoxLayout(Frame2);
    layout->addLayout(grid);
    layout->addLayout(output);
    return Frame2;
}

// Creates the tab bar and one set of rows beneath it. The tab bar has no pages of its own: the
// same rows serve every tab, and a change of tab calls for new texts, not new widgets.
QWidget* OneChannelPage::buildItemList()
{
    auto* box = new QWidget(this);
    TabStrip1 = named<QTabBar>(box, "TabStrip1");
    // Together these three settings keep each caption at its full length: tabs are not stretched,
    // scrolled or shortened.
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(false);
    TabStrip1->setElideMode(Qt::ElideNone);
    // Tabs are added in the order of the captions, so a tab's index is its page number.
    for (const char* caption : PageCaptions)
        TabStrip1->addTab(QString::fromLatin1(caption));

    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(1);
    for (int i = 0; i < ItemRowsPerPage; ++i) {
        Lbl_Cmd[std::size_t(i)] = named<QLabel>(box, arrayName("Lbl_Cmd", i));
        Lbl_CmdVal[std::size_t(i)] = boxLabel(box, arrayName("Lbl_CmdVal", i));
        Lbl_CmdVal[std::size_t(i)]->setMinimumWidth(90);
        // Name and value both keep their places, so a row hidden on a shorter page does not pull
        // the others up.
        keepPlaceWhenHidden(Lbl_Cmd[std::size_t(i)]);
        keepPlaceWhenHidden(Lbl_CmdVal[std::size_t(i)]);
        rows->addWidget(Lbl_Cmd[std::size_t(i)], i, 0);
        rows->addWidget(new LayoutGate(Lbl_CmdVal[std::size_t(i)]), i, 1);
    }
    rows->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabStrip1);
    layout->addLayout(rows);
    // Takes the spare height, so the rows stay packed under the tabs.
    layout->addStretch();
    return box;
}

// Sets only the texts that come from the string table and can be called again with other strings.
// Fixed captions such as PV, AT and OUT1 are set in the builders and are not touched here.
void OneChannelPage::setCaptions(const Strings& strings)
{
    Label1->setText(strings.text(70_sid));
    Lbl_Type1->setText(strings.text(71_sid));
    Label2->setText(strings.text(72_sid));
    Frame1->setTitle(strings.text(306_sid));
    Lbl_CT[0]->setText(strings.text(80_sid));
    Lbl_CT[1]->setText(strings.text(81_sid));
    Cmd_Alm[0]->setText(strings.text(82_sid));
    Cmd_Alm[1]->setText(strings.text(83_sid));
    Frame2->setTitle(strings.text(309_sid));
    tb3_OUTOFF->setText(strings.text(313_sid));
    // String 451 is also the text of the main page's error marks, so a change to it shows on both
    // pages.
    Text_notConnect->setText(strings.text(451_sid));
    Text_readmsg3->setText(strings.text(452_sid));
}

} // namespace korvel
