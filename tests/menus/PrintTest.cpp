// Printing the window: the fit on the page, the printer dialog, and a print
// into a PDF file of the program's own window.
#include "core/program/PrintLayout.h"
#include "core/text/StringTable.h"
#include "core/ui/WindowPrinter.h"
#include "core/ui/prnselect.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingMonitorView.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/Unclipped.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Tests printing from the inside out: the functions that choose orientation, fit and printer, then
// the printer dialog, then the whole print of a window. A print runs in two steps:
// mnuFilePrint_Click asks its questions and starts Timer7, and Timer7_Timer captures the window
// and writes the file. The tests call both by hand in that order and check the state in between.
// The questions are passed in as functions, so most tests answer them from a list instead of
// opening dialogs, and the written PDF is read back as text to find its page size and pictures.
TEST(PrintLayout, OrientationAndFit)
{
    EXPECT_EQ(PrintOrientation({800, 600}), PaperOrientation::Landscape);
    EXPECT_EQ(PrintOrientation({600, 800}), PaperOrientation::Portrait);
    // A square window counts as portrait; landscape needs a width greater than the height.
    EXPECT_EQ(PrintOrientation({500, 500}), PaperOrientation::Portrait);
    struct Row {
        QSize picture;
        QRect page;
        QRect printed;
    };
    // The smaller of the two scales wins and the result is cut to whole units: 800x600 on
    // 1500x1000 is limited by the height, 800 * 1000 / 600 = 1333. The picture starts at the
    // page's top left corner and is not centred, as the row with origin 10,20 shows. A picture
    // without width gives an empty rectangle.
    const Row rows[] = {
        // A page wider than 4:3 is filled in height, a narrower one in width.
        {{800, 600}, {0, 0, 1500, 1000}, {0, 0, 1333, 1000}},
        {{800, 600}, {0, 0, 1200, 1000}, {0, 0, 1200, 900}},
        {{800, 600}, {0, 0, 1600, 1200}, {0, 0, 1600, 1200}},
        {{600, 800}, {0, 0, 1000, 1500}, {0, 0, 1000, 1333}},
        {{600, 800}, {10, 20, 1000, 1000}, {10, 20, 750, 1000}},
        {{0, 800}, {0, 0, 1000, 1000}, {0, 0, 0, 0}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PrintFitRect(r.picture, r.page), r.printed) << r.picture.width() << "x" << r.picture.height();
}

TEST(PrintLayout, PrinterFoundByItsExactName)
{
    // Two names that differ only in case show that the match is case-sensitive; part of a name or
    // an empty name finds nothing and gives -1.
    const QStringList printers = {"Office", "office", "Lab printer", "PDF file"};
    EXPECT_EQ(FindPrinterIndex(printers, "office"), 1);
    EXPECT_EQ(FindPrinterIndex(printers, "Lab printer"), 2);
    EXPECT_EQ(FindPrinterIndex(printers, "Lab"), -1);
    EXPECT_EQ(FindPrinterIndex(printers, ""), -1);
}

TEST(PrinterDialog, ListsTheCurrentPrinterFirstAndAnswersByName)
{
    StringTable strings{Language::English};
    const QStringList printers = {"Office", "Lab", "PDF file"};
    {
        prnselect dialog(printers, 1, strings);
        EXPECT_EQ(dialog.windowTitle(), "Printer Selection");
        EXPECT_EQ(dialog.Label1->text(), "Printer name");
        EXPECT_EQ(dialog.prnCancel->text(), "Cancel");
        // The current printer is put in front of the full list, so 3 printers make 4 entries and
        // "Lab" appears twice. Entry positions are therefore one off from printer indexes: "PDF
        // file" is entry 3 but printer 2.
        ASSERT_EQ(dialog.prnName->count(), 4);
        EXPECT_EQ(dialog.prnName->itemText(0), "Lab");
        EXPECT_EQ(dialog.prnName->itemText(3), "PDF file");
        EXPECT_EQ(dialog.PrinterIndex(), 1) << "closed by its frame: the current printer";
        // The answer is looked up from the text in the edit field, so a typed name counts as much
        // as a selected one.
        dialog.prnName->setEditText("PDF file");
        dialog.prnOK_Click();
        EXPECT_EQ(dialog.PrinterIndex(), 2);
        dialog.prnName->setEditText("Nowhere");
        dialog.prnOK_Click();
        // Kept distinct from Cancelled so that the caller can ask again instead of giving up.
        EXPECT_EQ(dialog.PrinterIndex(), prnselect::NameNotFound);
        dialog.prnCancel_Click();
        EXPECT_EQ(dialog.PrinterIndex(), prnselect::Cancelled);
    }
}

void expectPrinterDialogCaptioned(Language language, const char* title, const char* label, const char* shot)
{
    StringTable table{language};
    prnselect dialog({"Office", "Lab", "PDF file"}, 0, table);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(title));
    EXPECT_EQ(dialog.Label1->text(), QString::fromUtf8(label));
    ExpectUnclipped(dialog);
    SaveScreenshot(dialog, QString::fromLatin1(shot));
}

