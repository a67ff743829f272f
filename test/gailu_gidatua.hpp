#pragma once

// A real, unbuffered stdio stream over a device that the test scripts, made
// with fopencookie: it takes a given number of bytes, then refuses writes
// (setting a given errno, or none at all) a given number of times, then
// takes everything again. Its close succeeds, or fails with a given errno. A write that does not fit whole
// takes what fits and counts as a refusal, as a short write followed by a failing one does on a real
// descriptor. It records what it took and every write call it received, so that a test sees both the bytes
// and how they were cut.

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zerrenda::proba {

struct gidoia {
  std::size_t onartu = std::numeric_limits<std::size_t>::max();  // bytes taken before refusing
  int errno_balioa = ENOSPC;                                     // set by a refusal; 0 sets none
  int ukoak = std::numeric_limits<int>::max();                   // refusals before taking all again
  // The close fails, setting this errno (0 sets none); it succeeds if empty.
  std::optional<int> itxiera_errnoa = std::nullopt;
};

class gailu_gidatua {
 public:
  explicit gailu_gidatua(gidoia gidoia);
  gailu_gidatua(const gailu_gidatua&) = delete;
  gailu_gidatua& operator=(const gailu_gidatua&) = delete;
  ~gailu_gidatua();

  [[nodiscard]] std::FILE* korrontea() const noexcept { return korrontea_; }
  // Every byte the device took, in order.
  [[nodiscard]] const std::string& jasoa() const noexcept { return jasoa_; }
  // The size of each write call the stream made, taken or refused.
  [[nodiscard]] const std::vector<std::size_t>& deiak() const noexcept { return deiak_; }
  // Whether the stream was closed (by fclose); the device closes it itself
  // otherwise, when it goes.
  [[nodiscard]] bool itxita() const noexcept { return itxita_; }

 private:
  static ssize_t idatzi(void* gailua, const char* bytak, std::size_t zenbat);
  static int itxi(void* gailua);

  gidoia gidoia_;
  std::string jasoa_;
  std::vector<std::size_t> deiak_;
  std::FILE* korrontea_ = nullptr;
  bool itxita_ = false;
};

}  // namespace zerrenda::proba
