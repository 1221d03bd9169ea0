#pragma once
// Libraries that most runs never need at start (SQLCipher with libcrypto,
// the Excel writer, the sound libraries) are opened when first used: loading
// and relocating them costs milliseconds before main().
#include <dlfcn.h>

#include <optional>

namespace base {

// Looks up a library's functions by name while it is being loaded.
class LibraryBinder {
public:
    explicit LibraryBinder(void* handle) : handle_(handle) {}

    template <typename Function>
    void operator()(Function& slot, const char* name)
    {
        slot = reinterpret_cast<Function>(::dlsym(handle_, name));
        complete_ = complete_ && slot != nullptr;
    }
    bool complete() const { return complete_; }

private:
    void* handle_;
    bool complete_ = true;
};

// Opens `file` with its symbols kept to itself and fills `Functions`, a
// struct of function pointers, through bindAll(binder, functions). Nothing
// when the file or any of the functions is missing (the library is closed
// again); a library that loaded stays for the life of the process.
// Callers keep the result in a function-local static, which makes the first
// use thread-safe and every later one a plain read.
template <typename Functions, typename BindAll>
std::optional<Functions> loadLibrary(const char* file, BindAll bindAll)
{
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return std::nullopt;
    Functions functions{};
    LibraryBinder binder(handle);
    bindAll(binder, functions);
    if (!binder.complete()) {
        ::dlclose(handle);
        return std::nullopt;
    }
    return functions;
}

} // namespace base
