// The setting entry with recording services, for the dialogs' tests.
#pragma once

#include "EntryModel.h"
#include "RecordingDialogs.h"

#include "core/text/StringTable.h"
#include "entry/SettingEntry.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace korvel::test {

class DialogTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, not of this list. entry is built
    // from the five others, so it has to stay declared last.
    explicit DialogTest(Language language = Language::English)
        : model(makeEntryModel()), strings(language), entry(*model, settings, strings, view, dialogs)
    {
        // 1 is the state with no request waiting. nothingFiled() compares against it, so it has to
        // be set before a test presses OK.
        model->SeqState = 1;
    }

    // The request record: state unit ch code item.
    QString request() const
    {
        // For example "4 3 2 0012 18": state 4, unit 3, channel 2, the item in hexadecimal as the
        // code, then the item itself.
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(model->SeqState)
            .arg(model->ReqUnit)
            .arg(model->ReqCh)
            .arg(QString::fromStdString(model->ReqCode))
            .arg(model->ReqItem);
    }
    bool nothingFiled() const { return model->SeqState == 1; }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& box : view.boxes())
            out << box.text;
        return out;
    }
    // Sets the edit context as a change button does.
    void edit(int unit, int ch, int item)
    {
        // Only the selection changes here; no dialog is opened and no check of the entry runs, so
        // a test can choose combinations that a button would refuse.
        model->SelUnit = static_cast<int16_t>(unit);
        model->SelCh = static_cast<int16_t>(ch);
        model->SelItem = static_cast<int16_t>(item);
    }

    std::unique_ptr<DataModel> model;
    MemorySettingsStore settings;
    StringTable strings;
    RecordingView view;
    RecordingDialogs dialogs;
    SettingEntry entry;
};

} // namespace korvel::test
