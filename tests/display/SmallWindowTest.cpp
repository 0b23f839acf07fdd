// The main window made small, by the program or by a window system that
// does not hold it to its minimum: every page keeps the size it needs and
// scrolls to show the rest, and on every page, in both languages, on a full
// unit and on sparse ones, no label, value box, button or frame shown is cut
// by what holds it, overlaps a neighbour or shows less than its whole text.
#include "app/MainDisp.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/DataModel.h"
#include "core/poll/PollState.h"
#include "core/text/StringTable.h"
#include "core/ui/LayoutGate.h"
#include "core/ui/LoggingPage.h"
#include "core/ui/MessageView.h"
#include "display/ui/MainDisplayPage.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/PageRefresh.h"
#include "display/ui/SettingPage.h"
#include "display/ui/UnitSettingPage.h"
#include "tests/display/PlantModel.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TextInk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace korvel::test {
namespace {

// The unit shown and shaped; its model labels every status indicator.
constexpr int Shown = 2;

// A page as the refresh leaves it; the setting page with an item of each panel.
struct View {
    const char* name;
    int page;
    int item = 0; // setting page: the item chosen
};

const std::vector<View>& views()
{
    static const std::vector<View> all = {
        {"main page", 0},
        {"one-channel page", 1},
        {"setting page, value panel", 2, 1},
        {"setting page, selection panel", 2, 35},
        {"setting page, command panel", 2, 55},
        {"unit setting page", 3},
        {"logging page", 4},
        {"chart page", 5},
    };
    return all;
}

// The program's own sizes, and sizes the window system may give it.
const std::vector<std::optional<QSize>>& sizes()
{
    static const std::vector<std::optional<QSize>> all = {QSize(1024, 768), QSize(800, 600),
                                                          QSize(640, 480), std::nullopt};
    return all;
}

std::string sizeText(const QSize& s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

bool checked(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w);
}

// What the layout places for a control: the control, or the gate around it.
const QWidget* placed(const QWidget* w)
{
    auto* gate = dynamic_cast<const LayoutGate*>(w->parentWidget());
    return gate ? gate : w;
}

// What a control paints, in the coordinates of what holds its place: a plain
// label only its text's ink, any other control its whole box.
QRect drawn(QWidget* w)
{
    const QWidget* place = placed(w);
    const QPoint offset = w->mapTo(place->parentWidget(), QPoint(0, 0));
    auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->frameShape() != QFrame::NoFrame || label->autoFillBackground() ||
        !label->styleSheet().isEmpty())
        return QRect(offset, w->size());
    return drawnInk(*w).translated(offset);
}

class SmallWindowTest : public MonitorTest {
protected:
    void start(Language language)
    {
        strings = std::make_unique<StringTable>(language);
        messages = std::make_unique<MessageView>(*strings);
        fillPlant(*model, program.folder(), *strings);
        window = std::make_unique<MainDisp>(*model, poll, settings, *strings, *messages,
                                            program.folder(), clock, [](int) {});
        window->Form_Load();
        // The status bar as it is while a value is written and logging runs,
        // and every message box shown.
        window->setStatusPanel(1, QStringLiteral("NG"));
        window->setStatusPanel(2, strings->text(19_sid));
        window->setStatusPanel(3, strings->text(453_sid));
        window->setCommErrorBoxVisible(true);
        window->setKeyOperationBoxesVisible(true);
        window->show();
    }

    void plant(const UnitShape* shape)
    {
        fillPlant(*model, program.folder(), *strings);
        if (shape)
            shapeUnit(*model, Shown, *shape);
        model->DispRefresh = -1;
    }

    // The page widget of a tab.
    QWidget* page(int index) const
    {
        switch (index) {
        case 0: return window->mainDisplayPage();
        case 1: return window->oneChannelPage();
        case 2: return window->settingPage();
        case 3: return window->unitSettingPage();
        case 4: return window->loggingPage();
        default: return &window->chart();
        }
    }

    void show(const View& view)
    {
        window->SSTab1()->setCurrentIndex(view.page);
        window->mainDisplayPage()->Cmb_ChNo->setCurrentIndex(Shown);
        window->oneChannelPage()->Cmb_VKDNo->setCurrentIndex(Shown);
        window->settingPage()->Cmb_ChNo1->setCurrentIndex(Shown);
        window->unitSettingPage()->Cmb_ChNo2->setCurrentIndex(Shown);
        window->refreshPage();
        if (view.page == 1)
            window->oneChannelPage()->Cmb_CHName->setCurrentIndex(0);
        if (view.page == 2) {
            window->settingPage()->Select_Command->setCurrentIndex(view.item - 1);
            window->pageRefresh().Select_Command_Click();
        }
        if (view.page == 5) {
            for (int u = 0; u <= model->MaxUnitIndex; ++u)
                window->chart().ChartUnitSel(u) = u == Shown || u == Shown + 1 ? -1 : 0;
            window->chart().Chart_DvNo();
            window->chart().setChartMaxCh(80);
        }
        window->refreshPage();
        window->refreshPage();
        settle();
    }

