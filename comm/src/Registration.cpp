// Self-registration: the class identity and this library's path in a
// per-user file.
#include <korvel/KorvelComm10.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kClsidText = "{465B2FBF-6114-48A1-8037-29208D051732}";

// An unset or empty XDG_CONFIG_HOME falls back to .config under HOME; with neither, the empty path
// makes both callers fail.
fs::path registrationFile()
{
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".config";
    else
        return {};
    return base / "KorvelComm10" / "STDComm.reg";
}

// Asks the loader which module holds DllRegisterServer's own address, so the result follows the
// library wherever it was loaded from.
std::string libraryPath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) || !info.dli_fname)
        return {};
    std::error_code ec;
    const fs::path p = fs::canonical(info.dli_fname, ec);
    // An unresolvable path is kept as the loader gave it, possibly relative, rather than failing.
    return ec ? std::string(info.dli_fname) : p.string();
}

} // namespace

extern "C" int32_t DllRegisterServer(void)
{
    const fs::path file = registrationFile();
    const std::string lib = libraryPath();
    if (file.empty() || lib.empty())
        return KORVEL_E_FAIL;
    std::error_code ec;
    // A directory that already exists sets no error, so registering again works.
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return KORVEL_E_FAIL;
    // Written aside and renamed, so a reader never sees half a file.
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << "CLSID=" << kClsidText << "\n"
            << "InprocServer=" << lib << "\n";
        // Buffered write errors, such as a full disk, may surface only on the flush, so the test
        // must follow it.
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            return KORVEL_E_FAIL;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return KORVEL_E_FAIL;
    }
    return KORVEL_S_OK;
}

extern "C" int32_t DllUnregisterServer(void)
{
    const fs::path file = registrationFile();
    if (file.empty())
        return KORVEL_E_FAIL;
    std::error_code ec;
    // A missing file sets no error, so unregistering twice still succeeds.
    fs::remove(file, ec);
    return ec ? KORVEL_E_FAIL : KORVEL_S_OK;
}
