/*
 * One atomic counter, raised and lowered from any thread, answers whether objects remain.
 */
#include "LiveObjects.h"

#include <atomic>

namespace korvel {

namespace {
std::atomic<long> liveObjects{0};
}

void objectCreated()
{
    ++liveObjects;
}

void objectDestroyed()
{
    --liveObjects;
}

bool objectsAlive()
{
    return liveObjects.load() != 0;
}

} // namespace korvel
