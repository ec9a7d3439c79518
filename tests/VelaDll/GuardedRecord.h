// A caller's record on the heap with guard bytes right behind it, both filled
// with one byte pattern first: an export may fill the record, never the guard.
#pragma once

#include <cstring>
#include <memory>

namespace vela::test {

template <class Record>
class GuardedRecord {
 public:
  static constexpr unsigned char kPattern = 0xA5;

  GuardedRecord() : block_(std::make_unique<Block>()) { std::memset(block_.get(), kPattern, sizeof(Block)); }

  Record* get() { return &block_->record; }
  Record& operator*() { return block_->record; }
  Record* operator->() { return &block_->record; }

  bool GuardIntact() const {
    for (unsigned char byte : block_->guard) {
      if (byte != kPattern) return false;
    }
    return true;
  }
  // Whether the record still holds nothing but the pattern.
  bool Untouched() const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&block_->record);
    for (std::size_t i = 0; i < sizeof(Record); ++i) {
      if (bytes[i] != kPattern) return false;
    }
    return true;
  }

 private:
  struct Block {
    Record record;
    unsigned char guard[64];
  };
  std::unique_ptr<Block> block_;
};

}  // namespace vela::test
