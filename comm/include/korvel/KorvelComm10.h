/* Entry points of the communication library KorvelComm10.
 *
 * Creating the object
 *   DllGetClassObject(&KORVEL_CLSID_STDComm, &KORVEL_IID__STDComm, &obj)
 *   gives a new STDComm object with one reference. The library acts as its own
 *   class factory and answers only that class identity and that interface; any
 *   other identity gives KORVEL_CLASS_E_CLASSNOTAVAILABLE, any other interface
 *   KORVEL_E_NOINTERFACE. In C++ the object is a korvel::_STDComm
 *   (STDComm.h); korvel::createSTDComm() below wraps the call. C hosts keep the
 *   pointer opaque, call members through KorvelComm_Invoke and end with
 *   KorvelComm_Release.
 *
 * Registration
 *   DllRegisterServer records the class identity and the full path of this
 *   library in the per-user file
 *     $XDG_CONFIG_HOME/KorvelComm10/STDComm.reg   ($HOME/.config when unset)
 *   as two lines, "CLSID={...}" and "InprocServer=<path>".
 *   DllUnregisterServer removes that file. Both return KORVEL_S_OK or
 *   KORVEL_E_FAIL.
 *
 * Calling a member by its id (C and ctypes hosts)
 *   KorvelComm_Invoke(obj, memberId, kind, args, argCount, result, error)
 *   kind is KORVEL_INVOKE_METHOD, _PROPERTYGET or _PROPERTYPUT. Arguments are
 *   given in the member's order; a property put takes the new value as its one
 *   argument. A text argument points at `len` bytes (NUL bytes allowed, no
 *   terminator needed). Numbers are converted between the integer kinds and
 *   Boolean when the value fits; text and numbers are not converted.
 *   On KORVEL_S_OK *result holds the member's result (KORVEL_VT_EMPTY for
 *   none). A text result is a copy owned by the caller, NUL-terminated for
 *   convenience, and must be freed with KorvelVariant_Clear.
 *   A numbered error of the class gives KORVEL_DISP_E_EXCEPTION with its
 *   number and UTF-8 description in *error. A wrong member id, kind, argument
 *   count or argument type gives the matching KORVEL_DISP_E_* code, with
 *   number 0 and an English description in *error. result and error may be
 *   NULL when the caller does not want them.
 *
 * Host services not reachable by member id: KorvelComm_SetComDevice sets the
 * device path of COM1..COM8 (default /dev/ttyS0../dev/ttyS7).
 */
#ifndef KORVEL_KORVELCOMM10_H
#define KORVEL_KORVELCOMM10_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KorvelGuid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} KorvelGuid;

/* {465B2FBF-6114-48A1-8037-29208D051732} */
static const KorvelGuid KORVEL_CLSID_STDComm = {
    0x465B2FBFu, 0x6114u, 0x48A1u, {0x80, 0x37, 0x29, 0x20, 0x8D, 0x05, 0x17, 0x32}};
/* {AF179919-7700-4FA6-A424-1406D77C305C} */
static const KorvelGuid KORVEL_IID__STDComm = {
    0xAF179919u, 0x7700u, 0x4FA6u, {0xA4, 0x24, 0x14, 0x06, 0xD7, 0x7C, 0x30, 0x5C}};

/* Status codes. */
#define KORVEL_S_OK ((int32_t)0)
#define KORVEL_S_FALSE ((int32_t)1)
#define KORVEL_E_NOINTERFACE ((int32_t)0x80004002u)
#define KORVEL_E_POINTER ((int32_t)0x80004003u)
#define KORVEL_E_FAIL ((int32_t)0x80004005u)
#define KORVEL_E_OUTOFMEMORY ((int32_t)0x8007000Eu)
#define KORVEL_CLASS_E_CLASSNOTAVAILABLE ((int32_t)0x80040111u)
#define KORVEL_DISP_E_MEMBERNOTFOUND ((int32_t)0x80020003u)
#define KORVEL_DISP_E_TYPEMISMATCH ((int32_t)0x80020005u)
#define KORVEL_DISP_E_EXCEPTION ((int32_t)0x80020009u)
#define KORVEL_DISP_E_OVERFLOW ((int32_t)0x8002000Au)
#define KORVEL_DISP_E_BADPARAMCOUNT ((int32_t)0x8002000Eu)

