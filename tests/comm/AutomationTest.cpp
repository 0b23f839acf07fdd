// The automation entry points: creation by class identity, registration and
// the flat call by member id.
#include "CommFixture.h"

#include <korvel/KorvelComm10.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace korveltest;
namespace fs = std::filesystem;

namespace {

TEST(ClassFactory, CreatesByClassIdentity)
{
    void* obj = nullptr;
    ASSERT_EQ(DllGetClassObject(&KORVEL_CLSID_STDComm, &KORVEL_IID__STDComm, &obj), KORVEL_S_OK);
    ASSERT_NE(obj, nullptr);
    // The library may not be unloaded while an object is alive, and creation already counts as one
    // reference.
    EXPECT_EQ(DllCanUnloadNow(), KORVEL_S_FALSE);
    EXPECT_EQ(static_cast<korvel::_STDComm*>(obj)->getBaudRate(), "9600");
    // AddRef and Release return the new count. It goes from 1 to 2, back to 1 and then to 0, after
    // which obj must not be used any more.
    EXPECT_EQ(KorvelComm_AddRef(obj), 2u);
    EXPECT_EQ(KorvelComm_Release(obj), 1u);
    EXPECT_EQ(KorvelComm_Release(obj), 0u);
    EXPECT_EQ(DllCanUnloadNow(), KORVEL_S_OK);
}

TEST(ClassFactory, RefusesOtherIdentities)
{
    KorvelGuid other = KORVEL_CLSID_STDComm;
    // Changing one bit in the last byte shows that the whole identity is compared, not just its
    // start.
    other.Data4[7] ^= 1;
    // The pointer starts out non-null so that the check below proves a refusal sets it to null.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(DllGetClassObject(&other, &KORVEL_IID__STDComm, &obj), KORVEL_CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(obj, nullptr);
    // The class is right this time, but its own identity is passed where the interface is
    // expected.
    EXPECT_EQ(DllGetClassObject(&KORVEL_CLSID_STDComm, &KORVEL_CLSID_STDComm, &obj), KORVEL_E_NOINTERFACE);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(DllGetClassObject(nullptr, &KORVEL_IID__STDComm, &obj), KORVEL_CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(DllGetClassObject(&KORVEL_CLSID_STDComm, &KORVEL_IID__STDComm, nullptr), KORVEL_E_POINTER);
    // None of the refused calls may leave an object counted as alive.
    EXPECT_EQ(DllCanUnloadNow(), KORVEL_S_OK);
}

TEST(ClassFactory, HelperReleasesTheObject)
{
    {
        // The returned owner releases the object at the end of this block, which is what makes the
        // library unloadable again.
        auto c = korvel::createSTDComm();
        EXPECT_EQ(DllCanUnloadNow(), KORVEL_S_FALSE);
    }
    EXPECT_EQ(DllCanUnloadNow(), KORVEL_S_OK);
}

class Registration : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs that overlap from sharing a folder. Registration is
        // pointed here, away from the user's own configuration.
        dir = fs::temp_directory_path() / ("korvel-reg-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Registration, RecordsClassIdentityAndLibraryPath)
{
    ASSERT_EQ(DllRegisterServer(), KORVEL_S_OK);
    const fs::path file = dir / "KorvelComm10" / "STDComm.reg";
    std::ifstream in(file);
    std::string clsid, server;
    std::getline(in, clsid);
    std::getline(in, server);
    EXPECT_EQ(clsid, "CLSID={465B2FBF-6114-48A1-8037-29208D051732}");
    // rfind with position 0 tests for a prefix. It has to be an ASSERT, because the substr below
    // cuts off the 13 characters of "InprocServer=" and would throw on a shorter line.
    ASSERT_EQ(server.rfind("InprocServer=", 0), 0u);
    const fs::path lib = server.substr(13);
    EXPECT_TRUE(lib.is_absolute());
    EXPECT_EQ(lib.filename(), "libKorvelComm10.so");
    EXPECT_TRUE(fs::exists(lib));
    ASSERT_EQ(DllRegisterServer(), KORVEL_S_OK); // again: same file
    ASSERT_EQ(DllUnregisterServer(), KORVEL_S_OK);
    EXPECT_FALSE(fs::exists(file));
    // Removing a registration that is already gone counts as success.
    EXPECT_EQ(DllUnregisterServer(), KORVEL_S_OK);
}

TEST_F(Registration, FallsBackToHomeConfig)
{
    ::unsetenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // The value is copied because the pointer from getenv may no longer hold after HOME is set
    // anew.
    const std::string saved = oldHome ? oldHome : "";
    ::setenv("HOME", dir.c_str(), 1);
    // EXPECT lets the test run on after a failure, so that HOME is put back at the end.
    EXPECT_EQ(DllRegisterServer(), KORVEL_S_OK);
    EXPECT_TRUE(fs::exists(dir / ".config" / "KorvelComm10" / "STDComm.reg"));
    EXPECT_EQ(DllUnregisterServer(), KORVEL_S_OK);
    ::setenv("HOME", saved.c_str(), 1);
}

// Small helpers for the flat entry.
KorvelVariant text(const std::string& s)
{
    // The variant borrows the characters, so the string must outlive it; a temporary lasts only to
    // the end of the full call. The length is passed along, which lets text contain zero bytes.
    return {KORVEL_VT_TEXT, 0, static_cast<int32_t>(s.size()), const_cast<char*>(s.data())};
}
KorvelVariant i2(int v)
{
    return {KORVEL_VT_I2, v, 0, nullptr};
}
KorvelVariant i4(int v)
{
    return {KORVEL_VT_I4, v, 0, nullptr};
}
KorvelVariant boolean(bool v)
{
    // True is -1 in this interface, and results are compared with that number.
    return {KORVEL_VT_BOOL, v ? -1 : 0, 0, nullptr};
}

class FlatEntry : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DllGetClassObject(&KORVEL_CLSID_STDComm, &KORVEL_IID__STDComm, &obj), 0); }
    void TearDown() override { KorvelComm_Release(obj); }

