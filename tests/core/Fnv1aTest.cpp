// The one hash of bytes is the standard FNV-1a: a replay recorded anywhere digests its console lines
// and its last screen to the same figures, and a sprite's key on disk names the same picture.
#include "platform/core/Fnv1a.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

TEST(Fnv1a, TextsHashToThePublishedValues) {
  const struct {
    std::string_view text;
    uint64_t hash;
  } table[] = {
      {"", 0xcbf29ce484222325ull},  // the offset basis itself
      {"a", 0xaf63dc4c8601ec8cull},
      {"foobar", 0x85944171f73967e8ull},
  };
  for (const auto& c : table) EXPECT_EQ(eng::fnv1a(eng::kFnv1aBasis, c.text), c.hash) << '"' << c.text << '"';
}

TEST(Fnv1a, HashingOnContinuesAsOneRunOverEveryFormOfBytes) {
  const uint64_t whole = eng::fnv1a(eng::kFnv1aBasis, std::string_view("foobar"));
  EXPECT_EQ(eng::fnv1a(eng::fnv1a(eng::kFnv1aBasis, std::string("foo")), "bar", 3), whole);
  const uint32_t word = 0x04030201u;  // a value's own bytes
  EXPECT_EQ(eng::fnv1a(eng::kFnv1aBasis, word), eng::fnv1a(eng::kFnv1aBasis, &word, sizeof word));
}

}  // namespace
