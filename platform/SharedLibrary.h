// SharedLibrary.h: a function of a library loaded at run time (dlopen), found by its name.
#pragma once

#include <dlfcn.h>

#include <initializer_list>

// The first of `names` that loads (its versioned name first, then the development link);
// null when none does. The library stays loaded to the program's end.
inline void* OpenSharedLibrary(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL))
            return library;
    return nullptr;
}

// Sets `function` to the library's function `name`; false (and null) when the library has none.
template <class F>
bool FindLibraryFunction(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}