    int32_t call(int32_t id, int32_t kind, std::vector<KorvelVariant> args = {})
    {
        // Gives back what the previous call left in result before it is overwritten. A test must
        // therefore read a result before making its next call.
        KorvelVariant_Clear(&result);
        return KorvelComm_Invoke(obj, id, kind, args.data(), static_cast<int32_t>(args.size()), &result, &error);
    }
    int32_t put(int32_t id, KorvelVariant v) { return call(id, KORVEL_INVOKE_PROPERTYPUT, {v}); }
    int32_t get(int32_t id) { return call(id, KORVEL_INVOKE_PROPERTYGET); }
    // Built from the length, so a zero byte inside the text does not cut it short.
    std::string resultText() const { return std::string(result.bytes, static_cast<size_t>(result.len)); }

    void* obj = nullptr;
    KorvelVariant result{};
    KorvelError error{};

    // The last result is cleared here, after TearDown has already released the object.
    ~FlatEntry() override { KorvelVariant_Clear(&result); }
};

// A value to put and what reading it back should give; the two differ where the property converts.
struct PropertyCase {
    int32_t id;
    KorvelVariant value;
    KorvelVariant expected;
};

TEST_F(FlatEntry, PropertiesByMemberId)
{
    // The strings are named because the variants in the table only point at their characters,
    // which must stay alive through the loop.
    const std::string com3 = "com3", odd = "ODD", two = "2", eight = "8", b19200 = "19200", flow = "XON/XOFF",
                      err = "e", out = std::string("a\0b", 3), com3upper = "COM3";
    // Some values come back changed: the number 5 becomes true, a 16-bit 2048 is returned as a
    // 32-bit number, "com3" is put into capitals, and protocol 9 reads as 0.
    const PropertyCase cases[] = {
        {KORVEL_DISPID_Mewtcolflg, boolean(true), boolean(true)},
        {KORVEL_DISPID_ModASCflg, i4(5), boolean(true)},
        {KORVEL_DISPID_ModRTUflg, boolean(true), boolean(true)},
        {KORVEL_DISPID_ModRTUspeed, i2(12), i2(12)},
        {KORVEL_DISPID_BSuccessFlag, boolean(true), boolean(true)},
        {KORVEL_DISPID_OutputBuffer, text(out), text(out)},
        {KORVEL_DISPID_RecvError, text(err), text(err)},
        {KORVEL_DISPID_OutputBufSize, i4(256), i4(256)},
        {KORVEL_DISPID_InputBufSize, i2(2048), i4(2048)},
        {KORVEL_DISPID_Flow, text(flow), text(flow)},
        {KORVEL_DISPID_StopBit, text(two), text(two)},
        {KORVEL_DISPID_Pality, text(odd), text(odd)},
        {KORVEL_DISPID_DataBit, text(eight), text(eight)},
        {KORVEL_DISPID_BaudRate, text(b19200), text(b19200)},
        {KORVEL_DISPID_RThreshold, i4(1), i4(1)},
        {KORVEL_DISPID_Port, text(com3), text(com3upper)},
        {KORVEL_DISPID_EventsCheck, i2(1), boolean(true)},
        {KORVEL_DISPID_ComMsgCheck, boolean(true), boolean(true)},
        {KORVEL_DISPID_SelectProtocol, i2(9), i2(0)},
    };
    for (const PropertyCase& pc : cases) {
        ASSERT_EQ(put(pc.id, pc.value), KORVEL_S_OK) << std::hex << pc.id << " " << error.description;
        ASSERT_EQ(get(pc.id), KORVEL_S_OK) << std::hex << pc.id;
        EXPECT_EQ(result.type, pc.expected.type) << std::hex << pc.id;
        if (pc.expected.type == KORVEL_VT_TEXT) {
            EXPECT_EQ(resultText(), std::string(pc.expected.bytes, static_cast<size_t>(pc.expected.len)));
        } else {
            EXPECT_EQ(result.num, pc.expected.num) << std::hex << pc.id;
        }
    }
}

