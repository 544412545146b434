// Raw port I/O on x86 Linux (ioperm, in and out instructions). Only used when asked for
// (--port-io=direct): it needs root or the CAP_SYS_RAWIO capability. Only the data and
// status registers of the three legacy bases are reachable; any other address reads
// 0xFF and ignores writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "link/port_io.h"

namespace pagerprog {

class DirectPortIo final : public PortIo {
  public:
    // Asks for access to the registers; null with `error` set when it is refused.
    static std::unique_ptr<DirectPortIo> open(std::string& error);
    ~DirectPortIo() override;

    std::uint8_t Inp32(std::uint16_t port) override;
    void Out32(std::uint16_t port, std::uint8_t value) override;

  private:
    DirectPortIo() = default;
};

}  // namespace pagerprog