/* Member ids of the interface _STDComm, in interface order. */
enum KorvelMemberId {
    KORVEL_DISPID_Mewtcolflg = 0x40030012,
    KORVEL_DISPID_ModASCflg = 0x40030013,
    KORVEL_DISPID_ModRTUflg = 0x40030014,
    KORVEL_DISPID_ModRTUspeed = 0x40030015,
    KORVEL_DISPID_BSuccessFlag = 0x40030018,
    KORVEL_DISPID_RWcomm = 0x60030011,
    KORVEL_DISPID_RecvBufClear = 0x6003001B,
    KORVEL_DISPID_SendBufClear = 0x6003001C,
    KORVEL_DISPID_PortClose = 0x6003001D,
    KORVEL_DISPID_OutputBuffer = 0x68030010,
    KORVEL_DISPID_InputBuffer = 0x6803000F,
    KORVEL_DISPID_RecvError = 0x6803000E,
    KORVEL_DISPID_TimeOut = 0x6803000D,
    KORVEL_DISPID_OutputBufSize = 0x6803000C,
    KORVEL_DISPID_InputBufSize = 0x6803000B,
    KORVEL_DISPID_Flow = 0x6803000A,
    KORVEL_DISPID_StopBit = 0x68030009,
    KORVEL_DISPID_Pality = 0x68030008,
    KORVEL_DISPID_DataBit = 0x68030007,
    KORVEL_DISPID_BaudRate = 0x68030006,
    KORVEL_DISPID_RThreshold = 0x68030005,
    KORVEL_DISPID_CommID = 0x68030004,
    KORVEL_DISPID_PortOpen = 0x6003001E,
    KORVEL_DISPID_Port = 0x68030003,
    KORVEL_DISPID_GetNData = 0x60030026,
    KORVEL_DISPID_isDataNum = 0x60030027,
    KORVEL_DISPID_EventsCheck = 0x68030002,
    KORVEL_DISPID_ComMsgCheck = 0x68030001,
    KORVEL_DISPID_SelectProtocol = 0x68030000
};

/* Member ids of the event interface __STDComm. Declared only: the class never
 * raises them and the library has no event machinery. */
enum KorvelEventId {
    KORVEL_DISPID_Checked = 1, /* Checked(BOperation as Boolean) */
    KORVEL_DISPID_OnComm = 2   /* OnComm(ComEvent as variant) */
};

enum KorvelInvokeKind {
    KORVEL_INVOKE_METHOD = 1,
    KORVEL_INVOKE_PROPERTYGET = 2,
    KORVEL_INVOKE_PROPERTYPUT = 4
};

enum KorvelVarType {
    KORVEL_VT_EMPTY = 0,
    KORVEL_VT_TEXT = 1, /* bytes, len */
    KORVEL_VT_I2 = 2,   /* num, -32768..32767 */
    KORVEL_VT_I4 = 3,   /* num */
    KORVEL_VT_BOOL = 4  /* num: -1 true, 0 false (any non-zero reads as true) */
};

typedef struct KorvelVariant {
    int32_t type; /* enum KorvelVarType */
    int32_t num;
    int32_t len;
    char* bytes;
} KorvelVariant;

typedef struct KorvelError {
    int32_t number;
    char description[512]; /* UTF-8, NUL-terminated */
} KorvelError;

/* The four entry points of an in-process server. */
int32_t DllRegisterServer(void);
int32_t DllUnregisterServer(void);
int32_t DllGetClassObject(const KorvelGuid* rclsid, const KorvelGuid* riid, void** ppv);
/* KORVEL_S_OK when no object is alive, KORVEL_S_FALSE otherwise. */
int32_t DllCanUnloadNow(void);

/* The flat entry. */
int32_t KorvelComm_Invoke(void* obj, int32_t memberId, int32_t kind, const KorvelVariant* args,
                          int32_t argCount, KorvelVariant* result, KorvelError* error);
int32_t KorvelComm_SetComDevice(void* obj, int32_t com, const char* path);
uint32_t KorvelComm_AddRef(void* obj);
uint32_t KorvelComm_Release(void* obj);
/* Frees a text result and empties the variant. */
void KorvelVariant_Clear(KorvelVariant* v);

#ifdef __cplusplus
} /* extern "C" */

#include <korvel/STDComm.h>

#include <memory>
#include <stdexcept>

namespace korvel {

struct STDCommReleaser {
    void operator()(_STDComm* p) const noexcept
    {
        if (p)
            p->Release();
    }
};

using STDCommPtr = std::unique_ptr<_STDComm, STDCommReleaser>;

// Creates the class by its identity, as any host does.
inline STDCommPtr createSTDComm()
{
    void* obj = nullptr;
    if (DllGetClassObject(&KORVEL_CLSID_STDComm, &KORVEL_IID__STDComm, &obj) != KORVEL_S_OK || !obj)
        throw std::runtime_error("KorvelComm10: cannot create STDComm");
    return STDCommPtr(static_cast<_STDComm*>(obj));
}

} // namespace korvel
#endif

#endif