TEST(PrinterDialog, CaptionedAndWholeInEnglish)
{
    expectPrinterDialogCaptioned(Language::English, "Printer Selection", "Printer name", "prnselect_en");
}

TEST(PrinterDialog, CaptionedAndWholeInJapanese)
{
    expectPrinterDialogCaptioned(Language::Japanese, "プリンタ選択", "プリンタ名", "prnselect_ja");
}

// The PDF's page box and the sizes of the pictures in it.
struct PdfFacts {
    QSizeF page;
    QList<QSize> images;
};

// A file that cannot be opened gives empty facts, which the caller sees as an empty page size.
PdfFacts pdfFacts(const QString& path)
{
    QFile f(path);
    PdfFacts facts;
    if (!f.open(QIODevice::ReadOnly))
        return facts;
    // Latin-1 turns each byte into one character, so the compressed streams between the readable
    // parts do no harm.
    const QString text = QString::fromLatin1(f.readAll());
    // Takes the first page box that starts at 0 0: "/MediaBox [0 0 595 842]" gives 595 by 842.
    const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    const QRegularExpressionMatch m = box.match(text);
    if (m.hasMatch())
        facts.page = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    // Finds a picture only where subtype, width and height follow one another in this order, so it
    // depends on how the PDF is written out.
    const QRegularExpression image(QStringLiteral(R"(/Subtype\s*/Image\s*/Width\s+(\d+)\s*/Height\s+(\d+))"));
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch i = it.next();
        facts.images.append(QSize(i.captured(1).toInt(), i.captured(2).toInt()));
    }
    return facts;
}

class WindowPrintTest : public ::testing::Test {
protected:
    // Each call of the printer question notes what it was asked and uses up the next prepared
    // answer. Once the list is empty it answers Cancelled, which ends a printer that keeps asking
    // again.
    WindowPrinter::Questions answers(QList<int> printers, std::optional<QString> pdf)
    {
        WindowPrinter::Questions q;
        q.printer = [this, printers](const QStringList& names, int current) mutable {
            asked.append(names);
            currents.append(current);
            return printers.isEmpty() ? prnselect::Cancelled : printers.takeFirst();
        };
        q.pdfFile = [pdf] { return pdf; };
        return q;
    }
    // The PDF file follows the printers of the system.
    static int pdfIndex() { return int(QPrinterInfo::availablePrinterNames().size()); }
    QString pdf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    StringTable strings{Language::English};
    RecordingMonitorView view;
    QList<QStringList> asked;
    QList<int> currents;
};

TEST_F(WindowPrintTest, PrintsTheProgramsOwnWindowIntoAPdfFile)
{
    struct Row {
        QSize window;
        bool landscape;
    };
    for (const Row& r : {Row{{800, 600}, true}, Row{{300, 500}, false}}) {
        QWidget window;
        window.setObjectName("MainDisp");
        // The fixed size makes the size of the captured picture known in advance.
        window.setFixedSize(r.window);
        QWidget other; // another window in front is not what gets printed
        other.setFixedSize(200, 200);
        other.show();
        asked.clear();
        WindowPrinter printer(window, view, strings, answers({pdfIndex()}, pdf("out.pdf")));
        // Removes the previous round's file; otherwise the check that nothing is written before
        // Timer7 would fail in the second round.
        QFile::remove(pdf("out.pdf"));
        view.plain.clear();

        printer.mnuFilePrint_Click();
        EXPECT_EQ(view.plain.beeps(), 1);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].last(), "PDF file");
        EXPECT_TRUE(view.timers.value(MonitorTimer::Timer7)) << "the capture waits for Timer7";
        EXPECT_FALSE(QFile::exists(pdf("out.pdf")));

        printer.Timer7_Timer();
        EXPECT_FALSE(view.timers.value(MonitorTimer::Timer7)) << "once";
        const PdfFacts facts = pdfFacts(pdf("out.pdf"));
        // An empty page means that no PDF could be read, so the checks below would have nothing to
        // look at.
        ASSERT_FALSE(facts.page.isEmpty());
        EXPECT_EQ(facts.page.width() > facts.page.height(), r.landscape) << r.window.width();
        // The capture is in device pixels: at a ratio of 2, an 800x600 window gives a 1600x1200
        // picture.
        EXPECT_TRUE(facts.images.contains(r.window * window.devicePixelRatio()))
            << "the window's own picture, " << facts.images.size() << " pictures";
        EXPECT_TRUE(view.plain.boxes().isEmpty());
    }
}

