// What a one-line text box keeps of a change to its text. Only the part that
// the change put in (typed, pasted, dropped or given by an input method) is
// looked at: it keeps its first line without control characters, in the
// forms the code page stores (inputForms). The rest of the text, a name as
// read from its file among them, stays as it was.
#pragma once

#include "core/text/AnsiText.h"

#include <QString>

namespace korvel {

struct TypedText {
    QString text;
    qsizetype cursor = 0;
};

// `before` is the box's text before the change, `after` with it, `cursor`
// where the change left the cursor: at the end of what it put in.
TypedText typedText(const QString& before, const QString& after, qsizetype cursor, CodePage codePage);

} // namespace korvel
