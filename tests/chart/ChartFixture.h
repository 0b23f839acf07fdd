// A chart control loaded as the main window loads it, on a temporary
// program folder, with a recording view and an in-memory settings store.
#pragma once

#include "chart/ChartPropertyBag.h"
#include "chart/ChartSettingsFile.h"
#include "chart/ui/ChartCanvasView.h"
#include "chart/ui/ChartLegend.h"
#include "chart/ui/ChartSelectionPanel.h"
#include "core/ui/ColorValue.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/text/StringTable.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>
#include <QLabel>

#include <memory>

namespace korvel::test {

// Tests derive from this class and call load(), often after putFile() or configure(). The file
// helpers open the file anew on each call, so they show what is on disk and not what the control
// holds in memory.
class ChartFixture : public MonitorTest {
protected:
    void configure(int units)
    {
        model->MaxUnitIndex = int16_t(units - 1);
        for (int u = 0; u < units; ++u) {
            model->UnitPresent(u) = -1;
            // Holds the channel count less one: 15 stands for the 16 channels set below.
            model->ChCountM1(u) = 15;
            for (int ch = 1; ch <= 16; ++ch) {
                model->ChEnabled(u, ch) = -1;
                model->PvReceived(u, ch) = -1; // the pens' values came from the units
                model->ChannelName(u, ch) = QStringLiteral("Ch%1-%2").arg(u).arg(ch);
            }
        }
    }
    // The control's load, then system_init as at start-up.
    Korvel_ChartCtl& load(int units = 4, bool init = true)
    {
        configure(units);
        // The new control is built before the assignment destroys an old one, so a test that
        // restarts the chart calls chart.reset() first.
        chart = std::make_unique<Korvel_ChartCtl>(*model, settings, strings, view, program.folder());
        chart->resize(1000, 640);
        chart->UserControl_ReadProperties(ChartPropertyBag());
        if (init)
            chart->system_init();
        return *chart;
    }
    QString chartFile() const { return program.filePath(ChartSettingsFile::FileName); }
    QByteArray fileBytes() const
    {
        QFile f(chartFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed ASSERT leaves only this helper, not the calling test. The file is flushed and
    // closed when f goes out of scope.
    void putFile(const ChartSettings& s) const
    {
        QFile f(chartFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ChartSettingsFile::bytes(s));
    }
    // Records are 4 bytes, low byte first, numbered from 1: record 83 starts at byte 328, and 90
    // 01 00 00 there reads as 400. INT32_MIN means the file is too short.
    int32_t record(int n) const
    {
        const QByteArray b = fileBytes();
        const int at = 4 * (n - 1);
        if (b.size() < at + 4)
            return INT32_MIN;
        // Each byte passes through uint8_t first, as a negative char would widen with its sign and
        // spoil the higher bytes.
        return int32_t(uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
                       uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24);
    }
    int16_t record16(int n) const { return int16_t(record(n) & 0xFFFF); }

    template <class W>
    W* child(const QString& name) const
    {
        W* w = chart->findChild<W*>(name);
        // A wrong name fails the test but still returns null, so a caller that dereferences the
        // result crashes.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString labelText(const QString& name) const
    {
        QLabel* l = child<QLabel>(name);
        return l ? l->text() : QString();
    }
    // The colour of the canvas pixel at a logical point.
    QColor pixel(float x, float y) const
    {
        const QPoint p = chart->picCanbus()->pixelOf(x, y);
        return chart->picCanbus()->image().pixelColor(p);
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto& b : view.boxes())
            texts << b.text;
        return texts;
    }

    StringTable strings{Language::English};
    MemorySettingsStore settings;
    RecordingView view;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    // Declared last and so destroyed first, while the model, strings, settings and view it was
    // built with still exist.
    std::unique_ptr<Korvel_ChartCtl> chart;
};

} // namespace korvel::test
