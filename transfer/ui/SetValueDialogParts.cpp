/*
 * Builds the shared widgets and captions of the set-value dialogs from the model and the
 * application style.
 */
#include "transfer/ui/SetValueDialogParts.h"

#include "core/DataModel.h"
#include "core/ui/ControlName.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStyle>

namespace korvel {

void FillUnitList(QComboBox* list, const DataModel& model)
{
    // Clearing and refilling would emit currentIndexChanged and run the dialog's unit handler on a
    // half-filled list. Callers therefore run that handler themselves afterwards.
    const QSignalBlocker quiet(list);
    list->clear();
    for (int u = 0; u <= model.MaxUnitIndex; ++u)
        list->addItem(QString::number(u));
    list->setCurrentIndex(model.CurViewUnit <= model.MaxUnitIndex ? model.CurViewUnit : 0);
}

QString ModelCaption(const DataModel& model, int unit)
{
    // The range test comes before the model is indexed, so the -1 of an empty list gives an empty
    // caption.
    return unit >= 0 && unit < UnitCount ? model.ModelName(unit).left(7) : QString();
}

QLabel* MakeValueBox(QWidget* parent, const char* name)
{
    auto* box = named<QLabel>(parent, name);
    box->setFrameShape(QFrame::Box);
    // A label does not paint its Window colour by itself; without this the white set below would
    // not show.
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(p);
    box->setMinimumWidth(915 / 15);
    return box;
}

QLabel* MakeDesignImage(QWidget* parent)
{
    auto* image = named<QLabel>(parent, "Image1");
    image->setPixmap(QApplication::style()->standardIcon(QStyle::SP_DriveFDIcon).pixmap(32, 32));
    image->setFixedSize(32, 32);
    return image;
}

} // namespace korvel
