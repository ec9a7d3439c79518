// Streaming a firmware file to a device over one TCP connection: chunks of at
// most 50 200 bytes, each behind a 44-byte chunk header, the last one marked
// (an empty last chunk, when the size is a multiple of 50 200, has its header
// sent twice).
// The device sends nothing back that is read; the upgrade counts as done only
// when the device has taken every byte and closed its side, or acknowledged
// them all. Runs on a worker thread and can be cancelled from another.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace lanseek {

inline constexpr std::uint16_t kUpgradePort = 9865;
inline constexpr std::size_t kChunkHeaderSize = 44;
inline constexpr std::size_t kUpgradeChunkSize = 50200;
inline constexpr std::uint32_t kUpgradeMagic = 0x00018644;
inline constexpr std::uint32_t kLastChunkFlag = 0x9090;

// The 44-byte header before `length` file bytes; `last` marks the final chunk.
std::array<std::uint8_t, kChunkHeaderSize> EncodeChunkHeader(std::uint32_t length, bool last);

// Percent of the file sent, 0..100, computed without overflow; an empty file
// is complete from the start.
int UpgradeProgress(std::uint64_t bytesSent, std::uint64_t fileSize);

struct UpgradeOptions {
  std::uint16_t port = kUpgradePort;
  std::chrono::milliseconds connectTimeout{5000};
  // The transfer fails when the device takes nothing for this long.
  std::chrono::milliseconds stallTimeout{30000};
  // After the last chunk: how long to wait for the device to close its side.
  std::chrono::milliseconds finishTimeout{5000};
};

enum class UpgradeStatus { Ok, InvalidAddress, FileUnreadable, ConnectFailed, SendFailed, Cancelled };

// The text shown for a status ("Upgrade ok" for Ok).
const char* UpgradeStatusText(UpgradeStatus status);

// Sends the file at `path` to `address` (dotted decimal, or a host name). A
// blank or unresolvable address is refused before anything is opened or sent.
// `progress` gets the percentage after each chunk; `cancel` ends the transfer
// soon after it becomes true.
UpgradeStatus RunFirmwareUpgrade(const std::string& address, const std::string& path,
                                 const UpgradeOptions& options,
                                 const std::function<void(int percent)>& progress,
                                 const std::atomic<bool>& cancel);

}  // namespace lanseek
