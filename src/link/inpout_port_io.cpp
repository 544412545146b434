/*
 * Loads the inpout library at run time, looks up its Inp32 and Out32 exports, and forwards each
 * PortIo byte read and write to them. open either returns a ready object or null with a message,
 * so Inp32 and Out32 never run without both functions. The destructor unloads the library.
 */
#include "link/inpout_port_io.h"

#include <windows.h>

namespace pagerprog {

namespace {

#if defined(_WIN64)
constexpr const char* kLibraryName = "inpoutx64.dll";
#else
constexpr const char* kLibraryName = "inpout32.dll";
#endif

}  // namespace

std::unique_ptr<InpoutPortIo> InpoutPortIo::open(std::string& error) {
    HMODULE library = ::LoadLibraryA(kLibraryName);
    // A failed load returns null with an explanation in `error`.
    if (library == nullptr) {
        error = std::string("Cannot load ") + kLibraryName +
                ": put it beside the program (its driver needs administrator rights once).";
        return nullptr;
    }
    auto inp =
        reinterpret_cast<InpFunction>(reinterpret_cast<void*>(::GetProcAddress(library, "Inp32")));
    auto out =
        reinterpret_cast<OutFunction>(reinterpret_cast<void*>(::GetProcAddress(library, "Out32")));
    if (inp == nullptr || out == nullptr) {
        ::FreeLibrary(library);
        error = std::string(kLibraryName) + " has no Inp32/Out32 functions.";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<InpoutPortIo> io(new InpoutPortIo());
    io->library_ = library;
    io->inp_ = inp;
    io->out_ = out;
    return io;
}

InpoutPortIo::~InpoutPortIo() {
    if (library_ != nullptr) {
        ::FreeLibrary(static_cast<HMODULE>(library_));
    }
}

std::uint8_t InpoutPortIo::Inp32(std::uint16_t port) {
    // Only the low 8 bits of the result are used.
    return static_cast<std::uint8_t>(inp_(static_cast<short>(port)) & 0xFF);
}

void InpoutPortIo::Out32(std::uint16_t port, std::uint8_t value) {
    out_(static_cast<short>(port), static_cast<short>(value));
}

}  // namespace pagerprog
