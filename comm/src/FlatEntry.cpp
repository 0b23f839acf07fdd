// The flat C entry: members called by their member id with small variants.
#include "STDCommClass.h"

#include <korvel/KorvelComm10.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using korvel::STDComm;

namespace {

// Carries a fault in the call itself, such as a wrong id or argument, up to KorvelComm_Invoke,
// which returns its status. Errors of the class travel as ComError instead. This type is not a
// std::exception, so it needs its own catch.
struct InvokeFailure {
    int32_t status;
    int32_t number;
    std::string description;
};

[[noreturn]] void fail(int32_t status, const char* description)
{
    throw InvokeFailure{status, 0, description};
}

// A view of the caller's array that copies and owns nothing. The accessors index without a bounds
// check, so expect() must pass before any of them is used.
class Args {
public:
    Args(const KorvelVariant* args, int32_t count) : args_(args), count_(count) {}

    void expect(int32_t count) const
    {
        // A null array is accepted only when no arguments are expected. A negative count fails
        // too, since it equals no expected count.
        if (count_ != count || (count > 0 && !args_))
            fail(KORVEL_DISP_E_BADPARAMCOUNT, "Wrong number of arguments.");
    }
    std::string text(int i) const
    {
        const KorvelVariant& v = args_[i];
        // Null bytes with length 0 count as an empty text; a null pointer with a positive length
        // is refused.
        if (v.type != KORVEL_VT_TEXT || v.len < 0 || (v.len > 0 && !v.bytes))
            fail(KORVEL_DISP_E_TYPEMISMATCH, "Type mismatch.");
        // Building from pointer and length keeps NUL bytes inside the text.
        return std::string(v.bytes ? v.bytes : "", static_cast<size_t>(v.len));
    }
    // A Boolean passes through as its stored number, so the usual true reads as -1.
    int32_t i4(int i) const
    {
        const KorvelVariant& v = args_[i];
        if (v.type != KORVEL_VT_I2 && v.type != KORVEL_VT_I4 && v.type != KORVEL_VT_BOOL)
            fail(KORVEL_DISP_E_TYPEMISMATCH, "Type mismatch.");
        return v.num;
    }
    int16_t i2(int i) const
    {
        const int32_t n = i4(i);
        // The narrowing is checked, not wrapped: 40000 fails with an overflow status, while 32767
        // passes.
        if (n < INT16_MIN || n > INT16_MAX)
            fail(KORVEL_DISP_E_OVERFLOW, "Overflow.");
        return static_cast<int16_t>(n);
    }
    bool boolean(int i) const { return i4(i) != 0; }

private:
    const KorvelVariant* args_;
    int32_t count_;
};

// Holds the member's result until the call has succeeded. It has no destructor, so
// KorvelComm_Invoke must either hand v to the caller or clear it.
struct Result {
    KorvelVariant v{KORVEL_VT_EMPTY, 0, 0, nullptr};

