/*
 * Builds the ten-key pad and turns its button clicks into signals, without keeping any entry
 * itself. The digit keys share one signal that carries the digit, and the four command keys have
 * one each. The owning dialog connects these and places the pad in its tab order.
 */
#include "entry/ui/TenKeyPad.h"

#include "core/ui/ControlName.h"

#include <QGridLayout>
#include <QPushButton>
#include <vector>

namespace korvel {

namespace {

QPushButton* key(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = named<QPushButton>(parent, name);
    b->setText(caption);
    // In a dialog, an auto-default button with the focus would be pressed by Enter.
    b->setAutoDefault(false);
    b->setMinimumSize(52, 36);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    b->setFont(f);
    return b;
}

} // namespace

TenKeyPad::TenKeyPad(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    for (int d = 0; d <= 9; ++d) {
        Ten_key[d] = key(this, arrayName("Ten_key", d), QString::number(d));
        // `d` is captured by value, so each key keeps its own digit after the loop.
        connect(Ten_key[d], &QPushButton::clicked, this, [this, d] { emit Ten_key_Click(d); });
    }
    // Row 0 is the top: 7 gives row 2 - 6 / 3 = 0, column 0, and 3 gives row 2, column 2.
    for (int d = 1; d <= 9; ++d)
        grid->addWidget(Ten_key[d], 2 - (d - 1) / 3, (d - 1) % 3);
    grid->addWidget(Ten_key[0], 3, 0);
    Command1 = key(this, QStringLiteral("Command1"), QStringLiteral("+/-"));
    Command2 = key(this, QStringLiteral("Command2"), QStringLiteral("CE"));
    Command3 = key(this, QStringLiteral("Command3"), QStringLiteral("OK"));
    Command4 = key(this, QStringLiteral("Command4"), QStringLiteral("Cancel"));
    grid->addWidget(Command1, 3, 1);
    grid->addWidget(Command2, 3, 2);
    // Column 3 holds no key; it is the gap before OK and Cancel.
    grid->setColumnMinimumWidth(3, 10);
    grid->addWidget(Command3, 1, 4, 2, 1);
    grid->addWidget(Command4, 3, 4);
    // A push button keeps a fixed height by default; Expanding lets OK fill both of its rows.
    Command3->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(Command1, &QPushButton::clicked, this, &TenKeyPad::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TenKeyPad::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &TenKeyPad::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &TenKeyPad::Command4_Click);
}

void TenKeyPad::setCancelCaption(const QString& text)
{
    Command4->setText(text);
}

void TenKeyPad::setTabOrderAfter(QWidget* first)
{
    std::vector<QWidget*> order(Ten_key.begin(), Ten_key.end());
    order.insert(order.end(), {Command1, Command3, Command4, Command2});
    QWidget* prev = first;
    // Each call links only one pair, so `prev` has to move along the chain.
    for (QWidget* w : order) {
        QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

} // namespace korvel
