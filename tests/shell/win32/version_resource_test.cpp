// SPDX-License-Identifier: MIT
// Reads each program's version resource back through version.dll, as
// Explorer, Task Manager and Windows Installer read it, and holds every
// value to what the build meant to write (version_expectations.h, written
// by CMake from the same values, as UTF-16 literals the compiler makes).
//   usage: quadsolve_version_resource_tests PROGRAM.exe... (every program
//          that has a version resource, each once)
#include "version_expectations.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace expected = quadsolve::version_expectations;

// Filled by wmain before RUN_ALL_TESTS and only read afterwards, by the fixture's SetUp and by the
// test of the arguments.
std::vector<std::wstring> &program_paths() {
  static std::vector<std::wstring> paths;
  return paths;
}

// Takes either separator, so C:\out/a.exe gives a.exe, and a path without one comes back whole.
// The result is a view into the caller's text and must not outlive it.
std::wstring_view file_name_of(std::wstring_view path) {
  const auto slash = path.find_last_of(L"/\\");
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

// WideCharToMultiByte fails on a length of 0, hence the early return. The explicit size keeps a
// terminating NUL out of both the count and the result.
std::string utf8(std::wstring_view text) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), length, nullptr, nullptr);
  return result;
}

// One node of the resource's tree: a WORD length (the node with its
// children, in bytes), a WORD value length (in characters for a text, in
// bytes otherwise), a WORD type (1: text), the key as a NUL-terminated
// UTF-16 string, and the value and the children each from the next 4-byte
// boundary.
struct Node {
  std::wstring key;
  std::size_t value_offset = 0;
  std::size_t value_size = 0; // bytes
  std::vector<Node> children;
};

// Checks no bounds: the caller must know that offset + 2 lies within data. Copying the bytes
// avoids reading through a misaligned pointer.
std::uint16_t word_at(const std::vector<std::byte> &data, std::size_t offset) {
  std::uint16_t word = 0;
  std::memcpy(&word, data.data() + offset, sizeof word);
  return word;
}

// Rounds up to a multiple of 4: 38 becomes 40, and 40 stays 40. Offsets count from the start of
// the whole resource, not from the node.
constexpr std::size_t aligned(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Parses the node at offset and, by recursion, everything below it. A child gets its parent's end
// as its limit, and one malformed node anywhere makes the whole parse fail.
std::optional<Node> parse_node(const std::vector<std::byte> &data, std::size_t offset,
                               std::size_t end) {
  if (offset + 6 > end) {
    return std::nullopt;
  }
  const std::size_t node_end = offset + word_at(data, offset);
  const std::size_t value_length = word_at(data, offset + 2);
  const bool text = word_at(data, offset + 4) == 1;
  // A length below the 6 header bytes is refused too: with a length of 0 the parent's loop would
  // never move past this child.
  if (node_end > end || node_end < offset + 6) {
    return std::nullopt;
  }
  Node node;
  std::size_t at = offset + 6;
  for (;; at += 2) {
    // A key with no NUL before the node's end is refused rather than read on into the next node.
    if (at + 2 > node_end) {
      return std::nullopt;
    }
    const auto unit = static_cast<wchar_t>(word_at(data, at));
    if (unit == L'\0') {
      break;
    }
    node.key.push_back(unit);
  }
  // Here at still stands on the key's NUL. For a root at 0 with the 15-character key
  // VS_VERSION_INFO that is 36, so the value starts at aligned(38) = 40; a 52-byte value then puts
  // the first child at 92.
  node.value_offset = aligned(at + 2);
  node.value_size = text ? value_length * 2 : value_length;
  at = aligned(node.value_offset + node.value_size);
  while (at < node_end) {
    auto child = parse_node(data, at, node_end);
    if (!child) {
      return std::nullopt;
    }
    // A child's length leaves out the padding after it, so the next start is rounded up. After the
    // last child this may pass node_end, which ends the loop as well.
    at = aligned(at + word_at(data, at));
    node.children.push_back(std::move(*child));
  }
  return node;
}

std::vector<std::wstring> keys_of(const Node &node) {
  std::vector<std::wstring> keys;
  keys.reserve(node.children.size());
  for (const auto &child : node.children) {
    keys.push_back(child.key);
  }
  return keys;
}

// The parameter is an index into kPrograms; each test loads that program's resource afresh into
// data_.
class VersionResource : public testing::TestWithParam<std::size_t> {
protected:
  void SetUp() override {
    const std::wstring_view want = program().file_name;
    for (const auto &path : program_paths()) {
      // The comparison is case-sensitive, and of several arguments with the same file name the
      // last one is used.
      if (file_name_of(path) == want) {
        path_ = path;
      }
    }
    // A fatal failure in SetUp keeps the test's body from running, so the tests can rely on data_
    // being loaded.
    ASSERT_FALSE(path_.empty()) << utf8(want) << " was not among the arguments";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path_.c_str(), &ignored);
    ASSERT_NE(size, 0U) << utf8(path_) << ": no version resource (error " << GetLastError() << ")";
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(path_.c_str(), 0, size, data_.data()))
        << utf8(path_) << ": error " << GetLastError();
  }

  [[nodiscard]] static const expected::Program &program() {
    return expected::kPrograms.at(GetParam());
  }

  // The value at SUB_BLOCK, and its length as VerQueryValueW gives it.
  std::optional<std::pair<const void *, UINT>> query(const std::wstring &sub_block) {
    void *value = nullptr;
    UINT length = 0;
    // The pointer handed back leads into data_, so it holds only while the fixture lives and data_
    // is not resized.
    if (VerQueryValueW(data_.data(), sub_block.c_str(), &value, &length) == 0 || value == nullptr) {
      return std::nullopt;
    }
    return std::pair<const void *, UINT>{value, length};
  }

  std::wstring path_;
  std::vector<std::byte> data_;
};

