// SharedLibrary.h: a function of a library loaded at run time (dlopen), found by its name.
#pragma once

#include <dlfcn.h>

// Sets `function` to the library's function `name`; false (and null) when the library has none.
template <class F>
bool FindLibraryFunction(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}
