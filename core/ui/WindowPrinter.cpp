/*
 * Turns the print command into one delayed print job. mnuFilePrint_Click settles the target,
 * leaves it in either printer_ or pdfFile_ and starts Timer7; the timer's tick takes that target,
 * grabs the window and prints. Both targets are drawn by PrintPictureFit, but a PDF is built in
 * memory first and then written out. The order matters: the target must be stored before the timer
 * is started.
 */
#include "core/ui/WindowPrinter.h"

#include "core/MonitorView.h"
#include "core/program/PrintLayout.h"
#include "core/WholeFile.h"
#include "core/text/WriteFailureText.h"
#include "core/ui/prnselect.h"

#include <QBuffer>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <utility>

namespace korvel {

bool PrintPictureFit(QPagedPaintDevice& printer, const QPixmap& picture)
{
    // The paper is turned before the painter begins and before the page rectangle is read, because
    // both depend on the orientation.
    printer.setPageOrientation(PrintOrientation(picture.size()) == PaperOrientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the printable area's top-left corner.
    const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.logicalDpiX()).size());
    painter.drawPixmap(PrintFitRect(picture.size(), page), picture);
    return painter.end();
}

WindowPrinter::WindowPrinter(QWidget& window, MonitorView& view, const Strings& strings,
                             Questions questions)
    : window_(window), view_(view), strings_(strings), questions_(std::move(questions))
{
}

// Defined here, where QPrinter is a complete type, as the unique_ptr needs that to delete it.
WindowPrinter::~WindowPrinter() = default;

QStringList WindowPrinter::printerNames() const
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // The PDF entry must stay last: mnuFilePrint_Click takes the last position as the PDF file.
    names.append(strings_.text(923_sid));
    return names;
}

void WindowPrinter::noPrinter()
{
    view_.setTimerEnabled(MonitorTimer::Timer7, false);
    printer_.reset();
    view_.messageBox(strings_.text(57_sid));
}

void WindowPrinter::mnuFilePrint_Click()
{
    view_.beep();
    const QStringList names = printerNames();
    const int pdf = int(names.size()) - 1;
    // With two system printers the list has three names and pdf is 2. On first use current_ is -1,
    // so the system's default printer is taken, or the PDF entry when that name is not among the
    // printers.
    if (current_ < 0 || current_ > pdf) {
        const int system = int(names.indexOf(QPrinterInfo::defaultPrinterName()));
        current_ = system >= 0 && system < pdf ? system : pdf;
    }
    int index = prnselect::NameNotFound;
    while (index == prnselect::NameNotFound)
        index = questions_.printer(names, current_);
    if (index == prnselect::Cancelled)
        return;
    // Kept before the file name is asked, so cancelling that question still leaves the PDF entry
    // as the one offered next time.
    current_ = index;

    if (index == pdf) {
        std::optional<QString> file = questions_.pdfFile();
        if (!file)
            return;
        printer_.reset();
        pdfFile_ = std::move(file);
    } else {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(names[index]);
        if (!printer->isValid()) {
            noPrinter();
            return;
        }
        pdfFile_.reset();
        printer_ = std::move(printer);
    }
    view_.setTimerEnabled(MonitorTimer::Timer7, true);
}

void WindowPrinter::Timer7_Timer()
{
    // Stopped before the work starts, so that one choice gives one print.
    view_.setTimerEnabled(MonitorTimer::Timer7, false);
    if (pdfFile_) {
        // The exchange empties pdfFile_ before printing, so a later tick cannot find the same job
        // again.
        printPdf(*std::exchange(pdfFile_, std::nullopt), window_.grab());
        return;
    }
    if (!printer_)
        return;
    if (!PrintPictureFit(*printer_, window_.grab())) {
        noPrinter();
        return;
    }
    printer_.reset();
}

void WindowPrinter::printPdf(const QString& path, const QPixmap& picture)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    // Declared outside the block so that it outlives the writer, which is destroyed before the
    // buffer is read.
    bool drawn = false;
    {
        // The writer's own page and resolution: A4 with 10 pt margins,
        // 1200 dots per inch.
        QPdfWriter pdf(&bytes);
        drawn = PrintPictureFit(pdf, picture);
    }
    const WriteResult written = drawn ? WriteWholeFile(path, bytes.data()) : WriteResult{};
    if (!written.ok())
        view_.messageBox(WithWriteFailureCause(strings_, strings_.text(943_sid) + u'\n' + path, written.status));
}

WindowPrinter::Questions WindowPrinter::dialogs(QWidget* parent, const Strings& strings)
{
    Questions q;
    // The parent pointer and the reference to the strings are captured, so both must outlive the
    // returned questions.
    q.printer = [parent, &strings](const QStringList& printers, int current) {
        prnselect dialog(printers, current, strings, parent);
        dialog.exec();
        return dialog.PrinterIndex();
    };
    q.pdfFile = [parent]() -> std::optional<QString> {
        QFileDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("PrintFileDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    };
    return q;
}

} // namespace korvel
