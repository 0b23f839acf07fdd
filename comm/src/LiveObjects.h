// Count of living STDComm objects, for DllCanUnloadNow.
#pragma once

namespace korvel {

void objectCreated();
void objectDestroyed();
bool objectsAlive();

} // namespace korvel
