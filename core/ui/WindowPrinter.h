// Printing the main window: the printer dialog, then one second later a
// picture of the program's own main window, printed landscape or portrait
// to fit the page, on a printer of the system or into a PDF file.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace korvel {

class MonitorView;
class Strings;

// Draws the picture at the top-left of the printable page, as large as the
// page allows with its proportions kept, after turning the paper to the
// picture; ends the job. False when the printer cannot be opened.
bool PrintPictureFit(QPagedPaintDevice& printer, const QPixmap& picture);

class WindowPrinter {
public:
    // What the user is asked: the printer (its dialog; returns the position
    // chosen, -1 for a name not found, -2 for Cancel) and the PDF file name.
    struct Questions {
        std::function<int(const QStringList& printers, int current)> printer;
        std::function<std::optional<QString>()> pdfFile;
    };

    // `window`: the program's own main window, the only window printed.
    WindowPrinter(QWidget& window, MonitorView& view, const Strings& strings, Questions questions);
    ~WindowPrinter();

    // The printers of the system in their order, then the PDF file.
    QStringList printerNames() const;

    // The menu command: beep, the printer dialog until a known name or
    // Cancel, then the capture one second later (Timer7).
    void mnuFilePrint_Click();
    // Timer7: once, the capture and the print.
    void Timer7_Timer();

    // The questions of the program's own dialogs.
    static Questions dialogs(QWidget* parent, const Strings& strings);

private:
    void noPrinter();
    // The page goes to the file as a whole once it is complete: a full disk
    // leaves no part of a PDF, and an older file of that name stays.
    void printPdf(const QString& path, const QPixmap& picture);

    QWidget& window_;
    MonitorView& view_;
    const Strings& strings_;
    Questions questions_;
    std::unique_ptr<QPrinter> printer_; // a printer of the system
    std::optional<QString> pdfFile_;    // or the PDF file
    int current_ = -1;
};

} // namespace korvel
