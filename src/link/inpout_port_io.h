// Port I/O on Windows through the inpout library (inpoutx64.dll in 64-bit builds,
// inpout32.dll in 32-bit ones), loaded at run time from the program's search path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "link/port_io.h"

namespace pagerprog {

class InpoutPortIo final : public PortIo {
  public:
    // Loads the library; null with `error` set when it or its functions are missing.
    static std::unique_ptr<InpoutPortIo> open(std::string& error);
    ~InpoutPortIo() override;
    InpoutPortIo(const InpoutPortIo&) = delete;
    InpoutPortIo& operator=(const InpoutPortIo&) = delete;

    std::uint8_t Inp32(std::uint16_t port) override;
    void Out32(std::uint16_t port, std::uint8_t value) override;

  private:
    using InpFunction = short(__stdcall*)(short);
    using OutFunction = void(__stdcall*)(short, short);

    InpoutPortIo() = default;

    void* library_ = nullptr;
    InpFunction inp_ = nullptr;
    OutFunction out_ = nullptr;
};

}  // namespace pagerprog
