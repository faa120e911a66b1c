// Puts a stand-in where a function of the system was. Patches last as long as the patched module.
#pragma once

#include "platform/win32.h"

namespace cvdmft::host {

// The system's own function, whatever imports have been replaced. Throws if there is none.
void* SystemAddress(const char* library, const char* name);
#define SYSTEM_FUNCTION(library, name) reinterpret_cast<decltype(&(name))>(cvdmft::host::SystemAddress(library, #name))

// For the calls of one module only. Nothing happens if it does not import the function.
void ReplaceImport(HMODULE module, const char* name, void* standIn);
#define REPLACE_IMPORT(module, name, standIn) \
    cvdmft::host::ReplaceImport(module, #name, reinterpret_cast<void*>(static_cast<decltype(&(name))>(standIn)))

// For every caller, a module that is yet to be loaded included. The function itself is lost.
void ReplaceFunction(void* function, void* standIn);
#define REPLACE_FUNCTION(library, name, standIn)                               \
    cvdmft::host::ReplaceFunction(cvdmft::host::SystemAddress(library, #name), \
                                  reinterpret_cast<void*>(static_cast<decltype(&(name))>(standIn)))

// For every object of this object's class. Gives the method that was there.
void* ReplaceMethod(IUnknown* object, int slot, void* standIn);

}  // namespace cvdmft::host