TEST_F(WindowPrintTest, UnknownNameAsksAgainAndCancelPrintsNothing)
{
    QWidget window;
    WindowPrinter printer(window, view, strings, answers({prnselect::NameNotFound, prnselect::NameNotFound}, pdf("x.pdf")));
    printer.mnuFilePrint_Click();
    EXPECT_EQ(asked.size(), 3) << "twice a name not found, then Cancel";
    EXPECT_FALSE(view.timers.value(MonitorTimer::Timer7));
    // The timer step is called although no print is pending, and must then write nothing.
    printer.Timer7_Timer();
    EXPECT_FALSE(QFile::exists(pdf("x.pdf")));

    // Cancel in the file dialog of the PDF file.
    asked.clear();
    WindowPrinter noFile(window, view, strings, answers({pdfIndex()}, std::nullopt));
    noFile.mnuFilePrint_Click();
    EXPECT_FALSE(view.timers.value(MonitorTimer::Timer7));
}

// Escape in the printer dialog is its Cancel: nothing is printed. Closing it
// by its frame goes on with the printer in use.
TEST_F(WindowPrintTest, EscapeCancelsThePrintAndTheFrameKeepsThePrinter)
{
    // The key goes to the widget that has the focus, as a real key press would, and reaches the
    // dialog from there.
    const ModalDriver::Action escape = [](QWidget* dialog) {
        QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
    };
    // By default QDialog rejects on Escape and on close alike, so these two cases pass only if the
    // dialog tells them apart itself.
    const ModalDriver::Action frame = [](QWidget* dialog) { dialog->close(); };
    const struct {
        const char* how;
        ModalDriver::Action action;
        bool printed;
    } cases[] = {{"Escape", escape, false}, {"frame", frame, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QWidget window;
        // The real printer dialog is used here; only the question for the PDF file is replaced, so
        // that no file dialog opens and the requests can be counted.
        WindowPrinter::Questions questions = WindowPrinter::dialogs(nullptr, strings);
        int files = 0;
        questions.pdfFile = [&] {
            ++files;
            return std::optional<QString>(pdf("escape.pdf"));
        };
        WindowPrinter printer(window, view, strings, questions);
        // Forgets the previous case's timer, as a cleared entry reads as false.
        view.timers.clear();
        ModalDriver driver;
        // Has to be queued before the click, which blocks until the dialog is closed.
        driver.then("prnselect", c.action);
        printer.mnuFilePrint_Click();
        EXPECT_TRUE(driver.finished());
        EXPECT_EQ(driver.seen(), QStringList{"prnselect"}) << "asked once";
        EXPECT_EQ(view.timers.value(MonitorTimer::Timer7), c.printed);
        // With no printer in the system the one in use is the PDF file.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            EXPECT_EQ(files, c.printed ? 1 : 0);
        }
    }
}

// A PDF file that cannot be written is no missing printer: the message names
// the file, and the cause where it is known; an older file of the name stays.
TEST_F(WindowPrintTest, PdfFileThatCannotBeWrittenSaysSo)
{
    QWidget window;
    window.setFixedSize(100, 80);
    // The folder in this path was never created, so the click succeeds and the failure appears
    // only when Timer7 writes.
    const QString noFolder = dir.filePath("no folder/x.pdf");
    WindowPrinter printer(window, view, strings, answers({pdfIndex()}, noFolder));
    printer.mnuFilePrint_Click();
    printer.Timer7_Timer();
    ASSERT_EQ(view.plain.boxes().size(), 1);
    EXPECT_EQ(view.plain.boxes()[0].text, "The PDF file cannot be written.\n" + noFolder + "\nThe folder does not exist.");
    EXPECT_FALSE(view.timers.value(MonitorTimer::Timer7));

    SmallDisk disk;
    // The checks above have already run by now; only the full-disk part is skipped where no small
    // disk can be mounted.
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const QString older = disk.filePath("older.pdf");
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 23 is the length of the text, so the older file is known to be complete before the disk is
    // filled.
    ASSERT_EQ(file.write("%PDF-1.4 an older print"), 23);
    // Closing flushes the text to the file while there is still room for it.
    file.close();
    ASSERT_TRUE(disk.fill());
    view.plain.clear();
    WindowPrinter full(window, view, strings, answers({pdfIndex()}, older));
    full.mnuFilePrint_Click();
    full.Timer7_Timer();
    ASSERT_EQ(view.plain.boxes().size(), 1);
    EXPECT_EQ(view.plain.boxes()[0].text,
              "The PDF file cannot be written.\n" + older + "\nThere is no space left on the disk.");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "%PDF-1.4 an older print");
    // The older file must be the only one left, so anything written beside it during the failed
    // print has to be gone too.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"older.pdf"}) << "no part of a PDF is left";
}

} // namespace
} // namespace korvel::test
