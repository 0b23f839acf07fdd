#include "core/text/TypedText.h"

#include "core/text/InputForms.h"
#include "core/text/SingleLineText.h"

#include <algorithm>

namespace korvel {

TypedText typedText(const QString& before, const QString& after, qsizetype cursor, CodePage codePage)
{
    cursor = std::clamp<qsizetype>(cursor, 0, after.size());
    // The text after the cursor is the one that stood after the change; the
    // longest common start before it. Where the same character stands on
    // both sides of what came in, the cursor tells which part is new.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype tail = 0;
    while (tail < shorter && tail < after.size() - cursor
           && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    qsizetype head = 0;
    while (head < shorter - tail && before[head] == after[head])
        ++head;
    const qsizetype end = after.size() - tail;

    const auto kept = [codePage](const QString& part) { return inputForms(codePage, singleLineText(part)); };
    const QString put = kept(after.mid(head, end - head));
    TypedText result{after.left(head) + put + after.mid(end), cursor};
    if (cursor >= end)
        result.cursor = cursor - (end - head - put.size());
    else if (cursor > head)
        result.cursor = head + kept(after.mid(head, cursor - head)).size();
    return result;
}

} // namespace korvel