TEST_P(VersionResource, FixedInfoHasTheBuildsVersionsAndMarksAnApplication) {
  const auto fixed = query(L"\\");
  ASSERT_TRUE(fixed.has_value());
  ASSERT_EQ(fixed->second, sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO info{};
  std::memcpy(&info, fixed->first, sizeof info);
  EXPECT_EQ(info.dwSignature, 0xFEEF04BDU);
  const auto &v = expected::kVersion;
  const DWORD most = (DWORD{v[0]} << 16U) | v[1];
  const DWORD least = (DWORD{v[2]} << 16U) | v[3];
  EXPECT_EQ(info.dwFileVersionMS, most);
  EXPECT_EQ(info.dwFileVersionLS, least);
  EXPECT_EQ(info.dwProductVersionMS, most);
  EXPECT_EQ(info.dwProductVersionLS, least);
  // Neither a debug, pre-release, patched nor private build.
  EXPECT_EQ(info.dwFileFlags & info.dwFileFlagsMask, 0U);
  EXPECT_EQ(info.dwFileOS, DWORD{VOS_NT_WINDOWS32});
  EXPECT_EQ(info.dwFileType, DWORD{VFT_APP});
  EXPECT_EQ(info.dwFileSubtype, DWORD{VFT2_UNKNOWN});
}

TEST_P(VersionResource, TranslationNamesTheOneStringTable) {
  const auto translation = query(L"\\VarFileInfo\\Translation");
  ASSERT_TRUE(translation.has_value());
  // The length is in bytes: one pair of WORDs is 4, a second pair would make it 8.
  ASSERT_EQ(translation->second, 4U) << "one language and code page, no more";
  std::array<std::uint16_t, 2> pair{};
  std::memcpy(pair.data(), translation->first, sizeof pair);
  EXPECT_EQ(pair[0], expected::kLanguage);
  EXPECT_EQ(pair[1], expected::kCodePage);
  // Eight hex digits and the NUL. The pair 0x0409, 0x04B0 would give 040904B0, the form of key
  // under which the strings are looked up.
  std::array<wchar_t, 9> block{};
  std::swprintf(block.data(), block.size(), L"%04X%04X", pair[0], pair[1]);
  EXPECT_EQ(std::wstring(block.data()), expected::kBlock);
}

TEST_P(VersionResource, EveryStringIsExactlyTheBuilds) {
  for (const auto &[name, text] : program().values) {
    const auto value = query(std::wstring(L"\\StringFileInfo\\") + expected::kBlock + L"\\" + name);
    if (!value) {
      // Not fatal, so one missing string does not hide the state of those after it.
      ADD_FAILURE() << utf8(name) << " is missing";
      continue;
    }
    // The length counts the terminating NUL where there is one; a NUL
    // inside the text is a fault.
    std::wstring_view read(static_cast<const wchar_t *>(value->first), value->second);
    while (!read.empty() && read.back() == L'\0') {
      read.remove_suffix(1);
    }
    EXPECT_EQ(std::wstring(read), std::wstring(text)) << utf8(name);
    std::printf("%s %s: %s\n", utf8(program().file_name).c_str(), utf8(name).c_str(),
                utf8(read).c_str());
  }
}

// A lookup by name cannot notice an extra entry, so this test walks the raw tree and compares
// complete key lists, order and duplicates included.
TEST_P(VersionResource, HoldsNoOtherTableOrString) {
  const auto root = parse_node(data_, 0, data_.size());
  ASSERT_TRUE(root.has_value()) << "the resource's tree does not parse";
  EXPECT_EQ(root->key, L"VS_VERSION_INFO");
  // Fatal, as is the check of the table's key below, because the code after each indexes into the
  // children it has just confirmed.
  ASSERT_EQ(keys_of(*root), (std::vector<std::wstring>{L"StringFileInfo", L"VarFileInfo"}));
  const Node &strings = root->children[0];
  ASSERT_EQ(keys_of(strings), std::vector<std::wstring>{expected::kBlock});
  std::vector<std::wstring> names;
  for (const auto &value : program().values) {
    names.emplace_back(value.name);
  }
  EXPECT_EQ(keys_of(strings.children[0]), names);
  EXPECT_EQ(keys_of(root->children[1]), std::vector<std::wstring>{L"Translation"});
}

// GoogleTest accepts only letters, digits and underscores in these names, so a.exe becomes a_exe.
// The cast matters because isalnum is undefined for negative values, which bytes of non-ASCII text
// can be.
std::string program_name(const testing::TestParamInfo<std::size_t> &info) {
  std::string name;
  for (const char c : utf8(expected::kPrograms.at(info.param).file_name)) {
    name.push_back(std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_');
  }
  return name;
}

// Range leaves out its end, so three programs give the indices 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Programs, VersionResource,
                         testing::Range(std::size_t{0}, expected::kPrograms.size()), program_name);

// The converse of SetUp's check: there every expected program must be among the arguments, here
// every argument must be an expected program.
TEST(VersionResourceArguments, EveryArgumentIsAProgramWithAResource) {
  for (const auto &path : program_paths()) {
    bool known = false;
    for (const auto &program : expected::kPrograms) {
      known = known || file_name_of(path) == program.file_name;
    }
    EXPECT_TRUE(known) << utf8(path) << " is given no version resource by the build";
  }
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  // Must come before the loop: it takes GoogleTest's own flags out of argv and lowers argc,
  // leaving the program paths.
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    program_paths().emplace_back(argv[i]);
  }
  return RUN_ALL_TESTS();
}
