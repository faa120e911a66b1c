/*
 * Measures what the process holds, so that two readings can be compared for leaks. Footprint::Now
 * counts handles by probing their numbers, then threads from a system snapshot, and last walks the
 * blocks of each heap. These steps run one after another, so work on other threads in between can
 * blur a reading.
 */
#include "support/footprint.h"

#include <algorithm>
#include <iterator>

#include "host/patch.h"
#include "util/handle.h"

#include <tlhelp32.h>
#include <winternl.h>

namespace cvdmft::test {
namespace {

// The answer starts zeroed, so a query that fails without writing gives an empty text, which
// OpenHandles takes for a number that is not open. Length is in bytes: 6 stands for the three
// characters of "Key".
std::wstring AboutHandle(uintptr_t handle, OBJECT_INFORMATION_CLASS what) {
    static const auto query = SYSTEM_FUNCTION("ntdll", NtQueryObject);
    struct {
        UNICODE_STRING text;
        BYTE room[1024];
    } answer{};
    query(reinterpret_cast<HANDLE>(handle), what, &answer, sizeof(answer), nullptr);
    return {answer.text.Buffer, answer.text.Length / sizeof(wchar_t)};
}

std::vector<HANDLE> Heaps() {
    std::vector<HANDLE> heaps(64);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    return heaps;
}

void AddBlocks(HANDLE heap, Footprint& footprint) {
    // With its heap checks on, Wine counts the blocks that were freed last as still in use.
    constexpr int kDelayedBlocks = 1024;
    // The lock keeps other threads from changing the heap during the walk.
    HeapLock(heap);
    for (int count = 0; count < kDelayedBlocks; ++count) {
        HeapFree(heap, 0, HeapAlloc(heap, 0, 1));
    }
    // HeapWalk starts from a zeroed entry and keeps its position in it.
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
            footprint.bytes += entry.cbData;
            ++footprint.blocks;
        }
    }
    HeapUnlock(heap);
}

int CountThreads() {
    // This snapshot lists the threads of the whole system whatever process is passed, hence the
    // comparison of owners below.
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 thread{};
    thread.dwSize = sizeof(thread);
    int count = 0;
    for (BOOL found = Thread32First(snapshot.get(), &thread); found; found = Thread32Next(snapshot.get(), &thread)) {
        count += thread.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    return count;
}

}  // namespace

// Wine cannot list them, but they are small multiples of four, and a closed one is soon given out again.
Handles OpenHandles() {
    constexpr uintptr_t kWidestGap = 256;
    Handles handles;
    // Each hit moves the end of the search: if the last open handle is 72, the loop still tries
    // 324 and stops at 328.
    for (uintptr_t handle = 4, latest = 0; handle < latest + kWidestGap; handle += 4) {
        if (const std::wstring kind = AboutHandle(handle, ObjectTypeInformation); !kind.empty()) {
            handles.insert(kind == L"Key" ? kind + AboutHandle(handle, ObjectNameInformation) : kind);
            latest = handle;
        }
    }
    return handles;
}

std::vector<std::wstring> HandlesOpenedSince(const Handles& before) {
    std::vector<std::wstring> opened;
    // Both sets are sorted, as set_difference requires, and duplicates count: three "Event" now
    // against two before give one.
    std::ranges::set_difference(OpenHandles(), before, std::back_inserter(opened));
    return opened;
}

Footprint Footprint::Now() {
    Footprint footprint{.handles = std::ssize(OpenHandles()), .threads = CountThreads()};
    for (const HANDLE heap : Heaps()) {
        AddBlocks(heap, footprint);
    }
    return footprint;
}

std::ostream& operator<<(std::ostream& stream, const Footprint& footprint) {
    return stream << footprint.bytes << " bytes in " << footprint.blocks << " blocks, " << footprint.handles
                  << " handles, " << footprint.threads << " threads";
}

uint32_t LowestFreeTlsSlot() {
    const DWORD slot = TlsAlloc();
    TlsFree(slot);
    return slot;
}

bool AreHeapsIntact() {
    // A null block makes HeapValidate check the whole heap.
    return std::ranges::all_of(Heaps(), [](HANDLE heap) { return HeapValidate(heap, 0, nullptr) != FALSE; });
}

}  // namespace cvdmft::test
