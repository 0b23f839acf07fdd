#include "core/setup/ItemValidity.h"

#include "core/DataModel.h"
#include "core/text/TextNumber.h"

namespace korvel {

bool IsItemValid(const DataModel& model, int unit, int item)
{
    return TextNumber(model.ItemValid(unit, item)) == 1.0;
}

} // namespace korvel
