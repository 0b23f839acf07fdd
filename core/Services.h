// The small interfaces through which the monitor's logic meets the platform.
// The program passes real implementations; tests pass their own.
#pragma once

#include "core/FileStatus.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace korvel {

enum class Language { English, Japanese };

// Per-user settings store: every value is text, every reader gives a default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString get(const QString& section, const QString& key, const QString& def) const = 0;
    virtual void set(const QString& section, const QString& key, const QString& value) = 0;
    // Writes between beginBurst and the matching endBurst reach the lasting
    // store together at the outermost end (see SettingsBurst); a store that
    // keeps nothing on disk has nothing to hold back.
    virtual void beginBurst() {}
    virtual void endBurst() {}
    // Told of every write of the lasting store that failed; what the store
    // held before stays in place. A store that keeps nothing on disk never
    // fails and keeps no handler.
    using WriteFailureHandler = std::function<void(FileStatus)>;
    virtual void setWriteFailureHandler(WriteFailureHandler) {}
};

// String ids are written as `451_sid` wherever code names one, so that a test
// can find every id the program uses (see core/text/StringTable.h).
constexpr int operator""_sid(unsigned long long id) { return static_cast<int>(id); }

// The id first + offset of the consecutive ids first..last, or 0 (no text,
// so an empty text) when the offset falls outside them.
constexpr int sidRun(int first, int last, int offset)
{
    return offset >= 0 && offset <= last - first ? first + offset : 0;
}

// The string table in the running language. An id it lacks gives an empty text.
class Strings {
public:
    virtual ~Strings() = default;
    virtual QString text(int id) const = 0;
    virtual Language language() const = 0;
};

// Date and time of day, and the user's short formats.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual QString shortDateFormat() const = 0; // e.g. "yyyy/MM/dd"
    virtual QString timeFormat() const = 0;      // e.g. "HH:mm:ss"
};

// Time that only goes forward, for spacing work out: unlike the date and
// time of day, it does not jump when the system clock is set.
class ElapsedTime {
public:
    virtual ~ElapsedTime() = default;
    virtual int64_t ms() const = 0; // milliseconds from a start of its own
};

// What the logic shows to the user: status panels, message boxes, beeps.
class View {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    virtual ~View() = default;
    virtual void setStatusPanel(int panel, const QString& text) = 0; // panels 1..3
    // An empty title shows the program's title (string 1).
    virtual Answer messageBox(const QString& text, Buttons buttons = Buttons::Ok,
                              Icon icon = Icon::None, const QString& title = QString()) = 0;
    // An OK box with the program's title that the caller does not wait for:
    // it stays until the user closes it while the program goes on (a failure
    // met inside a poll step must not hold the poll). A text whose box is
    // open is not shown a second time.
    virtual void showMessage(const QString& text) = 0;
    virtual void beep() = 0;
};

} // namespace korvel
