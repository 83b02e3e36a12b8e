// Each thread's state on Windows lives in fiber-local storage, not in a thread_local object:
// mingw-w64 runs the destructors of thread_local objects after it has freed their storage
// (emulated TLS and the thread-exit hooks are both winpthreads key destructors, called in key
// order), so a thread that ends with boards in its table would free them twice. The system's
// fiber-local storage hands the state to its callback when the thread ends.
#include <windows.h>

#include <memory>

#include "core/board_table.h"

namespace pelkhid {
namespace {

void WINAPI destroyState(void *state)
{
    std::unique_ptr<LibraryState>(static_cast<LibraryState *>(state)).reset();
}

// The index, made once. It is never freed: freeing it would destroy the states of threads that
// are still running, at a time (process exit) when the backends they close may be gone. Instead
// the module that holds destroyState is pinned, so that no thread ends into an unloaded library.
DWORD stateIndex()
{
    static const DWORD index = [] {
        HMODULE self = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCSTR>(&destroyState), &self);
        return FlsAlloc(&destroyState);
    }();
    return index;
}

}  // namespace

LibraryState &state()
{
    const DWORD index = stateIndex();
    if (auto *existing = static_cast<LibraryState *>(FlsGetValue(index)))
        return *existing;
    auto made = std::make_unique<LibraryState>();
    FlsSetValue(index, made.get());
    return *made.release();
}

long currentProcessId()
{
    return static_cast<long>(GetCurrentProcessId());
}

}  // namespace pelkhid