    void text(const std::string& s)
    {
        // malloc is used because KorvelVariant_Clear releases the text with free(). The extra byte
        // holds the terminator and is not counted in len.
        v = {KORVEL_VT_TEXT, 0, static_cast<int32_t>(s.size()), static_cast<char*>(std::malloc(s.size() + 1))};
        // On failure v is already marked as text with null bytes, which free() accepts when the
        // variant is cleared.
        if (!v.bytes)
            fail(KORVEL_E_OUTOFMEMORY, "Out of memory.");
        std::memcpy(v.bytes, s.data(), s.size());
        v.bytes[s.size()] = '\0';
    }
    void i2(int16_t n) { v = {KORVEL_VT_I2, n, 0, nullptr}; }
    void i4(int32_t n) { v = {KORVEL_VT_I4, n, 0, nullptr}; }
    void boolean(bool b) { v = {KORVEL_VT_BOOL, b ? -1 : 0, 0, nullptr}; }
};

// One property: a missing accessor means the kind is not offered.
template <class T>
struct Property {
    std::function<T()> get;
    std::function<void(T)> put;
};

// Chooses the accessor by kind. read and write translate between the variant and T, which lets one
// body serve every property type.
template <class T, class Read, class Write>
void property(int32_t kind, const Args& a, Result& r, const Property<T>& p, Read read, Write write)
{
    // The kind is compared as a whole value, not as bits, so get and put combined (6) is refused.
    if (kind == KORVEL_INVOKE_PROPERTYGET && p.get) {
        a.expect(0);
        write(r, p.get());
    } else if (kind == KORVEL_INVOKE_PROPERTYPUT && p.put) {
        a.expect(1);
        // The argument is converted before the accessor runs, so a wrong type leaves the property
        // unchanged.
        p.put(read(a));
    } else {
        fail(KORVEL_DISP_E_MEMBERNOTFOUND, "Member not found.");
    }
}

void textProperty(int32_t kind, const Args& a, Result& r, const Property<std::string>& p)
{
    property(kind, a, r, p, [](const Args& x) { return x.text(0); },
             [](Result& res, const std::string& s) { res.text(s); });
}

void boolProperty(int32_t kind, const Args& a, Result& r, const Property<bool>& p)
{
    property(kind, a, r, p, [](const Args& x) { return x.boolean(0); },
             [](Result& res, bool b) { res.boolean(b); });
}

void i2Property(int32_t kind, const Args& a, Result& r, const Property<int16_t>& p)
{
    property(kind, a, r, p, [](const Args& x) { return x.i2(0); }, [](Result& res, int16_t n) { res.i2(n); });
}

void i4Property(int32_t kind, const Args& a, Result& r, const Property<int32_t>& p)
{
    property(kind, a, r, p, [](const Args& x) { return x.i4(0); }, [](Result& res, int32_t n) { res.i4(n); });
}

// Must run before a method's arguments are read, since it makes the count check that the accessors
// rely on.
void method(int32_t kind, const Args& a, int32_t count)
{
    if (kind != KORVEL_INVOKE_METHOD)
        fail(KORVEL_DISP_E_MEMBERNOTFOUND, "Member not found.");
    a.expect(count);
}

// Maps each member id to a call on the object. The accessor lambdas refer to c and are used only
// during this call. Failures leave as exceptions, so a normal return means success, with r still
// empty for members that give no result.
void dispatch(STDComm& c, int32_t id, int32_t kind, const Args& a, Result& r)
{
    using S = std::string;
    switch (id) {
    case KORVEL_DISPID_Mewtcolflg:
        return boolProperty(kind, a, r, {[&] { return c.getMewtcolflg(); }, [&](bool v) { c.setMewtcolflg(v); }});
    case KORVEL_DISPID_ModASCflg:
        return boolProperty(kind, a, r, {[&] { return c.getModASCflg(); }, [&](bool v) { c.setModASCflg(v); }});
    case KORVEL_DISPID_ModRTUflg:
        return boolProperty(kind, a, r, {[&] { return c.getModRTUflg(); }, [&](bool v) { c.setModRTUflg(v); }});
    case KORVEL_DISPID_ModRTUspeed:
        return i2Property(kind, a, r,
                          {[&] { return c.getModRTUspeed(); }, [&](int16_t v) { c.setModRTUspeed(v); }});
    case KORVEL_DISPID_BSuccessFlag:
        return boolProperty(kind, a, r,
                            {[&] { return c.getBSuccessFlag(); }, [&](bool v) { c.setBSuccessFlag(v); }});
    case KORVEL_DISPID_RWcomm:
        method(kind, a, 6);
        // All six arguments are converted before RWcomm starts, so a bad one stops the call before
        // anything is sent.
        return r.text(c.RWcomm(a.text(0), a.text(1), a.text(2), a.text(3), a.text(4), a.i2(5)));
    case KORVEL_DISPID_RecvBufClear:
        method(kind, a, 0);
        return c.RecvBufClear();
    case KORVEL_DISPID_SendBufClear:
        method(kind, a, 0);
        return c.SendBufClear();
    case KORVEL_DISPID_PortClose:
        method(kind, a, 0);
        return c.PortClose();
    case KORVEL_DISPID_OutputBuffer:
        return textProperty(kind, a, r,
                            {[&] { return c.getOutputBuffer(); }, [&](S v) { c.setOutputBuffer(v); }});
    case KORVEL_DISPID_InputBuffer:
        // The null put makes this read-only: a put gives the member-not-found status.
        return textProperty(kind, a, r, {[&] { return c.getInputBuffer(); }, nullptr});
    case KORVEL_DISPID_RecvError:
        return textProperty(kind, a, r, {[&] { return c.getRecvError(); }, [&](S v) { c.setRecvError(v); }});
    case KORVEL_DISPID_TimeOut:
        // Write-only, the reverse case: there is no getter to offer.
        return i4Property(kind, a, r, {nullptr, [&](int32_t v) { c.setTimeOut(v); }});
    case KORVEL_DISPID_OutputBufSize:
        return i4Property(kind, a, r,
                          {[&] { return c.getOutputBufSize(); }, [&](int32_t v) { c.setOutputBufSize(v); }});
    case KORVEL_DISPID_InputBufSize:
        return i4Property(kind, a, r,
                          {[&] { return c.getInputBufSize(); }, [&](int32_t v) { c.setInputBufSize(v); }});
    case KORVEL_DISPID_Flow:
        return textProperty(kind, a, r, {[&] { return c.getFlow(); }, [&](S v) { c.setFlow(v); }});
    case KORVEL_DISPID_StopBit:
        return textProperty(kind, a, r, {[&] { return c.getStopBit(); }, [&](S v) { c.setStopBit(v); }});
    case KORVEL_DISPID_Pality:
        return textProperty(kind, a, r, {[&] { return c.getPality(); }, [&](S v) { c.setPality(v); }});
    case KORVEL_DISPID_DataBit:
        return textProperty(kind, a, r, {[&] { return c.getDataBit(); }, [&](S v) { c.setDataBit(v); }});
    case KORVEL_DISPID_BaudRate:
        return textProperty(kind, a, r, {[&] { return c.getBaudRate(); }, [&](S v) { c.setBaudRate(v); }});
    case KORVEL_DISPID_RThreshold:
        return i4Property(kind, a, r,
                          {[&] { return c.getRThreshold(); }, [&](int32_t v) { c.setRThreshold(v); }});
    case KORVEL_DISPID_CommID:
        return i4Property(kind, a, r, {[&] { return c.getCommID(); }, nullptr});
    case KORVEL_DISPID_PortOpen:
        method(kind, a, 0);
        return r.boolean(c.PortOpen());
    case KORVEL_DISPID_Port:
        return textProperty(kind, a, r, {[&] { return c.getPort(); }, [&](S v) { c.setPort(v); }});
    case KORVEL_DISPID_GetNData:
        method(kind, a, 2);
        return r.text(c.GetNData(a.text(0), a.i2(1)));
    case KORVEL_DISPID_isDataNum:
        method(kind, a, 1);
        return r.i2(c.isDataNum(a.text(0)));
    case KORVEL_DISPID_EventsCheck:
        return boolProperty(kind, a, r,
                            {[&] { return c.getEventsCheck(); }, [&](bool v) { c.setEventsCheck(v); }});
    case KORVEL_DISPID_ComMsgCheck:
        return boolProperty(kind, a, r,
                            {[&] { return c.getComMsgCheck(); }, [&](bool v) { c.setComMsgCheck(v); }});
    case KORVEL_DISPID_SelectProtocol:
        return i2Property(kind, a, r,
                          {[&] { return c.getSelectProtocol(); }, [&](int16_t v) { c.setSelectProtocol(v); }});
    }
    // Each case above returns, so only an id without a case gets here.
    fail(KORVEL_DISP_E_MEMBERNOTFOUND, "Member not found.");
}

void report(KorvelError* error, int32_t number, const std::string& description)
{
    if (!error)
        return;
    error->number = number;
    // At most 511 bytes fit beside the terminator. If the cut would fall inside a character, the
    // loop below moves back to its first byte: for a three-byte character at 510 to 512, n goes
    // from 511 to 510 and the whole character is dropped. A text that fits skips the loop.
    size_t n = std::min(description.size(), sizeof error->description - 1);
    // Never cut a UTF-8 character in half.
    while (n > 0 && n < description.size() && (static_cast<unsigned char>(description[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(error->description, description.data(), n);
    error->description[n] = '\0';
}

// The void pointer was made from a _STDComm*, so it must return to that type before the cast down
// to the class; a direct cast would skip any offset between the two.
STDComm* object(void* obj)
{
    return static_cast<STDComm*>(static_cast<korvel::_STDComm*>(obj));
}

} // namespace

extern "C" int32_t KorvelComm_Invoke(void* obj, int32_t memberId, int32_t kind, const KorvelVariant* args,
                                     int32_t argCount, KorvelVariant* result, KorvelError* error)
{
    // Error and result are reset before the null check, so the caller finds defined values on
    // every return.
    report(error, 0, "");
    // The old content is overwritten, not freed. A caller that reuses a variant must clear its
    // text first.
    if (result)
        *result = {KORVEL_VT_EMPTY, 0, 0, nullptr};
    if (!obj)
        return KORVEL_E_POINTER;
    Result r;
    // No C++ exception may reach a C host, so failures become status codes here. ComError derives
    // from std::exception and has to be caught ahead of it to keep its number.
    try {
        dispatch(*object(obj), memberId, kind, Args(args, argCount), r);
    } catch (const InvokeFailure& f) {
        KorvelVariant_Clear(&r.v);
        report(error, f.number, f.description);
        return f.status;
    } catch (const korvel::ComError& e) {
        KorvelVariant_Clear(&r.v);
        report(error, e.number(), e.description());
        return KORVEL_DISP_E_EXCEPTION;
    } catch (const std::exception& e) {
        // Other library exceptions, such as a failed string allocation, are reported with number
        // 0.
        KorvelVariant_Clear(&r.v);
        report(error, 0, e.what());
        return KORVEL_DISP_E_EXCEPTION;
    }
    // Copying the variant hands its text buffer to the caller, so r.v must not be cleared on that
    // path. Without a result pointer nobody else could free the buffer.
    if (result)
        *result = r.v;
    else
        KorvelVariant_Clear(&r.v);
    return KORVEL_S_OK;
}

extern "C" int32_t KorvelComm_SetComDevice(void* obj, int32_t com, const char* path)
{
    if (!obj || !path)
        return KORVEL_E_POINTER;
    try {
        object(obj)->setComDevice(com, path);
    } catch (const std::exception&) {
        // There is no error structure here, so the exception's text is lost and only the status
        // remains.
        return KORVEL_E_FAIL;
    }
    return KORVEL_S_OK;
}

extern "C" uint32_t KorvelComm_AddRef(void* obj)
{
    return obj ? object(obj)->addRef() : 0;
}

extern "C" uint32_t KorvelComm_Release(void* obj)
{
    // Gives up one reference; the caller must not use the pointer afterwards unless it holds
    // another. Null gives 0.
    return obj ? object(obj)->release() : 0;
}

extern "C" void KorvelVariant_Clear(KorvelVariant* v)
{
    if (!v)
        return;
    // Only a text owns memory. Its bytes must come from malloc, as those of a result do, so this
    // is not for argument variants that point at the host's own storage. The reset to empty makes
    // a second call harmless.
    if (v->type == KORVEL_VT_TEXT)
        std::free(v->bytes);
    *v = {KORVEL_VT_EMPTY, 0, 0, nullptr};
}
