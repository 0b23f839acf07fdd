#include "core/setup/ItemValidity.h"

#include "core/DataModel.h"
#include "core/text/TextNumber.h"

namespace korvel {

bool IsItemValid(const DataModel& model, int unit, int item)
{
    // Asked for every value shown at every poll step: the model files' own
    // "1" and "0" are answered without parsing.
    const QString& text = model.ItemValid(unit, item);
    if (text.size() == 1 && (text.front() == u'1' || text.front() == u'0'))
        return text.front() == u'1';
    return TextNumber(text) == 1.0;
}

} // namespace korvel
