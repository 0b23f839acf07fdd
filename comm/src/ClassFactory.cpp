// Creation of the class by its identity.
#include "LiveObjects.h"
#include "STDCommClass.h"

#include <korvel/KorvelComm10.h>

#include <cstring>
#include <new>

namespace {

bool sameGuid(const KorvelGuid* a, const KorvelGuid& b)
{
    // A null identity matches nothing, so it is answered like a wrong one.
    return a && std::memcmp(a, &b, sizeof b) == 0;
}

} // namespace

extern "C" int32_t DllGetClassObject(const KorvelGuid* rclsid, const KorvelGuid* riid, void** ppv)
{
    if (!ppv)
        return KORVEL_E_POINTER;
    *ppv = nullptr;
    if (!sameGuid(rclsid, KORVEL_CLSID_STDComm))
        return KORVEL_CLASS_E_CLASSNOTAVAILABLE;
    if (!sameGuid(riid, KORVEL_IID__STDComm))
        return KORVEL_E_NOINTERFACE;
    // The nothrow form turns failed allocation of the object into a status code for C callers.
    auto* obj = new (std::nothrow) korvel::STDComm();
    if (!obj)
        return KORVEL_E_OUTOFMEMORY;
    *ppv = static_cast<korvel::_STDComm*>(obj);
    // The stored pointer has the type _STDComm*, and code that takes it back from void* must cast
    // to that type first.
    return KORVEL_S_OK;
}

extern "C" int32_t DllCanUnloadNow(void)
{
    return korvel::objectsAlive() ? KORVEL_S_FALSE : KORVEL_S_OK;
}
