// A test process that shows its Japanese views as a Japanese desktop does.
// Fontconfig picks a font by the language it runs in, and Qt reads the fonts
// once, when the application starts: a process cannot switch between an
// English and a Japanese desktop. So the window test programs run their tests
// whose names say "Japanese" in processes of their own, one for each set of
// Japanese fonts, started with
//
//     --japanese-fonts=desktop    the machine's fonts
//     --japanese-fonts=ipa        IPA Gothic
//     --japanese-fonts=vlgothic   VL Gothic
//     --japanese-fonts=notocjk    Noto Sans CJK
//
// (each set but the machine's with the Latin fonts every Debian machine has,
// and no other). A process without the argument keeps the fonts as they are.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace korvel::test {

class JapaneseDesktop {
public:
    // Takes the argument out of the command line and sets the process up; to
    // be made before the QApplication.
    JapaneseDesktop(int& argc, char** argv);
    JapaneseDesktop(const JapaneseDesktop&) = delete;
    JapaneseDesktop& operator=(const JapaneseDesktop&) = delete;

    // Why the run cannot show the set asked for (its fonts are not
    // installed, or the set is unknown); empty when it can.
    const QString& unavailable() const { return unavailable_; }

    // When the set is unavailable and tests were to run: says so as a
    // skipped run (the form ctest counts as skipped) and answers true, for
    // the main to end without running them. To be called after the test
    // framework took its own arguments.
    bool skipsTheRun() const;

private:
    void choose(const QString& set);

    QString unavailable_;
    // Holds the generated font configuration for the life of the process.
    std::unique_ptr<QTemporaryDir> folder_;
};

} // namespace korvel::test
