#include "core/ui/LayoutGate.h"

#include "tests/support/EventCounter.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace korvel {
namespace {

// A window with two value boxes of a fixed least width, one behind a gate and
// one not; the requests reaching the box's holder are counted.
struct Window {
    QWidget window;
    QWidget* gatedHolder = new QWidget(&window);
    QWidget* openHolder = new QWidget(&window);
    QLabel* gated = new QLabel(QStringLiteral("25.0"));
    QLabel* open = new QLabel(QStringLiteral("25.0"));
    LayoutGate* gate = nullptr;
    EventCounter gatedRequests{QEvent::LayoutRequest}, openRequests{QEvent::LayoutRequest};

    Window()
    {
        for (QLabel* box : {gated, open})
            box->setMinimumWidth(200);
        gate = new LayoutGate(gated);
        (new QVBoxLayout(gatedHolder))->addWidget(gate);
        (new QVBoxLayout(openHolder))->addWidget(open);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(gatedHolder);
        layout->addWidget(openHolder);
        window.show();
        settle();
        gatedHolder->installEventFilter(&gatedRequests);
        openHolder->installEventFilter(&openRequests);
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

TEST(LayoutGate, ANewTextThatFitsGoesNoFurtherThanTheGate)
{
    Window w;
    for (const char* text : {"26.1", "-199.9", "25.0"}) {
        w.gated->setText(QString::fromLatin1(text));
        w.open->setText(QString::fromLatin1(text));
        Window::settle();
    }
    EXPECT_GT(w.openRequests.count, 0) << "without a gate each text asks the layouts above";
    EXPECT_EQ(w.gatedRequests.count, 0);
    EXPECT_EQ(w.gated->geometry(), w.gate->rect());
    EXPECT_EQ(w.gated->text(), QStringLiteral("25.0"));
}

// The layouts above learn a new hint (they keep the old one until told), also
// one that came while the gate was hidden: once shown, the gate counts from
// the hint it then has, so going back to the old text is passed on too.
TEST(LayoutGate, NewSizeHintsArePassedOn)
{
    for (const bool hiddenWhileGrowing : {false, true}) {
        SCOPED_TRACE(hiddenWhileGrowing ? "hidden while growing" : "shown");
        Window w;
        const int narrow = w.gatedHolder->sizeHint().width();
        if (hiddenWhileGrowing)
            w.gate->hide();
        w.gated->setText(QString(60, QLatin1Char('8')));
        Window::settle();
        w.gate->show();
        Window::settle();
        EXPECT_GT(w.gatedHolder->sizeHint().width(), narrow + 100);
        w.gated->setText(QStringLiteral("25.0"));
        Window::settle();
        EXPECT_EQ(w.gatedHolder->sizeHint().width(), narrow);
    }
}

// The layouts see the gate hidden and shown with its widget, so a hidden box
// leaves no empty place behind.
TEST(LayoutGate, TheGateIsShownAndHiddenWithItsWidget)
{
    Window w;
    w.gated->hide();
    EXPECT_TRUE(w.gate->isHidden());
    w.gated->show();
    EXPECT_FALSE(w.gate->isHidden());
    EXPECT_TRUE(w.gated->isVisible());

    QWidget holder;
    auto* hidden = new QLabel;
    hidden->hide();
    LayoutGate gate(hidden, &holder);
    holder.show();
    EXPECT_FALSE(gate.isVisible()) << "a widget hidden before it had its gate";
}

} // namespace
} // namespace korvel
