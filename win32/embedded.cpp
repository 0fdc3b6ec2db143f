/*
 * Finds a raw-data resource of the running executable by number and returns a view of its bytes in
 * place, so nothing is copied and the caller has nothing to free.
 */
#include "win32/embedded.h"

#include <windows.h>

namespace qv::win32 {

std::span<const std::uint8_t> EmbeddedData(int id) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (found == nullptr) {
        return {};
    }
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return {};
    }
    return {static_cast<const std::uint8_t*>(data), SizeofResource(module, found)};
}

}  // namespace qv::win32
