#pragma once
// Libraries the program calls through a table of its own, filled on first use instead of linked:
// a process that never needs one (the level solver's headless game, forked by the thousand) does
// not map it and the libraries only it pulls in.
#include <dlfcn.h>

#include <string>

namespace engine {

// Opens `soname` for good (it stays open for the process's life). Null when it cannot, with `error`
// set to "<what> is not installed (<the loader's reason>)".
inline void* OpenLibrary(const std::string& soname, const char* what, std::string& error) {
    void* lib = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        error = std::string(what) + " is not installed (" + (why ? why : soname) + ")";
    }
    return lib;
}

// The function `name` of `lib` into `fn` (a pointer of the function's own type); false when the
// library lacks it.
template <typename F>
bool Bind(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    return fn != nullptr;
}

}  // namespace engine
