// The key rules shared by every ten-key dialog (numeric entry, time of day,
// the chart's Y limits): one entry field holding a digit string and the text
// of the read-only box that shows it.
//
// The digit string is empty or a whole number in sign-column form: "-" before
// a negative value, one blank before zero and positive values, then the
// digits without leading zeros (" 12", "-53", " 0"). Its value is the number
// it spells; an empty string counts as 0. The string holds at most
// `maxLength` characters, the sign column included.
//
// A dialog forwards its pad buttons and typed keys here and afterwards puts
// boxText() into its entry box; it shows its own messages and moves the focus
// where a method's result says so. How the box shows the string is the
// dialog's display rule (default: the digit string itself).
//
//   TenKeyEntry e(6);
//   e.digit(2); e.digit(5);        // digits() == " 25", boxText() == " 25"
//   if (!e.plusMinus(inLimits))    // value -25 outside: entry emptied,
//       showOutOfRange();          // the dialog shows its message
//   if (e.key(u'\r') == TenKeyEntry::Key::Ok) ok();
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace korvel {

// Sign-column form of a whole number: " 120", "-50", " 0".
QString SignColumnText(long long v);

class TenKeyEntry {
public:
    // The box text for the present digit string; nullopt keeps the box as it is.
    using DisplayRule = std::function<std::optional<QString>(const TenKeyEntry&)>;

    explicit TenKeyEntry(int maxLength, DisplayRule display = {});

    const QString& digits() const { return digits_; }
    const QString& boxText() const { return box_; }
    bool isEmpty() const { return digits_.isEmpty(); }
    long long value() const { return value_; }

    // A digit 0..9 from the pad or the keyboard: appended while the string is
    // shorter than its limit (a leading 0 vanishes, a negative entry stays
    // negative), ignored silently when it is full; the box is rewritten.
    void digit(int d);

    // What a typed key asks of the dialog.
    enum class Key {
        Shown, // handled here; put boxText() into the box
        Ok,    // Enter: run the dialog's OK, nothing else happened
    };
    // A character typed into the entry box: digits as digit(); "-" negates
    // without a range test; Backspace (8) and "." empty the whole entry and
    // the box; Enter (13) asks for OK; any other key rewrites the box from
    // the unchanged string. The character itself never enters the box.
    Key key(QChar c);

    // +/-: negate, then test the new value. Outside the limits the entry and
    // the box are emptied and false is returned: the dialog shows its
    // out-of-range message and puts the focus in the box.
    bool plusMinus(const std::function<bool(long long value)>& withinLimits);

    // CE, and every rejected entry: the string and the box emptied.
    void clear();

    // Puts a text into the box without touching the string (a dialog's own
    // fill-in, e.g. "00" for an empty time field).
    void setBoxText(const QString& text) { box_ = text; }
    // Sets the string to the sign-column form of v and rewrites the box.
    void setValue(long long v);

private:
    void rewriteBox();

    int maxLength_;
    DisplayRule display_;
    QString digits_;
    QString box_;
    long long value_ = 0;
};

} // namespace korvel
