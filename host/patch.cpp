#include "host/patch.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

namespace cvdmft::host {
namespace {

void Overwrite(void* place, const void* bytes, size_t length) {
    DWORD protection = 0;
    if (!VirtualProtect(place, length, PAGE_EXECUTE_READWRITE, &protection)) {
        throw std::runtime_error("a patch cannot be written");
    }
    std::memcpy(place, bytes, length);
    VirtualProtect(place, length, protection, &protection);
    FlushInstructionCache(GetCurrentProcess(), place, length);
}

template <typename T>
T* At(HMODULE module, ULONGLONG offset) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

}  // namespace

void* SystemAddress(const char* library, const char* name) {
    const FARPROC address = GetProcAddress(LoadLibraryA(library), name);
    if (!address) {
        throw std::runtime_error(std::string(library) + " has no " + name);
    }
    return reinterpret_cast<void*>(address);
}

void ReplaceImport(HMODULE module, const char* name, void* standIn) {
    const auto* headers = At<IMAGE_NT_HEADERS>(module, At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (const auto* library = At<IMAGE_IMPORT_DESCRIPTOR>(module, imports); library->Name != 0; ++library) {
        auto* slot = At<void*>(module, library->FirstThunk);
        for (const auto* entry = At<ULONGLONG>(module, library->OriginalFirstThunk); *entry != 0; ++entry, ++slot) {
            if (!IMAGE_SNAP_BY_ORDINAL(*entry) &&
                std::strcmp(At<char>(module, *entry + offsetof(IMAGE_IMPORT_BY_NAME, Name)), name) == 0) {
                Overwrite(slot, &standIn, sizeof(standIn));
            }
        }
    }
}

void ReplaceFunction(void* function, void* standIn) {
    // mov rax, standIn; jmp rax
    std::array<BYTE, 12> jump{0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xE0};
    std::memcpy(&jump[2], &standIn, sizeof(standIn));
    Overwrite(function, jump.data(), jump.size());
}

void* ReplaceMethod(IUnknown* object, int slot, void* standIn) {
    void** methods = *reinterpret_cast<void***>(object);
    void* const before = methods[slot];
    Overwrite(&methods[slot], &standIn, sizeof(standIn));
    return before;
}

}  // namespace cvdmft::host
