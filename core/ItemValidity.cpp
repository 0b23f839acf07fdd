/*
 * Tells whether an item's validity entry, read as a number, equals exactly 1.
 */
#include "core/ItemValidity.h"

#include "core/DataModel.h"
#include "core/TextNumber.h"

namespace korvel {

bool IsItemValid(const DataModel& model, int unit, int item)
{
    return TextNumber(model.ItemValid(unit, item)) == 1.0;
}

} // namespace korvel