TEST_F(FlatEntry, ReadOnlyAndWriteOnlyMembers)
{
    EXPECT_EQ(get(KORVEL_DISPID_CommID), KORVEL_S_OK);
    EXPECT_EQ(result.type, KORVEL_VT_I4);
    // With no port open, the id reads -1.
    EXPECT_EQ(result.num, -1);
    EXPECT_EQ(put(KORVEL_DISPID_CommID, i4(3)), KORVEL_DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(put(KORVEL_DISPID_TimeOut, i4(50)), KORVEL_S_OK);
    EXPECT_EQ(get(KORVEL_DISPID_TimeOut), KORVEL_DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(put(KORVEL_DISPID_InputBuffer, text("x")), KORVEL_DISP_E_MEMBERNOTFOUND);
    // PortOpen exists, but as a method; a known member called in the wrong way is answered like an
    // unknown one.
    EXPECT_EQ(call(KORVEL_DISPID_PortOpen, KORVEL_INVOKE_PROPERTYGET), KORVEL_DISP_E_MEMBERNOTFOUND);
}

TEST_F(FlatEntry, CallingMistakesAreRefused)
{
    EXPECT_EQ(call(0x12345678, KORVEL_INVOKE_METHOD), KORVEL_DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(call(KORVEL_DISPID_GetNData, KORVEL_INVOKE_METHOD, {text("x")}), KORVEL_DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call(KORVEL_DISPID_GetNData, KORVEL_INVOKE_METHOD, {i2(1), i2(1)}), KORVEL_DISP_E_TYPEMISMATCH);
    EXPECT_EQ(call(KORVEL_DISPID_GetNData, KORVEL_INVOKE_METHOD, {text("x"), text("1")}),
              KORVEL_DISP_E_TYPEMISMATCH);
    // A 32-bit number is accepted for a 16-bit parameter as long as it fits. 40000 is above 32767,
    // so the answer is overflow and not a type mismatch.
    EXPECT_EQ(call(KORVEL_DISPID_GetNData, KORVEL_INVOKE_METHOD, {text("x"), i4(40000)}), KORVEL_DISP_E_OVERFLOW);
    EXPECT_EQ(put(KORVEL_DISPID_Port, i2(1)), KORVEL_DISP_E_TYPEMISMATCH);
    EXPECT_STRNE(error.description, "");
    // Calling mistakes carry a description but no number; numbers belong to the errors that the
    // component raises itself.
    EXPECT_EQ(error.number, 0);
    // The missing object is reported even though there is no result or error to fill in.
    EXPECT_EQ(KorvelComm_Invoke(nullptr, KORVEL_DISPID_PortClose, KORVEL_INVOKE_METHOD, nullptr, 0, nullptr,
                                nullptr),
              KORVEL_E_POINTER);
}

TEST_F(FlatEntry, NumberedErrorsComeWithTheirDescription)
{
    EXPECT_EQ(put(KORVEL_DISPID_Port, text("COM9")), KORVEL_DISP_E_EXCEPTION);
    EXPECT_EQ(error.number, 30001);
    EXPECT_STREQ(error.description, "このプロパティにはCOM1～COM8までの値を代入してください。");
    // No port can be opened here, so opening fails with its own number, and clearing the receive
    // buffer below fails for want of an open port.
    EXPECT_EQ(call(KORVEL_DISPID_PortOpen, KORVEL_INVOKE_METHOD), KORVEL_DISP_E_EXCEPTION);
    EXPECT_EQ(error.number, 30019);
    EXPECT_STREQ(error.description, "通信コントロールの接続中に原因不明エラーが発生しました。");
    EXPECT_EQ(call(KORVEL_DISPID_RecvBufClear, KORVEL_INVOKE_METHOD), KORVEL_DISP_E_EXCEPTION);
    EXPECT_EQ(error.number, 30020);
    // A later success clears the error.
    EXPECT_EQ(call(KORVEL_DISPID_PortClose, KORVEL_INVOKE_METHOD), KORVEL_S_OK);
    EXPECT_EQ(error.number, 0);
    // Closing succeeds although nothing was open, and a method without a return value leaves the
    // result empty.
    EXPECT_EQ(result.type, KORVEL_VT_EMPTY);
}

TEST_F(FlatEntry, ExchangeThroughMemberIds)
{
    // A pseudo-terminal pair takes the place of the serial line: the fake device answers on the
    // master side and the component opens the slave as port 1.
    PtyPair pty;
    const std::string reply = stdReply(ACK, " ! 0080ABCD");
    FakeDevice device(pty.master(), [reply](size_t, const std::string&) { return std::vector<Chunk>{{reply}}; });
    ASSERT_EQ(KorvelComm_SetComDevice(obj, 1, pty.slavePath().c_str()), KORVEL_S_OK);
    // Port number 0 is refused, and the mapping made for port 1 stays usable.
    EXPECT_EQ(KorvelComm_SetComDevice(obj, 0, "/dev/null"), KORVEL_E_FAIL);
    ASSERT_EQ(call(KORVEL_DISPID_PortOpen, KORVEL_INVOKE_METHOD), KORVEL_S_OK) << error.description;
    EXPECT_EQ(result.type, KORVEL_VT_BOOL);
    EXPECT_EQ(result.num, -1);
    // The device answers at once; a long time-out lets a loaded machine be late.
    ASSERT_EQ(put(KORVEL_DISPID_TimeOut, i4(2000)), KORVEL_S_OK);
    ASSERT_EQ(call(KORVEL_DISPID_RWcomm, KORVEL_INVOKE_METHOD,
                   {text(" "), text("!"), text(" "), text("0080"), text(""), i2(2)}),
              KORVEL_S_OK);
    ASSERT_EQ(result.type, KORVEL_VT_TEXT);
    EXPECT_EQ(resultText(), reply);
    // Text results have a zero after their last character, beyond len, so they can also be read as
    // C strings.
    EXPECT_EQ(result.bytes[result.len], '\0');
    ASSERT_EQ(call(KORVEL_DISPID_GetNData, KORVEL_INVOKE_METHOD, {text(reply), i2(1)}), KORVEL_S_OK);
    // The reply built from " ! 0080ABCD" carries the data ABCD after the 0080, and item 1 is
    // exactly that.
    EXPECT_EQ(resultText(), "ABCD");
    ASSERT_EQ(call(KORVEL_DISPID_isDataNum, KORVEL_INVOKE_METHOD, {text(reply)}), KORVEL_S_OK);
    EXPECT_EQ(result.type, KORVEL_VT_I2);
    EXPECT_EQ(result.num, 1);
    EXPECT_EQ(call(KORVEL_DISPID_SendBufClear, KORVEL_INVOKE_METHOD), KORVEL_S_OK);
    EXPECT_EQ(call(KORVEL_DISPID_PortClose, KORVEL_INVOKE_METHOD), KORVEL_S_OK);
}

} // namespace