    // As a window system sets it, which need not hold the window to its
    // minimum; the window's minimum when none is given.
    void resize(const std::optional<QSize>& size)
    {
        window->windowHandle()->resize(size.value_or(window->minimumSize()));
        settle();
    }

    static void settle()
    {
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
    }

    // Failures of the page shown and of the window's frame around it.
    std::vector<std::string> faults(int index) const
    {
        std::vector<std::string> found;
        QWidget* shown = page(index);
        const QSize least = shown->minimumSizeHint().expandedTo(shown->minimumSize());
        if (shown->width() < least.width() || shown->height() < least.height())
            found.push_back("the page is " + sizeText(shown->size()) + ", less than " + sizeText(least));
        reachable(shown, found);
        QWidget* bar = window->statusBar();
        for (const QWidget* holder : {shown, bar}) {
            std::vector<QWidget*> controls;
            for (QWidget* w : holder->findChildren<QWidget*>())
                if (checked(w) && w->isVisibleTo(window.get()))
                    controls.push_back(w);
            for (QWidget* w : controls) {
                cut(w, holder, found);
                if (std::string fault = textInkFault(*w); !fault.empty())
                    found.push_back(std::move(fault));
            }
            overlaps(controls, found);
        }
        return found;
    }

    // A page larger than the room shown for it can be scrolled over whole.
    static void reachable(const QWidget* shown, std::vector<std::string>& found)
    {
        const QWidget* room = shown->parentWidget();
        const int wide = shown->width() - room->width();
        const int high = shown->height() - room->height();
        if (wide <= 0 && high <= 0)
            return;
        auto* area = qobject_cast<const QScrollArea*>(room->parentWidget());
        const int across = area ? area->horizontalScrollBar()->maximum() : 0;
        const int down = area ? area->verticalScrollBar()->maximum() : 0;
        if (across < wide || down < high)
            found.push_back("the page is cut by " + std::to_string(std::max(wide, 0)) + "x" +
                            std::to_string(std::max(high, 0)) + " and scrolls by " +
                            std::to_string(across) + "x" + std::to_string(down));
    }

    // Lies wholly inside each widget that holds it, up to the page.
    static void cut(const QWidget* w, const QWidget* top, std::vector<std::string>& found)
    {
        for (const QWidget* holder = w->parentWidget(); holder; holder = holder->parentWidget()) {
            const QRect place(w->mapTo(holder, QPoint(0, 0)), w->size());
            if (!holder->rect().contains(place)) {
                found.push_back(w->objectName().toStdString() + " is cut by " +
                                holder->objectName().toStdString());
                return;
            }
            if (holder == top)
                return;
        }
    }

    // Controls side by side do not overlap; a mark laid exactly over a
    // value's place is meant to cover it.
    static void overlaps(const std::vector<QWidget*>& controls, std::vector<std::string>& found)
    {
        std::vector<QRect> painted;
        for (QWidget* w : controls)
            painted.push_back(drawn(w));
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const QWidget* a = placed(controls[i]);
                const QWidget* b = placed(controls[j]);
                if (a->parentWidget() != b->parentWidget() || a->geometry() == b->geometry())
                    continue;
                if (painted[i].intersects(painted[j]))
                    found.push_back(controls[i]->objectName().toStdString() + " overlaps " +
                                    controls[j]->objectName().toStdString());
            }
    }

    void expectEveryPageFitsOrScrolls(Language language);

    std::unique_ptr<StringTable> strings;
    MemorySettingsStore settings;
    FixedClock clock;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PollState poll;
    std::unique_ptr<MessageView> messages;
    std::unique_ptr<MainDisp> window;
};

// Every page, shown for every unit shape at every size.
void SmallWindowTest::expectEveryPageFitsOrScrolls(Language language)
{
    start(language);
    std::vector<const UnitShape*> shapes = {nullptr};
    for (const UnitShape& shape : sparseShapes())
        shapes.push_back(&shape);
    for (const UnitShape* shape : shapes)
        for (const View& view : views())
            for (const std::optional<QSize>& size : sizes()) {
                plant(shape);
                resize(size);
                show(view);
                const std::vector<std::string> found = faults(view.page);
                EXPECT_TRUE(found.empty())
                    << (shape ? shape->name : "16 channels") << ", " << view.name << ", "
                    << sizeText(window->size()) << ": " << found.size() << " faults, first "
                    << (found.empty() ? std::string() : found.front());
            }
}

TEST_F(SmallWindowTest, EveryPageFitsOrScrollsAtEverySizeInEnglish)
{
    expectEveryPageFitsOrScrolls(Language::English);
}

TEST_F(SmallWindowTest, EveryPageFitsOrScrollsAtEverySizeInJapanese)
{
    expectEveryPageFitsOrScrolls(Language::Japanese);
}

TEST_F(SmallWindowTest, ValueBoxTooLowForItsDigitsIsFound)
{
    start(Language::English);
    plant(nullptr);
    resize(QSize(1024, 768));
    const View& valuePanel = views()[2];
    window->settingPage()->Setdata_Para[1]->setFixedHeight(12);
    show(valuePanel);
    const std::vector<std::string> found = faults(valuePanel.page);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().rfind("Setdata_Para_1 ", 0), 0u) << found.front();
}

} // namespace
} // namespace korvel::test
