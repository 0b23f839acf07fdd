#include "core/ui/OpuningDisp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace korvel {

OpuningDisp::OpuningDisp(const Strings& strings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label1_(new QLabel(this)), label2_(new QLabel(this)), label3_(new QLabel(this)),
      progressBar1_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("OpuningDisp"));
    label1_->setObjectName(QStringLiteral("Label1"));
    label2_->setObjectName(QStringLiteral("Label2"));
    label3_->setObjectName(QStringLiteral("Label3"));
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));

    // Form_Load: caption, maker's line and the wait line.
    setWindowTitle(strings.text(1_sid));
    label1_->setText(strings.text(2_sid));
    label3_->setText(strings.text(16_sid));

    // The fixed picture: the product's title on a framed panel.
    label2_->setText(strings.text(1_sid));
    QFont title = label2_->font();
    title.setPointSize(title.pointSize() * 2);
    title.setBold(true);
    label2_->setFont(title);
    label2_->setAlignment(Qt::AlignCenter);
    label2_->setFrameShape(QFrame::Panel);
    label2_->setFrameShadow(QFrame::Sunken);
    label2_->setMinimumSize(480, 160);
    label1_->setAlignment(Qt::AlignCenter);
    label3_->setAlignment(Qt::AlignCenter);
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label2_, 1);
    layout->addWidget(label1_);
    layout->addWidget(label3_);
    layout->addWidget(progressBar1_);
}

void OpuningDisp::showNow()
{
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    QApplication::processEvents();
    repaint();
}

void OpuningDisp::setProgressMaximum(int max)
{
    progressBar1_->setMaximum(max);
    progressBar1_->repaint();
}

void OpuningDisp::setProgressValue(int value)
{
    progressBar1_->setValue(value);
    progressBar1_->repaint();
}

void OpuningDisp::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

} // namespace korvel
