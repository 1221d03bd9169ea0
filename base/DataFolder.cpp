#include "DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace base {

std::string dataFolder()
{
    const char* configured = std::getenv("QUORVEXA_DATA_DIR");
    if (configured && *configured)
        return configured;
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/quorvexa";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        home = user->pw_dir;
    return home + "/.local/share/quorvexa";
}

} // namespace base
